#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tova::test
{
/** What the X server shows of a window and the windows inside it (an embedded plug-in
    view included), read back with XGetImage over a connection of its own. A null image
    when the window is not on screen. */
juce::Image captureXWindow (void* nativeWindowHandle);

/** The window's size as the X server has it; (0, 0) when it cannot be read. */
juce::Point<int> getXWindowSize (void* nativeWindowHandle);
} // namespace tova::test
