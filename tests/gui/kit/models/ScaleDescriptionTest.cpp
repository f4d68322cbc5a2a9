/*
 * Checks two mappings of the kit's models: StringListConverter between list indices and texts, and
 * ScaleDescription between values and positions from 0 to 1 through a piecewise linear list of
 * points. The parameterised suites run each ScaleCase through valueToPosition or positionToValue
 * and compare with a float tolerance. Their cases cover segments, break points, clamping, NaN,
 * infinity, empty and one-point scales, and points that share a value or a position. Plain tests
 * cover point access, the end checks and copying.
 */
#include "kit/models/ScaleDescription.h"
#include "kit/models/ValueConverter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using kostrel::ScaleDescription;
using kostrel::ScalePoint;

constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
constexpr auto inf = std::numeric_limits<float>::infinity();

//==============================================================================
TEST (StringListConverter, MapsIndicesToTextsAndBack)
{
    // Valid indices are 0 to 3; "b" appears twice to show which match convertBack returns.
    const kostrel::StringListConverter converter ({"a", "b", "c", "b"});

    std::string text = "unchanged";
    EXPECT_TRUE (converter.convert (1, text));
    EXPECT_EQ (text, "b");
    // 4 is one past the end and -1 is before the start; both fail and leave text as it was.
    EXPECT_FALSE (converter.convert (4, text));
    EXPECT_FALSE (converter.convert (-1, text));
    EXPECT_EQ (text, "b");

    int index = -7;
    EXPECT_TRUE (converter.convertBack ("c", index));
    EXPECT_EQ (index, 2);
    EXPECT_TRUE (converter.convertBack ("b", index));
    EXPECT_EQ (index, 1) << "the first of two equal texts wins";
    // Matching is case-sensitive, so "C" finds nothing although "c" is in the list.
    EXPECT_FALSE (converter.convertBack ("C", index));
    EXPECT_EQ (index, 1) << "a failed look-up leaves the index alone";
}

//==============================================================================
/** 20 to 20000 with 200 in the middle: two segments of different slope. */
ScaleDescription frequencyScale()
{
    // Position is linear inside each segment: 110 is halfway from 20 to 200, so it maps to 0.25,
    // and 10100 is halfway from 200 to 20000, so it maps to 0.75.
    return ScaleDescription ({{20.0f, 0.0f}, {200.0f, 0.5f}, {20000.0f, 1.0f}}, "frequency");
}

struct ScaleCase
{
    const char* name;
    ScaleDescription scale;
    float input;
    float expected;
};

// Makes gtest print only the case name for a parameter in failure messages.
void PrintTo (const ScaleCase& c, std::ostream* os) { *os << c.name; }

// gtest requires these case names to be unique and made only of letters, digits and underscores.
std::string caseName (const ::testing::TestParamInfo<ScaleCase>& info) { return info.param.name; }

class ValueToPosition : public ::testing::TestWithParam<ScaleCase>
{
};

TEST_P (ValueToPosition, Maps)
{
    const auto& c = GetParam();
    EXPECT_FLOAT_EQ (c.scale.valueToPosition (c.input), c.expected);
}

// Values beyond the ends and infinity clamp to 0 or 1, and NaN and an empty scale give 0. A value
// at the last point gives 1 even when that point sits at 0.8, and of two points at value 5 the
// first one's position, 0.3, wins.
INSTANTIATE_TEST_SUITE_P (
    Cases, ValueToPosition,
    ::testing::Values (ScaleCase{"insideTheFirstSegment", frequencyScale(), 110.0f, 0.25f},
                       ScaleCase{"insideTheSecondSegment", frequencyScale(), 10100.0f, 0.75f},
                       ScaleCase{"atABreakPoint", frequencyScale(), 200.0f, 0.5f},
                       ScaleCase{"belowTheLowerEnd", frequencyScale(), 10.0f, 0.0f},
                       ScaleCase{"aboveTheUpperEnd", frequencyScale(), 30000.0f, 1.0f},
                       ScaleCase{"infinity", frequencyScale(), inf, 1.0f},
                       ScaleCase{"notANumber", frequencyScale(), nan, 0.0f},
                       ScaleCase{"emptyScale", ScaleDescription(), 5.0f, 0.0f},
                       ScaleCase{"emptyScaleNotANumber", ScaleDescription(), nan, 0.0f},
                       ScaleCase{"onePointBelow", ScaleDescription ({{3.0f, 0.0f}}), 1.0f, 0.0f},
                       ScaleCase{"onePointAbove", ScaleDescription ({{3.0f, 0.0f}}), 4.0f, 1.0f},
                       ScaleCase{"endsAtOtherPositions", ScaleDescription ({{0.0f, 0.2f}, {10.0f, 0.8f}}), 10.0f, 1.0f},
                       ScaleCase{"equalValues", ScaleDescription ({{0.0f, 0.0f}, {5.0f, 0.3f}, {5.0f, 0.6f}, {10.0f, 1.0f}}), 5.0f, 0.3f}),
    caseName);

class PositionToValue : public ::testing::TestWithParam<ScaleCase>
{
};

TEST_P (PositionToValue, Maps)
{
    const auto& c = GetParam();
    EXPECT_FLOAT_EQ (c.scale.positionToValue (c.input), c.expected);
}

// The reverse mapping: 0.75 is halfway along the second segment, so 200 + 0.5 × 19800 = 10100.
// Positions outside 0 to 1 clamp to the end values. NaN, an empty or one-point scale and a
// position before the first point (0.1 against 0.2) give 0, and of two points at 0.5 the first,
// value 4, wins.
INSTANTIATE_TEST_SUITE_P (
    Cases, PositionToValue,
    ::testing::Values (ScaleCase{"insideTheSecondSegment", frequencyScale(), 0.75f, 10100.0f},
                       ScaleCase{"insideTheFirstSegment", frequencyScale(), 0.25f, 110.0f},
                       ScaleCase{"clampedAboveOne", frequencyScale(), 1.5f, 20000.0f},
                       ScaleCase{"clampedBelowZero", frequencyScale(), -0.5f, 20.0f},
                       ScaleCase{"notANumber", frequencyScale(), nan, 0.0f},
                       ScaleCase{"onePoint", ScaleDescription ({{3.0f, 0.5f}}), 0.5f, 0.0f},
                       ScaleCase{"emptyScale", ScaleDescription(), 0.5f, 0.0f},
                       ScaleCase{"equalPositions", ScaleDescription ({{0.0f, 0.0f}, {4.0f, 0.5f}, {6.0f, 0.5f}, {10.0f, 1.0f}}), 0.5f, 4.0f},
                       ScaleCase{"noPairContainsThePosition", ScaleDescription ({{0.0f, 0.2f}, {10.0f, 0.8f}}), 0.1f, 0.0f}),
    caseName);

TEST (ScaleDescription, PointsAndEnds)
{
    const auto scale = frequencyScale();

    EXPECT_EQ (scale.getNumPoints(), 3);
    EXPECT_FLOAT_EQ (scale.getPoint (1).value, 200.0f);
    // Past the last point getPoint returns a default point with value 0 and position -1 instead of
    // failing.
    EXPECT_FLOAT_EQ (scale.getPoint (3).value, 0.0f);
    EXPECT_FLOAT_EQ (scale.getPoint (3).position, -1.0f) << "past the end: the default point";
    EXPECT_FLOAT_EQ (scale.getMinimumValue(), 20.0f);
    EXPECT_FLOAT_EQ (scale.getMaximumValue(), 20000.0f);
    // The end checks are static and judge the point alone: position 0.5 is below the upper end,
    // position 1 is not, and position 0 is not above the lower end.
    EXPECT_TRUE (ScaleDescription::isBelowUpperEnd (scale.getPoint (1)));
    EXPECT_FALSE (ScaleDescription::isBelowUpperEnd (scale.getPoint (2)));
    EXPECT_FALSE (ScaleDescription::isAboveLowerEnd (scale.getPoint (0)));
}

TEST (ScaleDescription, CopiesAreIndependent)
{
    auto original = frequencyScale();
    auto copy = original;
    // points is a public member; moving the copy's break point from 200 to 1000 must leave the
    // original still mapping 110 to 0.25.
    copy.points[1].value = 1000.0f;

    EXPECT_FLOAT_EQ (original.valueToPosition (110.0f), 0.25f);
}
} // namespace
