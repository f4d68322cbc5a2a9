/*
 * Groups raw presses into click series, each held as a timer-owning PendingMouseDown in the
 * pending array, which owns and deletes it. mouseDown either adds the press to the nearest
 * matching series or starts a new one and reports pressStarted. mouseUp stores the release on its
 * series, then delivers it at once when the series is full or its timer has stopped, and otherwise
 * leaves it for the timer. Delivering the release removes the series from pending, which deletes
 * it. Every listener call carries positions converted to screen coordinates.
 */
#include "kit/input/ConsecutiveClickAggregator.h"

#include "kit/base/Rounding.h"
#include "kit/models/ScreenUnits.h"

#include <cmath>

namespace kostrel
{
namespace
{
juce::Point<int> roundToEven (juce::Point<float> p)
{
    // Each coordinate is rounded half to even and then cast, so 2.5 gives 2 and 3.5 gives 4.
    return {(int) roundHalfToEven (p.x), (int) roundHalfToEven (p.y)};
}
} // namespace

juce::MouseEvent ConsecutiveClickAggregator::withClickCount (const juce::MouseEvent& e, int clickCount)
{
    // Builds a new event from every field of the original, changing only the click count; the drag
    // flag is read from the original.
    return juce::MouseEvent (e.source, e.position, e.mods, e.pressure, e.orientation, e.rotation, e.tiltX, e.tiltY,
                             e.eventComponent, e.originalComponent, e.eventTime, e.mouseDownPosition, e.mouseDownTime,
                             clickCount, e.mouseWasDraggedSinceMouseDown());
}

juce::Point<int> ConsecutiveClickAggregator::toScreen (const juce::MouseEvent& e, juce::Point<float> local)
{
    // Without a component the point is taken as already in screen coordinates and is only rounded.
    if (e.eventComponent == nullptr)
        return roundToEven (local);

    return roundToEven (e.eventComponent->localPointToGlobal (local));
}

//==============================================================================
ConsecutiveClickAggregator::PendingMouseDown::PendingMouseDown (ConsecutiveClickAggregator& owner,
                                                                const juce::MouseEvent& event, SourceType type)
    : aggregator (owner)
    , sourceType (type)
    , screenPosition (toScreen (event, event.mouseDownPosition))
{
    takePress (event, 1);
    // The time-out starts only here, and addPress never restarts it, so a series waits at most
    // clickTimeoutMs from its first press.
    startTimer (aggregator.clickTimeoutMs);
}

void ConsecutiveClickAggregator::PendingMouseDown::addPress (const juce::MouseEvent& event)
{
    takePress (event, clickCount + 1);
}

void ConsecutiveClickAggregator::PendingMouseDown::takePress (const juce::MouseEvent& event, int newClickCount)
{
    // Each press replaces the stored press with one carrying the new count and clears any release
    // stored from the previous press, so only the release after this press can be delivered.
    clickCount = newClickCount;
    downEvent = std::make_unique<juce::MouseEvent> (withClickCount (event, clickCount));
    downEventScreenPosition = toScreen (event, event.position);
    downEventScreenMouseDownPosition = toScreen (event, event.mouseDownPosition);
    // screenPosition is never updated, so joining is always measured from the first press, while
    // component follows the latest press.
    component = event.eventComponent;
    upEvent.reset();
}

void ConsecutiveClickAggregator::PendingMouseDown::storeUp (const juce::MouseEvent& event)
{
    // The release carries the series' click count, not its own.
    upEvent = std::make_unique<juce::MouseEvent> (withClickCount (event, clickCount));
    upComponent = event.eventComponent;
    upScreenPosition = toScreen (event, event.position);
    upScreenMouseDownPosition = toScreen (event, event.mouseDownPosition);
}

bool ConsecutiveClickAggregator::PendingMouseDown::isComponentGone() const
{
    // The events keep raw component pointers: once a component is gone they must not travel.
    return component == nullptr || (upEvent != nullptr && upComponent == nullptr);
}

void ConsecutiveClickAggregator::PendingMouseDown::timerCallback()
{
    // Stopping first also cancels the time-out when mouseUp calls this directly at maxClicks.
    stopTimer();

    if (isComponentGone())
    {
        aggregator.dropSeries (this);
        return;
    }

    if (!downSent && downEvent != nullptr)
        deliverDown();

    // With no release yet, the series stays pending with its timer stopped; the later mouseUp
    // finds the timer idle and delivers the release itself.
    if (upEvent == nullptr)
        return;

    // A listener of the press may have deleted the component.
    if (isComponentGone())
        aggregator.dropSeries (this);
    else
        deliverUp(); // deletes this series
}

void ConsecutiveClickAggregator::PendingMouseDown::deliverDown()
{
    // Set before the listeners run, so a call reached from inside a listener cannot send the press
    // again.
    downSent = true;
    const auto& event = *downEvent;
    aggregator.listeners.call ([&] (Listener& l)
                               { l.mouseDown (event, downEventScreenPosition, downEventScreenMouseDownPosition); });
}

void ConsecutiveClickAggregator::PendingMouseDown::deliverUp()
{
    const auto event = std::move (upEvent);
    aggregator.listeners.call ([&] (Listener& l)
                               { l.mouseUp (*event, upScreenPosition, upScreenMouseDownPosition); });
    // Removing the series deletes it, so this must come last and nothing in this object may be
    // touched afterwards.
    aggregator.dropSeries (this);
}

//==============================================================================
ConsecutiveClickAggregator::ConsecutiveClickAggregator (int clickTimeoutMsToUse, int maxClicksToUse,
                                                        double maxDistanceMmToUse)
    : clickTimeoutMs (juce::jmax (1, clickTimeoutMsToUse))
    , maxClicks (juce::jmax (1, maxClicksToUse))
    , maxDistanceMm (maxDistanceMmToUse)
{
}

ConsecutiveClickAggregator::~ConsecutiveClickAggregator() = default;

void ConsecutiveClickAggregator::addListener (Listener* listener)
{
    listeners.add (listener);
}

void ConsecutiveClickAggregator::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void ConsecutiveClickAggregator::mouseDown (const juce::MouseEvent& event, SourceType type)
{
    // A press that joins a series reports nothing now; listeners see it only as the series' press
    // with its count.
    if (auto* series = findSeries (event, type))
    {
        series->addPress (event); // the time-out keeps running from the first press
        return;
    }

    pending.add (new PendingMouseDown (*this, event, type));

    const auto position = toScreen (event, event.position);
    const auto downPosition = toScreen (event, event.mouseDownPosition);
    listeners.call ([&] (Listener& l)
                    { l.pressStarted (event, position, downPosition); });
}

void ConsecutiveClickAggregator::mouseDrag (const juce::MouseEvent& event, SourceType type)
{
    auto* series = findSeries (event, type);

    if (series == nullptr || !event.mouseWasDraggedSinceMouseDown())
        return;

    // A drag ends the wait: the press goes out now with the count reached so far, and because the
    // timer is stopped the release will be delivered as soon as it arrives.
    series->stopTimer();

    if (!series->downSent && series->downEvent != nullptr)
        series->deliverDown();

    const auto drag = withClickCount (event, series->clickCount);
    const auto position = toScreen (event, event.position);
    const auto downPosition = toScreen (event, event.mouseDownPosition);
    listeners.call ([&] (Listener& l)
                    { l.mouseDrag (drag, position, downPosition); });
}

void ConsecutiveClickAggregator::mouseUp (const juce::MouseEvent& event, SourceType type)
{
    auto* series = findSeries (event, type);

    // A release with no matching series is passed on as it came, with its own click count.
    if (series == nullptr)
    {
        const auto position = toScreen (event, event.position);
        const auto downPosition = toScreen (event, event.mouseDownPosition);
        listeners.call ([&] (Listener& l)
                        { l.mouseUp (event, position, downPosition); });
        return;
    }

    series->storeUp (event);

    // At maxClicks the press and release go out together now, so with the default of 3 the third
    // release ends the series. If the timer has already stopped, the release goes out alone.
    // Otherwise it waits, so a further press can still join.
    if (series->clickCount >= maxClicks)
        series->timerCallback();
    else if (!series->isTimerRunning())
        series->deliverUp();
}

ConsecutiveClickAggregator::PendingMouseDown* ConsecutiveClickAggregator::findSeries (const juce::MouseEvent& event,
                                                                                      SourceType type)
{
    // Purging first means no series with a deleted component can be matched.
    dropSeriesOfDeletedComponents();

    const auto point = toScreen (event, event.mouseDownPosition);
    const auto thresholdPixels = millimetresToPixels (maxDistanceMm, point);
    // The millimetre limit becomes pixels at this point, clamped to 0 to 1e6 and rounded; a
    // non-finite result gives 0, which no distance can be below, so no series matches.
    const auto threshold = std::isfinite (thresholdPixels) ? (int) roundHalfToEven ((float) juce::jlimit (0.0, 1.0e6, thresholdPixels)) : 0;

    PendingMouseDown* nearest = nullptr;
    double nearestDistance = 0.0;

    for (auto* series : pending)
    {
        if (series->sourceType != type || series->downEvent == nullptr || series->downEvent->eventTime > event.eventTime)
            continue;

        // Distances are floored to whole pixels: with a threshold of 11, a press 10.9 px away
        // counts as 10 and joins, while one 11.0 px away does not.
        const auto distance = std::floor (std::hypot ((double) series->screenPosition.x - point.x,
                                                      (double) series->screenPosition.y - point.y));

        // Only a strictly smaller distance replaces the nearest, so ties keep the series that
        // comes first in pending.
        if (distance < (double) threshold && (nearest == nullptr || distance < nearestDistance))
        {
            nearest = series;
            nearestDistance = distance;
        }
    }

    return nearest;
}

void ConsecutiveClickAggregator::dropSeries (PendingMouseDown* series)
{
    pending.removeObject (series);
}

void ConsecutiveClickAggregator::dropSeriesOfDeletedComponents()
{
    // Walks backwards so removals do not shift the indexes still to visit; remove also deletes the
    // series.
    for (int i = pending.size(); --i >= 0;)
        if (pending.getUnchecked (i)->isComponentGone())
            pending.remove (i);
}
} // namespace kostrel
