/*
 * Fills its whole area with one colour, looked up on the box itself or on the look-and-feel but
 * never on a parent.
 */
#include "kit/widgets/ColoredBox.h"

namespace kostrel
{
ColoredBox::ColoredBox (juce::Colour colour)
{
    setColour (colourId, colour);
}

ColoredBox::~ColoredBox() = default;

void ColoredBox::paint (juce::Graphics& g)
{
    g.fillAll (findColour (colourId, false));
}
} // namespace kostrel
