#pragma once

namespace tova::render::StopSignals
{
/** Takes over SIGINT, SIGTERM, SIGHUP and SIGPIPE: until armCleanup() each ends the process at
    once, by that signal, wherever the run is waiting. A signal that is ignored (as in a
    background job) stays ignored. */
void install();

/** From now on a stop signal only notes that the run should stop, so that it can remove what it
    has written before it ends. Call it before creating anything that must not outlive a stop. */
void armCleanup() noexcept;

/** True once a stop signal has arrived after armCleanup(). Safe to ask from any thread. */
bool stopRequested() noexcept;

/** Ends the process by the signal that arrived, as if it had never been caught, so that the
    parent sees which one stopped it. Returns only when none has arrived. */
void endByCaughtSignal();
} // namespace tova::render::StopSignals
