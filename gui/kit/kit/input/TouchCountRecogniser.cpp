/*
 * Groups presses that arrive within a collecting delay. Each added touch is folded into a running
 * mean, and the first touch of a group starts the timer. When the timer fires, listeners get
 * touchesDown with the count so far. The group ends with touchesUp and a reset, either when the
 * tracker reports that all touches are released, or at the timer if the tracker is gone or has no
 * active touch.
 */
#include "kit/input/TouchCountRecogniser.h"

namespace kostrel
{
TouchCountRecogniser::TouchCountRecogniser (int collectDelayMsToUse)
    : collectDelayMs (juce::jmax (1, collectDelayMsToUse))
{
}

TouchCountRecogniser::~TouchCountRecogniser()
{
    stopTimer();
}

void TouchCountRecogniser::touchAdded (TouchTracker& source, Touch& touch)
{
    tracker = &source;
    // downCount is how many touches are already in the mean, so merge makes the mean of downCount
    // + 1; for the first touch (0) the mean becomes a copy of it.
    downAverage.merge (touch, downCount);
    ++downCount;

    // The delay counts from the group's first press; later presses join the group without
    // restarting the timer.
    if (!isTimerRunning())
        startTimer (collectDelayMs);
}

void TouchCountRecogniser::touchReleased (TouchTracker& source, Touch& touch)
{
    tracker = &source;
    upAverage.merge (touch, upCount);
    ++upCount;
}

void TouchCountRecogniser::allTouchesReleased (TouchTracker&)
{
    reset();
}

void TouchCountRecogniser::timerCallback()
{
    stopTimer();
    listeners.call ([this] (Listener& l)
                    { l.touchesDown (*this, downCount, downAverage); });

    if (auto* source = tracker.get(); source == nullptr || source->countActiveTouches() == 0)
        reset();
}

void TouchCountRecogniser::reset()
{
    stopTimer();
    listeners.call ([this] (Listener& l)
                    { l.touchesUp (*this, downCount, upAverage); });
    downCount = upCount = 0;
    downAverage = {};
    upAverage = {};
}

void TouchCountRecogniser::addListener (Listener* listener)
{
    listeners.add (listener);
}

void TouchCountRecogniser::removeListener (Listener* listener)
{
    listeners.remove (listener);
}
} // namespace kostrel
