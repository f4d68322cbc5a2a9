/*
 * Covers the step between classified value tokens and numbers. expandConstants replaces words that
 * name constants with the tokens of the constant's text, following chains of constants, and turns
 * each <...> expression into a word holding its result. It also records the chain of constant
 * names in each token's origin and reports cycles and unknown symbols. The parse functions then
 * read the expanded tokens as int, float, pair, range, border or vector, warning when a text reads
 * only loosely and erroring on bad text or bad element counts. Each test opens a ReportCapture
 * before the call whose reports it checks.
 */
#include "kit/layout/Values.h"

#include "ReportCapture.h"

#include <gtest/gtest.h>

#include <limits>
#include <locale>

namespace
{
using namespace kostrel::Layout;
using tova::test::markupError;
using tova::test::markupWarning;
using tova::test::ReportCapture;

/** The value tokens of an attribute, as the markup application gathers them. */
std::vector<Token> valueTokens (const std::string& text)
{
    // Classifies in value mode, so the text is a bare value with no section name in front.
    return classify (tokenize (text), true);
}

std::vector<std::string> textsOf (const std::vector<Token>& tokens)
{
    std::vector<std::string> texts;
    for (const auto& t : tokens)
        texts.push_back (t.text);
    return texts;
}

//==============================================================================
TEST (ExpandConstants, AListConstantGivesAPairAndCarriesItsName)
{
    ReportCapture capture;
    // 'pair' expands to the four tokens '[', '10', '20', ']', each tagged with origin 'pair' and
    // the line of the word it replaced; parseIntPair then reads them as (10, 20).
    const auto expanded = expandConstants (valueTokens ("pair"), {{"pair", "[10 20]"}});

    ASSERT_EQ (expanded.size(), 4u);
    for (const auto& t : expanded)
    {
        EXPECT_EQ (t.origin, "pair");
        EXPECT_EQ (t.line, 1);
    }

    EXPECT_EQ (parseIntPair (expanded, 1, "size"), std::make_pair (10, 20));
    EXPECT_TRUE (capture.lines().empty());
}

TEST (ExpandConstants, TokensTakeTheLineOfTheWordTheyReplace)
{
    auto tokens = valueTokens ("h");
    tokens[0].line = 7;
    const auto expanded = expandConstants (tokens, {{"h", "[1\n\n2]"}});
    ASSERT_EQ (expanded.size(), 4u);
    EXPECT_EQ (expanded[2].line, 7);
}

TEST (ExpandConstants, ANestedChainShowsInAConversionError)
{
    ReportCapture capture;
    // 'a' names 'b', which names the plain word 'wide'. The origin joins that chain with ' > ',
    // and the failed int conversion returns 0 and quotes the chain.
    const auto expanded = expandConstants (valueTokens ("a"), {{"a", "b"}, {"b", "wide"}});

    ASSERT_EQ (expanded.size(), 1u);
    EXPECT_EQ (expanded[0].origin, "a > b");
    EXPECT_EQ (parseInt (expanded, 1, "width"), 0);
    EXPECT_EQ (capture.lines(), (std::vector<std::string>{markupError (1, "value 'wide' (constant 'a > b') could not be parsed as int")}));
}

struct ExpressionCase
{
    const char* name;
    const char* expression;
    // The expected token texts after expansion; an expression with an unknown symbol leaves none.
    std::vector<std::string> words;
    std::vector<std::string> reports;
};

void PrintTo (const ExpressionCase& c, std::ostream* os) { *os << "<" << c.expression << ">"; }

class Expressions : public ::testing::TestWithParam<ExpressionCase>
{
};

TEST_P (Expressions, EvaluateToWords)
{
    // Inside an expression a constant's text is evaluated as a sub-expression: 'half' is 'h / 2'
    // with h 21, the list constant cannot serve as a symbol, and 'self' refers to itself.
    const Constants constants{{"h", "21"}, {"half", "h / 2"}, {"list", "[1 2]"}, {"self", "self + 1"}};
    ReportCapture capture;
    const auto expanded = expandConstants (valueTokens (std::string ("<") + GetParam().expression + ">"), constants);
    EXPECT_EQ (textsOf (expanded), GetParam().words);
    EXPECT_EQ (capture.lines(), GetParam().reports);
    // Every surviving token is a plain word, so an expression never reaches the parsers as an
    // expression token.
    for (const auto& t : expanded)
        EXPECT_EQ (t.kind, Token::word);
}

// Worked results: h * 2 is 21 * 2 = 42 and half is 21 / 2 = 10.5; 1/3 and 1234567.5 come out with
// six significant digits; -0 prints as 0, and 1/0 gives 'inf' without a report. Unknown symbols
// and bad syntax give no token and one error naming the symbol or the whole text, while an unknown
// function gives '0' silently.
INSTANTIATE_TEST_SUITE_P (
    ExpandConstants, Expressions,
    ::testing::Values (
        ExpressionCase{"Constant", "h * 2", {"42"}, {}},
        ExpressionCase{"NestedConstant", "half", {"10.5"}, {}},
        // Integral results are written in full, so they read back as the same number.
        ExpressionCase{"LargeInteger", "1000*1000", {"1000000"}, {}},
        ExpressionCase{"SevenDigits", "1234567", {"1234567"}, {}},
        ExpressionCase{"NegativeInteger", "-3 * 4", {"-12"}, {}},
        ExpressionCase{"NegativeZero", "-0", {"0"}, {}},
        ExpressionCase{"Fraction", "1/3", {"0.333333"}, {}},
        ExpressionCase{"LargeFraction", "1234567.5", {"1.23457e+06"}, {}},
        ExpressionCase{"DivisionByZero", "1/0", {"inf"}, {}},
        ExpressionCase{"UnknownSymbol", "missing + 1", {}, {markupError (1, "unknown symbol 'missing' in expression <missing + 1>!")}},
        ExpressionCase{"SyntaxError", "1 +* 2", {}, {markupError (1, "unknown symbol '1 +* 2' in expression <1 +* 2>!")}},
        ExpressionCase{"ListConstant", "list", {}, {markupError (1, "unknown symbol 'list' in expression <list>!")}},
        // JUCE's depth limit turns a cyclic symbol into an evaluation error, which gives 0.
        ExpressionCase{"CyclicSymbol", "self", {"0"}, {}},
        ExpressionCase{"UnknownFunction", "nope(2)", {"0"}, {}}),
    [] (const auto& tested)
    { return std::string (tested.param.name); });

TEST (ExpandConstants, ExpressionsInsideConstantsReportTheirOwnLine)
{
    ReportCapture capture;
    auto tokens = valueTokens ("c");
    tokens[0].line = 5;
    const auto expanded = expandConstants (tokens, {{"c", "\n<zz>"}});
    EXPECT_TRUE (expanded.empty());
    EXPECT_EQ (capture.lines(), (std::vector<std::string>{markupError (2, "unknown symbol 'zz' in expression <zz>!")}));
}

TEST (ExpandConstants, ExpressionResultsIgnoreTheGlobalLocale)
{
    // A comma as decimal point and a dot as thousands separator in groups of three, so any
    // locale-dependent formatting or parsing would change '2.5', '1000000' and 0.5.
    struct CommaDecimal : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
        std::string do_grouping() const override { return "\3"; }
        char do_thousands_sep() const override { return '.'; }
    };

    // std::locale takes ownership of the facet, and std::locale::global returns the old locale,
    // which is restored before any assertion so that later tests and gtest's output run under it
    // again.
    const auto previous = std::locale::global (std::locale (std::locale::classic(), new CommaDecimal));
    ReportCapture capture;
    const auto expanded = expandConstants (valueTokens ("[<5/2> <1000*1000>]"), {});
    const auto value = parseTokenValue<float> (Token{Token::word, "0.5", 1, {}});
    std::locale::global (previous);

    EXPECT_EQ (textsOf (expanded), (std::vector<std::string>{"[", "2.5", "1000000", "]"}));
    EXPECT_EQ (value, 0.5f);
    EXPECT_TRUE (capture.lines().empty());
}

//==============================================================================
struct CyclicCase
{
    const char* name;
    // The table used to expand 'a'; the message is the single error expected at the word's line.
    Constants constants;
    std::string message;
};

void PrintTo (const CyclicCase& c, std::ostream* os) { *os << c.name; }

class CyclicConstants : public ::testing::TestWithParam<CyclicCase>
{
};

TEST_P (CyclicConstants, AreReportedAndGiveNoToken)
{
    ReportCapture capture;
    auto tokens = valueTokens ("a");
    // The word's line, 4, must appear in the cycle report.
    tokens[0].line = 4;
    const auto expanded = expandConstants (tokens, GetParam().constants);
    EXPECT_TRUE (expanded.empty());
    EXPECT_EQ (capture.lines(), (std::vector<std::string>{markupError (4, GetParam().message)}));
}

INSTANTIATE_TEST_SUITE_P (
    ExpandConstants, CyclicConstants,
    ::testing::Values (CyclicCase{"Itself", {{"a", "a"}}, "constant 'a' refers to itself (a > a)"},
                       CyclicCase{"ThroughAnother", {{"a", "b"}, {"b", "a"}}, "constant 'a' refers to itself (a > b > a)"}),
    [] (const auto& tested)
    { return std::string (tested.param.name); });

TEST (ExpandConstants, ACycleDropsOnlyTheRepeatedWord)
{
    ReportCapture capture;
    // 'a' expands to '[1 b]' and 'b' to '[2 a]'; only the inner 'a', already on the chain, is
    // dropped, leaving '[ 1 [ 2 ] ]' and one report.
    const auto expanded = expandConstants (valueTokens ("a"), {{"a", "[1 b]"}, {"b", "[2 a]"}});
    EXPECT_EQ (textsOf (expanded), (std::vector<std::string>{"[", "1", "[", "2", "]", "]"}));
    EXPECT_EQ (capture.lines().size(), 1u);
}

TEST (ExpandConstants, TheSameConstantTwiceSideBySideIsNoCycle)
{
    ReportCapture capture;
    // A cycle is a name repeated along one chain of expansions, not a name used twice at the same
    // level, so '[h h]' gives '[ 3 3 ]' silently.
    const auto expanded = expandConstants (valueTokens ("[h h]"), {{"h", "3"}});
    EXPECT_EQ (textsOf (expanded), (std::vector<std::string>{"[", "3", "3", "]"}));
    EXPECT_TRUE (capture.lines().empty());
}

//==============================================================================
struct TokenValueCase
{
    const char* name;
    const char* text;
    bool asFloat;
    double expected;
    std::string report; // empty: none
};

void PrintTo (const TokenValueCase& c, std::ostream* os) { *os << "'" << c.text << "' as " << (c.asFloat ? "float" : "int"); }

class TokenValues : public ::testing::TestWithParam<TokenValueCase>
{
};

TEST_P (TokenValues, ReadWithReports)
{
    const auto& param = GetParam();
    // The token's line, 3, appears in every expected report.
    const Token token{Token::word, param.text, 3, {}};

    ReportCapture capture;
    // Both results widen to double so one expected field serves int and float cases; a double
    // holds any int or float exactly.
    const double value = param.asFloat ? (double) parseTokenValue<float> (token) : (double) parseTokenValue<int> (token);

    EXPECT_EQ (value, param.expected);
    EXPECT_EQ (capture.lines(), param.report.empty() ? std::vector<std::string>{} : std::vector<std::string>{param.report});
}

// Only '12', '-7' and '0.5' read silently. '12px', '2.5' and even '0.50' read as a number with a
// warning, out-of-range texts clamp to the type's limit with an error, and 'nan' or '[' give 0
// with an error.
INSTANTIATE_TEST_SUITE_P (
    Values, TokenValues,
    ::testing::Values (
        TokenValueCase{"Int", "12", false, 12, ""},
        TokenValueCase{"NegativeInt", "-7", false, -7, ""},
        TokenValueCase{"IntWithUnit", "12px", false, 12, markupWarning (3, "value '12px' may be parsed incorrectly to (int)12")},
        TokenValueCase{"FractionAsInt", "2.5", false, 2, markupWarning (3, "value '2.5' may be parsed incorrectly to (int)2")},
        TokenValueCase{"Letters", "wide", false, 0, markupError (3, "value 'wide' could not be parsed as int")},
        TokenValueCase{"IntTooLarge", "99999999999", false, std::numeric_limits<int>::max(), markupError (3, "value '99999999999' could not be parsed as int")},
        TokenValueCase{"IntTooSmall", "-99999999999", false, std::numeric_limits<int>::min(), markupError (3, "value '-99999999999' could not be parsed as int")},
        TokenValueCase{"Float", "0.5", true, 0.5, ""},
        TokenValueCase{"FloatTrailingZero", "0.50", true, 0.5, markupWarning (3, "value '0.50' may be parsed incorrectly to (float)0.5")},
        TokenValueCase{"FloatTooLarge", "1e99", true, std::numeric_limits<float>::max(), markupError (3, "value '1e99' could not be parsed as float")},
        TokenValueCase{"NotANumber", "nan", true, 0, markupError (3, "value 'nan' could not be parsed as float")},
        TokenValueCase{"Bracket", "[", true, 0, markupError (3, "value '[' could not be parsed as float")}),
    [] (const auto& tested)
    { return std::string (tested.param.name); });

//==============================================================================
TEST (ParseVector, NoTokensReportAtLineZero)
{
    ReportCapture capture;
    EXPECT_TRUE (parseIntVector ({}, 9).empty());
    EXPECT_EQ (capture.lines(), (std::vector<std::string>{markupError (0, "no value tokens for vector")}));
}

TEST (ParseVector, EmptyBracketsGiveNoValueAndThenACountError)
{
    ReportCapture capture;
    // Empty brackets give an empty vector silently; only the pair raises a count error, and it
    // falls back to (0, 0).
    EXPECT_TRUE (parseFloatVector (valueTokens ("[ ]"), 2).empty());
    EXPECT_EQ (parseIntPair (valueTokens ("[]"), 2, "size"), std::make_pair (0, 0));
    EXPECT_EQ (capture.lines(), (std::vector<std::string>{markupError (2, "invalid element count for 'size'")}));
}

TEST (ParseVector, ListsNeedBothBrackets)
{
    const auto unclosed = []
    {
        // A capture of its own swallows the classification warning for the missing ']', so the
        // main capture sees only parsing reports.
        ReportCapture unclosedBracket;
        return valueTokens ("[1 2");
    }();
    ReportCapture capture;
    EXPECT_TRUE (parseIntVector (unclosed, 2).empty());
    const std::vector<Token> bracketAlone{Token{Token::openBracket, "[", 2, {}}};
    // A lone '[' with no list after it is read as a scalar and fails, giving the value 0.
    EXPECT_EQ (parseIntVector (bracketAlone, 2), std::vector<int>{0});
    EXPECT_EQ (capture.lines(), (std::vector<std::string>{markupError (2, "expected square brackets"), markupError (2, "expected scalar"), markupError (2, "value '[' could not be parsed as int")}));
}

struct CountCase
{
    const char* text;
    int single;
    std::pair<int, int> pair;
    std::pair<int, int> range;
    juce::BorderSize<int> border; // top, left, bottom, right
    int errors;
};

void PrintTo (const CountCase& c, std::ostream* os) { *os << "'" << c.text << "'"; }

class ElementCounts : public ::testing::TestWithParam<CountCase>
{
};

TEST_P (ElementCounts, FollowTheTable)
{
    // Tokens are built before the capture opens, so only the four parsers' reports are counted.
    const auto tokens = valueTokens (GetParam().text);
    ReportCapture capture;
    EXPECT_EQ (parseInt (tokens, 1, "k"), GetParam().single);
    EXPECT_EQ (parseIntPair (tokens, 1, "k"), GetParam().pair);
    EXPECT_EQ (parseIntRange (tokens, 1, "k"), GetParam().range);
    EXPECT_EQ (parseBorder (tokens, 1, "k"), GetParam().border);

    const auto lines = capture.lines();
    EXPECT_EQ ((int) lines.size(), GetParam().errors);
    for (const auto& line : lines)
        EXPECT_EQ (line, markupError (1, "invalid element count for 'k'"));
}

// A scalar serves every parser and fills pair and border. Two elements give a pair and a border of
// top/bottom 3 and left/right 8, with a single count error among the four calls. Four elements
// fill only the border, as top 1, left 2, bottom 3, right 4. Other counts make all four complain,
// though parseInt still returns the first element of a non-empty list. Cases are named by index.
INSTANTIATE_TEST_SUITE_P (
    Values, ElementCounts,
    ::testing::Values (CountCase{"[]", 0, {0, 0}, {0, 0}, {}, 4},
                       CountCase{"7", 7, {7, 7}, {7, 7}, juce::BorderSize<int> (7), 0},
                       CountCase{"[8 3]", 8, {8, 3}, {8, 8}, {3, 8, 3, 8}, 1},
                       CountCase{"[1 2 3]", 1, {0, 0}, {0, 0}, {}, 4},
                       CountCase{"[1 2 3 4]", 1, {0, 0}, {0, 0}, {1, 2, 3, 4}, 3},
                       CountCase{"[1 2 3 4 5]", 1, {0, 0}, {0, 0}, {}, 4}),
    [] (const auto& tested)
    { return "Count" + std::to_string (tested.index); });
} // namespace
