/*
 * Checks the channel layouts. It covers the built-in named layouts with their names, short names
 * and azimuths, the difference between the plain and surround empty layouts, and generic layouts
 * shared per channel count. It also checks the exact error texts for invalid counts and that
 * concurrent requests for one generic count yield a single object. invalidArgumentText runs a
 * callable and returns the InvalidArgument message it throws, or "<nothing thrown>", so tests can
 * compare whole messages; any other exception escapes and fails the test.
 */
#include "kostrel/framework/MultiChannelLayout.h"
#include "kostrel/framework/AlgorithmExceptions.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

using namespace kostrel;

namespace
{
// hasPosition false means the channel's position is empty, as with LFE in 5.1; azimuth is then
// ignored.
struct ExpectedChannel
{
    const char* name;
    const char* shortName;
    bool hasPosition;
    float azimuth;
};

// Only AlgorithmExceptions::InvalidArgument is caught; its what() text is returned.
std::string invalidArgumentText (const std::function<void()>& f)
{
    try
    {
        f();
    }
    catch (const AlgorithmExceptions::InvalidArgument& e)
    {
        return e.what();
    }

    return "<nothing thrown>";
}
} // namespace

// Table of every built-in layout with its expected channels in order. Note that 5.0 and 5.1 order
// Left, Right, Center, while LCR orders Left, Center, Right.
TEST (MultiChannelLayout, GlobalLayouts)
{
    struct Case
    {
        const SurroundChannelLayout& layout;
        const char* name;
        std::vector<ExpectedChannel> channels;
    };

    const Case cases[] = {
        {ChannelLayouts::emptySurround(), "Empty", {}},
        {ChannelLayouts::lcr(), "LCR", {{"Left", "L", true, -30}, {"Center", "C", true, 0}, {"Right", "R", true, 30}}},
        {ChannelLayouts::mono(), "Mono", {{"Center", "C", true, 0}}},
        {ChannelLayouts::stereo(), "Stereo", {{"Left", "L", true, -30}, {"Right", "R", true, 30}}},
        {ChannelLayouts::surround50(),
         "5.0",
         {{"Left", "L", true, -30}, {"Right", "R", true, 30}, {"Center", "C", true, 0}, {"Left surround", "Ls", true, -110}, {"Right surround", "Rs", true, 110}}},
        {ChannelLayouts::surround51(),
         "5.1",
         {{"Left", "L", true, -30}, {"Right", "R", true, 30}, {"Center", "C", true, 0}, {"Low frequency effects", "LFE", false, 0}, {"Left surround", "Ls", true, -110}, {"Right surround", "Rs", true, 110}}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.layout.getName(), c.name);
        EXPECT_FALSE (c.layout.isGeneric());
        // ASSERT rather than EXPECT stops this layout before the loop below could index past the
        // end.
        ASSERT_EQ (c.layout.getNumChannels(), static_cast<int> (c.channels.size()));
        ASSERT_EQ (c.layout.getPositions().size(), c.channels.size());

        for (std::size_t i = 0; i < c.channels.size(); ++i)
        {
            EXPECT_EQ (c.layout.getChannels()[i].name, c.channels[i].name);
            EXPECT_EQ (c.layout.getChannels()[i].shortName, c.channels[i].shortName);
            const auto& position = c.layout.getPositions()[i];
            ASSERT_EQ (position.has_value(), c.channels[i].hasPosition) << i;

            if (position.has_value())
            {
                EXPECT_EQ (position->azimuthDegrees, c.channels[i].azimuth);
                // Every built-in position lies in the horizontal plane, at elevation 0.
                EXPECT_EQ (position->elevationDegrees, 0.0f);
            }
        }
    }
}

// The two empty layouts are separate objects. Only the surround one passes a dynamic_cast to
// SurroundChannelLayout, and the plain one is named "empty".
TEST (MultiChannelLayout, PlainEmptyAndSurroundEmptyAreDistinct)
{
    const MultiChannelLayout& plain = ChannelLayouts::empty();
    const MultiChannelLayout& surround = ChannelLayouts::emptySurround();

    EXPECT_NE (&plain, &surround);
    EXPECT_EQ (plain.getName(), "empty");
    EXPECT_EQ (plain.getNumChannels(), 0);
    EXPECT_FALSE (plain.isGeneric());
    EXPECT_EQ (dynamic_cast<const SurroundChannelLayout*> (&plain), nullptr);
    EXPECT_NE (dynamic_cast<const SurroundChannelLayout*> (&surround), nullptr);
}

// getGeneric returns one shared object per count. It is named "N-channel", with channels "Channel
// k" and short names "k" counted from 1.
TEST (MultiChannelLayout, SharedGenericLayouts)
{
    const auto& first = MultiChannelLayout::getGeneric (2);
    const auto& second = MultiChannelLayout::getGeneric (2);

    EXPECT_EQ (&first, &second);
    EXPECT_EQ (first.getName(), "2-channel");
    EXPECT_TRUE (first.isGeneric());
    ASSERT_EQ (first.getNumChannels(), 2);
    EXPECT_EQ (first.getChannels()[0].name, "Channel 1");
    EXPECT_EQ (first.getChannels()[0].shortName, "1");
    EXPECT_EQ (first.getChannels()[1].name, "Channel 2");
    EXPECT_EQ (first.getChannels()[1].shortName, "2");

    // Same count, different layout: identity decides.
    EXPECT_NE (static_cast<const MultiChannelLayout*> (&ChannelLayouts::stereo()), &first);
    EXPECT_EQ (MultiChannelLayout::getGeneric (11).getName(), "11-channel");
}

TEST (MultiChannelLayout, InvalidChannelCounts)
{
    const std::string fromConstruction = "[MultiChannelLayout] Invalid argument(s) given: numChannels must be greater than 0";

    // getGeneric(0) reports without the "[MultiChannelLayout] " prefix that construction adds, so
    // the test expects two different texts for a count of zero.
    EXPECT_EQ (invalidArgumentText ([]
                                    { MultiChannelLayout::getGeneric (0); }),
               "Invalid argument(s) given: numChannels must be greater than 0");
    EXPECT_EQ (invalidArgumentText ([]
                                    { MultiChannelLayout layout (0); }),
               fromConstruction);
    EXPECT_EQ (invalidArgumentText ([]
                                    { MultiChannelLayout layout (-3); }),
               fromConstruction);

    // A count whose signed reading is negative fails the construction and stores nothing,
    // so asking again fails the same way.
    const auto minusOne = static_cast<unsigned int> (-1);
    EXPECT_EQ (invalidArgumentText ([&]
                                    { MultiChannelLayout::getGeneric (minusOne); }),
               fromConstruction);
    EXPECT_EQ (invalidArgumentText ([&]
                                    { MultiChannelLayout::getGeneric (minusOne); }),
               fromConstruction);
}

// One channel with no positions is refused; a surround layout needs exactly one position, even an
// empty one, per channel.
TEST (MultiChannelLayout, SurroundLayoutNeedsOnePositionPerChannel)
{
    EXPECT_THROW (SurroundChannelLayout ("bad", {{"Left", "L"}}, {}), AlgorithmExceptions::InvalidArgument);
}

// Eight threads each request counts 20 to 59 and record the address they get for 37. Every address
// must be the same, and must match a later request, so concurrent first requests share one layout.
TEST (MultiChannelLayout, ConcurrentRequestsShareOneGenericLayout)
{
    constexpr int numThreads = 8;
    std::vector<const MultiChannelLayout*> seen (numThreads, nullptr);
    std::vector<std::thread> threads;

    for (int t = 0; t < numThreads; ++t)
        threads.emplace_back ([&seen, t]
                              {
            // Each thread writes only its own slot in seen, and the slots are read only after
            // every join.
            for (unsigned int count = 20; count < 60; ++count)
            {
                const auto& layout = MultiChannelLayout::getGeneric (count);

                if (count == 37)
                    seen[static_cast<std::size_t> (t)] = &layout;
            } });

    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (std::set<const MultiChannelLayout*> (seen.begin(), seen.end()).size(), 1u);
    EXPECT_EQ (seen.front(), &MultiChannelLayout::getGeneric (37));
}
