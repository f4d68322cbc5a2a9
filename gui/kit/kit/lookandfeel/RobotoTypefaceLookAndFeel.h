#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kostrel
{
/** JUCE's V4 look-and-feel (dark scheme) whose fonts named "Roboto", or the default
    sans-serif placeholder, resolve to the five embedded Roboto faces.

    The face is chosen by the font's style name, as a whole and in any case: "thin", "light",
    "bold" and "medium" pick those faces, anything else (also "Italic" and "Bold Italic") the
    regular one. Other typeface names go to the platform's own lookup. Hold it through
    juce::SharedResourcePointer and install it with juce::LookAndFeel::setDefaultLookAndFeel so
    every font of the process resolves through it. After construction it is only read, so
    fonts may be resolved on any thread.
*/
class RobotoTypefaceLookAndFeel : public juce::LookAndFeel_V4
{
public:
    RobotoTypefaceLookAndFeel();
    ~RobotoTypefaceLookAndFeel() override;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

protected:
    const juce::Typeface::Ptr thinTypeface;
    const juce::Typeface::Ptr lightTypeface;
    const juce::Typeface::Ptr regularTypeface;
    const juce::Typeface::Ptr mediumTypeface;
    const juce::Typeface::Ptr boldTypeface;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RobotoTypefaceLookAndFeel)
};
} // namespace kostrel
