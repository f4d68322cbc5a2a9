#pragma once

#include <string>
#include <vector>

/** One token of layout markup. */
struct Token
{
    /** Bit values, so that operations can test several kinds with one mask. */
    enum Kind : int
    {
        word = 1, ///< after classification: a value word
        sectionName = 2,
        comma = 4,
        attributeName = 8,
        equalsSign = 16,
        openBracket = 32,
        closeBracket = 64,
        openBrace = 128,
        closeBrace = 256,
        openAngle = 512,
        closeAngle = 1024,
        expression = 2048 ///< the text between "<" and ">"
    };

    int kind = word;
    std::string text;
    int line = 1; ///< counted from 1
    /** The chain of constant names the token was expanded from, outermost first; empty for markup. */
    std::string origin;
};

namespace kostrel::Layout
{
/** How far markup may go before it is refused. Parsing, expanding and laying out recurse once per
    level of what markup nests, on whatever stack the caller has; these bounds keep hostile markup
    from overflowing it or from running for minutes, and real layouts stay far below each. */
namespace MarkupLimits
{
/** Levels of sections below the tree's root. Building, laying out and deleting a tree recurse
    once per level: an optimised build needs less than 400 bytes of stack per level and an
    AddressSanitizer build less than 1.5 KB, so this many levels fit a thread's usual 8 MB in
    either, with twice the 2,000 levels that a generated layout may need. */
constexpr int sectionDepth = 4000;

/** Characters of one expression, and levels of parentheses in it. JUCE parses and evaluates an
    expression recursively, a few frames per parenthesis, operator or sign; within these bounds
    one expression needs less than 64 KB of stack (256 KB in a sanitizer build). */
constexpr int expressionLength = 256;
constexpr int expressionNesting = 32;

/** Constants expanded inside constants. Each level recurses through the expansion, or through
    JUCE's evaluation of a whole expression for a constant used in one: 32 constants of long
    expressions, each naming the next, need about 0.5 MB of stack (1 MB in a sanitizer build). */
constexpr int constantDepth = 32;

/** Tokens of one expanded value or constant. The longest real value, a border in brackets, has
    six; far past that, constants that name others several times are doubling without end. */
constexpr int expandedTokens = 1000;
} // namespace MarkupLimits

/** Cuts markup into words and the single-character tokens , = [ ] { } < >. Blanks separate
    words except inside angle brackets, where they stay part of the word. */
std::vector<Token> tokenize (const std::string& markup);

/** Checks the tokens against the markup grammar and tells section names, attribute names, value
    words and expressions apart; "<" and ">" are dropped. valueMode is for the text of a
    constant, which is a value alone. Problems are reported and the tokens kept. */
std::vector<Token> classify (const std::vector<Token>& tokens, bool valueMode);

/** Writes "Section markup (<line>): error|warning: <message>" to the debugger output. */
void reportMarkupProblem (const std::string& message, int line, bool isError);
} // namespace kostrel::Layout
