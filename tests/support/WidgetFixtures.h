#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tova::test
{
/** A plain component on the (Xvfb) desktop, showing, for components that must be on screen. */
class DesktopWindow : public juce::Component
{
public:
    explicit DesktopWindow (juce::Rectangle<int> screenBounds, const juce::String& name = "window")
        : juce::Component (name)
    {
        setBounds (screenBounds);
        setOpaque (true);
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        setVisible (true);
    }

    ~DesktopWindow() override
    {
        // Children belong to the tests; they are only listed here.
        removeAllChildren();
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::white); }
};

/** A mouse event on the component at its centre, as the main mouse source would send it. */
inline juce::MouseEvent makeMouseEvent (juce::Component& component, juce::ModifierKeys modifiers = {})
{
    const auto position = component.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                             now, position, now, 1, false);
}

/** A mouse event of the main mouse source as the component receives it, in its own
    coordinates: at the position, pressed at downPosition, after a drag or not, with that
    many clicks. */
inline juce::MouseEvent makeMouseEventAt (juce::Component& component, juce::Point<int> position,
                                          juce::Point<int> downPosition, bool dragged = false, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position.toFloat(), juce::ModifierKeys(),
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                             now, downPosition.toFloat(), now, clicks, dragged);
}
} // namespace tova::test
