/*
 * Drives the JUCE message loop on the calling thread: runMessageLoopUntil dispatches in 5 ms
 * slices between checks of the condition, and runMessageLoopFor dispatches once for a fixed span.
 */
#include "support/MessageLoop.h"

#include <juce_events/juce_events.h>

namespace tova::test
{
bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return condition();

        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}

void runMessageLoopFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace tova::test
