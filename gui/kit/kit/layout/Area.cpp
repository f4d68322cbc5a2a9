/*
 * Converts a screen-space area into a component's coordinates; local areas pass through unchanged.
 */
#include "kit/layout/Area.h"

namespace kostrel::Layout
{
juce::Rectangle<int> Area::getLocalArea (juce::Component* component) const
{
    if (space != screen || component == nullptr)
        return area;

    return component->getLocalArea (nullptr, area);
}
} // namespace kostrel::Layout
