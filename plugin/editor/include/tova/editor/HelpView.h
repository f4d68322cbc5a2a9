#pragma once

#include "tova/editor/EditorController.h"
#include "tova/editor/TutorialVideos.h"

#include "kit/lookandfeel/KostrelLogo.h"
#include "kit/widgets/SvgButton.h"

namespace kostrel::TOVA
{
/** The editor's help page: the maker's logo, the version, the tutorial list, a notice with
    the year the page was built, the maker's name, and "Close" back to the display. Message
    thread only; the controller must outlive it. */
class HelpView : public juce::Component
{
public:
    explicit HelpView (EditorController& controller);
    ~HelpView() override;

    void resized() override;

private:
    KostrelLogo logo;
    juce::Label versionLabel;
    TutorialVideos tutorialVideos;
    juce::Label noticeLabel;
    juce::Label makerLabel;
    SvgButton closeButton;

    JUCE_DECLARE_NON_COPYABLE (HelpView)
};
} // namespace kostrel::TOVA
