/*
 * Checks the markup lexer in two stages. First, tokenize splits text into tokens that carry their
 * text and line. Then classify gives each token a kind and reports problems through
 * reportMarkupProblem, which ReportCapture gathers as formatted lines. Helpers flatten token lists
 * to kinds or texts so that whole sequences compare at once. The Reports suite feeds in malformed
 * markup and expects each warning and error in order, and the second classify argument switches to
 * value mode, where a bare value needs no section name.
 */
#include "kit/layout/Token.h"

#include "ReportCapture.h"

#include <gtest/gtest.h>

namespace
{
using namespace kostrel::Layout;
using tova::test::markupError;
using tova::test::markupWarning;
using tova::test::ReportCapture;

// Reduces tokens to their kinds so a whole classified sequence compares in one EXPECT_EQ, and a
// mismatch prints every position.
std::vector<int> kindsOf (const std::vector<Token>& tokens)
{
    std::vector<int> kinds;
    for (const auto& t : tokens)
        kinds.push_back (t.kind);
    return kinds;
}

std::vector<std::string> textsOf (const std::vector<Token>& tokens)
{
    std::vector<std::string> texts;
    for (const auto& t : tokens)
        texts.push_back (t.text);
    return texts;
}

// The capture exists only around classify, so the returned lines are exactly the reports for this
// markup; valueMode false means full section markup.
std::vector<std::string> reportsOf (const std::string& markup, bool valueMode = false)
{
    ReportCapture capture;
    classify (tokenize (markup), valueMode);
    return capture.lines();
}

TEST (Tokenize, KitMarkupClassifiesWithoutReports)
{
    ReportCapture capture;
    // Within one section, a name followed by '=' becomes an attribute name even right after a
    // value, while a name after ',' or '{' starts a section; list contents and values stay plain
    // words.
    const auto tokens = classify (tokenize ("Items margin=[3 1 2 1], Actions height=buttonHeight arrange=horizontal { Add, Delete }"), false);
    EXPECT_TRUE (capture.lines().empty());

    const std::vector<std::string> texts{"Items", "margin", "=", "[", "3", "1", "2", "1", "]", ",", "Actions", "height", "=", "buttonHeight",
                                         "arrange", "=", "horizontal", "{", "Add", ",", "Delete", "}"};
    EXPECT_EQ (textsOf (tokens), texts);

    using T = Token;
    const std::vector<int> kinds{T::sectionName, T::attributeName, T::equalsSign, T::openBracket, T::word, T::word, T::word, T::word, T::closeBracket, T::comma,
                                 T::sectionName, T::attributeName, T::equalsSign, T::word, T::attributeName, T::equalsSign, T::word,
                                 T::openBrace, T::sectionName, T::comma, T::sectionName, T::closeBrace};
    EXPECT_EQ (kindsOf (tokens), kinds);
}

TEST (Tokenize, BlanksAroundACommaDoNotMatter)
{
    // Blanks only separate tokens and the comma is a token of its own either way, so both inputs
    // give the same three tokens.
    const auto spaced = classify (tokenize ("a , b"), false);
    const auto tight = classify (tokenize ("a,b"), false);
    EXPECT_EQ (textsOf (spaced), textsOf (tight));
    EXPECT_EQ (kindsOf (spaced), (std::vector<int>{Token::sectionName, Token::comma, Token::sectionName}));
    EXPECT_EQ (kindsOf (tight), kindsOf (spaced));
}

TEST (Tokenize, ExpressionsKeepTheirBlanks)
{
    // In value mode an angle-bracket pair becomes one expression token whose text drops the
    // brackets but keeps the inner blanks.
    const auto tokens = classify (tokenize ("<x + 1>"), true);
    ASSERT_EQ (tokens.size(), 1u);
    EXPECT_EQ (tokens[0].kind, Token::expression);
    EXPECT_EQ (tokens[0].text, "x + 1");

    // A blank right after "<" stays unless a blank also came right before it.
    EXPECT_EQ (tokenize ("w=< 1>")[3].text, " 1");
    EXPECT_EQ (tokenize ("w= < 1>")[3].text, "1");
}

TEST (Tokenize, BlanksAndLineFeedsGiveNothing)
{
    // Space, tab, carriage return and line feed only separate tokens, so input made of them, or
    // empty input, gives an empty vector.
    EXPECT_TRUE (tokenize (" \t\r\n \n").empty());
    EXPECT_TRUE (tokenize ("").empty());
}

TEST (Tokenize, AWordEndingAtALineFeedCarriesTheNextLine)
{
    const auto tokens = tokenize ("a\nb c\r\n\nd");
    ASSERT_EQ (tokens.size(), 4u);
    EXPECT_EQ (tokens[0].line, 2);
    EXPECT_EQ (tokens[1].line, 2);
    // A carriage return is a blank: the word before it keeps its own line.
    EXPECT_EQ (tokens[2].line, 2);
    EXPECT_EQ (tokens[3].line, 4);

    EXPECT_EQ (reportsOf ("A{}B\n"), (std::vector<std::string>{markupError (2, "unexpected 'B' after '}' (missing ',')")}));
}

TEST (Tokenize, OtherBytesBelongToWords)
{
    // The length is passed so the embedded NUL is kept; NUL, '#', '/', a high byte and a quote all
    // stay inside one word whose text is unchanged.
    const std::string bytes ("a\0#/\xff\"b", 7);
    const auto tokens = tokenize (bytes);
    ASSERT_EQ (tokens.size(), 1u);
    EXPECT_EQ (tokens[0].text, bytes);
}

//==============================================================================
struct ReportCase
{
    const char* name;
    const char* markup;
    std::vector<std::string> reports;
};

// gtest calls this to print a failing parameter, showing just the quoted markup.
void PrintTo (const ReportCase& c, std::ostream* os) { *os << "'" << c.markup << "'"; }

class Reports : public ::testing::TestWithParam<ReportCase>
{
};

TEST_P (Reports, ProblemsAreReportedInOrder)
{
    EXPECT_EQ (reportsOf (GetParam().markup), GetParam().reports);
}

// In InnermostFirst a brace, a bracket and an angle bracket are all still open at the end, so the
// warnings come innermost first ('>', ']', '}') and are followed by one summary error; in
// NestedBrackets the inner '[' and its matching ']' are each reported.
INSTANTIATE_TEST_SUITE_P (
    Classify, Reports,
    ::testing::Values (
        ReportCase{"UnclosedBrace", "A {\n B", {markupWarning (2, "missing closing '}'"), markupError (2, "one or more closing parentheses were missing")}},
        ReportCase{"CloseBraceAlone", "}", {markupError (1, "no opening '{' for '}'")}},
        ReportCase{"NameAfterBraces", "A { } B", {markupError (1, "unexpected 'B' after '}' (missing ',')")}},
        ReportCase{"EqualsAfterName", "A = x", {markupError (1, "unexpected '='")}},
        ReportCase{"EqualsFirst", "= x", {markupError (1, "unexpected '='")}},
        ReportCase{"AngleNeverClosed", "A w=<1", {markupWarning (1, "missing closing '>'"), markupError (1, "one or more closing parentheses were missing")}},
        ReportCase{"BracketNeverClosed", "A w=[1 2", {markupWarning (1, "missing closing ']'"), markupError (1, "one or more closing parentheses were missing")}},
        ReportCase{"InnermostFirst", "A { B w=[<1", {markupWarning (1, "missing closing '>'"), markupWarning (1, "missing closing ']'"), markupWarning (1, "missing closing '}'"), markupError (1, "one or more closing parentheses were missing")}},
        ReportCase{"CloseBracketAlone", "A w=1 ]", {markupError (1, "unexpected ']'"), markupError (1, "no opening '[' for ']'")}},
        ReportCase{"NestedBrackets", "A w=[[1]]", {markupError (1, "unexpected '['"), markupError (1, "unexpected ']'")}},
        ReportCase{"CommaInBrackets", "A w=[1,2]", {markupError (1, "unexpected ','"), markupError (1, "unexpected ']'")}},
        ReportCase{"BraceAfterBrace", "A { B } }", {markupError (1, "no opening '{' for '}'")}},
        ReportCase{"NestedBalanced", "A { B { C, D }, E } , F", {}},
        ReportCase{"ExpressionInList", "A size=[<1+1> 3]", {}},
        ReportCase{"AttributeWithoutValue", "A flag other=1", {}}),
    [] (const auto& tested)
    { return std::string (tested.param.name); });

// The '=' is reported, yet the word after it is still classified as a value, so the token count
// stays three.
TEST (Classify, AWordAfterUnexpectedEqualsIsStillAValue)
{
    ReportCapture capture;
    const auto tokens = classify (tokenize ("A = x"), false);
    ASSERT_EQ (tokens.size(), 3u);
    EXPECT_EQ (tokens[2].kind, Token::word);
}

TEST (Classify, ValueModeTakesAValueAlone)
{
    // With valueMode true, a bare list or a single word is accepted without reports.
    EXPECT_TRUE (reportsOf ("[10 20]", true).empty());
    EXPECT_TRUE (reportsOf ("buttonHeight", true).empty());
    EXPECT_EQ (kindsOf (classify (tokenize ("[10 <a*2>]"), true)), (std::vector<int>{Token::openBracket, Token::word, Token::expression, Token::closeBracket}));
}

TEST (Classify, ReportsFollowTheDebuggerOutputFormat)
{
    ReportCapture capture;
    // The third argument selects error over warning; the line is printed as given between the
    // parentheses, even when it is 0.
    reportMarkupProblem ("message", 12, false);
    reportMarkupProblem ("other", 0, true);
    EXPECT_EQ (capture.lines(), (std::vector<std::string>{"Section markup (12): warning: message", "Section markup (0): error: other"}));
}
} // namespace
