/*
 * Switches a component's dimming effect on and off as hover and enablement change. The setter
 * listens to the component's mouse and component events. Each event calls update, which asks
 * shouldDim and then sets the shared HoverImageEffect or clears the effect.
 * installHoverAndDisableStateEffect stores one setter per component in its properties.
 */
#include "kit/lookandfeel/HoverAndDisableStateEffectSetter.h"

namespace kostrel
{
const juce::Identifier HoverAndDisableStateEffectSetter::propertyKey ("_Brisca_HoverAndDisableStateEffectSetter");

HoverAndDisableStateEffectSetter::HoverAndDisableStateEffectSetter (juce::WeakReference<juce::Component> componentToWatch,
                                                                    float opacityFactor)
    : component (componentToWatch)
    , factor (opacityFactor)
{
    if (auto* watched = component.get())
    {
        // With nested events wanted, entering or leaving a child also reaches this setter.
        watched->addMouseListener (this, true);
        watched->addComponentListener (this);
    }
}

HoverAndDisableStateEffectSetter::~HoverAndDisableStateEffectSetter()
{
    auto* const watched = component.get();

    if (watched == nullptr)
        return;

    watched->removeMouseListener (this);
    watched->removeComponentListener (this);

    // The effect is cleared only while it is still the one this setter set, so an effect set by
    // other code stays in place.
    if (effectSet != nullptr && watched->getComponentEffect() == effectSet.get())
    {
        watched->setComponentEffect (nullptr);
        watched->repaint();
    }
}

void HoverAndDisableStateEffectSetter::mouseEnter (const juce::MouseEvent&) { update(); }

void HoverAndDisableStateEffectSetter::mouseExit (const juce::MouseEvent&) { update(); }

void HoverAndDisableStateEffectSetter::componentEnablementChanged (juce::Component&) { update(); }

bool HoverAndDisableStateEffectSetter::shouldDim (juce::Component& watched) const
{
    const auto* parent = watched.getParentComponent();
    const auto disabled = !watched.isEnabled() || (parent != nullptr && !parent->isEnabled());

    return (applyWhenDisabled && disabled) || (applyOnHover && watched.isMouseOver (true));
}

void HoverAndDisableStateEffectSetter::update()
{
    auto* const watched = component.get();

    if (watched == nullptr)
        return;

    if (shouldDim (*watched))
    {
        effectSet = applyHoverImageEffect (*watched, factor);
        return;
    }

    // Any effect is cleared here, not only the one this setter set.
    if (watched->getComponentEffect() != nullptr)
    {
        watched->setComponentEffect (nullptr);
        watched->repaint();
    }
}

void installHoverAndDisableStateEffect (juce::Component& component, float factor)
{
    auto& properties = component.getProperties();

    if (dynamic_cast<HoverAndDisableStateEffectSetter*> (properties[HoverAndDisableStateEffectSetter::propertyKey].getObject()) != nullptr)
        return;

    juce::ReferenceCountedObjectPtr<HoverAndDisableStateEffectSetter> setter (
        new HoverAndDisableStateEffectSetter (juce::WeakReference<juce::Component> (&component), factor));
    // The var holds its own reference. Once the local pointer goes, the property alone keeps the
    // setter alive.
    properties.set (HoverAndDisableStateEffectSetter::propertyKey, juce::var (setter.get()));
}
} // namespace kostrel
