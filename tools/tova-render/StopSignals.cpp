#include "StopSignals.h"

#include <atomic>
#include <csignal>

namespace tova::render::StopSignals
{
namespace
{
// Only lock-free atomics may be touched in a signal handler.
static_assert (std::atomic<int>::is_always_lock_free);
static_assert (std::atomic<bool>::is_always_lock_free);

std::atomic<int> caughtSignal{0};
std::atomic<bool> cleanupArmed{false};

// A closed terminal (HUP) and a reader gone from a pipe (PIPE) interrupt a render as surely as
// Ctrl-C does, and must not leave its hidden temporaries behind either.
constexpr int stopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

/** Only async-signal-safe calls: it runs in the handler too. */
void endBy (int signal)
{
    struct sigaction defaultAction = {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset (&defaultAction.sa_mask);
    sigaction (signal, &defaultAction, nullptr);

    // Inside the handler the signal is blocked: it ends the process as the handler returns.
    std::raise (signal);
}

void onStopSignal (int signal)
{
    // The first one is the one to end by; a second Ctrl-C during the cleanup changes nothing.
    int none = 0;
    caughtSignal.compare_exchange_strong (none, signal);

    // With nothing written yet there is nothing to remove, and the run may be waiting where no
    // one looks at the flag (opening a FIFO that has no writer, where SA_RESTART resumes the open).
    if (!cleanupArmed.load())
        endBy (caughtSignal.load());
}
} // namespace

void install()
{
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    action.sa_flags = SA_RESTART; // file writes carry on; the render loop looks at the flag

    // Handlers never nest, so a second signal cannot overtake the first.
    sigemptyset (&action.sa_mask);

    for (const auto signal : stopSignals)
        sigaddset (&action.sa_mask, signal);

    for (const auto signal : stopSignals)
    {
        struct sigaction current = {};

        if (sigaction (signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;

        sigaction (signal, &action, nullptr);
    }
}

void armCleanup() noexcept
{
    cleanupArmed.store (true);
}

bool stopRequested() noexcept
{
    return caughtSignal.load() != 0;
}

void endByCaughtSignal()
{
    if (const auto signal = caughtSignal.load(); signal != 0)
        endBy (signal);
}
} // namespace tova::render::StopSignals
