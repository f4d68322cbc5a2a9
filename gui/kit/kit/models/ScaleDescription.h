#pragma once

#include <string>
#include <vector>

namespace kostrel
{
/** One break point of a scale: a plain value and its normalised position. The default
    point sits at the impossible position -1. */
struct ScalePoint
{
    float value = 0.0f;
    float position = -1.0f;
};

/** A piecewise-linear map between a parameter's plain value and its normalised position
    0..1. The points are expected in ascending order of both fields, the first at position 0
    and the last at 1.

    Values beyond the ends map to exactly 0 or 1; positions are clamped to 0..1 and then
    interpolated. An empty scale, a scale of one point and a value or position that is not a
    number all answer 0. The name is a label only. Copies are independent; reading is safe
    from several threads while nobody writes.
*/
class ScaleDescription
{
public:
    ScaleDescription() = default;
    ScaleDescription (std::vector<ScalePoint> pointsInOrder, std::string nameToUse = {});
    virtual ~ScaleDescription() = default;

    ScaleDescription (const ScaleDescription&) = default;
    ScaleDescription& operator= (const ScaleDescription&) = default;

    float valueToPosition (float value) const;
    float positionToValue (float position) const;

    int getNumPoints() const;

    /** A copy of the point, or the default point for an index past the end. */
    ScalePoint getPoint (int index) const;

    /** The first and last point's values; the scale must not be empty (0 when it is). */
    float getMinimumValue() const;
    float getMaximumValue() const;

    static bool isBelowUpperEnd (const ScalePoint& point);
    static bool isAboveLowerEnd (const ScalePoint& point);

    std::vector<ScalePoint> points;
    std::string name;
};
} // namespace kostrel
