#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kostrel::TOVA
{
/** A colour swatch: a button filled with one colour, with an inner shadow. It never
    toggles itself; its owner sets the toggle state. Message thread only. */
class ColourButton : public juce::Button
{
public:
    ColourButton();

    /** Shows this ARGB colour. */
    void setSwatchColour (juce::uint32 argb);
    juce::uint32 getSwatchColour() const noexcept { return colour; }

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::uint32 colour = 0;

    JUCE_DECLARE_NON_COPYABLE (ColourButton)
};
} // namespace kostrel::TOVA
