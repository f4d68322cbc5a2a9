/*
 * Holds frames in order with a rectangle kept beside them. getNextFrame steps a wrapping index,
 * while getFirstFrame and drawFirstFrame always use frame 0.
 */
#include "kit/animation/ImageSequence.h"

namespace kostrel
{
ImageSequence::ImageSequence (juce::Array<juce::Image> framesInOrder, juce::Rectangle<int> boundsToKeep)
    : frames (std::move (framesInOrder))
    , bounds (boundsToKeep)
{
}

juce::Image ImageSequence::getFirstFrame() const
{
    return frames.isEmpty() ? juce::Image() : frames.getReference (0);
}

juce::Image ImageSequence::getNextFrame()
{
    if (frames.isEmpty())
        return {};

    // The index starts at 0 and is advanced before use, so with 3 frames the calls return 1, 2, 0,
    // 1; a single frame always gives 0.
    currentFrame = (currentFrame + 1) % frames.size();
    return frames.getReference (currentFrame);
}

juce::Rectangle<float> ImageSequence::getHalfScaleBounds() const noexcept
{
    const auto b = bounds.toFloat();
    // Every coordinate is halved: (10, 20, 100, 50) becomes (5, 10, 50, 25).
    return {b.getX() * 0.5f, b.getY() * 0.5f, b.getWidth() * 0.5f, b.getHeight() * 0.5f};
}

void ImageSequence::drawFirstFrame (juce::Graphics& g, juce::Rectangle<float> area) const
{
    const auto frame = getFirstFrame();

    if (!frame.isValid())
        return;

    // The frame is stretched to the area, so its proportions are not kept.
    const auto transform = juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                               .getTransformToFit (frame.getBounds().toFloat(), area);
    g.drawImageTransformed (frame, transform);
}
} // namespace kostrel
