#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kostrel::Components
{
/** A button painted by a plain function chosen when it is made, such as the kit's
    paintSwitchButton or paintTextToggleButton, so that it can be styled entirely through its
    colours and component properties, without subclassing. */
class ToggleButton : public juce::Button
{
public:
    using PaintFunction = void (*) (juce::Graphics&, juce::Button&);

    /** A null painter paints nothing. */
    ToggleButton (const juce::String& buttonName, PaintFunction painter);
    ~ToggleButton() override;

protected:
    /** Hands the context and the button to the painter; the flags are the painter's to read. */
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    PaintFunction paintFunction;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleButton)
};
} // namespace kostrel::Components
