/*
 * Checks the fixed values the processor shares: the 20 Hz to 20 kHz display range, how Frequency
 * converts from integers and compares, the fallback track colour and the version string. Each test
 * reads a constant or builds a Frequency directly, with no processor and no call order to keep.
 */
#include "tova/processor/ProductConstants.h"

#include <gtest/gtest.h>

#include <limits>

namespace kostrel::TOVA
{
namespace
{
TEST (ProductConstants, DisplayRangeIsTwentyHzToTwentyKHz)
{
    EXPECT_EQ (displayFrequencyRange.getStart().getValue(), 20.0);
    EXPECT_EQ (displayFrequencyRange.getEnd().getValue(), 20000.0);
}

// juce::Range keeps its end no smaller than its start. A pair given high-first therefore collapses
// to an empty range at the first value instead of swapping.
TEST (ProductConstants, RangeEndIsTheLargerOfItsTwoValues)
{
    const juce::Range<Frequency> reversed{Frequency (500.0), Frequency (100.0)};
    EXPECT_EQ (reversed.getStart().getValue(), 500.0);
    EXPECT_EQ (reversed.getEnd().getValue(), 500.0);
}

TEST (ProductConstants, LargeUnsignedFrequenciesConvertToTheNearestPositiveDouble)
{
    struct Case
    {
        std::uint64_t hz;
        double expected;
    };

    // 2^63 + 1 needs 64 significant bits and a double keeps 53, so it rounds to 2^63. The uint64
    // maximum, 2^64 - 1, rounds up to 2^64.
    const Case cases[] = {
        {0, 0.0},
        {20, 20.0},
        {(std::uint64_t{1} << 63) + 1, 9223372036854775808.0},
        {std::numeric_limits<std::uint64_t>::max(), 18446744073709551616.0},
    };

    for (const auto& c : cases)
    {
        const Frequency f (c.hz);
        EXPECT_EQ (f.getValue(), c.expected) << c.hz;
        // The result must never come out negative, which a conversion through a signed 64-bit type
        // would do for the two top-bit values.
        EXPECT_GE (f.getValue(), 0.0) << c.hz;
    }
}

TEST (ProductConstants, FrequenciesOrderByTheirValue)
{
    EXPECT_LT (Frequency (19.5), Frequency (std::uint64_t{20}));
    EXPECT_EQ (Frequency (20.0), Frequency (std::uint64_t{20}));
    EXPECT_GT (Frequency (20000.5), displayFrequencyRange.getEnd());
}

TEST (ProductConstants, FallbackTrackColourIsOpaqueWhite)
{
    EXPECT_EQ (fallbackTrackColour.getARGB(), 0xffffffffu);
}

TEST (ProductConstants, VersionTextNamesVersionRevisionAndArchitecture)
{
    const auto text = getVersionText();
    const juce::String prefix ("TOVA - Version 1.1.3+");
    const juce::String suffix (" - x64");

    ASSERT_TRUE (text.startsWith (prefix)) << text;
    ASSERT_TRUE (text.endsWith (suffix)) << text;

    // The ASSERTs above stop the test before substring could cut at wrong offsets. Whatever lies
    // between the prefix and the suffix must be exactly seven lowercase hex digits.
    const auto tag = text.substring (prefix.length(), text.length() - suffix.length());
    EXPECT_EQ (tag.length(), 7) << text;
    EXPECT_TRUE (tag.containsOnly ("0123456789abcdef")) << text;
}
} // namespace
} // namespace kostrel::TOVA
