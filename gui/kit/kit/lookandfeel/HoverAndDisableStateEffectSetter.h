#pragma once

#include "kit/lookandfeel/HoverImageEffect.h"

namespace kostrel
{
/** Dims a component while the mouse is over it or one of its children, and while it or a
    parent is disabled, by switching its HoverImageEffect on and off.

    Installed through installHoverAndDisableStateEffect and kept in the component's properties,
    so it lives as long as they do; once the component is gone it does nothing. While the
    setter lives it keeps the effect it set alive, and when it goes it takes that effect off
    the component, so the component never paints with an effect that was freed. Message
    thread only.
*/
class HoverAndDisableStateEffectSetter : public juce::MouseListener,
                                         public juce::ComponentListener,
                                         public juce::ReferenceCountedObject
{
public:
    HoverAndDisableStateEffectSetter (juce::WeakReference<juce::Component> componentToWatch, float opacityFactor);
    ~HoverAndDisableStateEffectSetter() override;

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void componentEnablementChanged (juce::Component& component) override;

    /** Dims or restores the component as its state asks now. */
    void update();

    float getFactor() const noexcept { return factor; }

    /** The component property under which a component keeps its setter. */
    static const juce::Identifier propertyKey;

private:
    bool shouldDim (juce::Component& watched) const;

    juce::WeakReference<juce::Component> component;
    bool applyOnHover = true;
    bool applyWhenDisabled = true;
    const float factor;
    HoverImageEffect::Ptr effectSet;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoverAndDisableStateEffectSetter)
};

/** Makes the component dim to this opacity factor while hovered or disabled. A component that
    already has a setter keeps it, and its factor. Message thread only. */
void installHoverAndDisableStateEffect (juce::Component& component, float factor);
} // namespace kostrel
