/*
 * Maintains a section's pixel limits so that each pair keeps minimum <= maximum after every
 * change. Absolute limits go into both the current and the declared pair, relative limits become
 * current pixels against a parent area, and borders, child limits and outer ranges adjust the
 * current pair. The two fix-up helpers carry the ordering rule: the side written last wins and
 * drags the other side with it. resetRelativeLimits restores, from the declared pairs, the current
 * sides that applyRelativeLimits overwrote.
 */
#include "kit/layout/SizeLimits.h"

#include <cmath>

namespace kostrel::Layout
{
namespace
{
constexpr Dimension bothDimensions[] = {Dimension::width, Dimension::height};

void raiseMaximumTo (PixelPair& pair)
{
    if (pair.maximum < pair.minimum)
        pair.maximum = pair.minimum;
}

void lowerMinimumTo (PixelPair& pair)
{
    if (pair.minimum > pair.maximum)
        pair.minimum = pair.maximum;
}

// The side just written wins: with (10, 50), writing maximum 5 gives (5, 5) and writing minimum 80
// gives (80, 80).
void writeLimit (PixelPair& pair, Limit limit, int value)
{
    if (limit == Limit::minimum)
    {
        pair.minimum = value;
        raiseMaximumTo (pair);
    }
    else
    {
        pair.maximum = value;
        lowerMinimumTo (pair);
    }
}

// noRelativeLimit is -1, so any negative value counts as unset, while 0 is a real limit.
bool isApplied (float relative) { return relative >= 0.0f; }

// The product is formed in float and rounded half to even: 101 * 0.5 = 50.5 gives 50, and 103 *
// 0.5 = 51.5 gives 52.
int scaledLength (int length, float relative)
{
    const float product = (float) length * relative;
    return roundHalfToEven ((double) product);
}
} // namespace

int roundHalfToEven (double value)
{
    // NaN has no nearest integer, so it reads as 0; infinities reach the saturating checks below.
    if (std::isnan (value))
        return 0;

    // nearbyint follows the default rounding mode, which rounds halves to even.
    const double rounded = std::nearbyint (value);
    if (rounded <= (double) std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    if (rounded >= (double) std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return (int) rounded;
}

SizeLimits SizeLimits::collapsed()
{
    SizeLimits limits;
    limits.currentWidth = limits.currentHeight = limits.declaredWidth = limits.declaredHeight = {0, 0};
    return limits;
}

void SizeLimits::setLimit (Dimension dimension, Limit limit, int value, bool clearRelative)
{
    // Only the side that can leave the pixel range is clamped: a minimum of -5 becomes 0, and a
    // maximum of 2,000,000 becomes noMaximum.
    const int clamped = limit == Limit::minimum ? std::max (value, 0) : std::min (value, noMaximum);
    writeLimit (current (dimension), limit, clamped);
    writeLimit (declared (dimension), limit, clamped);

    if (clearRelative)
        relative (dimension).get (limit) = noRelativeLimit;
}

void SizeLimits::setRelativeLimit (Dimension dimension, Limit limit, float value)
{
    relative (dimension).get (limit) = std::min (value, 1.0f);
}

bool SizeLimits::hasRelativeLimit (Dimension dimension) const
{
    const auto& pair = relative (dimension);
    return pair.minimum != noRelativeLimit || pair.maximum != noRelativeLimit;
}

void SizeLimits::applyRelativeLimits (juce::Rectangle<int> area)
{
    // An empty area would turn every relative limit into 0, so the current pairs are left as they
    // were.
    if (area.getWidth() < 1 || area.getHeight() < 1)
        return;

    for (auto dimension : bothDimensions)
    {
        const int length = sizeAlong (area, dimension);
        const auto& rel = relative (dimension);
        auto& pair = current (dimension);

        // The minimum is applied first, capped by the current maximum, and the maximum is then
        // kept at or above it: (0, noMaximum) at width 200 with relative 0.25 and 0.5 gives (50,
        // 100).
        if (isApplied (rel.minimum))
            pair.minimum = std::min (pair.maximum, scaledLength (length, rel.minimum));

        if (isApplied (rel.maximum))
            pair.maximum = std::max (scaledLength (length, rel.maximum), pair.minimum);
    }
}

void SizeLimits::resetRelativeLimits()
{
    for (auto dimension : bothDimensions)
    {
        const auto& rel = relative (dimension);
        auto& pair = current (dimension);

        // Only sides with a relative limit are restored; the maximum comes back first, and each
        // fix-up keeps the pair ordered.
        if (isApplied (rel.maximum))
        {
            pair.maximum = declared (dimension).maximum;
            lowerMinimumTo (pair);
        }

        if (isApplied (rel.minimum))
        {
            pair.minimum = declared (dimension).minimum;
            raiseMaximumTo (pair);
        }
    }
}

void SizeLimits::addBorder (const juce::BorderSize<int>& border)
{
    // Summed in 64 bits so that large border values cannot overflow. Index 0 is width (left +
    // right) and index 1 is height (top + bottom), matching Dimension's values.
    const std::int64_t widths[] = {(std::int64_t) border.getLeft() + border.getRight(),
                                   (std::int64_t) border.getTop() + border.getBottom()};

    for (auto dimension : bothDimensions)
    {
        const auto extra = widths[(int) dimension];
        auto& pair = current (dimension);

        // (10, 100) with a border of 5 + 7 gives (22, 112); a maximum already at noMaximum stays
        // there.
        pair.maximum = std::min (clampToInt (pair.maximum + extra), noMaximum);
        lowerMinimumTo (pair);
        pair.minimum = std::max (clampToInt (pair.minimum + extra), 0);
        raiseMaximumTo (pair);

        // The bordered pair becomes the declared one, so a later resetRelativeLimits restores
        // limits that include the border.
        declared (dimension) = pair;
    }
}

void SizeLimits::accumulate (int orientation, const SizeLimits& child)
{
    const auto stacking = orientation == 0 ? Dimension::width : Dimension::height;

    for (auto dimension : bothDimensions)
    {
        auto& pair = current (dimension);
        const auto& other = child.current (dimension);

        // Along the stacking direction sizes add up; across it the larger wins. A row with width
        // (10, 100) and height (5, 40), given a child with width (20, 50) and height (8, 30),
        // becomes (30, 150) and (8, 40).
        if (dimension == stacking)
        {
            pair.minimum = clampToInt ((std::int64_t) pair.minimum + other.minimum);
            pair.maximum = std::min (clampToInt ((std::int64_t) pair.maximum + other.maximum), noMaximum);
        }
        else
        {
            pair.minimum = std::max (pair.minimum, other.minimum);
            pair.maximum = std::max (pair.maximum, other.maximum);
        }

        raiseMaximumTo (pair);
    }
}

void SizeLimits::constrain (Dimension dimension, PixelPair range)
{
    auto& pair = current (dimension);

    // A pair inside the range is left alone. Otherwise the maximum is cut first and the minimum is
    // lifted but never past it: (10, 500) into (20, 300) gives (20, 300), and (0, 10) gives (10,
    // 10).
    if (pair.minimum < range.minimum || pair.maximum > range.maximum)
    {
        pair.maximum = std::min (pair.maximum, range.maximum);
        pair.minimum = std::min (std::max (pair.minimum, range.minimum), pair.maximum);
    }
}
} // namespace kostrel::Layout
