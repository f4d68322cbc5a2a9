#pragma once

#include "kit/layout/SizeLimits.h"

namespace kostrel::Layout
{
class Section;

/** Places the child sections of a section. Each call gets its own copy of the children list.

    The section that owns the arranger keeps the result of getSizeLimits until something it
    depends on changes, so getSizeLimits must depend only on the children's size limits and
    visibility and on the arranger's own settings; an arranger calls settingsChanged whenever
    one of its settings changes. */
class ArrangerBase
{
public:
    ArrangerBase() = default;
    virtual ~ArrangerBase() = default;

    // A copy belongs to no section until one takes it.
    ArrangerBase (const ArrangerBase&) noexcept {}
    ArrangerBase& operator= (const ArrangerBase&) noexcept { return *this; }

    /** The limits that the children need together. */
    virtual SizeLimits getSizeLimits (juce::Array<Section*> children) = 0;

    /** Calls setBounds on every child, within the content area. */
    virtual void arrange (juce::Array<Section*> children, juce::Rectangle<int> area) = 0;

    /** The box that the children fill at their current sizes. */
    virtual juce::Rectangle<int> getNaturalBounds (juce::Array<Section*> children) = 0;

protected:
    /** Tells the owning section (if any) that its size limits must be computed afresh. */
    void settingsChanged();

private:
    friend class Section;
    Section* owner = nullptr;
};
} // namespace kostrel::Layout
