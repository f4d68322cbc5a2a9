#pragma once

#include "tova/editor/ColourButton.h"
#include "tova/editor/EditorController.h"

#include "kit/widgets/SvgButton.h"

#include <memory>

namespace kostrel::TOVA
{
/** The strip across the top of the editor: the track's name (editable in place) and colour
    swatch on the left, the product logo in the middle, Help and Preferences on the right.
    The swatch and the two icons are lit while their page shows; clicking a lit one returns
    to the display. Message thread only; the controller must outlive it. */
class Header : public juce::Component, private EditorController::Listener
{
public:
    /** The text shown when neither the user nor the host named the track. */
    static constexpr const char* noNameText = "<no name>";

    explicit Header (EditorController& controllerToUse);
    ~Header() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void selectionChanged() override {}
    void invertChanged() override {}
    void eqEnabledChanged() override {}
    void trackPropertiesChanged() override;
    void viewChanged (int view) override;

    /** Clicking a lit button goes back to the display; any other click opens its page. */
    void toggleView (juce::Button& button, int view);

    EditorController& controller;
    juce::Label nameLabel;
    ColourButton colourButton;
    SvgButton helpButton;
    SvgButton preferencesButton;
    std::unique_ptr<juce::Drawable> logo;

    JUCE_DECLARE_NON_COPYABLE (Header)
};
} // namespace kostrel::TOVA
