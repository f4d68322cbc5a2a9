/*
 * Tests DisplayDataExchange, which hands display points and an input level from a publishing
 * thread to readers. tryPublish replaces the held data and reports whether it could take the lock.
 * getCopy returns the data under a default-constructed key, and is empty until the first
 * publication. One threaded test holds the exchange's lock to show that publishing is skipped
 * rather than waiting. The other publishes without pause while the main thread checks that every
 * copy is whole.
 */
#include "DisplayDataExchange.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace kostrel::TOVA
{
namespace
{
// Frequencies rise by 1 Hz from 20 Hz, so point i sits at 20 + i Hz; for example, the third point
// is at 22 Hz.
std::vector<DisplayPoint> makePoints (size_t count, float azimuth)
{
    std::vector<DisplayPoint> points;

    for (size_t i = 0; i < count; ++i)
        points.push_back ({Frequency (20.0 + (double) i), azimuth, 0.5f});

    return points;
}

TEST (DisplayDataExchange, IsEmptyUntilTheFirstPublication)
{
    DisplayDataExchange exchange;
    EXPECT_TRUE (exchange.getCopy().empty());

    ASSERT_TRUE (exchange.tryPublish (0.25f, makePoints (3, 0.5f)));
    const auto copy = exchange.getCopy();
    ASSERT_EQ (copy.size(), 1u);
    // The only entry sits under the default-constructed key.
    EXPECT_EQ (copy.at ({}).inputLevel, 0.25f);
    ASSERT_EQ (copy.at ({}).points.size(), 3u);
    EXPECT_EQ (copy.at ({}).points[2].frequency.getValue(), 22.0);
    EXPECT_EQ (copy.at ({}).points[2].azimuth, 0.5f);
}

TEST (DisplayDataExchange, APublicationReplacesThePreviousOne)
{
    DisplayDataExchange exchange;
    // Reserved for 8 points and then replaced by 2, so a shorter publication shrinks the held
    // data.
    exchange.reserve (8);
    ASSERT_TRUE (exchange.tryPublish (0.5f, makePoints (8, 0.1f)));
    ASSERT_TRUE (exchange.tryPublish (0.75f, makePoints (2, -0.2f)));

    const auto copy = exchange.getCopy().at ({});
    EXPECT_EQ (copy.inputLevel, 0.75f);
    ASSERT_EQ (copy.points.size(), 2u);
    EXPECT_EQ (copy.points[0].azimuth, -0.2f);
}

// The audio thread must never wait for a reader: while the lock is held elsewhere the
// publication is skipped, and the data stays as it was.
TEST (DisplayDataExchange, SkipsPublishingWhileAReaderHoldsTheLock)
{
    DisplayDataExchange exchange;
    ASSERT_TRUE (exchange.tryPublish (0.1f, makePoints (1, 0.0f)));

    // locked tells the main thread that the reader holds the lock; release lets the reader go.
    std::atomic<bool> locked{false}, release{false};
    std::thread reader ([&]
                        {
                            const juce::ScopedLock sl (exchange.getLock());
                            locked = true;

                            while (! release)
                                std::this_thread::yield(); });

    // Publishing before the reader takes the lock would succeed and make the check below
    // meaningless.
    while (!locked)
        std::this_thread::yield();

    EXPECT_FALSE (exchange.tryPublish (0.9f, makePoints (5, 0.0f)));

    release = true;
    reader.join();

    // The skipped publication left the earlier data in place. Once the lock is free, publishing
    // works again.
    EXPECT_EQ (exchange.getCopy().at ({}).inputLevel, 0.1f);
    EXPECT_TRUE (exchange.tryPublish (0.9f, makePoints (5, 0.0f)));
    EXPECT_EQ (exchange.getCopy().at ({}).inputLevel, 0.9f);
}

TEST (DisplayDataExchange, ReadersAlwaysSeeAWholePublication)
{
    DisplayDataExchange exchange;
    exchange.reserve (64);
    std::atomic<bool> stop{false};

    std::thread audio ([&]
                       {
                           for (int i = 0; ! stop; ++i)
                           {
                               // Sizes run from 1 to 64, within the 64 reserved. The level and
                               // every azimuth equal the size, so a copy that mixed two
                               // publications would break the equalities below.
                               const auto n = (size_t) (1 + i % 64);
                               exchange.tryPublish ((float) n, makePoints (n, (float) n));
                           } });

    for (int i = 0; i < 20000; ++i)
    {
        const auto copy = exchange.getCopy();

        if (copy.empty())
            continue;

        const auto& data = copy.at ({});
        ASSERT_EQ ((float) data.points.size(), data.inputLevel);

        for (const auto& p : data.points)
            ASSERT_EQ (p.azimuth, data.inputLevel);
    }

    stop = true;
    audio.join();
}
} // namespace
} // namespace kostrel::TOVA
