/*
 * Builds five typefaces from embedded font data once, at construction. getTypefaceForFont then
 * hands out one of them for fonts named "Roboto" or the default sans-serif name. Any other name
 * goes to JUCE's default lookup.
 */
#include "kit/lookandfeel/RobotoTypefaceLookAndFeel.h"

#include <KitBinaryData.h>

namespace kostrel
{
static juce::Typeface::Ptr createEmbeddedTypeface (const char* data, int size)
{
    // The typeface is built from the data in memory; the size is the embedded file's length in
    // bytes.
    return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
}

RobotoTypefaceLookAndFeel::RobotoTypefaceLookAndFeel()
    : thinTypeface (createEmbeddedTypeface (KitBinaryData::RobotoThin_ttf, KitBinaryData::RobotoThin_ttfSize))
    , lightTypeface (createEmbeddedTypeface (KitBinaryData::RobotoLight_ttf, KitBinaryData::RobotoLight_ttfSize))
    , regularTypeface (createEmbeddedTypeface (KitBinaryData::RobotoRegular_ttf, KitBinaryData::RobotoRegular_ttfSize))
    , mediumTypeface (createEmbeddedTypeface (KitBinaryData::RobotoMedium_ttf, KitBinaryData::RobotoMedium_ttfSize))
    , boldTypeface (createEmbeddedTypeface (KitBinaryData::RobotoBold_ttf, KitBinaryData::RobotoBold_ttfSize))
{
    // Drops fonts resolved before this look-and-feel existed, so they are resolved again.
    setDefaultSansSerifTypefaceName ("Roboto");
}

// The members go in reverse order of declaration: Bold first, Thin last.
RobotoTypefaceLookAndFeel::~RobotoTypefaceLookAndFeel() = default;

juce::Typeface::Ptr RobotoTypefaceLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    const auto name = font.getTypefaceName();

    // Both names are checked because setDefaultSansSerifTypefaceName makes fonts created without a
    // name carry the placeholder.
    if (name != "Roboto" && name != juce::Font::getDefaultSansSerifFontName())
        return juce::Font::getDefaultTypefaceForFont (font);

    const auto style = font.getTypefaceStyle();

    if (style.equalsIgnoreCase ("thin"))
        return thinTypeface;

    if (style.equalsIgnoreCase ("light"))
        return lightTypeface;

    if (style.equalsIgnoreCase ("bold"))
        return boldTypeface;

    if (style.equalsIgnoreCase ("medium"))
        return mediumTypeface;

    // A font with no style at all also gets the regular face.
    return regularTypeface;
}
} // namespace kostrel
