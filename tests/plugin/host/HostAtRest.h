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
bool awaitHostAtRest (const juce::Component& hostWindow, juce::Point<int> viewSize, int timeoutMs);
} // namespace tova::test
