#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kostrel
{
/** A component filled with one colour, taken from its colour identifier: its own colour when
    set, else the look-and-feel's (never a parent's). */
class ColoredBox : public juce::Component
{
public:
    enum ColourIds
    {
        backgroundColourId = 0x9000100
    };

    /** Sets the box's own colour for backgroundColourId. */
    explicit ColoredBox (juce::Colour colour);
    ~ColoredBox() override;

    void paint (juce::Graphics& g) override;

private:
    const int colourId = backgroundColourId;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColoredBox)
};
} // namespace kostrel
