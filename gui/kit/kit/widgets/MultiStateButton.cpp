/*
 * Keeps an owned list of states with one current index. A change happens at once through
 * changeStateNow, or, away from an animated state, by starting its exit and letting the timer
 * finish the change once its progress reaches 1. The timer also repaints at the current state's
 * frame rate, and runTimerFor restarts or stops it at every change.
 */
#include "kit/widgets/MultiStateButton.h"

namespace kostrel
{
MultiStateButton::MultiStateButton (const juce::String& nameOfComponent)
    : juce::Component (nameOfComponent)
{
}

MultiStateButton::~MultiStateButton() { stopTimer(); }

void MultiStateButton::addState (std::unique_ptr<State> state)
{
    if (state != nullptr)
        states.add (state.release());
}

void MultiStateButton::setState (int index, bool animated)
{
    // With no states every index is out of range, so nothing happens.
    if (index < 0 || index >= states.size() || index == currentState)
        return;

    auto* const current = states[currentState];

    // Only a running timer completes a waiting change, and it runs only for a positive frame
    // rate: a still state changes at once, animated or not.
    if (animated && current != nullptr && current->getFramesPerSecond() > 0)
    {
        current->startExit();
        pendingChange = true;
        pendingState = index;

        if (!isTimerRunning())
            runTimerFor (*current);

        return;
    }

    changeStateNow (index);
}

void MultiStateButton::changeStateNow (int index)
{
    auto* const previous = states[currentState];
    currentState = index;
    auto* const next = states[currentState];

    if (previous != nullptr)
        previous->left();

    // next is never null here, because setState passes only an index inside the list.
    next->entered();
    runTimerFor (*next);
    repaint();
    listeners.call ([this] (Listener& l)
                    { l.multiStateButtonStateChanged (*this); });
}

void MultiStateButton::runTimerFor (State& state)
{
    const auto framesPerSecond = state.getFramesPerSecond();

    if (framesPerSecond > 0)
        startTimer (juce::jmax (1, 1000 / framesPerSecond));
    else
        stopTimer();
}

void MultiStateButton::addListener (Listener* listener) { listeners.add (listener); }

void MultiStateButton::removeListener (Listener* listener) { listeners.remove (listener); }

void MultiStateButton::paint (juce::Graphics& g)
{
    if (auto* const current = states[currentState])
        current->paint (g, getLocalBounds().toFloat(), isMouseButtonDown (false), isMouseOver (false));
}

void MultiStateButton::mouseUp (const juce::MouseEvent& event)
{
    lastMouseUpModifiers = event.mods.getRawFlags();

    if (pendingChange)
        return;

    // Without states there is nothing to step to.
    if (advanceOnClick && !states.isEmpty())
        setState ((currentState + 1) % states.size(), true);

    listeners.call ([this] (Listener& l)
                    { l.multiStateButtonClicked (*this); });
}

void MultiStateButton::timerCallback()
{
    repaint();

    auto* const current = states[currentState];

    if (pendingChange && current != nullptr && current->getProgress() == 1.0f)
    {
        const auto target = pendingState;
        pendingChange = false;
        pendingState = 0;
        // The waiting change ends as an immediate one, so the new state's frame rate decides
        // whether the timer keeps running.
        setState (target, false);
    }
}
} // namespace kostrel
