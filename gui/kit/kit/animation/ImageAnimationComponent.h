#pragma once

#include "kit/animation/ImageSequence.h"

namespace kostrel
{
/** Plays an image sequence stretched over the component at a set frame rate: every paint
    shows the next frame, and the timer asks for a paint once per frame. A frame rate that is
    not above 0 (or not a number) starts no timer. The sequence is not owned and must outlive
    the component. Message thread only.
*/
class ImageAnimationComponent : public juce::Component, public juce::Timer
{
public:
    ImageAnimationComponent (ImageSequence* sequenceToPlay, float framesPerSecondToUse);
    ~ImageAnimationComponent() override;

    void start();
    void stop();

    /** The timer period for a frame rate, in milliseconds (truncated); 0 for a rate that
        cannot run. */
    static int periodForFrameRate (float framesPerSecond);

    void timerCallback() override;
    void paint (juce::Graphics& g) override;

private:
    ImageSequence* sequence;
    float framesPerSecond;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageAnimationComponent)
};
} // namespace kostrel
