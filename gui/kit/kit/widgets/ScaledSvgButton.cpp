/*
 * Adds a scale factor to SvgButton's image placement. getScaledBounds grows or shrinks the image's
 * own box about its centre, and getImageBounds places that box by the justification; changing the
 * scale lays the button out again.
 */
#include "kit/widgets/ScaledSvgButton.h"

#include "kit/lookandfeel/HoverAndDisableStateEffectSetter.h"

#include <cmath>

namespace kostrel
{
ScaledSvgButton::ScaledSvgButton (const Parameters& parametersToUse, float imageScaleToUse)
    : SvgButton (parametersToUse)
{
    setImageScale (imageScaleToUse);
}

ScaledSvgButton::~ScaledSvgButton() = default;

void ScaledSvgButton::setImageScale (float newScale)
{
    if (!std::isfinite (newScale) || newScale == imageScale)
        return;

    imageScale = newScale;
    resized();
}

juce::Rectangle<float> ScaledSvgButton::getScaledBounds (juce::Rectangle<float> bounds) const
{
    // d is the growth on each side as a share of the size: scale 1.5 gives 0.25, so a 40 × 20 box
    // at the origin becomes 60 × 30 at (-10, -5).
    const auto d = (imageScale - 1.0f) * 0.5f;
    const auto w = bounds.getWidth(), h = bounds.getHeight();
    return {bounds.getX() - w * d, bounds.getY() - h * d, juce::jmax (0.0f, w + 2.0f * w * d),
            juce::jmax (0.0f, h + 2.0f * h * d)};
}

void ScaledSvgButton::parentHierarchyChanged()
{
    SvgButton::parentHierarchyChanged();
    installHoverAndDisableStateEffect (*this, 0.7f);
}

juce::Rectangle<float> ScaledSvgButton::getImageBounds() const
{
    const auto* image = getShownImage();

    if (image == nullptr)
        return juce::DrawableButton::getImageBounds();

    const auto bounds = image->getDrawableBounds();
    const auto scaled = getScaledBounds (bounds);

    switch (getJustification())
    {
        case juce::Justification::topLeft:
        case juce::Justification::topRight:
        case juce::Justification::bottomLeft:
        case juce::Justification::bottomRight:
            // The offset comes from the unscaled box, so a scaled image grows past its corner by w
            // × d on each side.
            return scaled + getPlacementOffset (bounds);
        case juce::Justification::centredLeft:
        case juce::Justification::centredRight:
        case juce::Justification::centred:
            // The offset comes from the scaled box, so for centredLeft the scaled image's left
            // edge, not the unscaled one, meets the indent.
            return scaled + getPlacementOffset (scaled);
        default:
            return scaled;
    }
}
} // namespace kostrel
