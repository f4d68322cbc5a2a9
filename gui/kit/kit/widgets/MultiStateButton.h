#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kostrel
{
/** A button that shows one of any number of painted states and can step to the next one on
    each click. A state may be animated: it gives a frame rate, and a change away from it
    waits until its exit animation has finished; meanwhile clicks are swallowed (their
    modifiers are still recorded) and nobody hears them. A button without states paints
    nothing, and a click then changes nothing. Message thread only.
*/
class MultiStateButton : public juce::Component, public juce::SettableTooltipClient, private juce::Timer
{
public:
    /** One state: how the button paints while it is current, and its exit animation. */
    class State
    {
    public:
        virtual ~State() = default;

        virtual void paint (juce::Graphics& g, juce::Rectangle<float> bounds, bool isMouseDown, bool isMouseOver) = 0;

        /** Frames per second while current; 0 or less for a still state. */
        virtual int getFramesPerSecond() = 0;

        /** 1.0 once the exit animation has finished. */
        virtual float getProgress() = 0;

        virtual void startExit() = 0;
        virtual void entered() = 0;
        virtual void left() = 0;
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void multiStateButtonClicked (MultiStateButton& button) = 0;
        virtual void multiStateButtonStateChanged (MultiStateButton& button) = 0;
    };

    explicit MultiStateButton (const juce::String& nameOfComponent = {});
    ~MultiStateButton() override;

    /** Appends a state; the first one added is current. */
    void addState (std::unique_ptr<State> state);

    /** Makes the state at the index current. Out-of-range and current indices are ignored.
        Animated, a change away from an animated state waits for its exit animation. */
    void setState (int index, bool animated);

    int getCurrentState() const noexcept { return currentState; }
    int getNumStates() const noexcept { return states.size(); }

    void setAdvanceOnClick (bool shouldAdvance) noexcept { advanceOnClick = shouldAdvance; }
    bool getAdvanceOnClick() const noexcept { return advanceOnClick; }

    /** The modifier flags of the last mouse-up (juce::ModifierKeys). */
    int getLastMouseUpModifiers() const noexcept { return lastMouseUpModifiers; }

    /** True while a change waits for the current state's exit animation. */
    bool isChangePending() const noexcept { return pendingChange; }

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    void paint (juce::Graphics& g) override;
    void mouseUp (const juce::MouseEvent& event) override;

    /** Repaints, and completes a waiting change once the exit animation has finished. */
    void timerCallback() override;

private:
    void changeStateNow (int index);
    void runTimerFor (State& state);

    int currentState = 0;
    bool advanceOnClick = true;
    juce::OwnedArray<State> states;
    juce::ListenerList<Listener> listeners;
    int lastMouseUpModifiers = 0;
    bool pendingChange = false;
    int pendingState = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiStateButton)
};
} // namespace kostrel
