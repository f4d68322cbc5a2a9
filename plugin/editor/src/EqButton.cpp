/*
 * A toggle labelled EQ. When on, it fills an area inset by 2 px with light blue, adds an inner
 * shadow, and draws the label in a dark bold font two pixels taller. When off, it draws only a
 * grey outline and the label in the same grey.
 */
#include "tova/editor/EqButton.h"

#include "tova/editor/ColourPalette.h"

#include "kit/lookandfeel/DrawHelpers.h"

namespace kostrel::TOVA
{
EqButton::EqButton()
    : juce::Button ("EQ")
{
}

void EqButton::paintButton (juce::Graphics& g, bool, bool)
{
    // The inset is clamped to zero, so very small buttons get an empty area rather than a negative
    // one.
    const juce::Rectangle<int> area (2, 2, juce::jmax (0, getWidth() - 4), juce::jmax (0, getHeight() - 4));

    if (getToggleState())
    {
        g.setColour (juce::Colour (0xffa6c3ff));
        g.fillRect (area);

        juce::Path shape;
        shape.addRectangle (area.toFloat());
        DrawHelpers::drawInnerShadow (g, shape, juce::DropShadow (juce::Colour (colourPalette[15]).withAlpha ((juce::uint8) 128), 8, {0, 1}));

        g.setColour (juce::Colour (0xff1b2028));
        const auto font = g.getCurrentFont();
        // The font is two pixels taller than the current one, and bold.
        g.setFont (font.withHeight (font.getHeight() + 2.0f).boldened());
        g.drawText ("EQ", area, juce::Justification::centred, false);
    }
    else
    {
        g.setColour (juce::Colour (0xff7a8599));
        g.drawRect (area, 1);
        g.drawText ("EQ", area, juce::Justification::centred, false);
    }
}
} // namespace kostrel::TOVA
