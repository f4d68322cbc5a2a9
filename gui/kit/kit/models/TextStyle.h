#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kostrel
{
/** A font and colour for text, kept as a constant. The typeface names resolve through the
    kit's Roboto look-and-feel once it is the default look-and-feel. */
struct TextStyle
{
    const char* typefaceName; ///< for instance "Roboto"
    const char* styleName;    ///< for instance "Light"
    float height;             ///< pixels
    juce::uint32 colour;      ///< ARGB
};

/** Dialog titles: Roboto Light 18, near white. */
extern const TextStyle dialogTitleStyle;

/** Dialog messages: Roboto Light 15, near white. */
extern const TextStyle dialogMessageStyle;

/** The font of a style; a font carries no colour. */
juce::Font makeFont (const TextStyle& style);
} // namespace kostrel
