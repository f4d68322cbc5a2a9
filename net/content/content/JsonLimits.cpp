#include "content/JsonLimits.h"

namespace kostrel::JsonLimits
{
bool nestsTooDeeply (const juce::String& jsonText)
{
    int depth = 0;

    // JUCE's parser accepts single-quoted strings as well, so both kinds of quote must
    // hide brackets here; counting fewer levels than the parser would descend is the
    // one mistake this check must never make.
    juce::juce_wchar openQuote = 0;

    for (auto p = jsonText.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (openQuote != 0)
        {
            if (c == '\\')
            {
                if (p.isEmpty())
                    break;

                ++p;
            }
            else if (c == openQuote)
            {
                openQuote = 0;
            }
        }
        else if (c == '"' || c == '\'')
        {
            openQuote = c;
        }
        else if (c == '[' || c == '{')
        {
            if (++depth > maximumNestingDepth)
                return true;
        }
        else if ((c == ']' || c == '}') && depth > 0)
        {
            --depth;
        }
    }

    return false;
}

static bool isWithinLimits (const juce::String& jsonText)
{
    return jsonText.getNumBytesAsUTF8() <= (size_t) maximumDocumentBytes && !nestsTooDeeply (jsonText);
}

juce::var parseReply (const juce::String& jsonText)
{
    return isWithinLimits (jsonText) ? juce::JSON::parse (jsonText) : juce::var();
}

juce::var parseDocument (const juce::String& jsonText)
{
    return isWithinLimits (jsonText) ? juce::JSON::fromString (jsonText) : juce::var();
}
} // namespace kostrel::JsonLimits
