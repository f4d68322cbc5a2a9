/*
 * Pins down NumElementsSpecification, an inclusive range of element counts, and Specification for
 * multichannel float buffers, which adds a channel layout and a channel-count range. Tables of
 * cases drive each test: an empty expected text means the call passes, and any other text is the
 * exact failure message. Range tests cover check, toString, checkCompatible, intersect and
 * getFixedSize. Buffer tests cover check, how layouts are stored, intersect and getLayout, with
 * thrown texts compared through textOf.
 */
#include "kostrel/framework/Specification.h"
#include "kostrel/framework/AlgorithmExceptions.h"

#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kostrel;

using Range = NumElementsSpecification;
using SampleSpecification = Specification<MultiChannel<Vector<float>>>;

namespace
{
// Sets only the given bounds. An omitted bound keeps its default, which the tables show printed as
// the int limit, so range (4, std::nullopt) reads [4, 2147483647].
Range range (std::optional<int> minimum, std::optional<int> maximum)
{
    Range r;

    if (minimum)
        r.minimum = *minimum;

    if (maximum)
        r.maximum = *maximum;

    return r;
}

/** A buffer of the given layout and length. */
struct Buffer
{
    Buffer (const MultiChannelLayout& layout, int length)
    {
        // The layout is set first and the buffer is then allocated to a fixed length, so each case
        // controls both the layout and the length being checked.
        samples.setLayout (layout);
        samples.allocate (Range::fixed (length));
    }

    MultiChannel<Vector<float>> samples;
};
} // namespace

TEST (NumElementsSpecification, CheckAndText)
{
    struct Case
    {
        Range specification;
        int count;
        const char* expected;
    };

    // Bounds are inclusive (range (4, 8) accepts 8), and unbounded accepts even -1. A failure
    // names the actual count and the specified range, e.g. 256 against fixed (512).
    const Case cases[] = {
        {Range::fixed (0), 0, ""},
        {Range::unbounded(), -1, ""},
        {Range::fixed (512), 256, "actual size: 256; specified size: [512, 512]"},
        {range (4, std::nullopt), 3, "actual size: 3; specified size: [4, 2147483647]"},
        {range (std::nullopt, 8), 9, "actual size: 9; specified size: [-2147483648, 8]"},
        {range (4, 8), 8, ""},
    };

    for (const auto& c : cases)
    {
        const auto result = c.specification.check (c.count);
        EXPECT_EQ (result.isOk(), std::string (c.expected).empty()) << c.expected;
        EXPECT_EQ (result.toString(), c.expected);
    }

    EXPECT_EQ (Range::unbounded().toString(), "[-2147483648, 2147483647]");
    // exactlyOrUnbounded turns a value into a fixed range and no value into an unbounded one.
    EXPECT_EQ (Range::exactlyOrUnbounded (7), Range::fixed (7));
    EXPECT_EQ (Range::exactlyOrUnbounded (std::nullopt), Range::unbounded());
}

TEST (NumElementsSpecification, CompatibilityAndIntersection)
{
    struct Case
    {
        Range a, b;
        const char* incompatibility;
        Range overlap;
    };

    // Two ranges are compatible when they share at least one count, and the overlap is their
    // intersection. For example, [1, 8] and [4, 16] give [4, 8], while [1, 5] and [5, 9] touch at
    // 5 and give fixed (5). Incompatible rows leave overlap at its default because it is not read.
    const Case cases[] = {
        {Range::fixed (4), Range::fixed (4), "", Range::fixed (4)},
        {Range::fixed (4), Range::unbounded(), "", Range::fixed (4)},
        {Range::fixed (4), Range::fixed (5), "size: [4, 4]; other size: [5, 5]", {}},
        {range (1, 5), range (5, 9), "", Range::fixed (5)},
        {range (1, 3), range (5, 9), "size: [1, 3]; other size: [5, 9]", {}},
        {range (1, 8), range (4, 16), "", range (4, 8)},
        {Range::unbounded(), Range::fixed (512), "", Range::fixed (512)},
        {range (1, std::nullopt), range (std::nullopt, 0), "size: [1, 2147483647]; other size: [-2147483648, 0]", {}},
        {range (2, std::nullopt), range (std::nullopt, 10), "", range (2, 10)},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.a.toString() + " with " + c.b.toString());
        const auto result = c.a.checkCompatible (c.b);
        const bool compatible = std::string (c.incompatibility).empty();
        EXPECT_EQ (result.isOk(), compatible);
        EXPECT_EQ (result.toString(), c.incompatibility);

        // Works on a copy so that a rejected intersect can be shown to leave the receiver
        // unchanged.
        auto narrowed = c.a;

        if (compatible)
        {
            narrowed.intersect (c.b);
            EXPECT_EQ (narrowed, c.overlap) << narrowed.toString();
            EXPECT_EQ (c.a.intersected (c.b), c.overlap);
        }
        else
        {
            // The exception text is the class name, a fixed sentence, and then the same text that
            // checkCompatible returned.
            EXPECT_EQ (textOf<AlgorithmExceptions::InvalidArgument> ([&]
                                                                     { narrowed.intersect (c.b); }),
                       std::string ("[NumElementsSpecification] Invalid argument(s) given: these specifications are not compatible: ") + c.incompatibility);
            EXPECT_EQ (narrowed, c.a);
        }
    }
}

TEST (NumElementsSpecification, FixedSize)
{
    EXPECT_EQ (Range::fixed (512).getFixedSize(), 512);
    EXPECT_TRUE (Range::fixed (0).isFixed());
    EXPECT_FALSE (range (1, 2).isFixed());

    // getFixedSize throws InvalidState for each range here whose bounds differ or are unset.
    for (const auto& notFixed : {Range::unbounded(), range (1, 2), range (3, std::nullopt)})
        EXPECT_EQ (textOf<AlgorithmExceptions::InvalidState> ([&]
                                                              { notFixed.getFixedSize(); }),
                   "[NumElementsSpecification] Instance is in an invalid state: the number of elements is not set to a fixed value");

    // unbounded() leaves maximum as an empty optional, so the int limits in its toString are how
    // an unset bound is printed.
    EXPECT_THROW (Range::unbounded().maximum.value(), bad_optional_access);
}

//==============================================================================
TEST (Specification, CheckOfBuffers)
{
    const auto& stereo = ChannelLayouts::stereo();
    // This layout has the same name, channels and positions as stereo but is a separate object.
    // The table expects the stereo specification to reject it, so equal contents do not satisfy a
    // named layout.
    const SurroundChannelLayout lookalike ("Stereo", stereo.getChannels(), stereo.getPositions());
    const auto& twoChannels = MultiChannelLayout::getGeneric (2);
    const auto& threeChannels = MultiChannelLayout::getGeneric (3);

    const SampleSpecification stereoOnly (stereo, Range::fixed (8));
    // A generic layout is stored as a channel count rather than a layout (see
    // ConstructionFromLayouts), so any two-channel layout passes.
    const SampleSpecification anyTwoChannels (twoChannels, Range::fixed (8));
    // Per the table, a layout with no channels constrains nothing and accepts a mono buffer.
    const SampleSpecification emptyLayout (ChannelLayouts::empty(), Range::fixed (8));
    auto stereoWithCount = stereoOnly;
    stereoWithCount.numChannels = Range::fixed (2);

    struct Case
    {
        const SampleSpecification& specification;
        const MultiChannelLayout& layout;
        int length;
        const char* expected;
    };

    // A size failure appears twice for stereo and once for mono, after any layout message. When a
    // count is set and does not match, only the count message appears, with no layout message. The
    // default specification accepts a three-channel buffer of length 1.
    const Case cases[] = {
        {stereoOnly, stereo, 8, ""},
        {stereoOnly, lookalike, 8, "actual channel layout: Stereo; specified channel layout: Stereo"},
        {stereoOnly, twoChannels, 8, "actual channel layout: 2-channel; specified channel layout: Stereo"},
        {anyTwoChannels, stereo, 8, ""},
        {anyTwoChannels, threeChannels, 8, "actual number of channels: 3; specified number of channels: [2, 2]"},
        {stereoOnly, stereo, 4, "actual size: 4; specified size: [8, 8]; actual size: 4; specified size: [8, 8]"},
        {stereoOnly, ChannelLayouts::mono(), 4,
         "actual channel layout: Mono; specified channel layout: Stereo; actual size: 4; specified size: [8, 8]"},
        {emptyLayout, ChannelLayouts::mono(), 8, ""},
        // A matching count does not excuse another layout; a differing one skips the layout test.
        {stereoWithCount, twoChannels, 8, "actual channel layout: 2-channel; specified channel layout: Stereo"},
        {stereoWithCount, threeChannels, 8, "actual number of channels: 3; specified number of channels: [2, 2]"},
        {stereoWithCount, stereo, 8, ""},
        {SampleSpecification(), threeChannels, 1, ""},
    };

    for (const auto& c : cases)
    {
        const Buffer buffer (c.layout, c.length);
        const auto result = c.specification.check (buffer.samples);
        EXPECT_EQ (result.isOk(), std::string (c.expected).empty()) << c.expected;
        EXPECT_EQ (result.toString(), c.expected);
    }
}

TEST (Specification, ConstructionFromLayouts)
{
    const SampleSpecification named (ChannelLayouts::stereo(), Range::fixed (4));
    // A named layout is kept as a pointer to that very object, and the channel count is left
    // unbounded.
    EXPECT_EQ (named.channelLayout, &ChannelLayouts::stereo());
    EXPECT_EQ (named.numChannels, Range::unbounded());

    const SampleSpecification generic (MultiChannelLayout::getGeneric (2), Range::fixed (4));
    // A generic layout is kept only as a fixed count of its channels, with no layout pointer.
    EXPECT_EQ (generic.channelLayout, nullptr);
    EXPECT_EQ (generic.numChannels, Range::fixed (2));
}

TEST (Specification, Intersection)
{
    const auto& stereo = ChannelLayouts::stereo();
    const auto& mono = ChannelLayouts::mono();
    const auto& twoChannels = MultiChannelLayout::getGeneric (2);
    const auto& threeChannels = MultiChannelLayout::getGeneric (3);

    struct Case
    {
        const char* what;
        SampleSpecification receiver, other;
        bool compatible;
        const MultiChannelLayout* layoutAfter;
        Range channelsAfter;
        Range elementsAfter;
    };

    // Each row gives the state after the call. Every rejected row expects the receiver's layout,
    // count and element range unchanged. Accepted rows narrow element ranges, let a named layout
    // replace a count it matches, and let an empty specification take over whatever the other one
    // sets. A default Range compares equal to unbounded() here.
    const Case cases[] = {
        {"element ranges narrow", SampleSpecification (stereo, range (1, 8)), SampleSpecification (stereo, range (4, 16)), true, &stereo, {}, range (4, 8)},
        {"unconstrained takes the other's layout", SampleSpecification(), SampleSpecification (stereo, Range::fixed (4)), true, &stereo, {}, Range::fixed (4)},
        {"unconstrained takes the other's count", SampleSpecification(), SampleSpecification (twoChannels, {}), true, nullptr, Range::fixed (2), {}},
        {"named layout replaces a matching count", SampleSpecification (twoChannels, {}), SampleSpecification (stereo, {}), true, &stereo, {}, {}},
        {"named layout keeps itself against a matching count", SampleSpecification (stereo, {}), SampleSpecification (twoChannels, {}), true, &stereo, {}, {}},
        {"named layout against a count that disagrees", SampleSpecification (stereo, {}), SampleSpecification (threeChannels, {}), false, &stereo, {}, {}},
        {"count against a named layout that disagrees", SampleSpecification (threeChannels, {}), SampleSpecification (stereo, {}), false, nullptr, Range::fixed (3), {}},
        {"different layouts", SampleSpecification (stereo, {}), SampleSpecification (mono, {}), false, &stereo, {}, {}},
        {"different counts", SampleSpecification (twoChannels, {}), SampleSpecification (threeChannels, {}), false, nullptr, Range::fixed (2), {}},
        {"element ranges without overlap", SampleSpecification (stereo, range (1, 3)), SampleSpecification (stereo, range (5, 9)), false, &stereo, {}, range (1, 3)},
        {"a layout without channels constrains no count", SampleSpecification (ChannelLayouts::empty(), {}), SampleSpecification (threeChannels, {}), true, &ChannelLayouts::empty(), {}, {}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto specification = c.receiver;

        // The rejection text names the full specification type and, unlike the range version,
        // carries no details.
        if (c.compatible)
            EXPECT_NO_THROW (specification.intersect (c.other));
        else
            EXPECT_EQ (textOf<AlgorithmExceptions::InvalidArgument> ([&]
                                                                     { specification.intersect (c.other); }),
                       "[Specification<MultiChannel<Vector<float>>>] Invalid argument(s) given: these specifications are not compatible");

        // These checks run after both outcomes, so a throw must not leave the intersection partly
        // applied.
        EXPECT_EQ (specification.channelLayout, c.layoutAfter);
        EXPECT_EQ (specification.numChannels, c.channelsAfter) << specification.numChannels.toString();
        EXPECT_EQ (specification.numElements, c.elementsAfter) << specification.numElements.toString();
    }
}

TEST (Specification, LayoutOfASpecification)
{
    // getLayout returns the named layout, or for a fixed count the very object that getGeneric (2)
    // returns. It throws InvalidState when neither is set.
    EXPECT_EQ (&SampleSpecification (MultiChannelLayout::getGeneric (2), {}).getLayout(), &MultiChannelLayout::getGeneric (2));
    EXPECT_EQ (&SampleSpecification (ChannelLayouts::stereo(), {}).getLayout(), &ChannelLayouts::stereo());
    EXPECT_EQ (textOf<AlgorithmExceptions::InvalidState> ([]
                                                          { SampleSpecification().getLayout(); }),
               "[Specification<MultiChannel<Vector<float>>>] Instance is in an invalid state: "
               "either a channel layout or a fixed number of channels must be set");
}
