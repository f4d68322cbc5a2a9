#pragma once

#include "kit/input/TouchTracker.h"

namespace kostrel
{
/** The distances, speeds and delays by which a GestureClassifier decides. */
struct GestureThresholds
{
    double tapDistanceMm = 2.0;
    double swipeDistanceMm = 10.0;
    double swipeSpeedMm = 100.0; ///< millimetres per second, horizontally; half vertically
    double pinchDistanceMm = 5.0;
    std::array<int, 3> longPressDelayMs{{600, 600, 600}}; ///< by source type: mouse, touch, pen
};

/** Decides, while contacts move, between a press, a drag, a swipe and a pinch, votes for the
    winner over time, reports long presses and measures a pinch's scale. Attach it to a
    TouchTracker as a listener. Message thread only.

    The first contact starts the gesture as a press and gives it its first-contact details;
    later contacts join it as it stands. Each contact that lands restarts the long-press wait
    with the delay for its own kind of source.
*/
class GestureClassifier : public TouchTracker::Listener, private juce::Timer
{
public:
    enum Gesture
    {
        noGesture = 0,
        press = 1,
        drag = 2,
        swipe = 3,
        pinch = 4
    };

    struct Listener
    {
        virtual ~Listener() = default;
        virtual void gestureStarted (GestureClassifier&) {}
        virtual void longPressDetected (GestureClassifier&) {}

        /** Called with each contact as it lands (a later contact leaves the classification as
            it is), and with null after each movement once the gesture is no longer a press. */
        virtual void gestureChanged (GestureClassifier&, const Touch*) {}
        virtual void gestureEnded (GestureClassifier&) {}
    };

    using Thresholds = GestureThresholds;

    explicit GestureClassifier (Thresholds thresholdsToUse = {}, bool keepFullPathOfAverage = false);
    ~GestureClassifier() override;

    void touchAdded (TouchTracker& tracker, Touch& touch) override;
    void touchMoved (TouchTracker& tracker, Touch& touch) override;
    void allTouchesReleased (TouchTracker& tracker) override;

    /** Ends the long-press wait; the gesture's timer calls it. */
    void timerCallback() override;

    int getGesture() const noexcept { return gesture; }
    bool isLongPress() const noexcept { return longPress; }
    int getSwipeDirection() const noexcept { return swipeDirection; }
    int getPinchAxis() const noexcept { return pinchAxis; }
    double getPinchScale() const noexcept { return pinchScale; }
    int getMaxTouchCount() const noexcept { return maxTouchCount; }
    int getFirstClicks() const noexcept { return firstClicks; }
    int getFirstSource() const noexcept { return firstSource; }
    int getFirstModifiers() const noexcept { return firstModifiers; }
    juce::Component* getFirstComponent() const noexcept { return firstComponent.get(); }
    juce::Point<int> getFirstPosition() const noexcept { return firstPosition; }
    juce::Point<int> getLastPosition() const noexcept { return lastPosition; }
    Thresholds& getThresholds() noexcept { return thresholds; }

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

private:
    void startGesture (const Touch& first);
    void classify (TouchTracker& tracker);
    int classifyMovement (TouchTracker& tracker, const Touch& average);
    bool isSwipe (const Touch& touch) const;
    int classifyPinch (TouchTracker& tracker, const Touch& average);
    void vote (TouchTracker& tracker, int result);
    int voteLeader() const;
    void reset();

    bool keepFullPath;
    int gesture = noGesture;
    bool longPress = false;
    int firstClicks = 0, firstSource = 0, firstModifiers = 0;
    juce::WeakReference<juce::Component> firstComponent;
    juce::Point<int> firstPosition, lastPosition;
    int maxTouchCount = 0;
    int swipeDirection = 0;
    int pinchAxis = 0;
    double pinchScale = 1.0;
    juce::int64 lastTime = 0;
    std::array<juce::int64, 6> votes{};
    Thresholds thresholds;
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GestureClassifier)
};
} // namespace kostrel
