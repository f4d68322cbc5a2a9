#pragma once

#include "kit/widgets/SvgButton.h"

namespace kostrel
{
/** An SvgButton whose image is drawn scaled about its centre by a factor (1 = natural size),
    and that dims itself to 0.7 opacity while hovered or disabled once it has a parent.
    Message thread only. */
class ScaledSvgButton : public SvgButton
{
public:
    ScaledSvgButton (const Parameters& parametersToUse, float imageScaleToUse);
    ~ScaledSvgButton() override;

    /** A scale that is not a finite number is ignored. */
    void setImageScale (float newScale);
    float getImageScale() const noexcept { return imageScale; }

    /** The bounds grown or shrunk about their centre by the scale; never negative in size. */
    juce::Rectangle<float> getScaledBounds (juce::Rectangle<float> drawableBounds) const;

    void parentHierarchyChanged() override;

    /** The scaled image placed by the justification: the corner placements measured from the
        unscaled image, the centred ones from the scaled image. */
    juce::Rectangle<float> getImageBounds() const override;

private:
    float imageScale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaledSvgButton)
};
} // namespace kostrel
