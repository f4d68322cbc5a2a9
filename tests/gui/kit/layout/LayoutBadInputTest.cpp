// Markup that used to overflow the stack or run for minutes: deep parentheses, long expressions,
// sections nested without end and constants that double at every level. Each is refused with a
// report at its line, and the rest of the markup still applies.

#include "kit/layout/LayoutRoot.h"
#include "kit/layout/Section.h"
#include "kit/layout/Values.h"

#include "HostileMarkup.h"
#include "ReportCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{
using namespace kostrel::Layout;
using tova::test::markupError;
using tova::test::markupWarning;
using tova::test::parenthesised;
using tova::test::repeated;
using tova::test::ReportCapture;

/** The report of an expression on line 2 refused before parsing; constant names the constant
    whose text it is, if any. */
std::string refusedExpression (const std::string& text, const std::string& problem, const std::string& constant = {})
{
    const auto shown = text.size() > 40 ? text.substr (0, 40) + "..." : text;
    return markupError (2, "expression <" + shown + ">" + (constant.empty() ? "" : " of constant '" + constant + "'") + " " + problem);
}

const auto tooDeep = "nests parentheses deeper than " + std::to_string (MarkupLimits::expressionNesting) + " levels";
const auto tooLong = "is longer than " + std::to_string (MarkupLimits::expressionLength) + " characters";

/** The reports of a value on line 2 that came to nothing: a height or size then falls back to 0. */
std::vector<std::string> withEmptyValue (const std::string& report, const std::string& key)
{
    return {report, markupError (0, "no value tokens for vector"), markupError (2, "invalid element count for '" + key + "'")};
}

/** The chain of constant names from name + "0" to name + last, as reports show it. */
std::string chainOf (const std::string& name, int last)
{
    std::string text = name + "0";
    for (int i = 1; i <= last; ++i)
        text += " > " + name + std::to_string (i);
    return text;
}

/** name + i has the text made of name + (i + 1) for i below levels; name + levels is leaf. */
Constants constantChain (const std::string& name, int levels, std::string (*text) (const std::string& next), const std::string& leaf)
{
    Constants constants;
    for (int i = 0; i < levels; ++i)
        constants[name + std::to_string (i)] = text (name + std::to_string (i + 1));
    constants[name + std::to_string (levels)] = leaf;
    return constants;
}

std::string sumOfTwo (const std::string& next) { return next + "+" + next; }
std::string listOfTwo (const std::string& next) { return "[" + next + " " + next + "]"; }
std::string itself (const std::string& next) { return next; }

const auto sectionsTooDeep = "sections nested deeper than " + std::to_string (MarkupLimits::sectionDepth) + " levels are left out";

int treeDepth (const Section& root)
{
    int depth = 0;
    for (auto children = root.getChildren(); !children.isEmpty(); children = children.getFirst()->getChildren())
        ++depth;
    return depth;
}

//==============================================================================
struct ExpressionCase
{
    const char* name;
    std::string expression;
    Constants constants;
    int height; // the height that the section gets
    std::vector<std::string> reports;
};

void PrintTo (const ExpressionCase& c, std::ostream* os) { *os << c.name; }

class BoundedExpressions : public ::testing::TestWithParam<ExpressionCase>
{
};

// The section stands on the second line, so that the reports show the line of the expression.
TEST_P (BoundedExpressions, AreRefusedBeforeTheyReachTheParser)
{
    ReportCapture capture;
    Section root ("root");
    root.addMarkup ("A,\nS height=<" + GetParam().expression + ">", GetParam().constants);

    EXPECT_EQ (capture.lines(), GetParam().reports);
    auto* section = root.findSection ("S");
    ASSERT_NE (section, nullptr);
    EXPECT_EQ (section->getLimits().currentHeight, (PixelPair{GetParam().height, GetParam().height}));
}

const auto hundredThousandParentheses = parenthesised ("1", 100000);
const auto justTooDeep = parenthesised ("3", MarkupLimits::expressionNesting + 1);
const auto longSum = "1" + repeated ("+1", 50000);
const auto longestSum = "10" + repeated ("+1", (MarkupLimits::expressionLength - 2) / 2);
const auto tooLongSum = longestSum + "+1";
// Spelled out, c0 stands for 2^31 ones.
const auto doublingSums = constantChain ("c", 31, sumOfTwo, "1");
const auto chainAtTheDepthLimit = constantChain ("d", MarkupLimits::constantDepth - 1, itself, "7");
const auto chainPastTheDepthLimit = constantChain ("d", MarkupLimits::constantDepth, itself, "7");

INSTANTIATE_TEST_SUITE_P (
    BadInput, BoundedExpressions,
    ::testing::Values (
        ExpressionCase{"HundredThousandParentheses", hundredThousandParentheses, {}, 0, withEmptyValue (refusedExpression (hundredThousandParentheses, tooDeep), "height")},
        ExpressionCase{"ParenthesesAtTheLimit", parenthesised ("3", MarkupLimits::expressionNesting), {}, 3, {}},
        ExpressionCase{"ParenthesesPastTheLimit", justTooDeep, {}, 0, withEmptyValue (refusedExpression (justTooDeep, tooDeep), "height")},
        ExpressionCase{"LongestExpression", longestSum, {}, 10 + (MarkupLimits::expressionLength - 2) / 2, {}},
        ExpressionCase{"OneCharacterTooLong", tooLongSum, {}, 0, withEmptyValue (refusedExpression (tooLongSum, tooLong), "height")},
        ExpressionCase{"HundredThousandCharacters", longSum, {}, 0, withEmptyValue (refusedExpression (longSum, tooLong), "height")},
        ExpressionCase{"ConstantWithDeepParentheses", "1 + deep", {{"deep", hundredThousandParentheses}}, 0, withEmptyValue (refusedExpression (hundredThousandParentheses, tooDeep, "deep"), "height")},
        ExpressionCase{"ConstantTooLong", "long", {{"long", longSum}}, 0, withEmptyValue (refusedExpression (longSum, tooLong, "long"), "height")},
        // Each constant is evaluated once, or this would take hours.
        ExpressionCase{"DoublingConstants", "c0 / 2097152", doublingSums, 1024, {}},
        ExpressionCase{"ConstantsAtTheDepthLimit", "d0", chainAtTheDepthLimit, 7, {}},
        // Like a cyclic constant, a chain too deep to evaluate makes the expression 0.
        ExpressionCase{"ConstantsPastTheDepthLimit", "d0 + 5", chainPastTheDepthLimit, 0, {}}),
    [] (const auto& tested)
    { return std::string (tested.param.name); });

//==============================================================================
struct ListCase
{
    const char* name;
    std::string value;
    Constants constants;
    PixelPair width; // the width limits that the section gets
    std::vector<std::string> reports;
};

void PrintTo (const ListCase& c, std::ostream* os) { *os << c.name; }

class BoundedConstants : public ::testing::TestWithParam<ListCase>
{
};

TEST_P (BoundedConstants, AreRefusedPastTheirLimits)
{
    ReportCapture capture;
    Section root ("root");
    root.addMarkup ("A,\nS size=" + GetParam().value, GetParam().constants);

    EXPECT_EQ (capture.lines(), GetParam().reports);
    auto* section = root.findSection ("S");
    ASSERT_NE (section, nullptr);
    EXPECT_EQ (section->getLimits().currentWidth, GetParam().width);
}

const auto doublingLists = constantChain ("l", 30, listOfTwo, "1");
const auto listAtTheDepthLimit = constantChain ("d", MarkupLimits::constantDepth - 1, itself, "[7 8]");
const auto listPastTheDepthLimit = constantChain ("d", MarkupLimits::constantDepth, itself, "[7 8]");
const auto tooDeepConstants = "constants nested deeper than " + std::to_string (MarkupLimits::constantDepth) + " levels (" + chainOf ("d", MarkupLimits::constantDepth) + ")";

INSTANTIATE_TEST_SUITE_P (
    BadInput, BoundedConstants,
    ::testing::Values (
        // With a limit of 1000 tokens, l21 is the first to pass it: "[", twice the 766 tokens of l22, "]".
        ListCase{"DoublingLists", "l0", doublingLists, {0, 0}, withEmptyValue (markupError (2, "constant 'l21' expands to more than 1000 tokens (" + chainOf ("l", 21) + ")"), "size")},
        ListCase{"ShortDoublingListExpands", "l29", doublingLists, {1, 1}, {}},
        ListCase{"ValueOfManyConstants", "[" + repeated ("ten ", 100) + "]", {{"ten", "[1 2 3 4 5 6 7 8 9 10]"}}, {0, 0}, withEmptyValue (markupError (2, "value expands to more than 1000 tokens"), "size")},
        ListCase{"ConstantsAtTheDepthLimit", "d0", listAtTheDepthLimit, {7, 7}, {}},
        ListCase{"ConstantsPastTheDepthLimit", "d0", listPastTheDepthLimit, {0, 0}, withEmptyValue (markupError (2, tooDeepConstants), "size")}),
    [] (const auto& tested)
    { return std::string (tested.param.name); });

TEST (BadInput, AConstantIsExpandedOncePerMarkup)
{
    // The innermost text misses its "]": every expansion of it would report that again.
    const auto constants = constantChain ("l", 5, listOfTwo, "[1 2");
    ReportCapture capture;
    Section root ("root");
    root.addMarkup ("A size=l0, B size=<2> margin=l0", constants);

    const auto lines = capture.lines();
    EXPECT_EQ (std::count (lines.begin(), lines.end(), markupWarning (1, "missing closing ']'")), 1);
    EXPECT_EQ (std::count (lines.begin(), lines.end(), markupError (1, "one or more closing parentheses were missing")), 1);
    EXPECT_EQ (root.findSection ("B")->getLimits().currentHeight, (PixelPair{2, 2}));
}

/** Runs a job on a thread with a stack of a fixed size. */
class SmallStackThread : public juce::Thread
{
public:
    SmallStackThread (size_t stackBytes, std::function<void()> jobToRun)
        : juce::Thread ("small stack", stackBytes)
        , job (std::move (jobToRun))
    {
    }

    void run() override { job(); }

private:
    std::function<void()> job;
};

TEST (BadInput, TheWorstExpressionsAndConstantsFitInASmallStack)
{
    // Each constant repeats a long expression and names the next deepest in it.
    Constants constants{{"deep", hundredThousandParentheses}};
    for (int i = 0; i < MarkupLimits::constantDepth - 1; ++i)
        constants["d" + std::to_string (i)] = "d" + std::to_string (i + 1) + repeated ("+1", 120);
    constants["d" + std::to_string (MarkupLimits::constantDepth - 1)] = "1";

    const auto markup = "Signs height=<" + repeated ("-", MarkupLimits::expressionLength - 2) + "1>, " + "Parentheses height=<" + parenthesised (repeated ("-", 150) + "2", MarkupLimits::expressionNesting) + ">, " + "Chain height=<d0>, Deep height=<deep>, Long height=<" + longSum + ">";

    ReportCapture capture;
    Section root ("root");
    // Twice what the worst of it needs in a sanitizer build.
    SmallStackThread thread (2 * 1024 * 1024, [&]
                             { root.addMarkup (markup, constants); });
    ASSERT_TRUE (thread.startThread());
    ASSERT_TRUE (thread.waitForThreadToExit (-1));

    const auto heightOf = [&] (const char* path)
    { return root.findSection (path)->getLimits().currentHeight.minimum; };
    EXPECT_EQ (heightOf ("Signs"), 1);
    EXPECT_EQ (heightOf ("Parentheses"), 2);
    EXPECT_EQ (heightOf ("Chain"), 1 + (MarkupLimits::constantDepth - 1) * 120);
    EXPECT_EQ (capture.lines().size(), 6u); // the two refused expressions, each with its empty value
}

//==============================================================================
TEST (BadInput, SectionsNestedPastTheBoundAreLeftOutWithOneReport)
{
    constexpr int levels = 100000;
    const auto markup = "\n" + repeated ("A{", levels) + "A" + std::string (levels, '}') + ", Tail";

    ReportCapture capture;
    {
        Section root ("root");
        // Without an arranger the root does not lay out the deep tree, which would take minutes.
        root.setArranger (nullptr);
        root.addMarkup (markup);

        EXPECT_EQ (capture.lines(), (std::vector<std::string>{markupError (2, sectionsTooDeep)}));
        EXPECT_EQ (treeDepth (root), MarkupLimits::sectionDepth);
        ASSERT_EQ (root.getChildren().size(), 2);
        EXPECT_EQ (root.getChildren()[1]->getName(), "Tail");
    }
}

TEST (BadInput, MarkupOnADeepSectionStaysWithinTheBound)
{
    Section root ("root");
    auto* deep = &root;
    for (int level = 1; level < MarkupLimits::sectionDepth; ++level)
        deep = deep->addSection ("D");

    ReportCapture capture;
    deep->addMarkup ("A { B { C } }, E");
    EXPECT_EQ (capture.lines(), (std::vector<std::string>{markupError (1, sectionsTooDeep)}));
    ASSERT_EQ (deep->getChildren().size(), 2);
    EXPECT_EQ (deep->getChildren()[0]->getName(), "A");
    EXPECT_TRUE (deep->getChildren()[0]->getChildren().isEmpty());
    EXPECT_EQ (deep->getChildren()[1]->getName(), "E");

    capture.clear();
    auto* deepest = deep->getChildren()[0];
    deepest->addMarkup ("X,\nY");
    EXPECT_EQ (capture.lines(), (std::vector<std::string>{markupError (1, sectionsTooDeep)}));
    EXPECT_TRUE (deepest->getChildren().isEmpty());
}

// As deep as a generated layout may go, built and laid out on the test's own stack in every
// build, sanitizers included.
TEST (BadInput, TwoThousandNestedSectionsAreBuiltAndLaidOut)
{
    constexpr int levels = 2000;
    std::string markup;
    for (int level = 0; level < levels; ++level)
        markup += "L" + std::to_string (level) + (level + 1 < levels ? " { " : "");
    markup += std::string (levels - 1, '}');

    ReportCapture capture;
    juce::Component parent;
    parent.setSize (320, 240);
    LayoutRoot layoutRoot;
    layoutRoot.setParentComponent (&parent);

    auto* content = layoutRoot.getContentRoot();
    ASSERT_NE (content, nullptr);
    content->addMarkup (markup);
    layoutRoot.getRootSection().setBounds ({0, 0, 300, 200});

    EXPECT_TRUE (capture.lines().empty());
    EXPECT_EQ (content->getBounds(), juce::Rectangle<int> (0, 0, 300, 200));

    int level = 0;
    for (auto children = content->getChildren(); !children.isEmpty(); children = children.getFirst()->getChildren(), ++level)
    {
        ASSERT_EQ (children.size(), 1);
        ASSERT_EQ (children.getFirst()->getName(), "L" + juce::String (level));
        ASSERT_EQ (children.getFirst()->getBounds(), content->getBounds()) << "level " << level;
    }
    EXPECT_EQ (level, levels);
}
} // namespace
