/*
 * Turns the value tokens of an attribute into numbers. ConstantExpander replaces each word that
 * names a constant with that constant's own tokenized and classified text, recursively. It
 * replaces each <...> expression with a word holding its juce::Expression result, and symbols in
 * those expressions are looked up as constants too. The two paths keep separate state: chain and
 * the expansions cache guard text expansion, evaluating and the values cache guard evaluation, and
 * both stop at MarkupLimits. The parse functions then read the expanded tokens as scalars,
 * bracketed lists, pairs, ranges or borders, reporting problems and answering them with empty or
 * zero results.
 */
#include "kit/layout/Values.h"

#include "kit/layout/MarkupText.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace kostrel::Layout
{
namespace
{
/** A constant in an expression that cannot be evaluated (a cycle, constants nested too deeply, an
    evaluation error of JUCE's): like JUCE's own evaluation errors, it makes the whole expression 0. */
struct EvaluationFailed
{
};

/** A constant in an expression whose text is refused before JUCE parses it; what() is the report. */
struct RefusedExpression : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Names the value type in reports; only int and float exist, matching the two instantiations of
// parseTokenValue.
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

    // 3.0 gives "3", and 1e7 gives "10000000" rather than "1e+07". -0.0 compares equal to 0.0 and
    // is written as "0", while 2.5 gives "2.5" and 1/3 gives "0.333333".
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

/** Why an expression text must not reach JUCE's recursive parser, or empty when it may. */
std::string expressionProblem (const std::string& text)
{
    // Only '(' raises the depth, and a ')' at depth 0 is ignored, so "))((" has depth 2. Nesting
    // is checked before length.
    int depth = 0, deepest = 0;
    for (const char c : text)
    {
        if (c == '(')
            deepest = std::max (deepest, ++depth);
        else if (c == ')' && depth > 0)
            --depth;
    }

    if (deepest > MarkupLimits::expressionNesting)
        return "nests parentheses deeper than " + std::to_string (MarkupLimits::expressionNesting) + " levels";

    if (text.size() > (size_t) MarkupLimits::expressionLength)
        return "is longer than " + std::to_string (MarkupLimits::expressionLength) + " characters";

    return {};
}

/** The start of a text that may be too long to repeat in a report. */
std::string abbreviated (const std::string& text)
{
    // Keeps the first 40 characters and marks the cut with "...".
    constexpr size_t shown = 40;
    return text.size() <= shown ? text : text.substr (0, shown) + "...";
}
} // namespace

//==============================================================================
/** Evaluates the symbols of an expression as constants; anything else is JUCE's default. */
class ConstantExpander::Scope : public juce::Expression::Scope
{
public:
    explicit Scope (ConstantExpander& e)
        : expander (e)
    {
    }

    // Every symbol is read as a constant; the exceptions valueOf throws are handled in
    // appendEvaluated.
    juce::Expression getSymbolValue (const juce::String& symbol) const override
    {
        return juce::Expression (expander.valueOf (symbol.toStdString()));
    }

private:
    ConstantExpander& expander;
};

ConstantExpander::ConstantExpander (const Constants& c)
    : constants (c)
{
}

std::vector<Token> ConstantExpander::expand (const std::vector<Token>& tokens)
{
    std::vector<Token> output;
    // A refused expansion discards everything appended so far and yields no tokens at all.
    if (!expandInto (tokens, output))
        return {};
    return output;
}

/** Appends the expansion of tokens; false when it was refused, which has been reported. */
bool ConstantExpander::expandInto (const std::vector<Token>& tokens, std::vector<Token>& output)
{
    for (const auto& token : tokens)
    {
        // Expressions are evaluated and words naming a constant are expanded; every other token,
        // including an unknown word, is copied.
        if (token.kind == Token::expression)
            appendEvaluated (token, output);
        else if (token.kind == Token::word && constants.count (token.text) != 0)
        {
            if (!appendConstant (token, output))
                return false;
        }
        else
            output.push_back (token);

        // Checked after each token against this call's own output, so a nested constant's
        // expansion is bounded on its own before it is spliced in. The report names the value at
        // the top level, or else the innermost constant at the line of the outermost use.
        if (output.size() > (size_t) MarkupLimits::expandedTokens)
        {
            const auto limit = " expands to more than " + std::to_string (MarkupLimits::expandedTokens) + " tokens";

            if (chain.empty())
                reportMarkupProblem ("value" + limit, token.line, true);
            else
                reportMarkupProblem ("constant '" + chain.back() + "'" + limit + " (" + describeChain ({}) + ")", outermostLine, true);

            return false;
        }
    }

    return true;
}

bool ConstantExpander::appendConstant (const Token& word, std::vector<Token>& output)
{
    const auto& name = word.text;

    // Reports from nested constants point at the markup line where the outermost constant was
    // used.
    if (chain.empty())
        outermostLine = word.line;

    // A constant that names itself, directly or through others, would expand forever.
    if (std::find (chain.begin(), chain.end(), name) != chain.end())
    {
        reportMarkupProblem ("constant '" + name + "' refers to itself (" + describeChain (name) + ")", outermostLine, true);
        return true;
    }

    // A cached constant is reused at any depth without recursing, so only a first expansion counts
    // against the depth limit.
    if (expansions.count (name) == 0 && chain.size() >= (size_t) MarkupLimits::constantDepth)
    {
        reportMarkupProblem ("constants nested deeper than " + std::to_string (MarkupLimits::constantDepth) + " levels (" + describeChain (name) + ")", outermostLine, true);
        return false;
    }

    const auto& expansion = expansionOf (name);
    if (expansion.refused)
        return false;

    // Each copy takes the line of the word it replaces, so later parse reports point at the use
    // rather than the constant.
    for (auto t : expansion.tokens)
    {
        t.line = word.line;
        output.push_back (std::move (t));
    }

    return true;
}

// Each name is expanded at most once per expander. A refused result is cached too, with no tokens,
// so it is reported once and refused again silently.
const ConstantExpander::Expansion& ConstantExpander::expansionOf (const std::string& name)
{
    if (const auto found = expansions.find (name); found != expansions.end())
        return found->second;

    Expansion expansion;

    // chain holds the names being expanded, outermost first, for the cycle check and for reports.
    chain.push_back (name);
    expansion.refused = !expandInto (classify (tokenize (constants.at (name)), true), expansion.tokens);
    chain.pop_back();

    if (expansion.refused)
        expansion.tokens.clear();

    // Origins read outermost first: if constant pad expands to gap, gap's tokens already carry the
    // origin "gap" and become "pad > gap".
    for (auto& t : expansion.tokens)
        t.origin = t.origin.empty() ? name : name + " > " + t.origin;

    return expansions.emplace (name, std::move (expansion)).first->second;
}

/** Appends the expression's value as a word token, or nothing when it is refused or does not
    parse or evaluate. */
void ConstantExpander::appendEvaluated (const Token& token, std::vector<Token>& output)
{
    // Refused before JUCE's recursive parser sees the text; the report repeats at most 40
    // characters of it.
    if (const auto problem = expressionProblem (token.text); !problem.empty())
    {
        reportMarkupProblem ("expression <" + abbreviated (token.text) + "> " + problem, token.line, true);
        return;
    }

    try
    {
        juce::String parseError;
        const juce::Expression expression (markupToString (token.text), parseError);
        // A parse error of the expression itself goes to the unknown-symbol handler below, with
        // the whole text as the symbol.
        if (parseError.isNotEmpty())
            throw std::invalid_argument (token.text);

        // Evaluation errors (unknown functions, cyclic or too deeply nested constants) give 0 by design.
        double value = 0.0;
        // EvaluationFailed from a constant is caught here, so the expression still yields the word
        // 0. invalid_argument and RefusedExpression leave the whole try block, and then no word is
        // appended.
        try
        {
            juce::String evaluationError;
            // evaluationError is not checked here, so the result stands as evaluate returns it.
            value = expression.evaluate (Scope (*this), evaluationError);
        }
        catch (const EvaluationFailed&)
        {
            value = 0.0;
        }

        output.push_back (Token{Token::word, formatResult (value), token.line, {}});
    }
    catch (const std::invalid_argument& e)
    {
        reportMarkupProblem (std::string ("unknown symbol '") + e.what() + "' in expression <" + token.text + ">!", token.line, true);
    }
    catch (const RefusedExpression& e)
    {
        reportMarkupProblem (e.what(), token.line, true);
    }
}

/** The value of a constant named in an expression, evaluated once. Throws std::invalid_argument
    with the name for a constant that is missing or not an expression. */
double ConstantExpander::valueOf (const std::string& name)
{
    // Only successful results are cached; a failing constant is evaluated again at each use.
    if (const auto known = values.find (name); known != values.end())
        return known->second;

    const auto found = constants.find (name);
    if (found == constants.end())
        throw std::invalid_argument (name);

    const bool isCyclic = std::find (evaluating.begin(), evaluating.end(), name) != evaluating.end();
    // Cycle and depth are checked before parsing, so a constant that names itself in its
    // expression gives EvaluationFailed rather than endless recursion.
    if (isCyclic || evaluating.size() >= (size_t) MarkupLimits::constantDepth)
        throw EvaluationFailed{};

    const auto& text = found->second;
    if (const auto problem = expressionProblem (text); !problem.empty())
        throw RefusedExpression ("expression <" + abbreviated (text) + "> of constant '" + name + "' " + problem);

    juce::String parseError;
    const juce::Expression expression (markupToString (text), parseError);
    if (parseError.isNotEmpty())
        throw std::invalid_argument (name);

    evaluating.push_back (name);
    // Pops the name even when a nested valueOf throws, so evaluating always matches the current
    // nesting of calls.
    const juce::ScopeGuard popOnExit{[this]
                                     { evaluating.pop_back(); }};

    juce::String evaluationError;
    const double value = expression.evaluate (Scope (*this), evaluationError);
    if (evaluationError.isNotEmpty())
        throw EvaluationFailed{};

    values.emplace (name, value);
    return value;
}

std::string ConstantExpander::describeChain (const std::string& last) const
{
    // With chain {a, b} and last "c" this gives "a > b > c"; an empty last adds nothing.
    std::string text;
    for (const auto& name : chain)
        text += (text.empty() ? "" : " > ") + name;
    if (!last.empty())
        text += " > " + last;
    return text;
}

namespace
{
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
        // A single punctuation token is reported but still handed to parseTokenValue, which
        // reports it again and yields 0.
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
    // Every token between the brackets is one element: "[ 1 2 3 ]" gives {1, 2, 3}, and "[ ]"
    // gives an empty vector.
    for (auto it = tokens.begin() + 1; it != tokens.end() - 1; ++it)
        values.push_back (parseTokenValue<ValueType> (*it));
    return values;
}

template <typename ValueType>
ValueType parseSingle (const std::vector<ValueType>& values, int line, const std::string& key)
{
    // A wrong count is reported, but the first element is still used; with no element the result
    // is 0.
    if (values.size() != 1)
        reportElementCount (line, key);
    return values.empty() ? ValueType{} : values.front();
}

template <typename ValueType>
std::pair<ValueType, ValueType> parsePair (const std::vector<ValueType>& values, int line, const std::string& key)
{
    // One value serves both sides: "5" gives (5, 5) and "[ 3 7 ]" gives (3, 7). Any other count is
    // reported and gives a value-initialised (0, 0).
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
    // A fresh expander per call, so the expansion and value caches last for one value only.
    return ConstantExpander (constants).expand (tokens);
}

template <typename ValueType>
ValueType parseTokenValue (const Token& token)
{
    std::istringstream in (token.text);
    in.imbue (std::locale::classic());

    // On a failed read the standard stream stores 0, or the type's extreme for an out-of-range
    // number, and that value is returned.
    ValueType value{};
    in >> value;

    if (in.fail())
    {
        reportMarkupProblem ("value '" + token.text + "'" + constantPart (token) + " could not be parsed as " + typeName<ValueType>(), token.line, true);
        return value;
    }

    // Writes the value back in classic form and warns on any difference. "12px" read as int gives
    // 12 and "2.5" gives 2, and both are warned. "1.50" as float gives 1.5 and is warned although
    // its value is exact, while "10" passes.
    auto out = classicOutput();
    out << value;

    if (out.str() != token.text)
        reportMarkupProblem ("value '" + token.text + "'" + constantPart (token) + " may be parsed incorrectly to (" + typeName<ValueType>() + ")" + out.str(), token.line, false);

    return value;
}

// Instantiated for int and float, the only types typeName names.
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
    // The upper end never falls below the lower one: "[ 10 5 ]" gives (10, 10).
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
            // BorderSize takes (top, left, bottom, right), so the first value sets left and right
            // and the second sets top and bottom: "[ 4 8 ]" gives top 8, left 4, bottom 8 and
            // right 4.
            return {values[1], values[0], values[1], values[0]};
        case 4:
            // Four values are taken in BorderSize's own order: top, left, bottom, right.
            return {values[0], values[1], values[2], values[3]};
        default:
            // Any other count, including none, is reported and gives a border of 0 on every side.
            reportElementCount (line, key);
            return {};
    }
}
} // namespace kostrel::Layout
