/*
 * Defines the two dialog text styles and builds a font from a style's typeface, style name and
 * height.
 */
#include "kit/models/TextStyle.h"

namespace kostrel
{
const TextStyle dialogTitleStyle{"Roboto", "Light", 18.0f, 0xfff1f1f1};
const TextStyle dialogMessageStyle{"Roboto", "Light", 15.0f, 0xfff1f1f1};

juce::Font makeFont (const TextStyle& style)
{
    return juce::Font (style.typefaceName, style.styleName, style.height);
}
} // namespace kostrel
