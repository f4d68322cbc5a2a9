/*
 * Walks the bytes, copying each well-formed UTF-8 sequence whole. Each byte that starts no such
 * sequence becomes one U+FFFD, and the walk resumes at the following byte.
 */
#include "kit/layout/MarkupText.h"

namespace kostrel::Layout
{
namespace
{
bool inRange (unsigned char c, unsigned char low, unsigned char high) { return c >= low && c <= high; }

/** The length of the well-formed UTF-8 sequence at i, or 0 when there is none. */
size_t wellFormedLength (const std::string& s, size_t i)
{
    // Reading past the end gives 0, which no check accepts, so a sequence cut off at the end
    // counts as malformed.
    const auto at = [&] (size_t k) -> unsigned char
    { return i + k < s.size() ? (unsigned char) s[i + k] : 0; };
    const auto tail = [&] (size_t k)
    { return inRange (at (k), 0x80, 0xbf); };

    const auto lead = at (0);

    // A lead of 0 is excluded, so NUL bytes are replaced too.
    if (inRange (lead, 0x01, 0x7f))
        return 1;
    if (inRange (lead, 0xc2, 0xdf))
        return tail (1) ? 2 : 0;
    // For some leads the second byte has a narrower range; per UTF-8 this rejects overlong forms,
    // surrogates and code points above U+10FFFF.
    if (lead == 0xe0)
        return inRange (at (1), 0xa0, 0xbf) && tail (2) ? 3 : 0;
    if (inRange (lead, 0xe1, 0xec) || inRange (lead, 0xee, 0xef))
        return tail (1) && tail (2) ? 3 : 0;
    if (lead == 0xed)
        return inRange (at (1), 0x80, 0x9f) && tail (2) ? 3 : 0;
    if (lead == 0xf0)
        return inRange (at (1), 0x90, 0xbf) && tail (2) && tail (3) ? 4 : 0;
    if (inRange (lead, 0xf1, 0xf3))
        return tail (1) && tail (2) && tail (3) ? 4 : 0;
    if (lead == 0xf4)
        return inRange (at (1), 0x80, 0x8f) && tail (2) && tail (3) ? 4 : 0;
    return 0;
}
} // namespace

juce::String markupToString (const std::string& bytes)
{
    std::string clean;
    clean.reserve (bytes.size());

    for (size_t i = 0; i < bytes.size();)
    {
        if (const auto length = wellFormedLength (bytes, i); length > 0)
        {
            clean.append (bytes, i, length);
            i += length;
        }
        else
        {
            clean += "\xef\xbf\xbd";
            // Example: "A" followed by a lone 0xc3 copies "A", then replaces 0xc3 and ends.
            ++i;
        }
    }

    // The length is passed explicitly, so no terminator is needed.
    return juce::String::fromUTF8 (clean.data(), (int) clean.size());
}
} // namespace kostrel::Layout
