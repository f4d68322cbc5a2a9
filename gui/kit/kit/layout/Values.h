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
    are reported and the offending token dropped; nothing is thrown. One value at a time, with
    the limits of ConstantExpander. */
std::vector<Token> expandConstants (const std::vector<Token>& tokens, const Constants& constants);

/** expandConstants for all the values of one markup application: each constant is expanded, and
    evaluated where an expression uses it, once however often it is named, so constants that
    name others several times cost what their texts do rather than what they stand for.

    A constant that would expand to more than MarkupLimits::expandedTokens tokens or nest
    constants deeper than MarkupLimits::constantDepth is reported where it is first met, and
    every value that names it comes to nothing; so does a value that would pass the token limit
    itself. An expression longer than MarkupLimits::expressionLength or with parentheses deeper
    than MarkupLimits::expressionNesting is reported and dropped, its own text or that of a
    constant it names; one whose constants nest too deeply evaluates to 0, as a cycle does.
    The constants must outlive the expander. */
class ConstantExpander
{
public:
    explicit ConstantExpander (const Constants& constants);

    std::vector<Token> expand (const std::vector<Token>& tokens);

private:
    /** A constant's tokens, their origins starting with its name; refused when it expands too far. */
    struct Expansion
    {
        std::vector<Token> tokens;
        bool refused = false;
    };

    class Scope;

    bool expandInto (const std::vector<Token>& tokens, std::vector<Token>& output);
    bool appendConstant (const Token& word, std::vector<Token>& output);
    const Expansion& expansionOf (const std::string& name);
    void appendEvaluated (const Token& expression, std::vector<Token>& output);
    double valueOf (const std::string& name);
    std::string describeChain (const std::string& last) const;

    const Constants& constants;
    std::map<std::string, Expansion> expansions;
    std::map<std::string, double> values;
    std::vector<std::string> chain;      ///< the constants being expanded, outermost first
    std::vector<std::string> evaluating; ///< the constants being evaluated in an expression
    int outermostLine = 0;               ///< the line of the word that the outermost constant in the chain replaces

    JUCE_DECLARE_NON_COPYABLE (ConstantExpander)
};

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
