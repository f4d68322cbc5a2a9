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
