#pragma once

#include <functional>

namespace tova::test
{
/** Runs the message loop of the calling (message) thread until the condition holds
    or the time is up. Returns the condition's final value: false means the wait timed out. */
[[nodiscard]] bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs = 5000);

/** Runs the message loop for a fixed time, delivering whatever is posted meanwhile. */
void runMessageLoopFor (int milliseconds);
} // namespace tova::test
