#include "StopSignals.h"

#include <atomic>
#include <csignal>

namespace tova::render::StopSignals
{
namespace
{
// Only lock-free atomics may be touched in a signal handler.
static_assert (std::atomic<int>::is_always_lock_free);

std::atomic<int> caughtSignal{0};

constexpr int stopSignals[] = {SIGINT, SIGTERM};

void noteSignal (int signal)
{
    // The first one is the one to end by; a second Ctrl-C during the cleanup changes nothing.
    int none = 0;
    caughtSignal.compare_exchange_strong (none, signal);
}
} // namespace

void install()
{
    for (const auto signal : stopSignals)
    {
        struct sigaction current = {};

        if (sigaction (signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;

        struct sigaction action = {};
        action.sa_handler = noteSignal;
        sigemptyset (&action.sa_mask);
        action.sa_flags = SA_RESTART; // file writes carry on; the render loop looks at the flag
        sigaction (signal, &action, nullptr);
    }
}

bool stopRequested() noexcept
{
    return caughtSignal.load() != 0;
}

void endByCaughtSignal()
{
    const auto signal = caughtSignal.load();

    if (signal == 0)
        return;

    std::signal (signal, SIG_DFL);
    std::raise (signal);
}
} // namespace tova::render::StopSignals
