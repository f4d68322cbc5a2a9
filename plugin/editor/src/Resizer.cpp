/*
 * Paints a resize grip: four parallel diagonal lines from the bottom edge to the right edge, each
 * as thick as 7.5 % of the smaller side.
 */
#include "tova/editor/Resizer.h"

namespace kostrel::TOVA
{
void Resizer::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto thickness = juce::jmin (w, h) * 0.075f;

    g.setColour (juce::Colour (0xff333740u));

    for (float c = 0.0f; c < 1.0f; c += 0.3f)
        g.drawLine (w * c, h + 1.0f, w + 1.0f, h * c, thickness);
}
} // namespace kostrel::TOVA
