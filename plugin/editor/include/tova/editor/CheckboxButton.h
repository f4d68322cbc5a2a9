#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kostrel::TOVA
{
/** A toggle button drawn as a faint square with a 1-pixel outline (a solid inner square
    when on) and its text beside it, in fixed colours; hovering and pressing do not change
    its look. Message thread only. */
class CheckboxButton : public juce::ToggleButton
{
public:
    /** Where paint puts the parts for a button of height h and width w. */
    struct Geometry
    {
        float fontSize;
        juce::Rectangle<float> box;
        float inset;
        juce::Rectangle<float> tick;
        juce::Rectangle<int> text;
    };

    static Geometry getGeometry (int w, int h);

    void paint (juce::Graphics& g) override;
};
} // namespace kostrel::TOVA
