/*
 * Table-driven checks of BlockSettings::fromParameters, which turns one block's parameter values
 * and its sample rate into a separator selection and a pass-through flag. Each Case row runs as
 * its own named test. The test compares every field of the result, then the bounds the separator
 * accepts. The rows cover the high edge capped at half the rate, bypass, empty or reversed ranges,
 * and edges at or above half the rate.
 */
#include "BlockSettings.h"

#include <gtest/gtest.h>

namespace kostrel::TOVA
{
namespace
{
/** One row: the parameter values of a block, the sample rate, and what the block must be
    processed with. */
struct Case
{
    // Used as the test's name, so it must be a valid gtest name: letters, digits and underscores
    // only.
    const char* name;
    ParameterValues values;
    double sampleRate;
    SeparatorSelection selection;
    // True when the block must pass through instead of being separated.
    bool passThrough;
};

// Lets gtest print a failing row by its name instead of its raw bytes.
void PrintTo (const Case& c, std::ostream* os) { *os << c.name; }

class BlockSettingsTest : public ::testing::TestWithParam<Case>
{
};

TEST_P (BlockSettingsTest, FollowFromOneReadOfTheParameters)
{
    const auto& c = GetParam();
    const auto settings = BlockSettings::fromParameters (c.values, c.sampleRate);

    // Exact equality: each expected edge is a value from the row or half the rate, and both are
    // exact as floats.
    EXPECT_EQ (settings.passThrough, c.passThrough);
    EXPECT_EQ (settings.selection.frequencyLow, c.selection.frequencyLow);
    EXPECT_EQ (settings.selection.frequencyHigh, c.selection.frequencyHigh);
    EXPECT_EQ (settings.selection.azimuthLeft, c.selection.azimuthLeft);
    EXPECT_EQ (settings.selection.azimuthRight, c.selection.azimuthRight);
    EXPECT_EQ (settings.selection.inverted, c.selection.inverted);

    // The separator refuses anything outside [0, half the rate] by [-1, 1].
    EXPECT_GE (settings.selection.frequencyLow, 0.0f);
    // Half the rate as a float; for example, 22050 / 2 = 11025 in the capped rows.
    EXPECT_LE (settings.selection.frequencyHigh, (float) (c.sampleRate / 2));
    EXPECT_GE (settings.selection.azimuthLeft, -1.0f);
    EXPECT_LE (settings.selection.azimuthRight, 1.0f);
}

//                 lo,    hi,    left,   right, invert, bypass
const Case cases[] = {
    {"DefaultsAt48kReachHalfTheRate", {0, 20000, -1, 1, false, false}, 48000, {0, 24000, -1, 1, false}, false},
    {"TopOfTheRangeAt96kReaches48k", {0, 20000, -1, 1, false, false}, 96000, {0, 48000, -1, 1, false}, false},
    {"TopOfTheRangeAt192k", {1000, 20000, -0.5f, 0.5f, true, false}, 192000, {1000, 96000, -0.5f, 0.5f, true}, false},
    {"BandInside", {500, 2000, -0.2f, 0.3f, true, false}, 48000, {500, 2000, -0.2f, 0.3f, true}, false},
    {"HighEdgeAboveHalfTheRateIsCapped", {100, 15000, -1, 0, false, false}, 22050, {100, 11025, -1, 0, false}, false},
    {"TopOfTheRangeBelow40kIsCapped", {100, 20000, -1, 0, false, false}, 32000, {100, 16000, -1, 0, false}, false},
    {"BypassPassesThroughAndKeepsTheSelection", {500, 2000, -0.2f, 0.3f, true, true}, 48000, {500, 2000, -0.2f, 0.3f, true}, true},
    {"AllZeroEmptyBlockIsWholePlanePassThrough", {0, 0, 0, 0, false, false}, 48000, {0, 24000, -1, 1, false}, true},
    {"EqualFrequencyEdgesAreWholePlanePassThrough", {3000, 3000, 0.1f, 0.2f, true, false}, 44100, {0, 22050, -1, 1, false}, true},
    {"ReversedFrequenciesPassThroughAndAreSentAsTheyAre", {5000, 1000, -1, 1, false, false}, 48000, {5000, 1000, -1, 1, false}, true},
    {"EqualAzimuthsPassThrough", {0, 20000, 0.5f, 0.5f, false, false}, 48000, {0, 24000, 0.5f, 0.5f, false}, true},
    {"ReversedAzimuthsPassThrough", {0, 20000, 0.6f, -0.6f, true, false}, 48000, {0, 24000, 0.6f, -0.6f, true}, true},
    {"BothEdgesAboveHalfTheRate", {15000, 18000, -1, 1, true, false}, 22050, {15000, 11025, -1, 1, true}, false},
    {"LowEdgeAtHalfAndHighCappedToIt", {11025, 20000, -1, 1, true, false}, 22050, {0, 11025, -1, 1, false}, false},
    {"NarrowBandAtTheLeft", {999, 1000, -1, -0.99f, false, false}, 48000, {999, 1000, -1, -0.99f, false}, false},
};

// Names each instance after its row, for example
// Table/BlockSettingsTest.FollowFromOneReadOfTheParameters/BandInside.
INSTANTIATE_TEST_SUITE_P (Table, BlockSettingsTest, ::testing::ValuesIn (cases),
                          [] (const ::testing::TestParamInfo<Case>& row)
                          { return std::string (row.param.name); });
} // namespace
} // namespace kostrel::TOVA
