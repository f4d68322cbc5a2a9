#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tova::test
{
/** Puts the mouse over a point of a component that is on the desktop, for as long as it lives.

    JUCE asks the system where the pointer is, so the pointer itself is moved there; the move
    is then handed to the component's window as the main mouse source's event, so that the
    enter and exit calls arrive at once and do not wait for the window system's events. When
    it ends, the mouse leaves the window and the pointer goes back where it was.

    Test programs run side by side on one display share its pointer, so the pointer is held
    under a lock for that display while it is moved.
*/
class ScopedMouseOver
{
public:
    ScopedMouseOver (juce::Component& component, juce::Point<int> localPosition)
        : pointerLock (makePointerLockName())
        , pointerHeld (pointerLock)
        , peer (component.getPeer())
        , pointerBefore (juce::Desktop::getMousePosition())
    {
        moveTo (component, localPosition);
    }

    ~ScopedMouseOver()
    {
        // A point beyond the window's top-left corner is over none of its components.
        if (peer != nullptr && juce::ComponentPeer::isValidPeer (peer))
            send (peer->localToGlobal (juce::Point<float> (-10.0f, -10.0f)));

        juce::Desktop::setMousePosition (pointerBefore);
    }

    /** Moves the mouse to a point of a component in the same window. */
    void moveTo (juce::Component& component, juce::Point<int> localPosition)
    {
        jassert (component.getPeer() == peer && peer != nullptr);
        const auto screenPosition = component.localPointToGlobal (localPosition);
        juce::Desktop::setMousePosition (screenPosition);
        send (screenPosition.toFloat());
    }

private:
    static juce::String makePointerLockName()
    {
        const auto display = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});
        return "tova-test-pointer-" + display.retainCharacters ("0123456789");
    }

    void send (juce::Point<float> screenPosition)
    {
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, peer->globalToLocal (screenPosition),
                                juce::ModifierKeys(), juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    }

    juce::InterProcessLock pointerLock;
    const juce::InterProcessLock::ScopedLockType pointerHeld;
    juce::ComponentPeer* const peer;
    const juce::Point<int> pointerBefore;

    JUCE_DECLARE_NON_COPYABLE (ScopedMouseOver)
};
} // namespace tova::test
