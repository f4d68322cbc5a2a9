#include "kit/layout/BasicArranger.h"

#include "kit/layout/Section.h"

#include <algorithm>
#include <optional>

namespace kostrel::Layout
{
namespace
{
/** A width and a height, addressed by dimension. */
struct Extent
{
    int w = 0;
    int h = 0;

    int& operator[] (Dimension d) { return d == Dimension::width ? w : h; }
    int operator[] (Dimension d) const { return d == Dimension::width ? w : h; }
};

int clampInto (int length, PixelPair pair)
{
    return length < pair.minimum ? pair.minimum : std::min (length, pair.maximum);
}

/** The smallest rectangle holding both, formed wide so that huge sizes saturate. */
juce::Rectangle<int> unionOf (juce::Rectangle<int> a, juce::Rectangle<int> b)
{
    const auto left = std::min (a.getX(), b.getX());
    const auto top = std::min (a.getY(), b.getY());
    const auto right = std::max ((std::int64_t) a.getX() + a.getWidth(), (std::int64_t) b.getX() + b.getWidth());
    const auto bottom = std::max ((std::int64_t) a.getY() + a.getHeight(), (std::int64_t) b.getY() + b.getHeight());
    return {left, top, clampToInt (right - left), clampToInt (bottom - top)};
}

bool isCollapsed (const Section* s) { return s->getVisibility() == Visibility::collapsed; }

/** The offset of an entry inside its cell by the justification flags along one axis; halves are
    cut toward zero. */
int alignmentOffset (int flags, int centredFlag, int farFlag, int cellLength, int entryLength)
{
    const auto spare = (std::int64_t) cellLength - entryLength;

    if ((flags & centredFlag) != 0)
        return clampToInt (spare / 2);
    if ((flags & farFlag) != 0)
        return clampToInt (spare);
    return 0;
}

/** The pixel-by-pixel distribution over entries of the stacking dimension. */
class Distribution
{
public:
    Distribution (std::vector<Extent>& sizes, const std::vector<Extent>& minimums, const std::vector<Extent>& maximums, Dimension along, std::int64_t initialSum)
        : size (sizes)
        , minimum (minimums)
        , maximum (maximums)
        , stacking (along)
        , n (sizes.size())
        , active (sizes.size(), true)
        , activeCount (sizes.size())
        , sum (initialSum)
    {
        recountLargest();
    }

    /** Hands the length out one pixel at a time, in cyclic order from index 1, to every entry
        below its maximum; an entry still at a non-zero minimum waits while it is strictly the
        largest. Whole rounds in which nothing but growth happens are handed out at once, so that
        huge lengths cost no more than small ones; the result is the same. */
    void run (int target)
    {
        // Limits that cannot be met leave no entry to grow; stop then rather than cycle forever.
        while (sum < target && activeCount > 0)
        {
            handOutWholeRounds (target);

            for (size_t step = 0; step < n && sum < target && activeCount > 0; ++step)
                stepOnePixel();
        }
    }

private:
    int length (size_t k) const { return size[k][stacking]; }

    /** The entry that every other is smaller than, if there is one. */
    std::optional<size_t> strictlyLargest() const
    {
        return entriesAtLargest == 1 ? std::optional<size_t> (largestEntry) : std::nullopt;
    }

    // The largest length and how many entries have it are kept as the sizes grow, so that the
    // question of a waiting entry costs nothing per pixel.
    void recountLargest()
    {
        largestLength = std::numeric_limits<int>::min();
        entriesAtLargest = 0;

        for (size_t k = 0; k < n; ++k)
            countTowardsLargest (k);
    }

    void countTowardsLargest (size_t k)
    {
        if (length (k) > largestLength)
        {
            largestLength = length (k);
            largestEntry = k;
            entriesAtLargest = 1;
        }
        else if (length (k) == largestLength)
        {
            ++entriesAtLargest;
        }
    }

    bool waits (size_t k) const
    {
        const int least = minimum[k][stacking];
        return least >= 1 && least == length (k) && activeCount >= 2 && strictlyLargest() == k;
    }

    void stepOnePixel()
    {
        cursor = (cursor + 1) % n;
        if (!active[cursor] || waits (cursor))
            return;

        if (length (cursor) < maximum[cursor][stacking])
        {
            ++size[cursor][stacking];
            ++sum;
            countTowardsLargest (cursor);
        }
        else
        {
            active[cursor] = false;
            --activeCount;
        }
    }

    /** r rounds in which every growing entry stays below its maximum and a waiting entry stays
        the strictly largest give each growing entry r pixels and end where they began. */
    void handOutWholeRounds (int target)
    {
        const auto largest = strictlyLargest();
        const bool someoneWaits = largest && active[*largest] && waits (*largest);
        const auto growing = (std::int64_t) activeCount - (someoneWaits ? 1 : 0);
        if (growing < 1)
            return;

        std::int64_t rounds = ((std::int64_t) target - sum) / growing;
        int largestGrowing = std::numeric_limits<int>::min();

        for (size_t k = 0; k < n; ++k)
        {
            if (!active[k] || (someoneWaits && k == *largest))
                continue;

            rounds = std::min (rounds, (std::int64_t) maximum[k][stacking] - length (k));
            largestGrowing = std::max (largestGrowing, length (k));
        }

        if (someoneWaits)
            rounds = std::min (rounds, (std::int64_t) length (*largest) - 1 - largestGrowing);

        if (rounds < 1)
            return;

        for (size_t k = 0; k < n; ++k)
            if (active[k] && !(someoneWaits && k == *largest))
                size[k][stacking] += (int) rounds;

        sum += rounds * growing;
        recountLargest();
    }

    std::vector<Extent>& size;
    const std::vector<Extent>& minimum;
    const std::vector<Extent>& maximum;
    const Dimension stacking;
    const size_t n;
    std::vector<bool> active;
    size_t activeCount;
    std::int64_t sum;
    size_t cursor = n; // the first index looked at is 1, or 0 for a single entry
    int largestLength = 0;
    size_t largestEntry = 0;
    size_t entriesAtLargest = 0;
};
} // namespace

BasicArranger::BasicArranger (const Settings& settings)
    : orientation (settings.orientation)
    , relativeMode (settings.relativeMode)
    , childSpacerSize (settings.childSpacerSize)
    , childSpacerPlacement (settings.childSpacerPlacement)
{
}

BasicArranger::BasicArranger (PixelPair spacerSize)
    : childSpacerSize (spacerSize)
{
}

void BasicArranger::setOrientation (int newOrientation)
{
    orientation = newOrientation;
    settingsChanged();
}

void BasicArranger::setRelativeMode (int mode)
{
    relativeMode = mode;
    settingsChanged();
}

void BasicArranger::setChildSpacerSize (int minimumSize, int maximumSize)
{
    childSpacerSize = {minimumSize, std::max (minimumSize, maximumSize)};
    settingsChanged();
}

void BasicArranger::setChildSpacerPlacement (int placement)
{
    childSpacerPlacement = placement;
    settingsChanged();
}

//==============================================================================
BasicArranger::Spacer BasicArranger::makeSpacer() const
{
    auto spacer = std::make_unique<Section> (juce::String());
    spacer->setArranger (nullptr);

    PixelPair length{std::max (childSpacerSize.minimum, 0), std::min (childSpacerSize.maximum, noMaximum)};
    length.minimum = std::min (length.minimum, length.maximum);

    auto limits = spacer->getLimits();
    limits.current (stackingDimension()) = limits.declared (stackingDimension()) = length;
    limits.current (acrossDimension()) = limits.declared (acrossDimension()) = {0, 0};
    spacer->setLimits (limits);

    const int m = childSpacerSize.minimum;
    spacer->setBounds ({0, 0, m, m});
    return spacer;
}

void BasicArranger::insertSpacers (juce::Array<Section*>& list, Spacer& spacer) const
{
    const bool between = (childSpacerPlacement & inBetween) != 0 && list.size() >= 2;
    const bool first = (childSpacerPlacement & before) != 0;
    const bool last = (childSpacerPlacement & after) != 0;

    if (!between && !first && !last)
        return;

    spacer = makeSpacer();

    // Built afresh rather than inserted into: a list of thousands of children stays linear.
    juce::Array<Section*> withSpacers;
    withSpacers.ensureStorageAllocated (list.size() * (between ? 2 : 1) + 2);

    if (first)
        withSpacers.add (spacer.get());

    for (int i = 0; i < list.size(); ++i)
    {
        // Every child but the first that is not collapsed has a spacer in front of it, even
        // when the child before it is collapsed.
        if (between && i >= 1 && !isCollapsed (list[i]))
            withSpacers.add (spacer.get());

        withSpacers.add (list[i]);
    }

    if (last)
        withSpacers.add (spacer.get());

    list.swapWith (withSpacers);
}

//==============================================================================
SizeLimits BasicArranger::getSizeLimits (juce::Array<Section*> children)
{
    Spacer spacer;
    insertSpacers (children, spacer);

    auto total = SizeLimits::collapsed();
    for (auto* entry : children)
        total.accumulate (orientation, entry->getSizeLimits());

    return total;
}

juce::Rectangle<int> BasicArranger::getNaturalBounds (juce::Array<Section*> children)
{
    Spacer spacer;
    insertSpacers (children, spacer);

    juce::Rectangle<int> result;

    for (auto* entry : children)
    {
        if (isCollapsed (entry))
            continue;

        auto r = entry->getNaturalBounds();
        r.setPosition (orientation == 0 ? result.getWidth() : 0, orientation == 0 ? 0 : result.getHeight());

        if (r.getWidth() < 1 || r.getHeight() < 1)
            continue;

        result = result.isEmpty() ? r : unionOf (result, r);
    }

    return result;
}

juce::Rectangle<int> BasicArranger::availableForRelativeLimits (const juce::Array<Section*>& entries, juce::Rectangle<int> area) const
{
    if (relativeMode != 1)
        return area;

    const auto stacking = stackingDimension();
    int remaining = SizeLimits::sizeAlong (area, stacking);

    for (auto* entry : entries)
    {
        const auto rel = entry->getLimits().relative (stacking);
        if (rel.minimum == noRelativeLimit && rel.maximum == noRelativeLimit)
            remaining = clampToInt ((std::int64_t) remaining - std::min (remaining, entry->getSizeLimits().current (stacking).minimum));
    }

    return stacking == Dimension::width ? area.withWidth (remaining) : area.withHeight (remaining);
}

std::vector<BasicArranger::Cell> BasicArranger::planCells (const juce::Array<Section*>& children, juce::Rectangle<int> area)
{
    auto entries = children;
    Spacer spacer;
    insertSpacers (entries, spacer);
    const int n = entries.size();

    const auto stacking = stackingDimension();
    const auto across = acrossDimension();

    const auto available = availableForRelativeLimits (entries, area);
    for (auto* entry : entries)
    {
        auto limits = entry->getLimits();
        limits.applyRelativeLimits (available);
        entry->setLimits (limits);
    }

    const auto total = getSizeLimits (children);
    Extent target;
    target.w = clampInto (area.getWidth(), total.currentWidth);
    target.h = clampInto (area.getHeight(), total.currentHeight);

    std::vector<Extent> size ((size_t) n), minimum ((size_t) n), maximum ((size_t) n);
    std::int64_t sum = 0;

    for (int k = 0; k < n; ++k)
    {
        const auto limits = entries[k]->getSizeLimits();
        minimum[(size_t) k] = size[(size_t) k] = {limits.currentWidth.minimum, limits.currentHeight.minimum};
        maximum[(size_t) k] = {limits.currentWidth.maximum, limits.currentHeight.maximum};
        sum += size[(size_t) k][stacking];
    }

    Distribution (size, minimum, maximum, stacking, sum).run (target[stacking]);

    std::vector<Cell> cells;
    cells.reserve ((size_t) children.size());
    std::int64_t offset = 0;

    for (int k = 0; k < n; ++k)
    {
        const auto& cellSize = size[(size_t) k];
        const auto start = clampToInt ((std::int64_t) SizeLimits::positionAlong (area, stacking) + offset);

        Extent entrySize;
        entrySize[stacking] = cellSize[stacking];
        entrySize[across] = std::min (maximum[(size_t) k][across], target[across]);
        offset += entrySize[stacking];

        // Spacers only take up room.
        if (entries[k] == spacer.get())
            continue;

        const auto cell = orientation == 0 ? juce::Rectangle<int> (start, area.getY(), cellSize.w, area.getHeight())
                                           : juce::Rectangle<int> (area.getX(), start, area.getWidth(), cellSize.h);
        cells.push_back ({entries[k], cell, entrySize.w, entrySize.h});
    }

    return cells;
}

void BasicArranger::arrange (juce::Array<Section*> children, juce::Rectangle<int> area)
{
    if (children.isEmpty())
        return;

    for (const auto& cell : planCells (children, area))
    {
        // Read at the last moment, as every child's layout before may have run callbacks.
        const int flags = cell.section->getJustification();
        const auto x = clampToInt ((std::int64_t) cell.area.getX() + alignmentOffset (flags, juce::Justification::horizontallyCentred, juce::Justification::right, cell.area.getWidth(), cell.width));
        const auto y = clampToInt ((std::int64_t) cell.area.getY() + alignmentOffset (flags, juce::Justification::verticallyCentred, juce::Justification::bottom, cell.area.getHeight(), cell.height));
        cell.section->setBounds ({x, y, cell.width, cell.height});
    }

    for (auto* child : children)
    {
        auto limits = child->getLimits();
        limits.resetRelativeLimits();
        child->setLimits (limits);
    }
}
} // namespace kostrel::Layout
