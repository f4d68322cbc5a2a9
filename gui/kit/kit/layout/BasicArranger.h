#pragma once

#include "kit/layout/ArrangerBase.h"

#include <memory>
#include <vector>

namespace kostrel::Layout
{
/** Stacks the child sections in one row or one column, hands the length out pixel by pixel so
    that the children grow as evenly as their limits allow, places each child in its cell by
    its justification, and can put empty spacers between, before or after the children.
    Spacers exist only during one call; all spacers of a call are alike, so one section stands
    in every spacer place of the list. */
class BasicArranger : public ArrangerBase
{
public:
    /** Where spacers go (flags). */
    enum SpacerPlacement : int
    {
        inBetween = 1,
        before = 2,
        after = 4,
        beforeAndAfter = 6,
        all = 7
    };

    struct Settings
    {
        int orientation = 1;  ///< 0 horizontal (a row), 1 vertical (a column)
        int relativeMode = 0; ///< 1: relative lengths come from what the fixed children leave
        PixelPair childSpacerSize{0, noMaximum};
        int childSpacerPlacement = 0;
    };

    BasicArranger() = default;
    explicit BasicArranger (const Settings& settings);
    /** A column with spacers of that size (and no placement yet). */
    explicit BasicArranger (PixelPair spacerSize);

    SizeLimits getSizeLimits (juce::Array<Section*> children) override;
    void arrange (juce::Array<Section*> children, juce::Rectangle<int> area) override;
    juce::Rectangle<int> getNaturalBounds (juce::Array<Section*> children) override;

    int getOrientation() const { return orientation; }
    void setOrientation (int newOrientation);
    int getRelativeMode() const { return relativeMode; }
    void setRelativeMode (int mode);
    PixelPair getChildSpacerSize() const { return childSpacerSize; }
    /** Stores (minimum, max (minimum, maximum)). */
    void setChildSpacerSize (int minimumSize, int maximumSize);
    int getChildSpacerPlacement() const { return childSpacerPlacement; }
    void setChildSpacerPlacement (int placement);

private:
    using Spacer = std::unique_ptr<Section>;

    Dimension stackingDimension() const { return orientation == 0 ? Dimension::width : Dimension::height; }
    Dimension acrossDimension() const { return orientation == 0 ? Dimension::height : Dimension::width; }

    /** Where a child goes: its cell and its size inside it. */
    struct Cell
    {
        Section* section;
        juce::Rectangle<int> area;
        int width;
        int height;
    };

    /** Sizes and cells of the children (spacers left out) for an area. Kept out of arrange, and
        never inlined into it, so that the frame that stays on the stack while every child lays
        out its own subtree is small: a deep tree must not run out of stack. */
    [[gnu::noinline]] std::vector<Cell> planCells (const juce::Array<Section*>& children, juce::Rectangle<int> area);

    Spacer makeSpacer() const;
    /** Puts the spacer places into the list; the spacer is made when the list gets one. */
    void insertSpacers (juce::Array<Section*>& list, Spacer& spacer) const;
    juce::Rectangle<int> availableForRelativeLimits (const juce::Array<Section*>& entries, juce::Rectangle<int> area) const;

    int orientation = 1;
    int relativeMode = 0;
    PixelPair childSpacerSize{0, noMaximum};
    int childSpacerPlacement = 0;
};
} // namespace kostrel::Layout
