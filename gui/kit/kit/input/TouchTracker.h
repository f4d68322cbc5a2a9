#pragma once

#include "kit/input/Touch.h"

namespace kostrel
{
/** Turns the events of every input source (mouse, each finger, pen) into Touch records and
    tells its listeners (from the last added to the first) as contacts are added, move and are
    released. It holds its touches only while at least one is active.

    An event is matched to its touch by the time and screen position of its press and by its
    source type; an event that matches no active touch is ignored. Message thread only.
*/
class TouchTracker
{
public:
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void touchAdded (TouchTracker&, Touch&) {}
        virtual void touchMoved (TouchTracker&, Touch&) {}
        virtual void touchReleased (TouchTracker&, Touch&) {}
        virtual void allTouchesReleased (TouchTracker&) {}
    };

    explicit TouchTracker (bool keepFullPathOfNewTouches = false);

    void touchDown (const TouchEvent& event);
    void touchDrag (const TouchEvent& event);
    void touchUp (const TouchEvent& event);

    /** A released touch that is the mean of all touches; empty when there are none. */
    Touch getAverageTouch() const;

    int countActiveTouches() const;
    int getNumTouches() const noexcept { return touches.size(); }
    Touch& getTouch (int index) const noexcept { return *touches.getUnchecked (index); }

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

private:
    Touch* findTouch (const TouchEvent& event) const;

    juce::OwnedArray<Touch> touches;
    const bool keepFullPath;
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_WEAK_REFERENCEABLE (TouchTracker)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TouchTracker)
};
} // namespace kostrel
