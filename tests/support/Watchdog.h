#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace tova::test
{
/** Aborts the process when the guarded scope does not end in time: a join or a close that
    hangs would otherwise hang the whole test run instead of failing it. */
class Watchdog
{
public:
    Watchdog (int timeoutMs, const char* whatToUse)
        : what (whatToUse)
        , thread ([this, timeoutMs]
                  { watch (timeoutMs); })
    {
    }

    ~Watchdog()
    {
        {
            const std::scoped_lock lock (mutex);
            finished = true;
        }

        done.notify_all();
        thread.join();
    }

    Watchdog (const Watchdog&) = delete;
    Watchdog& operator= (const Watchdog&) = delete;

private:
    void watch (int timeoutMs)
    {
        std::unique_lock lock (mutex);

        if (!done.wait_for (lock, std::chrono::milliseconds (timeoutMs), [this]
                            { return finished; }))
        {
            std::fprintf (stderr, "Watchdog: %s did not end within %d ms\n", what, timeoutMs);
            std::abort();
        }
    }

    const char* what;
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::thread thread;
};
} // namespace tova::test
