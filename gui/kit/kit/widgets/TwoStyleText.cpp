/*
 * Builds a wrapped text layout in two fonts. A helper finds where the second string's first
 * capital falls, and the text before and after that point gets different fonts.
 */
#include "kit/widgets/TwoStyleText.h"

namespace kostrel
{
namespace
{
/** Where the second text's capitalised rest begins: at its first upper-case letter. */
int findFirstCapital (const juce::String& text)
{
    auto index = 0;

    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p, ++index)
        if (juce::CharacterFunctions::isUpperCase (*p))
            return index;

    // With no capital this is the whole length, so all of the second text is set in Light.
    return index;
}
} // namespace

juce::TextLayout makeTwoStyleText (const juce::String& first, const juce::String& second)
{
    const juce::Font medium ("Roboto", "Medium", 17.0f);
    const juce::Font light ("Roboto", "Light", 17.0f);
    const juce::Colour heading (0xfff1f1f1);
    const juce::Colour grey (0xff9c9c9c);

    // For "proPlus" the split is 3: " pro" is in Light and "Plus" in Medium. A second text that
    // starts with a capital leaves only the space in Light.
    const auto split = findFirstCapital (second);

    juce::AttributedString text;
    text.setJustification (juce::Justification::topLeft);
    text.setWordWrap (juce::AttributedString::byWord);
    text.append (first, medium, heading);
    text.append (" " + second.substring (0, split), light, grey);
    text.append (second.substring (split), medium, grey);

    juce::TextLayout layout;
    layout.createLayout (text, 1000.0f, 10000000.0f);
    return layout;
}
} // namespace kostrel
