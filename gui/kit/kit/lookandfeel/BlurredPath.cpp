/*
 * Keeps each path twice: as given, for the bounds and outline a parent lays out, and moved to the
 * origin, which is what the shadow is painted from in the drawable's own coordinates.
 */
#include "kit/lookandfeel/BlurredPath.h"

#include "kit/base/Rounding.h"

namespace kostrel
{
BlurredPath::BlurredPath (const juce::Path& pathToShadow, const juce::DropShadow& shadowToUse)
    : path (pathToShadow)
    , originPath (pathToShadow)
    , shadow (shadowToUse)
{
    const auto bounds = path.getBounds();
    // Rounding keeps the shift to whole pixels; bounds at (3.5, 2.5) move by (-4, -2), so the
    // moved path starts at (-0.5, 0.5).
    originPath.applyTransform (juce::AffineTransform::translation (-roundHalfToEven (bounds.getX()),
                                                                   -roundHalfToEven (bounds.getY())));
}

BlurredPath::BlurredPath (const juce::Path& pathToShadow, const juce::Path& pathAtOrigin, const juce::DropShadow& shadowToUse)
    : path (pathToShadow)
    , originPath (pathAtOrigin)
    , shadow (shadowToUse)
{
}

BlurredPath::~BlurredPath() = default;

void BlurredPath::paint (juce::Graphics& g)
{
    shadow.drawForPath (g, originPath);
}

std::unique_ptr<juce::Drawable> BlurredPath::createCopy() const
{
    return std::make_unique<BlurredPath> (path, originPath, shadow);
}

juce::Path BlurredPath::getOutlineAsPath() const { return path; }

juce::Rectangle<float> BlurredPath::getDrawableBounds() const { return path.getBounds(); }
} // namespace kostrel
