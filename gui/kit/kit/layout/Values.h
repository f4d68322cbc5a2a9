#pragma once

#include "kit/layout/Token.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kostrel::Layout
{
/** Named constants of layout markup: each text is a value (a word, a bracketed list or an
    expression) and may name other constants. */
using Constants = std::map<std::string, std::string>;

/** Replaces every word that names a constant by the tokens of its text (recording the chain of
    names as the tokens' origin) and every expression by the number it evaluates to. Problems
    are reported and the offending token dropped; nothing is thrown. */
std::vector<Token> expandConstants (const std::vector<Token>& tokens, const Constants& constants);

/** Reads a number from a token's text with the classic locale: a text that does not read is an
    error (giving what the reading left), a text that does not print back the same a warning. */
template <typename ValueType>
ValueType parseTokenValue (const Token& token);

std::vector<int> parseIntVector (const std::vector<Token>& tokens, int line);
std::vector<float> parseFloatVector (const std::vector<Token>& tokens, int line);

// line is the attribute name's line, key the attribute name as written.
int parseInt (const std::vector<Token>& tokens, int line, const std::string& key);
float parseFloat (const std::vector<Token>& tokens, int line, const std::string& key);
std::pair<int, int> parseIntPair (const std::vector<Token>& tokens, int line, const std::string& key);
std::pair<float, float> parseFloatPair (const std::vector<Token>& tokens, int line, const std::string& key);
/** (minimum, maximum), the maximum raised to the minimum. */
std::pair<int, int> parseIntRange (const std::vector<Token>& tokens, int line, const std::string& key);
/** One value for all sides, [horizontal vertical], or [top left bottom right]. */
juce::BorderSize<int> parseBorder (const std::vector<Token>& tokens, int line, const std::string& key);
} // namespace kostrel::Layout
