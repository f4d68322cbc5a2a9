#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tova::test
{
/** Holds the display's pointer at a point of the screen for as long as it lives, then puts it
    back where it was.

    JUCE reads the pointer's live position from the window system (whether a component is under
    the mouse, where a click outside a modal list lands), and test programs run side by side on
    one display share one pointer. So every test that moves the pointer holds it through this,
    which takes a lock for that display first: one program's move then never lands in the middle
    of another's check.
*/
class ScopedPointerPosition
{
public:
    explicit ScopedPointerPosition (juce::Point<int> screenPosition)
        : pointerLock (makePointerLockName())
        , pointerHeld (pointerLock)
        , pointerBefore (juce::Desktop::getMousePosition())
    {
        moveTo (screenPosition);
    }

    ~ScopedPointerPosition() { moveTo (pointerBefore); }

    void moveTo (juce::Point<int> screenPosition)
    {
        juce::Desktop::setMousePosition (screenPosition);

        // The move waits in the connection's output until something sends it; a query is a
        // round trip, so the server has moved the pointer before this returns. Otherwise the
        // move back could arrive after the lock has passed to another program.
        [[maybe_unused]] const auto moved = juce::Desktop::getMousePosition();
    }

private:
    static juce::String makePointerLockName()
    {
        const auto display = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});
        return "tova-test-pointer-" + display.retainCharacters ("0123456789");
    }

    juce::InterProcessLock pointerLock;
    const juce::InterProcessLock::ScopedLockType pointerHeld;
    const juce::Point<int> pointerBefore;

    JUCE_DECLARE_NON_COPYABLE (ScopedPointerPosition)
};

/** Puts the mouse over a point of a component that is on the desktop, for as long as it lives.

    JUCE asks the system where the pointer is, so the pointer itself is held there; the move is
    then handed to the component's window as the main mouse source's event, so that the enter
    and exit calls arrive at once and do not wait for the window system's events. When it ends,
    the mouse leaves the window and the pointer goes back where it was.
*/
class ScopedMouseOver
{
public:
    ScopedMouseOver (juce::Component& component, juce::Point<int> localPosition)
        : pointer (component.localPointToGlobal (localPosition))
        , peer (component.getPeer())
    {
        moveTo (component, localPosition);
    }

    ~ScopedMouseOver()
    {
        // A point beyond the window's top-left corner is over none of its components.
        if (peer != nullptr && juce::ComponentPeer::isValidPeer (peer))
            send (peer->localToGlobal (juce::Point<float> (-10.0f, -10.0f)));
    }

    /** Moves the mouse to a point of a component in the same window. */
    void moveTo (juce::Component& component, juce::Point<int> localPosition)
    {
        jassert (component.getPeer() == peer && peer != nullptr);
        const auto screenPosition = component.localPointToGlobal (localPosition);
        pointer.moveTo (screenPosition);
        send (screenPosition.toFloat());
    }

private:
    void send (juce::Point<float> screenPosition)
    {
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, peer->globalToLocal (screenPosition),
                                juce::ModifierKeys(), juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    }

    ScopedPointerPosition pointer;
    juce::ComponentPeer* const peer;

    JUCE_DECLARE_NON_COPYABLE (ScopedMouseOver)
};
} // namespace tova::test
