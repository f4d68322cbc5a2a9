#pragma once

#include "tova/editor/CheckboxButton.h"
#include "tova/editor/EditorController.h"

#include "kit/lookandfeel/KostrelLogo.h"
#include "kit/widgets/SvgButton.h"

namespace kostrel::TOVA
{
/** The editor's preferences page: the maker's logo, the version, the check box "Mute
    inverted output" (the engine's flag that silences "InvOut"), and "Close" back to the
    display. The box shows the flag as it was when the page was built; a click writes the
    box's new state. Message thread only; the controller must outlive it. */
class PreferencesView : public juce::Component
{
public:
    explicit PreferencesView (EditorController& controllerToUse);
    ~PreferencesView() override;

    void resized() override;

private:
    EditorController* controller;
    KostrelLogo logo;
    juce::Label versionLabel;
    CheckboxButton muteButton;
    SvgButton closeButton;

    JUCE_DECLARE_NON_COPYABLE (PreferencesView)
};
} // namespace kostrel::TOVA
