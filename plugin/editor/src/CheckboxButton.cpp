/*
 * Draws a checkbox-style toggle. getGeometry works out the box, the inner tick square and the text
 * area from the component size. paint draws them all in one ink colour at different opacities,
 * fills the tick only when the button is toggled on, and dims the label when it is disabled.
 */
#include "tova/editor/CheckboxButton.h"

namespace kostrel::TOVA
{
namespace
{
constexpr juce::uint32 ink = 0xffedf3ff;
}

CheckboxButton::Geometry CheckboxButton::getGeometry (int w, int h)
{
    Geometry g;
    const auto height = (float) h;
    // The font follows the height up to 15 px. For example, h = 16 gives a font of 12, a box of
    // 13.2, an inset of about 2.9 and a tick side of about 7.4.
    g.fontSize = juce::jmin (0.75f * height, 15.0f);
    const auto boxSize = 1.1f * g.fontSize;
    g.box = {4.0f, (height - boxSize) * 0.5f, boxSize, boxSize};
    g.inset = 0.22f * boxSize;
    const auto side = juce::jmax (0.0f, boxSize - 2.0f * g.inset);
    g.tick = {4.0f + g.inset, g.box.getY() + g.inset, side, side};
    const auto textX = juce::roundToInt (boxSize) + 10;
    // The text starts 10 px right of the rounded box size (box 13.2 gives textX 23). A 2 px right
    // margin is kept, clamped so the width never goes negative.
    g.text = {textX, 0, juce::jmax (0, juce::jmax (0, w - textX) - 2), h};
    return g;
}

void CheckboxButton::paint (juce::Graphics& g)
{
    const auto geometry = getGeometry (getWidth(), getHeight());

    g.setColour (juce::Colour (ink).withAlpha (0.3f));
    g.drawRect (geometry.box, 1.0f);
    g.setColour (juce::Colour (ink).withAlpha (0.1f));
    g.fillRect (geometry.box);

    if (getToggleState())
    {
        g.setColour (juce::Colour (ink));
        g.fillRect (geometry.tick);
    }

    g.setColour (juce::Colour (ink));
    g.setFont (geometry.fontSize);

    // Only the label is dimmed here, because the box and tick have already been drawn at their own
    // opacities.
    if (!isEnabled())
        g.setOpacity (0.5f);

    g.drawFittedText (getButtonText(), geometry.text, juce::Justification::centredLeft, 10);
}
} // namespace kostrel::TOVA
