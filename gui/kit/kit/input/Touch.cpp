/*
 * Records one contact's path in screen pixels and derives its travel, latest speed and main
 * direction; merge folds several contacts into their mean. TouchEvent captures a mouse event with
 * rounded local and screen positions and its source type, and a Touch starts from one and then
 * grows through addPoint. Without keepFullPath the path holds two points, the first and the
 * latest, whose last one is overwritten; with it every moving point is appended. Lengths
 * accumulate in pixels and are converted to millimetres at the latest point when read.
 */
#include "kit/input/Touch.h"

#include "kit/base/Rounding.h"
#include "kit/models/ScreenUnits.h"

#include <cmath>

namespace kostrel
{
namespace
{
juce::Point<int> roundToEven (juce::Point<float> p)
{
    return {(int) roundHalfToEven (p.x), (int) roundHalfToEven (p.y)};
}

juce::Point<int> toScreen (const juce::MouseEvent& event, juce::Point<int> local)
{
    return event.eventComponent != nullptr ? event.eventComponent->localPointToGlobal (local) : local;
}

int indexOfLargest (const std::array<double, 5>& values)
{
    // Ties go to the lower index.
    int largest = 0;

    for (int i = 1; i < (int) values.size(); ++i)
        if (values[(size_t) i] > values[(size_t) largest])
            largest = i;

    return largest;
}

int scaled (int coordinate, double factor)
{
    // Truncates toward zero, so -7 scaled by 0.5 gives -3.
    return (int) ((double) coordinate * factor);
}
} // namespace

TouchEvent::TouchEvent (const juce::MouseEvent& e, SourceType type)
    : event (e)
    , component (e.eventComponent)
    , position (roundToEven (e.position))
    , screenPosition (toScreen (e, position))
    , screenMouseDownPosition (toScreen (e, roundToEven (e.mouseDownPosition)))
    , sourceType (type)
{
}

TouchEvent::TouchEvent (const juce::MouseEvent& e)
    : TouchEvent (e, e.source.getType())
{
}

//==============================================================================
Touch::Touch (const TouchEvent& event, bool keepFullPathToUse)
    : sourceType ((int) event.sourceType)
    , clicks (event.event.getNumberOfClicks())
    , modifiers (event.event.mods.getRawFlags())
    , component (event.component)
    , keepFullPath (keepFullPathToUse)
{
    const TouchPoint first{event.event.eventTime.toMilliseconds(), event.screenPosition.x, event.screenPosition.y};
    path.push_back (first);

    // Storing the first point twice lets front stay the start while back is overwritten by later
    // points.
    if (!keepFullPath)
        path.push_back (first);
}

void Touch::addPoint (juce::int64 time, int x, int y)
{
    if (path.empty())
    {
        path.push_back ({time, x, y});
        return;
    }

    const auto latest = path.back();
    const auto dx = (double) x - latest.x;
    const auto dy = (double) y - latest.y;
    const auto step = std::hypot (dx, dy);
    const auto seconds = (double) (time - latest.time) * 0.001;

    distance += step;

    if (step == 0.0)
    {
        // A still point more than 200 ms after the latest stored point means stopped. It is not
        // stored, so the next move's speed spans the whole pause.
        if (seconds > 0.2)
            speed = 0.0;

        return;
    }

    int stepDirection = 0;

    // The axis with the larger move decides, ties going horizontal, and negative y is up: dx 3
    // with dy -5 is up.
    if (std::abs (dx) < std::abs (dy))
        stepDirection = dy < 1.0 ? up : down;
    else
        stepDirection = dx < 1.0 ? left : right;

    direction = stepDirection;
    // The main direction is the one with most accumulated travel; direction is only the latest
    // step's.
    directionTravel[(size_t) stepDirection] += step;

    // Speed covers the latest step only, in pixels per second; a step with no elapsed time keeps
    // the previous speed.
    if (seconds > 0.0)
        speed = step / seconds;

    if (keepFullPath)
        path.push_back ({time, x, y});
    else
        path.back() = {time, x, y};
}

double Touch::toMillimetres (double pixels) const
{
    if (path.empty())
        return 0.0;

    // Converted at the latest point, as the conversion takes a screen position.
    return pixelsToMillimetres (pixels, juce::Point<int> (path.back().x, path.back().y));
}

double Touch::distanceMm() const
{
    return toMillimetres (distance);
}

double Touch::speedMm() const
{
    return toMillimetres (speed);
}

double Touch::averageSpeedMm() const
{
    const auto duration = durationMs();

    if (duration == 0)
        return 0.0;

    return toMillimetres (distance) / ((double) duration * 0.001);
}

juce::int64 Touch::durationMs() const
{
    return path.empty() ? 0 : path.back().time - path.front().time;
}

int Touch::mainDirection() const
{
    return indexOfLargest (directionTravel);
}

void Touch::merge (const Touch& other, int n)
{
    // Below 1 nothing has been merged yet, so this becomes a copy of other.
    if (n < 1)
    {
        *this = other;
        return;
    }

    const auto e = 1.0 / n;
    // Other is added with weight 1/n and the total scaled by n/(n+1), giving the running mean: x
    // values 100, 200 and 300 give 150 after the second contact, then (150 + 150) × 2/3 = 200.
    const auto h = (double) n / (n + 1);
    const auto directionsDiffered = mainDirection() != other.mainDirection();

    clicks = juce::jmax (clicks, other.clicks);
    modifiers |= other.modifiers;
    // A merged contact counts as released only when all of its parts are.
    released = released && other.released;

    distance += e * other.distance;
    speed += e * other.speed;

    // The path is cut to its two ends, and a single point is doubled, so both ends exist for the
    // sums.
    if (path.size() > 2)
        path = {path.front(), path.back()};
    else if (path.size() == 1)
        path.push_back (path.front());

    if (!other.path.empty())
    {
        const auto& otherFirst = other.path.front();
        const auto& otherLatest = other.path.back();

        if (path.empty())
            path = {TouchPoint{otherFirst.time, 0, 0}, TouchPoint{otherLatest.time, 0, 0}};

        auto& first = path.front();
        first.x += scaled (otherFirst.x, e);
        first.y += scaled (otherFirst.y, e);
        // Times are not averaged: the earliest start and the latest end are kept.
        first.time = juce::jmin (first.time, otherFirst.time);

        auto& latest = path.back();
        latest.x += scaled (otherLatest.x, e);
        latest.y += scaled (otherLatest.y, e);
        latest.time = juce::jmax (latest.time, otherLatest.time);
    }

    for (size_t i = 0; i < directionTravel.size(); ++i)
        directionTravel[i] = (directionTravel[i] + e * other.directionTravel[i]) * h;

    direction = mainDirection();

    // Contacts that went different ways have no common direction.
    if (directionsDiffered)
        directionTravel = {1.0, 0.0, 0.0, 0.0, 0.0};

    distance *= h;
    speed *= h;

    for (auto& point : path)
    {
        point.x = scaled (point.x, h);
        point.y = scaled (point.y, h);
    }
}
} // namespace kostrel
