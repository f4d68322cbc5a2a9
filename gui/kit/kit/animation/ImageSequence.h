#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kostrel
{
/** A sequence of images played in order, with a rectangle kept beside the frames for whoever
    places them. Each getNextFrame advances by one frame, wrapping at the end. Message thread
    only. */
class ImageSequence
{
public:
    ImageSequence() = default;
    ImageSequence (juce::Array<juce::Image> framesInOrder, juce::Rectangle<int> boundsToKeep);

    /** The first frame, or a null image when there is none. */
    juce::Image getFirstFrame() const;

    /** Advances to the next frame (wrapping) and returns it; a null image when there is none. */
    juce::Image getNextFrame();

    int getCurrentFrameIndex() const noexcept { return currentFrame; }
    int getNumFrames() const noexcept { return frames.size(); }

    juce::Rectangle<int> getBounds() const noexcept { return bounds; }
    juce::Rectangle<float> getHalfScaleBounds() const noexcept;

    /** Draws the first frame stretched into the area; nothing when there is no frame. */
    void drawFirstFrame (juce::Graphics& g, juce::Rectangle<float> area) const;

private:
    juce::Array<juce::Image> frames;
    int currentFrame = 0;
    juce::Rectangle<int> bounds;
};
} // namespace kostrel
