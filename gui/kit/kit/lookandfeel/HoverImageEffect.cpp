/*
 * Provides the image effect that draws a component at reduced opacity. The effect is stored once
 * per component in its properties, where applyHoverImageEffect finds it or creates it. That
 * function then sets the effect on the component, repainting only when the effect changes.
 */
#include "kit/lookandfeel/HoverImageEffect.h"

namespace kostrel
{
const juce::Identifier HoverImageEffect::propertyKey ("_Brisca_HoverImageEffect");

HoverImageEffect::HoverImageEffect (float opacityFactor)
    : factor (opacityFactor)
{
}

void HoverImageEffect::applyEffect (juce::Image& sourceImage, juce::Graphics& destContext, float, float alpha)
{
    // The product is clamped to [0, 1]: alpha 1 with factor 0.5 gives 0.5, and factor 3 gives 1.
    const auto opacity = juce::jlimit (0.0f, 1.0f, alpha * factor);

    if (!sourceImage.isValid() || destContext.getClipBounds().isEmpty())
        return;

    // An opaque component's image comes without an alpha channel, where multiplying the
    // alphas would do nothing: such an image is drawn with the opacity instead.
    if (sourceImage.hasAlphaChannel())
    {
        // This changes the source image in place, so drawing it at opacity 1 already shows it
        // dimmed.
        sourceImage.multiplyAllAlphas (opacity);
        destContext.setOpacity (1.0f);
    }
    else
    {
        destContext.setOpacity (opacity);
    }

    destContext.drawImageAt (sourceImage, 0, 0);
}

HoverImageEffect::Ptr applyHoverImageEffect (juce::Component& component, float factor)
{
    auto& properties = component.getProperties();
    HoverImageEffect::Ptr effect (dynamic_cast<HoverImageEffect*> (properties[HoverImageEffect::propertyKey].getObject()));

    if (effect == nullptr)
    {
        effect = new HoverImageEffect (factor);
        properties.set (HoverImageEffect::propertyKey, juce::var (effect.get()));
    }

    if (component.getComponentEffect() != effect.get())
    {
        component.setComponentEffect (effect.get());
        component.repaint();
    }

    return effect;
}
} // namespace kostrel
