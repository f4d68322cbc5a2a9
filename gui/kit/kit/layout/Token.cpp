/*
 * Turns layout markup into tokens in two passes. tokenize cuts the text into words and
 * one-character punctuation tokens, each tagged with a line number. classify then runs a state
 * machine over those tokens: it relabels words as section names, attribute names, value words or
 * expressions, and it drops the angle brackets. The Classifier keeps the expected next token in
 * state, a stack of open brackets for matching and end-of-input reports, and a stack of per-level
 * scope marks that decides when '}' may follow nested sections. Problems are only reported:
 * classification never stops, and every token except '<' and '>' reaches the output.
 */
#include "kit/layout/Token.h"

#include "kit/layout/MarkupText.h"

namespace kostrel::Layout
{
namespace
{
// Returns 0, which is no Token kind, for anything that is not punctuation, so the caller can test
// the result as a flag.
int kindOfSpecialCharacter (char c)
{
    switch (c)
    {
        case ',':
            return Token::comma;
        case '=':
            return Token::equalsSign;
        case '[':
            return Token::openBracket;
        case ']':
            return Token::closeBracket;
        case '{':
            return Token::openBrace;
        case '}':
            return Token::closeBrace;
        case '<':
            return Token::openAngle;
        case '>':
            return Token::closeAngle;
        default:
            return 0;
    }
}

bool isBlank (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

/** The markup's nesting, tracked while classifying. */
class Classifier
{
public:
    // A constant's text is a value alone, so value mode starts as if an '=' had just been read.
    explicit Classifier (bool valueMode)
        : state (valueMode ? afterEquals : expectSectionName)
    {
    }

    std::vector<Token> run (const std::vector<Token>& tokens)
    {
        std::vector<Token> output;
        output.reserve (tokens.size());

        for (const auto& token : tokens)
        {
            auto classified = token;
            // Set before handle, so any report from this token carries its line.
            line = token.line;

            if (handle (classified))
                output.push_back (std::move (classified));
        }

        reportUnclosed (tokens.empty() ? 0 : tokens.back().line);
        return output;
    }

private:
    // What the next token may be. Each handler checks it, reports a mismatch and still moves to
    // its new state.
    enum State
    {
        expectSectionName = 0,
        afterSectionOrValue = 1,
        afterAttributeName = 2,
        afterEquals = 3,
        inExpression = 4,
        inList = 5,
        inListExpression = 6,
        afterCloseBrace = 7
    };

    // One entry per nesting level. nameOpen follows a section name, braceOpen marks a level whose
    // '{' has opened, and finished marks a level whose section name has been read.
    enum Scope
    {
        nameOpen = 0,
        braceOpen = 1,
        finished = 2
    };

    /** Returns false for a token dropped from the output. */
    bool handle (Token& token)
    {
        switch (token.kind)
        {
            case Token::word:
                handleWord (token);
                return true;

            case Token::equalsSign:
                expect (state == afterAttributeName, "unexpected '='");
                state = afterEquals;
                return true;

            case Token::openBracket:
                expect (state == afterEquals, "unexpected '['");
                brackets.push_back (Token::openBracket);
                state = inList;
                return true;

            case Token::closeBracket:
                expect (state == inList, "unexpected ']'");
                expect (top (brackets) == Token::openBracket, "no opening '[' for ']'");
                pop (brackets);
                state = afterSectionOrValue;
                return true;

            case Token::openBrace:
                expect (state == afterSectionOrValue, "unexpected '{'");
                brackets.push_back (Token::openBrace);
                setTop (scopes, braceOpen);
                state = expectSectionName;
                return true;

            case Token::closeBrace:
                // A section without braces leaves its nameOpen entry on top; removing it first
                // puts the level opened by '{' on top, so the pop below closes that level.
                if (top (scopes) == nameOpen)
                    pop (scopes);
                // After a nested '}' the state is afterCloseBrace; another '}' is accepted only
                // when the enclosing level reads as finished, as in "a { b { c } }".
                expect (state == expectSectionName || state == afterSectionOrValue || (state == afterCloseBrace && top (scopes) == finished), "unexpected '}'");
                expect (top (brackets) == Token::openBrace, "no opening '{' for '}'");
                pop (brackets);
                pop (scopes);
                state = afterCloseBrace;
                return true;

            case Token::comma:
                expect (state == afterSectionOrValue || state == afterCloseBrace, "unexpected ','");
                // A comma ends the previous sibling: its pending nameOpen entry goes, and the next
                // word starts a new section at the same level.
                if (top (scopes) == nameOpen)
                    pop (scopes);
                state = expectSectionName;
                return true;

            case Token::openAngle:
                expect (state == afterEquals || state == inList, "unexpected '<'");
                brackets.push_back (Token::openAngle);
                state = state == afterEquals ? inExpression : inListExpression;
                // Angle brackets only switch into expression mode and are not kept; the word
                // between them becomes an expression token.
                return false;

            case Token::closeAngle:
                expect (state == inExpression || state == inListExpression, "unexpected '>'");
                pop (brackets);
                state = state == inExpression ? afterSectionOrValue : inList;
                return false;

            default:
                return true;
        }
    }

    void handleWord (Token& token)
    {
        switch (state)
        {
            case expectSectionName:
                token.kind = Token::sectionName;
                setTop (scopes, finished);
                scopes.push_back (nameOpen);
                state = afterSectionOrValue;
                break;

            // Several attribute names in a row are accepted, so an attribute needs no '=' value:
            // in "a b c", b and c are both attributes of section a.
            case afterSectionOrValue:
            case afterAttributeName:
                token.kind = Token::attributeName;
                state = afterAttributeName;
                break;

            // A word right after '=' stays a plain value word, and more attribute names may follow
            // it.
            case afterEquals:
                state = afterSectionOrValue;
                break;

            case inExpression:
            case inListExpression:
                token.kind = Token::expression;
                break;

            // Words inside a list stay plain value words.
            case inList:
                break;

            case afterCloseBrace:
            default:
                // The word keeps the kind word, and the state stays afterCloseBrace.
                reportMarkupProblem ("unexpected '" + token.text + "' after '}' (missing ',')", line, true);
                break;
        }
    }

    void reportUnclosed (int lastLine)
    {
        // Innermost first, each as a warning, followed by one error when anything was left open.
        for (auto it = brackets.rbegin(); it != brackets.rend(); ++it)
        {
            const char* closing = *it == Token::openBrace ? "}" : *it == Token::openBracket ? "]"
                                                                                            : ">";
            reportMarkupProblem (std::string ("missing closing '") + closing + "'", lastLine, false);
        }

        if (!brackets.empty())
            reportMarkupProblem ("one or more closing parentheses were missing", lastLine, true);
    }

    void expect (bool accepted, const char* message) const
    {
        if (!accepted)
            reportMarkupProblem (message, line, true);
    }

    // Neither stack is read or changed when empty: its top reads as 0.
    static int top (const std::vector<int>& stack) { return stack.empty() ? 0 : stack.back(); }
    static void pop (std::vector<int>& stack)
    {
        if (!stack.empty())
            stack.pop_back();
    }
    static void setTop (std::vector<int>& stack, int value)
    {
        if (!stack.empty())
            stack.back() = value;
    }

    int state;
    int line = 0;
    std::vector<int> brackets;
    // Starts with one entry for the top level, before any section name.
    std::vector<int> scopes{nameOpen};
};
} // namespace

// buffer holds the current word together with the blanks read before it. onlyBlanks marks a buffer
// of blanks alone, which holdsWord ignores and the next word character clears. Inside angle
// brackets blanks do not end a word, so "<a + b>" yields the single word "a + b".
std::vector<Token> tokenize (const std::string& markup)
{
    std::vector<Token> tokens;
    std::string buffer;
    bool onlyBlanks = true;
    bool insideAngles = false;
    int line = 1;

    const auto holdsWord = [&]
    { return !buffer.empty() && !onlyBlanks; };
    const auto emit = [&] (int kind, std::string text)
    { tokens.push_back (Token{kind, std::move (text), line, {}}); };

    for (const char c : markup)
    {
        if (c == '\n')
            ++line;

        if (isBlank (c))
        {
            // Outside angles a blank ends the word; the blank is still buffered but is dropped
            // when the next word character arrives.
            if (!insideAngles)
            {
                if (holdsWord())
                {
                    emit (Token::word, buffer);
                    buffer.clear();
                }
                onlyBlanks = true;
            }
            buffer += c;
        }
        else if (const int kind = kindOfSpecialCharacter (c); kind != 0)
        {
            // Punctuation ends any word and becomes its own token; the buffer is cleared even when
            // it held only blanks.
            if (holdsWord())
                emit (Token::word, buffer);
            buffer.clear();
            emit (kind, std::string (1, c));

            // Angle brackets are not counted, so the first '>' ends expression mode whatever came
            // before it.
            if (kind == Token::openAngle)
                insideAngles = true;
            else if (kind == Token::closeAngle)
                insideAngles = false;
        }
        else
        {
            if (onlyBlanks)
                buffer.clear();
            onlyBlanks = false;
            buffer += c;
        }
    }

    // A word still in the buffer at the end of the text is emitted; trailing blanks are not.
    if (holdsWord())
        emit (Token::word, buffer);

    return tokens;
}

std::vector<Token> classify (const std::vector<Token>& tokens, bool valueMode)
{
    // A fresh Classifier per call, so state and stacks never carry over from one text to the next.
    return Classifier (valueMode).run (tokens);
}

void reportMarkupProblem (const std::string& message, int line, bool isError)
{
    // Problems go only to the debug output; nothing is returned or thrown, so callers carry on.
    const auto text = "Section markup (" + std::to_string (line) + "): " + (isError ? "error" : "warning") + ": " + message;
    juce::Logger::outputDebugString (markupToString (text));
}
} // namespace kostrel::Layout
