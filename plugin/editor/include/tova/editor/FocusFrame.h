#pragma once

#include "tova/processor/DisplayData.h"
#include "tova/processor/TrackInfo.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

namespace kostrel::TOVA
{
/** The steps of one frame of the focus display: the previous frame faded and blurred,
    then a dot drawn for every published point.

    One object per renderer; it keeps work buffers and the pre-drawn dots between frames,
    so it is not shared between threads. Images are ARGB (premultiplied) of one size.
*/
class FocusFrame
{
public:
    /** The largest side of a display that gets frames. */
    static constexpr int maximumSide = 8192;

    /** Frames are drawn only for displays of 1 to maximumSide pixels on each side. */
    static bool isDrawableSize (int width, int height) noexcept;

    /** How much of the previous frame survives the elapsed time: 0.95 per 50 ms, limited
        to [0, 1], so a clock that went backwards never brightens a frame. */
    static float fadeFactor (double elapsedMs) noexcept;

    /** The background and the grid that every paint draws below the frame. */
    static void drawBackgroundAndGrid (juce::Graphics& g, int width, int height);

    /** What one point draws: a disc of this diameter, centred on the pixel corner of its
        position, in this (unpremultiplied) colour. */
    struct Dot
    {
        float diameter = 0.0f;
        juce::Colour colour;
    };

    /** The dot for a point of this linear amplitude at height y of a display `height`
        pixels high, in the track's colour; nothing when the point is too quiet or its
        amplitude is not a finite positive number. */
    static std::optional<Dot> makeDot (float amplitude, int y, int height, juce::Colour trackColour);

    //==============================================================================
    FocusFrame();

    /** Sizes the work buffers for frames this wide. Not needed before each frame, but
        keeps the first frame of a size from allocating inside fadeAndBlur. */
    void prepare (int width);

    /** destination = the source blurred with a 3 x 3 Gaussian (radius 1, gain 0.95) and
        multiplied by fade, each channel truncated; its first and last columns are cleared. */
    void fadeAndBlur (const juce::Image& source, juce::Image& destination, float fade);

    /** Draws every point of every entry in its track's shown colour. */
    void renderPoints (juce::Image& image, const DisplayDataMap& displayData, const TrackInfoMap& tracks);

    /** Blends one dot centred on the pixel corner (x, y). */
    void drawDot (juce::Image::BitmapData& pixels, int x, int y, const Dot& dot);

    /** One whole frame: back becomes the frame last shown, image the new one. */
    void render (juce::Image& image, juce::Image& back, float fade, const DisplayDataMap& displayData,
                 const TrackInfoMap& tracks);

private:
    const juce::Image& getDotMask (int quarterPixels);

    std::vector<juce::uint16> columnSums;
    std::vector<juce::uint8> zeroRow;
    std::vector<juce::Image> dotMasks;

    JUCE_DECLARE_NON_COPYABLE (FocusFrame)
};
} // namespace kostrel::TOVA
