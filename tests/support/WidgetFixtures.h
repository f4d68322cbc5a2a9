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
} // namespace tova::test
