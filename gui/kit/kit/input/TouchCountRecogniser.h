#pragma once

#include "kit/input/TouchTracker.h"

namespace kostrel
{
/** Counts the contacts that go down together (within a collecting delay) and those that go
    up, and reports each group with the mean of its touches. Attach it to one TouchTracker as
    a listener. A group may be reported with no touch (an empty mean). A tracker may be
    deleted before the recogniser: a group still collecting then ends when the collecting
    delay does, as if all its contacts had gone up. Message thread only.
*/
class TouchCountRecogniser : public TouchTracker::Listener, private juce::Timer
{
public:
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void touchesDown (TouchCountRecogniser&, int /*count*/, const Touch& /*average*/) {}
        virtual void touchesUp (TouchCountRecogniser&, int /*count*/, const Touch& /*average*/) {}
    };

    explicit TouchCountRecogniser (int collectDelayMsToUse = 100);
    ~TouchCountRecogniser() override;

    void touchAdded (TouchTracker& tracker, Touch& touch) override;
    void touchReleased (TouchTracker& tracker, Touch& touch) override;
    void allTouchesReleased (TouchTracker& tracker) override;

    /** Ends the collecting delay; the recogniser's timer calls it. */
    void timerCallback() override;

    void setCollectDelayMs (int milliseconds) noexcept { collectDelayMs = juce::jmax (1, milliseconds); }
    int getCollectDelayMs() const noexcept { return collectDelayMs; }
    int getDownCount() const noexcept { return downCount; }
    int getUpCount() const noexcept { return upCount; }

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

private:
    void reset();

    int downCount = 0;
    int upCount = 0;
    Touch downAverage;
    Touch upAverage;
    int collectDelayMs;
    // Weak: the recogniser may outlive the tracker it listens to, and its timer may fire after
    // the tracker has gone.
    juce::WeakReference<TouchTracker> tracker;
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TouchCountRecogniser)
};
} // namespace kostrel
