/*
 * A juce::Button whose painting is done entirely by a function pointer given when it is made,
 * called with the button so it can read its state and colours.
 */
#include "kit/widgets/ToggleButton.h"

namespace kostrel::Components
{
ToggleButton::ToggleButton (const juce::String& buttonName, PaintFunction painter)
    : juce::Button (buttonName)
    , paintFunction (painter)
{
}

ToggleButton::~ToggleButton() = default;

void ToggleButton::paintButton (juce::Graphics& g, bool, bool)
{
    if (paintFunction != nullptr)
        paintFunction (g, *this);
}
} // namespace kostrel::Components
