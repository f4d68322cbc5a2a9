#include "kit/layout/Values.h"

#include "kit/layout/MarkupText.h"

#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace kostrel::Layout
{
namespace
{
/** Evaluates the symbols of an expression as constants; anything else is JUCE's default. */
class ConstantsScope : public juce::Expression::Scope
{
public:
    explicit ConstantsScope (const Constants& c)
        : constants (&c)
    {
    }

    juce::Expression getSymbolValue (const juce::String& symbol) const override
    {
        const auto name = symbol.toStdString();
        const auto found = constants->find (name);
        if (found == constants->end())
            throw std::invalid_argument (name);

        juce::String parseError;
        juce::Expression value (markupToString (found->second), parseError);
        if (parseError.isNotEmpty())
            throw std::invalid_argument (name);

        return value;
    }

private:
    const Constants* constants;
};

template <typename ValueType>
const char* typeName();
template <>
const char* typeName<int>()
{
    return "int";
}
template <>
const char* typeName<float>()
{
    return "float";
}

/** A host may change the global C++ locale; markup numbers are always written the classic way. */
std::ostringstream classicOutput()
{
    std::ostringstream out;
    out.imbue (std::locale::classic());
    return out;
}

/** Integral results are written in full, so that they read back as the same integer; others
    with the stream's default six significant digits. */
std::string formatResult (double value)
{
    auto out = classicOutput();

    if (std::isfinite (value) && value == std::floor (value))
        out << std::fixed << std::setprecision (0) << (value == 0.0 ? 0.0 : value);
    else
        out << value;

    return out.str();
}

std::string constantPart (const Token& token)
{
    return token.origin.empty() ? std::string() : " (constant '" + token.origin + "')";
}

void reportElementCount (int line, const std::string& key)
{
    reportMarkupProblem ("invalid element count for '" + key + "'", line, true);
}

/** The expression's value as a word token, or nothing when it does not parse or evaluate. */
void appendEvaluated (const Token& token, const Constants& constants, std::vector<Token>& output)
{
    try
    {
        const auto text = markupToString (token.text);
        juce::String parseError;
        juce::Expression expression (text, parseError);
        if (parseError.isNotEmpty())
            throw std::invalid_argument (token.text);

        // Evaluation errors (unknown functions, symbols nested too deeply) give 0 by design.
        juce::String evaluationError;
        const ConstantsScope scope (constants);
        const double value = expression.evaluate (scope, evaluationError);

        output.push_back (Token{Token::word, formatResult (value), token.line, {}});
    }
    catch (const std::invalid_argument& e)
    {
        reportMarkupProblem (std::string ("unknown symbol '") + e.what() + "' in expression <" + token.text + ">!", token.line, true);
    }
}

/** Expansion with the chain of constants being expanded, outermost first. */
class Expander
{
public:
    explicit Expander (const Constants& c)
        : constants (c)
    {
    }

    std::vector<Token> expand (const std::vector<Token>& tokens)
    {
        std::vector<Token> output;

        for (const auto& token : tokens)
        {
            if (token.kind == Token::expression)
                appendEvaluated (token, constants, output);
            else if (token.kind == Token::word && constants.count (token.text) != 0)
                appendConstant (token, output);
            else
                output.push_back (token);
        }

        return output;
    }

private:
    void appendConstant (const Token& token, std::vector<Token>& output)
    {
        const auto& name = token.text;

        // A constant that names itself, directly or through others, would expand forever.
        if (std::find (chain.begin(), chain.end(), name) != chain.end())
        {
            reportMarkupProblem ("constant '" + name + "' refers to itself (" + describeChain() + " > " + name + ")", outermostLine (token), true);
            return;
        }

        chain.push_back (name);
        if (chain.size() == 1)
            firstLine = token.line;

        const auto expanded = expand (classify (tokenize (constants.at (name)), true));

        chain.pop_back();

        for (auto t : expanded)
        {
            t.line = token.line;
            t.origin = t.origin.empty() ? name : name + " > " + t.origin;
            output.push_back (std::move (t));
        }
    }

    std::string describeChain() const
    {
        std::string text;
        for (const auto& name : chain)
            text += (text.empty() ? "" : " > ") + name;
        return text;
    }

    int outermostLine (const Token& token) const { return chain.empty() ? token.line : firstLine; }

    const Constants& constants;
    std::vector<std::string> chain;
    int firstLine = 0;
};

template <typename ValueType>
std::vector<ValueType> parseVector (const std::vector<Token>& tokens, int line)
{
    if (tokens.empty())
    {
        reportMarkupProblem ("no value tokens for vector", 0, true);
        return {};
    }

    if (tokens.size() == 1)
    {
        if (tokens.front().kind != Token::word)
            reportMarkupProblem ("expected scalar", line, true);
        return {parseTokenValue<ValueType> (tokens.front())};
    }

    if (tokens.front().kind != Token::openBracket || tokens.back().kind != Token::closeBracket)
    {
        reportMarkupProblem ("expected square brackets", line, true);
        return {};
    }

    std::vector<ValueType> values;
    for (auto it = tokens.begin() + 1; it != tokens.end() - 1; ++it)
        values.push_back (parseTokenValue<ValueType> (*it));
    return values;
}

template <typename ValueType>
ValueType parseSingle (const std::vector<ValueType>& values, int line, const std::string& key)
{
    if (values.size() != 1)
        reportElementCount (line, key);
    return values.empty() ? ValueType{} : values.front();
}

template <typename ValueType>
std::pair<ValueType, ValueType> parsePair (const std::vector<ValueType>& values, int line, const std::string& key)
{
    if (values.size() == 1)
        return {values[0], values[0]};
    if (values.size() == 2)
        return {values[0], values[1]};

    reportElementCount (line, key);
    return {};
}
} // namespace

std::vector<Token> expandConstants (const std::vector<Token>& tokens, const Constants& constants)
{
    return Expander (constants).expand (tokens);
}

template <typename ValueType>
ValueType parseTokenValue (const Token& token)
{
    std::istringstream in (token.text);
    in.imbue (std::locale::classic());

    ValueType value{};
    in >> value;

    if (in.fail())
    {
        reportMarkupProblem ("value '" + token.text + "'" + constantPart (token) + " could not be parsed as " + typeName<ValueType>(), token.line, true);
        return value;
    }

    auto out = classicOutput();
    out << value;

    if (out.str() != token.text)
        reportMarkupProblem ("value '" + token.text + "'" + constantPart (token) + " may be parsed incorrectly to (" + typeName<ValueType>() + ")" + out.str(), token.line, false);

    return value;
}

template int parseTokenValue<int> (const Token&);
template float parseTokenValue<float> (const Token&);

std::vector<int> parseIntVector (const std::vector<Token>& tokens, int line) { return parseVector<int> (tokens, line); }
std::vector<float> parseFloatVector (const std::vector<Token>& tokens, int line) { return parseVector<float> (tokens, line); }

int parseInt (const std::vector<Token>& tokens, int line, const std::string& key)
{
    return parseSingle (parseIntVector (tokens, line), line, key);
}

float parseFloat (const std::vector<Token>& tokens, int line, const std::string& key)
{
    return parseSingle (parseFloatVector (tokens, line), line, key);
}

std::pair<int, int> parseIntPair (const std::vector<Token>& tokens, int line, const std::string& key)
{
    return parsePair (parseIntVector (tokens, line), line, key);
}

std::pair<float, float> parseFloatPair (const std::vector<Token>& tokens, int line, const std::string& key)
{
    return parsePair (parseFloatVector (tokens, line), line, key);
}

std::pair<int, int> parseIntRange (const std::vector<Token>& tokens, int line, const std::string& key)
{
    const auto range = parseIntPair (tokens, line, key);
    return {range.first, std::max (range.first, range.second)};
}

juce::BorderSize<int> parseBorder (const std::vector<Token>& tokens, int line, const std::string& key)
{
    const auto values = parseIntVector (tokens, line);

    switch (values.size())
    {
        case 1:
            return juce::BorderSize<int> (values[0]);
        case 2:
            return {values[1], values[0], values[1], values[0]};
        case 4:
            return {values[0], values[1], values[2], values[3]};
        default:
            reportElementCount (line, key);
            return {};
    }
}
} // namespace kostrel::Layout
