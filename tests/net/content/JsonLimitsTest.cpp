/*
 * Checks the JSON guards from both sides. nestsTooDeeply must count each bracket level as a parser
 * would descend, while ignoring brackets inside single- or double-quoted strings. parseReply and
 * parseDocument must return a void var, rather than fail some other way, for texts that nest too
 * deeply or exceed maximumDocumentBytes. The depth cases sit exactly at maximumNestingDepth and
 * one level past it, so an off-by-one in the counter fails one of each pair.
 */
#include "ContentTestSupport.h"

namespace
{
using kostrel::JsonLimits::maximumDocumentBytes;
using kostrel::JsonLimits::maximumNestingDepth;
using tova::test::nestedArrays;

// Thin wrapper so the case table below stays readable.
juce::String repeated (const char* s, int n) { return juce::String::repeatedString (s, n); }

struct DepthCase
{
    const char* name;
    juce::String text;
    bool tooDeep;
};

void PrintTo (const DepthCase& c, std::ostream* os) { *os << c.name; }

class NestingDepthTest : public ::testing::TestWithParam<DepthCase>
{
};

TEST_P (NestingDepthTest, CountsEveryLevelTheParserWouldDescend)
{
    EXPECT_EQ (kostrel::JsonLimits::nestsTooDeeply (GetParam().text), GetParam().tooDeep);
}

// Builds depth levels that alternate object and array, with 1 as the innermost value; e.g. depth 3
// gives {"a": [{"a": 1}]}.
juce::String alternatingLevels (int depth)
{
    juce::String open, close;

    for (int i = 0; i < depth; ++i)
    {
        open << (i % 2 == 0 ? "{\"a\": " : "[");
        // Closers are prepended so they come out in reverse order of the openers, keeping the text
        // balanced and valid JSON.
        close = (i % 2 == 0 ? "}" : "]") + close;
    }

    return open + "1" + close;
}

// levelsClosedAgainDoNotAddUp joins two texts that each reach the limit; depth falls back to zero
// between them, so the maximum is the limit, not twice it. unterminatedString must not count the
// brackets after the opening quote.
INSTANTIATE_TEST_SUITE_P (
    JsonLimits,
    NestingDepthTest,
    ::testing::Values (
        DepthCase{"arraysAtTheLimit", nestedArrays (maximumNestingDepth), false},
        DepthCase{"arraysOneOverTheLimit", nestedArrays (maximumNestingDepth + 1), true},
        DepthCase{"objectsAndArraysOverTheLimit", alternatingLevels (maximumNestingDepth + 1), true},
        DepthCase{"levelsClosedAgainDoNotAddUp", nestedArrays (maximumNestingDepth) + nestedArrays (maximumNestingDepth), false},
        DepthCase{"bracketsInDoubleQuotedString", "[\"" + repeated ("[{", 100) + "\"]", false},
        DepthCase{"bracketsInSingleQuotedString", "['" + repeated ("[{", 100) + "']", false},
        DepthCase{"escapedQuoteKeepsStringOpen", "[\"\\\"" + repeated ("[", 100) + "\"]", false},
        // The two kinds of quote don't close each other: the brackets after them are real.
        DepthCase{"apostropheInsideDoubleQuotes", "[\"it's\", " + nestedArrays (maximumNestingDepth) + "]", true},
        DepthCase{"doubleQuoteInsideSingleQuotes", "['\"', " + nestedArrays (maximumNestingDepth) + "]", true},
        DepthCase{"unterminatedString", "[\"" + repeated ("[", 100), false}),
    [] (const auto& testParam)
    { return std::string (testParam.param.name); });

// A text of 400000 opening brackets is also invalid JSON, so any non-void result would mean the
// depth guard was skipped.
TEST (JsonLimits, ParsingADeeplyNestedTextFailsInsteadOfExhaustingTheStack)
{
    // Far more levels than any thread's stack can recurse into, yet well under the size cap.
    const auto text = repeated ("[", 400000);

    EXPECT_TRUE (kostrel::JsonLimits::parseReply (text).isVoid());
    EXPECT_TRUE (kostrel::JsonLimits::parseDocument (text).isVoid());
}

// A reply exactly maximumDocumentBytes long must still parse, and one byte more must be refused by
// both entry points.
TEST (JsonLimits, TextsOverTheSizeCapAreRejectedEvenWhenValid)
{
    const auto atCap = juce::String (tova::test::acceptedReplyOfSize ((size_t) maximumDocumentBytes));
    const auto overCap = juce::String (tova::test::acceptedReplyOfSize ((size_t) maximumDocumentBytes + 1));

    EXPECT_TRUE (kostrel::JsonLimits::parseReply (atCap).isObject());
    EXPECT_TRUE (kostrel::JsonLimits::parseReply (overCap).isVoid());
    EXPECT_TRUE (kostrel::JsonLimits::parseDocument (overCap).isVoid());
}

TEST (JsonLimits, ADocumentMayBeAnyJsonValue)
{
    // A cached document is written as JSON text of whatever value the server sent.
    EXPECT_EQ (kostrel::JsonLimits::parseDocument ("\"1.2.0\"").toString(), "1.2.0");
    EXPECT_EQ ((int) kostrel::JsonLimits::parseDocument ("42"), 42);
    EXPECT_TRUE (kostrel::JsonLimits::parseDocument ("[1, 2]").isArray());
    // Text that is not JSON at all also yields void, the same result as the size and depth guards.
    EXPECT_TRUE (kostrel::JsonLimits::parseDocument ("not json").isVoid());
}
} // namespace
