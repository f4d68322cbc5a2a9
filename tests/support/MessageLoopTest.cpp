#include "support/MessageLoop.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <memory>

namespace
{
using tova::test::runMessageLoopUntil;

// Every wait in the suite relies on this: a wait that times out must say so, or the
// test behind it goes on as if what it awaited had happened.
TEST (MessageLoopUntil, AConditionThatNeverHoldsGivesFalseWhenTheTimeIsUp)
{
    for (const auto timeoutMs : {0, 1, 30})
    {
        int looks = 0;
        const auto start = juce::Time::getMillisecondCounterHiRes();
        EXPECT_FALSE (runMessageLoopUntil ([&]
                                           {
                                               ++looks;
                                               return false; },
                                           timeoutMs))
            << "timeout " << timeoutMs << " ms";
        const auto elapsedMs = juce::Time::getMillisecondCounterHiRes() - start;

        EXPECT_GE (looks, 2) << "timeout " << timeoutMs << " ms: looked again at the deadline";
        // Not before the deadline, and not some orders of magnitude after it: the bound is
        // seconds wide, far beyond what a loaded machine adds to a few milliseconds.
        EXPECT_GE (elapsedMs, timeoutMs - 1) << "timeout " << timeoutMs << " ms";
        EXPECT_LT (elapsedMs, timeoutMs + 5000) << "timeout " << timeoutMs << " ms";
    }
}

TEST (MessageLoopUntil, AConditionMadeTrueByAPostedMessageGivesTrue)
{
    struct Case
    {
        const char* name;
        void (*post) (std::function<void()>);
    };

    const Case cases[] = {
        {"posted at once", [] (std::function<void()> call)
         { juce::MessageManager::callAsync (std::move (call)); }},
        {"posted after a timer", [] (std::function<void()> call)
         { juce::Timer::callAfterDelay (50, std::move (call)); }},
    };

    for (const auto& c : cases)
    {
        auto delivered = std::make_shared<bool> (false);
        c.post ([delivered]
                { *delivered = true; });
        ASSERT_FALSE (*delivered) << c.name << ": delivered before the loop ran";

        EXPECT_TRUE (runMessageLoopUntil ([&]
                                          { return *delivered; },
                                          5000))
            << c.name;
    }
}
} // namespace
