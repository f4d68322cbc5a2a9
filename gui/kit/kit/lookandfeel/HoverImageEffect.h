#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kostrel
{
/** An image effect that draws a component with its opacity multiplied by a factor: the kit's
    dimming of hovered and disabled components. */
class HoverImageEffect : public juce::ImageEffectFilter, public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<HoverImageEffect>;

    explicit HoverImageEffect (float opacityFactor);

    /** Draws the image with its alpha multiplied by alpha × the factor. The scale is not used. */
    void applyEffect (juce::Image& sourceImage, juce::Graphics& destContext, float scaleFactor, float alpha) override;

    float getFactor() const noexcept { return factor; }

    /** The component property under which a component keeps its effect. */
    static const juce::Identifier propertyKey;

private:
    const float factor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoverImageEffect)
};

/** Sets the component's dimming effect, kept in its properties: one effect per component,
    created with this factor the first time; an effect found there keeps its own factor.
    Returns the effect now set. Message thread only. */
HoverImageEffect::Ptr applyHoverImageEffect (juce::Component& component, float factor);
} // namespace kostrel
