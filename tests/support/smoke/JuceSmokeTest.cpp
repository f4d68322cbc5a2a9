/*
 * Checks that a call posted with callAsync is run while the test pumps the message loop, and that
 * it runs on the message thread.
 */
#include "support/MessageLoop.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

TEST (JuceSmoke, AsyncCallReachesTheMessageThread)
{
    bool delivered = false;
    juce::MessageManager::callAsync ([&]
                                     { delivered = juce::MessageManager::getInstance()->isThisTheMessageThread(); });
    EXPECT_TRUE (tova::test::runMessageLoopUntil ([&]
                                                  { return delivered; },
                                                  2000));
}
