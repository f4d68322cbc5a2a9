#pragma once

namespace tova::render::StopSignals
{
/** From now on SIGINT and SIGTERM only note that the run should stop, so that it can remove
    what it has written before it ends. A signal that is ignored (as in a background job) stays
    ignored. */
void install();

/** True once SIGINT or SIGTERM has arrived. Safe to ask from any thread. */
bool stopRequested() noexcept;

/** Ends the process by the signal that arrived, as if it had never been caught, so that the
    parent sees which one stopped it. Returns only when none has arrived. */
void endByCaughtSignal();
} // namespace tova::render::StopSignals
