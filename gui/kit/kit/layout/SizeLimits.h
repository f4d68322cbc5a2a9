#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace kostrel::Layout
{
/** Which side of a section's own visibility wins: the first non-zero one up the tree. */
enum Visibility : int
{
    visible = 0,
    hidden = 1,   ///< keeps its place, its component is invisible
    collapsed = 2 ///< takes no space at all
};

enum class Dimension : int
{
    width = 0,
    height = 1
};

enum class Limit : int
{
    minimum = 0,
    maximum = 1
};

/** Pixel limits run from 0 to this value, which stands for "no maximum". */
constexpr int noMaximum = 999999;

/** A relative value of this means "not set". */
constexpr float noRelativeLimit = -1.0f;

/** Sums and differences of limits, margins and bounds are formed wide and brought back into
    the int range, so that extreme markup values saturate instead of wrapping. */
inline int clampToInt (std::int64_t value)
{
    return (int) juce::jlimit<std::int64_t> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value);
}

/** Rounds to the nearest integer, halves to even, saturating at the int range. */
int roundHalfToEven (double value);

/** A (minimum, maximum) pair. */
template <typename ValueType>
struct LimitPair
{
    ValueType minimum;
    ValueType maximum;

    ValueType get (Limit limit) const { return limit == Limit::minimum ? minimum : maximum; }
    ValueType& get (Limit limit) { return limit == Limit::minimum ? minimum : maximum; }

    bool operator== (const LimitPair& other) const { return minimum == other.minimum && maximum == other.maximum; }
    bool operator!= (const LimitPair& other) const { return !operator== (other); }
};

using PixelPair = LimitPair<int>;
using RelativePair = LimitPair<float>;

/** The size limits of a section: the pixel limits in force for the next layout, the pixel
    limits as last set absolutely, and limits relative to the parent's content area.
    Every operation keeps minimum <= maximum in each pixel pair. */
struct SizeLimits
{
    PixelPair currentWidth{0, noMaximum};
    PixelPair currentHeight{0, noMaximum};
    PixelPair declaredWidth{0, noMaximum};
    PixelPair declaredHeight{0, noMaximum};
    RelativePair relativeWidth{noRelativeLimit, noRelativeLimit};
    RelativePair relativeHeight{noRelativeLimit, noRelativeLimit};

    /** All pairs (0, 0), no relative limit: what a collapsed section needs. */
    static SizeLimits collapsed();

    /** Sets one pixel limit in the current and the declared pair (minimums clamped to at
        least 0, maximums to at most noMaximum); clearRelative drops the matching relative value. */
    void setLimit (Dimension dimension, Limit limit, int value, bool clearRelative);

    /** Stores min (value, 1); there is no lower clamp, a negative value is never applied. */
    void setRelativeLimit (Dimension dimension, Limit limit, float value);

    int get (Dimension dimension, Limit limit) const { return current (dimension).get (limit); }
    bool hasRelativeLimit (Dimension dimension) const;

    /** Turns the relative limits into current pixel limits for an area (nothing for an empty area). */
    void applyRelativeLimits (juce::Rectangle<int> area);

    /** Puts the declared pixel limits back wherever a relative limit was applied. */
    void resetRelativeLimits();

    /** Grows the pixel limits by a border; the declared pairs follow the current ones. */
    void addBorder (const juce::BorderSize<int>& border);

    /** Adds a child's current limits to the limits of a row (orientation 0) or column (1). */
    void accumulate (int orientation, const SizeLimits& child);

    /** Narrows the current pair of a dimension into a range. */
    void constrain (Dimension dimension, PixelPair range);

    PixelPair& current (Dimension dimension) { return dimension == Dimension::width ? currentWidth : currentHeight; }
    const PixelPair& current (Dimension dimension) const { return dimension == Dimension::width ? currentWidth : currentHeight; }
    PixelPair& declared (Dimension dimension) { return dimension == Dimension::width ? declaredWidth : declaredHeight; }
    const PixelPair& declared (Dimension dimension) const { return dimension == Dimension::width ? declaredWidth : declaredHeight; }
    RelativePair& relative (Dimension dimension) { return dimension == Dimension::width ? relativeWidth : relativeHeight; }
    const RelativePair& relative (Dimension dimension) const { return dimension == Dimension::width ? relativeWidth : relativeHeight; }

    bool hasSameRelativeLimits (Dimension dimension, const SizeLimits& other) const { return relative (dimension) == other.relative (dimension); }
    void resetRelative (Dimension dimension) { relative (dimension) = {noRelativeLimit, noRelativeLimit}; }

    bool operator== (const SizeLimits& other) const
    {
        return currentWidth == other.currentWidth && currentHeight == other.currentHeight && declaredWidth == other.declaredWidth && declaredHeight == other.declaredHeight && relativeWidth == other.relativeWidth && relativeHeight == other.relativeHeight;
    }

    bool operator!= (const SizeLimits& other) const { return !operator== (other); }

    static int positionAlong (juce::Rectangle<int> r, Dimension dimension) { return dimension == Dimension::width ? r.getX() : r.getY(); }
    static int sizeAlong (juce::Rectangle<int> r, Dimension dimension) { return dimension == Dimension::width ? r.getWidth() : r.getHeight(); }
};
} // namespace kostrel::Layout
