#pragma once

#include <string>

namespace tova::test
{
/** piece, times over. */
inline std::string repeated (const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

/** inner inside levels pairs of parentheses. */
inline std::string parenthesised (const std::string& inner, int levels)
{
    return std::string ((size_t) levels, '(') + inner + std::string ((size_t) levels, ')');
}
} // namespace tova::test
