#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kostrel
{
/** Counts double, triple and longer click series by the same rules for mouse, pen and
    touch, and passes on one mouse-down per series with the final click count, the drags and
    the mouse-up.

    A press joins a series when it comes from the same kind of input source, within the
    series' time-out (counted from its first press) and within a physical distance of its
    first press. A series is delivered when its time-out ends, at once when it reaches
    maxClicks, or when a drag starts. A series whose component is deleted is dropped without
    delivery.

    The input-source type is passed beside each event, as not every platform can make touch
    or pen sources; the one-argument entry points take it from the event. Message thread only.
*/
class ConsecutiveClickAggregator
{
public:
    using SourceType = juce::MouseInputSource::InputSourceType;

    /** Each call gets the event, its position and its mouse-down position in screen
        coordinates. Listeners are called from the last added to the first. */
    struct Listener
    {
        virtual ~Listener() = default;

        /** The first raw press of a new series. */
        virtual void pressStarted (const juce::MouseEvent&, juce::Point<int> /*screenPosition*/,
                                   juce::Point<int> /*screenMouseDownPosition*/) {}

        /** The series' press, carrying its click count. */
        virtual void mouseDown (const juce::MouseEvent&, juce::Point<int>, juce::Point<int>) {}
        virtual void mouseDrag (const juce::MouseEvent&, juce::Point<int>, juce::Point<int>) {}
        virtual void mouseUp (const juce::MouseEvent&, juce::Point<int>, juce::Point<int>) {}
    };

    /** One series in progress. Its timer runs the series' time-out. */
    class PendingMouseDown : public juce::Timer
    {
    public:
        PendingMouseDown (ConsecutiveClickAggregator& owner, const juce::MouseEvent& event, SourceType type);

        /** Ends the wait: delivers the press, and the mouse-up when it has come (which ends
            the series and deletes this object). */
        void timerCallback() override;

        int getClickCount() const noexcept { return clickCount; }
        SourceType getSourceType() const noexcept { return sourceType; }
        bool wasDownSent() const noexcept { return downSent; }

    private:
        friend class ConsecutiveClickAggregator;

        void addPress (const juce::MouseEvent& event);
        void takePress (const juce::MouseEvent& event, int newClickCount);
        void storeUp (const juce::MouseEvent& event);
        bool isComponentGone() const;
        void deliverDown();
        void deliverUp();

        ConsecutiveClickAggregator& aggregator;
        const SourceType sourceType;
        int clickCount = 1;
        std::unique_ptr<juce::MouseEvent> downEvent;
        juce::Point<int> downEventScreenPosition, downEventScreenMouseDownPosition;
        juce::WeakReference<juce::Component> component;
        juce::Point<int> screenPosition;
        bool downSent = false;
        std::unique_ptr<juce::MouseEvent> upEvent;
        juce::WeakReference<juce::Component> upComponent;
        juce::Point<int> upScreenPosition, upScreenMouseDownPosition;

        JUCE_DECLARE_NON_COPYABLE (PendingMouseDown)
    };

    /** A time-out of less than 1 ms counts as 1 ms; maxClicks below 1 as 1. */
    ConsecutiveClickAggregator (int clickTimeoutMs = 400, int maxClicks = 3, double maxDistanceMm = 3.0);
    ~ConsecutiveClickAggregator();

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    void mouseDown (const juce::MouseEvent& event, SourceType type);
    void mouseDrag (const juce::MouseEvent& event, SourceType type);
    void mouseUp (const juce::MouseEvent& event, SourceType type);

    void mouseDown (const juce::MouseEvent& event) { mouseDown (event, event.source.getType()); }
    void mouseDrag (const juce::MouseEvent& event) { mouseDrag (event, event.source.getType()); }
    void mouseUp (const juce::MouseEvent& event) { mouseUp (event, event.source.getType()); }

    int getClickTimeoutMs() const noexcept { return clickTimeoutMs; }
    int getNumPendingSeries() const noexcept { return pending.size(); }
    PendingMouseDown* getPendingSeries (int index) const noexcept { return pending[index]; }

    /** The event with another click count; every other field is kept. */
    static juce::MouseEvent withClickCount (const juce::MouseEvent& event, int clickCount);

    /** The event's position and mouse-down position in screen coordinates, halves to even. */
    static juce::Point<int> toScreen (const juce::MouseEvent& event, juce::Point<float> local);

private:
    PendingMouseDown* findSeries (const juce::MouseEvent& event, SourceType type);
    void dropSeries (PendingMouseDown* series);
    void dropSeriesOfDeletedComponents();

    const int clickTimeoutMs;
    const int maxClicks;
    juce::ListenerList<Listener> listeners;
    juce::OwnedArray<PendingMouseDown> pending;
    const double maxDistanceMm;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConsecutiveClickAggregator)
};
} // namespace kostrel
