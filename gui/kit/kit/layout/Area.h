#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kostrel::Layout
{
/** A rectangle with the coordinate space it is given in. */
struct Area
{
    enum Space : int
    {
        local = 0,
        screen = 1
    };

    juce::Rectangle<int> area;
    int space = local;

    /** The area in the component's own coordinates; a local area, or no component, is returned unchanged. */
    juce::Rectangle<int> getLocalArea (juce::Component* component) const;
};
} // namespace kostrel::Layout
