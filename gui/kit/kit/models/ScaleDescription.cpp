/*
 * Converts between a plain value and a 0..1 position by linear interpolation along the break
 * points. Each direction first settles the ends and degenerate input. It then scans adjacent pairs
 * for the segment holding the input and interpolates inside it; a segment of zero width answers
 * its first point. The accessors read the same public vector.
 */
#include "kit/models/ScaleDescription.h"

#include <algorithm>
#include <cmath>

namespace kostrel
{
ScaleDescription::ScaleDescription (std::vector<ScalePoint> pointsInOrder, std::string nameToUse)
    : points (std::move (pointsInOrder))
    , name (std::move (nameToUse))
{
}

float ScaleDescription::valueToPosition (float value) const
{
    // Host threads reach this through the parameter adapters: an empty scale or a value that
    // is not a number must answer something in range rather than read a missing point.
    if (points.empty() || std::isnan (value))
        return 0.0f;

    if (value <= points.front().value)
        return 0.0f;

    if (value >= points.back().value)
        return 1.0f;

    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        const auto& p = points[i];
        const auto& q = points[i + 1];

        if (p.value <= value && value <= q.value)
        {
            if (q.value == p.value)
                return p.position;

            // E.g. points (0, 0), (10, 0.5), (20, 1) and value 15: (15 - 10) / (20 - 10) * 0.5 +
            // 0.5 = 0.75.
            const auto position = (value - p.value) / (q.value - p.value) * (q.position - p.position) + p.position;
            return std::isnan (position) ? 0.0f : position;
        }
    }

    // Reached only when no pair brackets the value, as with points out of order.
    return 0.0f;
}

float ScaleDescription::positionToValue (float position) const
{
    // std::clamp passes a NaN through unchanged, because every comparison with it is false, so the
    // NaN test after it still catches one.
    const auto x = std::clamp (position, 0.0f, 1.0f);

    if (points.size() < 2 || std::isnan (x))
        return 0.0f;

    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        const auto& p = points[i];
        const auto& q = points[i + 1];

        if (p.position <= x && x <= q.position)
        {
            if (q.position == p.position)
                return p.value;

            // Worked in double; with the points above, position 0.75 gives (0.75 - 0.5) * 2 * 10 +
            // 10 = 15.
            const double product = ((double) x - (double) p.position) * (1.0 / ((double) q.position - (double) p.position)) * ((double) q.value - (double) p.value);
            return (float) (product + (double) p.value);
        }
    }

    return 0.0f;
}

int ScaleDescription::getNumPoints() const
{
    return (int) points.size();
}

ScalePoint ScaleDescription::getPoint (int index) const
{
    // Returns the default point, at position -1, for any index out of range.
    if (index < 0 || (size_t) index >= points.size())
        return {};

    return points[(size_t) index];
}

float ScaleDescription::getMinimumValue() const
{
    return points.empty() ? 0.0f : points.front().value;
}

float ScaleDescription::getMaximumValue() const
{
    return points.empty() ? 0.0f : points.back().value;
}

bool ScaleDescription::isBelowUpperEnd (const ScalePoint& point)
{
    return point.position < 1.0f;
}

bool ScaleDescription::isAboveLowerEnd (const ScalePoint& point)
{
    return point.position > 0.0f;
}
} // namespace kostrel
