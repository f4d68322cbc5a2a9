#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <dlfcn.h>

namespace tova::test
{
/** Keeps Xlib loaded until the process ends. JUCE unloads it at shut-down, and the leak
    checker, which runs later, would then take Xlib's own lasting allocations, whose only
    references lie in its unloaded data, for leaks. */
inline void keepXlibLoaded()
{
    [[maybe_unused]] static void* const xlib = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NODELETE);
}

/** A plain component on the (Xvfb) desktop, showing, for components that must be on screen. */
class DesktopWindow : public juce::Component
{
public:
    explicit DesktopWindow (juce::Rectangle<int> screenBounds, const juce::String& name = "window")
        : juce::Component (name)
    {
        keepXlibLoaded();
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
