/*
 * Keeps one Touch per contact from its press until every contact is up. A press appends a touch,
 * and a drag or release finds its touch by press time, press position and source type and adds a
 * point; each step is announced to the listeners. When the last active touch is released,
 * listeners hear allTouchesReleased while the touches still exist, and then all of them are
 * deleted.
 */
#include "kit/input/TouchTracker.h"

#include <cmath>

namespace kostrel
{
namespace
{
constexpr double maximumStartOffsetPixels = 2.0;
}

TouchTracker::TouchTracker (bool keepFullPathOfNewTouches)
    : keepFullPath (keepFullPathOfNewTouches)
{
}

void TouchTracker::touchDown (const TouchEvent& event)
{
    auto* touch = touches.add (new Touch (event, keepFullPath));
    listeners.call ([&] (Listener& l)
                    { l.touchAdded (*this, *touch); });
}

void TouchTracker::touchDrag (const TouchEvent& event)
{
    auto* touch = findTouch (event);

    if (touch == nullptr)
        return;

    touch->addPoint (event.event.eventTime.toMilliseconds(), event.screenPosition.x, event.screenPosition.y);
    listeners.call ([&] (Listener& l)
                    { l.touchMoved (*this, *touch); });
}

void TouchTracker::touchUp (const TouchEvent& event)
{
    auto* touch = findTouch (event);

    if (touch == nullptr)
        return;

    touch->addPoint (event.event.eventTime.toMilliseconds(), event.screenPosition.x, event.screenPosition.y);
    touch->released = true;
    listeners.call ([&] (Listener& l)
                    { l.touchReleased (*this, *touch); });

    if (countActiveTouches() == 0)
    {
        listeners.call ([&] (Listener& l)
                        { l.allTouchesReleased (*this); });
        // Cleared only after the call, so listeners can still read every touch, released ones
        // included, through getTouch.
        touches.clear();
    }
}

Touch TouchTracker::getAverageTouch() const
{
    Touch average;

    // Passing i folds touch i into the mean of the first i touches, so the first call (i = 0)
    // copies touch 0.
    for (int i = 0; i < touches.size(); ++i)
        average.merge (*touches.getUnchecked (i), i);

    average.released = true;
    return average;
}

int TouchTracker::countActiveTouches() const
{
    int count = 0;

    for (auto* touch : touches)
        if (touch->isActive())
            ++count;

    return count;
}

void TouchTracker::addListener (Listener* listener)
{
    listeners.add (listener);
}

void TouchTracker::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

Touch* TouchTracker::findTouch (const TouchEvent& event) const
{
    const auto downTime = event.event.mouseDownTime.toMilliseconds();
    const auto& down = event.screenMouseDownPosition;

    for (auto* touch : touches)
    {
        const auto* first = touch->getFirstPoint();

        // Released touches are skipped, so an event for a press whose touch is already up matches
        // nothing and is dropped.
        if (!touch->isActive() || first == nullptr || first->time != downTime || touch->sourceType != (int) event.sourceType)
            continue;

        // The distance is floored before the comparison: an offset of (2, 2) gives 2.83, floored
        // to 2, and matches, while (2, 3) gives 3.61, floored to 3, and does not.
        if (std::floor (std::hypot ((double) first->x - down.x, (double) first->y - down.y)) <= maximumStartOffsetPixels)
            return touch;
    }

    return nullptr;
}
} // namespace kostrel
