/*
 * A button painted as a solid swatch of a stored ARGB colour, with an inner shadow along its
 * edges. setSwatchColour swaps the colour and repaints at once.
 */
#include "tova/editor/ColourButton.h"

#include "tova/editor/ColourPalette.h"

#include "kit/lookandfeel/DrawHelpers.h"

namespace kostrel::TOVA
{
ColourButton::ColourButton()
    : juce::Button ("Colour")
{
}

void ColourButton::setSwatchColour (juce::uint32 argb)
{
    colour = argb;
    repaint();
}

void ColourButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.setColour (juce::Colour (colour));
    g.fillRect (0.0f, 0.0f, w, h);

    juce::Path edge;
    // The path is grown by half a pixel on each side, so the inner shadow starts just outside the
    // filled area.
    edge.addRectangle (-0.5f, -0.5f, juce::jmax (0.0f, w + 1.0f), juce::jmax (0.0f, h + 1.0f));
    DrawHelpers::drawInnerShadow (g, edge, juce::DropShadow (juce::Colour (colourPalette[12]).withAlpha ((juce::uint8) 0x80), 8, {0, 1}));
}
} // namespace kostrel::TOVA
