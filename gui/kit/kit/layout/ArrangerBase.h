#pragma once

#include "kit/layout/SizeLimits.h"

namespace kostrel::Layout
{
class Section;

/** Places the child sections of a section. Each call gets its own copy of the children list. */
class ArrangerBase
{
public:
    virtual ~ArrangerBase() = default;

    /** The limits that the children need together. */
    virtual SizeLimits getSizeLimits (juce::Array<Section*> children) = 0;

    /** Calls setBounds on every child, within the content area. */
    virtual void arrange (juce::Array<Section*> children, juce::Rectangle<int> area) = 0;

    /** The box that the children fill at their current sizes. */
    virtual juce::Rectangle<int> getNaturalBounds (juce::Array<Section*> children) = 0;
};
} // namespace kostrel::Layout
