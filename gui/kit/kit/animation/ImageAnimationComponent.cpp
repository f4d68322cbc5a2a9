/*
 * Plays a sequence by repainting from a timer: each tick asks for a paint, and each paint takes
 * the next frame and draws it stretched over the component. periodForFrameRate turns the rate into
 * a timer period, and start does nothing for a rate it rejects.
 */
#include "kit/animation/ImageAnimationComponent.h"

#include <cmath>
#include <limits>

namespace kostrel
{
ImageAnimationComponent::ImageAnimationComponent (ImageSequence* sequenceToPlay, float framesPerSecondToUse)
    : juce::Component ("ImageAnimationComponent")
    , sequence (sequenceToPlay)
    , framesPerSecond (framesPerSecondToUse)
{
}

ImageAnimationComponent::~ImageAnimationComponent()
{
    // The timer is stopped before the members go, so no callback reaches a component being
    // destroyed.
    stopTimer();
}

int ImageAnimationComponent::periodForFrameRate (float fps)
{
    // The negated comparison also catches NaN, as well as 0 and negative rates.
    if (!(fps > 0.0f) || std::isinf (fps))
        return 0;

    // A very slow rate would overflow the int period; a very fast one would round to 0, which
    // stops a timer instead of running it.
    const auto period = (double) std::trunc (1000.0f / fps);
    // At 24 fps, 1000 / 24 = 41.67 truncates to 41 ms. At 2000 fps, 0.5 truncates to 0 and is
    // raised to 1.
    return (int) juce::jlimit (1.0, (double) std::numeric_limits<int>::max(), period);
}

void ImageAnimationComponent::start()
{
    const auto period = periodForFrameRate (framesPerSecond);

    if (period > 0)
        startTimer (period);
}

void ImageAnimationComponent::stop()
{
    stopTimer();
}

void ImageAnimationComponent::timerCallback()
{
    repaint();
}

void ImageAnimationComponent::paint (juce::Graphics& g)
{
    if (sequence == nullptr)
        return;

    // The sequence advances on every paint, not on every tick, so extra repaints such as those
    // after a resize also advance it.
    const auto frame = sequence->getNextFrame();

    if (!frame.isValid())
        return;

    const auto transform = juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                               .getTransformToFit (frame.getBounds().toFloat(), getLocalBounds().toFloat());
    g.drawImageTransformed (frame, transform);
}
} // namespace kostrel
