#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tova::test
{
/** Runs the host's message loop until the host is at rest around a plug-in view embedded
    (over XEmbed) in hostWindow: the plug-in's window and the host window both have viewSize
    on the X server, and for two rounds in a row the server reported no new resize of the
    plug-in's window, JUCE's X connection held no event to deliver and every message posted
    before the round had run.

    JUCE's host side answers each resize of an embedded window with a posted call into the
    embedding component, so only a host at rest can delete that component without leaving
    such a call behind. False when the host does not come to rest within timeoutMs. */
[[nodiscard]] bool awaitHostAtRest (const juce::Component& hostWindow, juce::Point<int> viewSize, int timeoutMs);

/** Delivers the X events that this process's connections, the host's and the plug-in's own,
    have already read from the server. Any round trip on a connection reads every event the
    server has sent into Xlib's queue, and nothing then wakes the loop for them: after a
    resize, the plug-in's window can keep the exposures of its new area queued, unpainted,
    until the next event for it arrives (in a host, the user's next pointer move). A test that
    only watches the window delivers them itself. */
void deliverEventsAlreadyRead();
} // namespace tova::test
