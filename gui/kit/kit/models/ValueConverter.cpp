/*
 * Converts in both directions by position in a list: an index picks the text at that position, and
 * a text gives the index of its first exact match.
 */
#include "kit/models/ValueConverter.h"

#include <iterator>

namespace kostrel
{
StringListConverter::StringListConverter (std::list<std::string> textsInIndexOrder)
    : texts (std::make_unique<std::list<std::string>> (std::move (textsInIndexOrder)))
{
}

bool StringListConverter::convert (const int& index, std::string& text) const
{
    if (index < 0 || static_cast<size_t> (index) >= texts->size())
        return false;

    // std::next walks the list, so the lookup takes longer as the index grows.
    text = *std::next (texts->begin(), index);
    return true;
}

bool StringListConverter::convertBack (const std::string& text, int& index) const
{
    int position = 0;

    for (const auto& candidate : *texts)
    {
        if (candidate == text)
        {
            index = position;
            return true;
        }

        ++position;
    }

    return false;
}
} // namespace kostrel
