/*
 * Renders the focus display into ARGB images. Each frame swaps two buffers and writes a faded, 3 ×
 * 3 blurred copy of the previous frame into the current image. It then blends a round dot for
 * every displayed point at its azimuth (x) and frequency (y). A dot's size and darkness follow the
 * point's level in decibels, and its colour follows its track, losing saturation towards the top.
 * Blurring and blending work directly on 8-bit pixel data in fixed point, four pixels at a time
 * with SSE2 where the compiler targets it. Dot masks are rasterised once per quarter-pixel
 * diameter and cached.
 */
#include "tova/editor/FocusFrame.h"

#include "tova/editor/EditorController.h"

#include <cmath>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define TOVA_FOCUS_FRAME_SSE2 1
#endif

namespace kostrel::TOVA
{
namespace
{
constexpr juce::uint32 backgroundColour = 0xff212226;
constexpr juce::uint32 gridColour = 0xff2e3237;
constexpr float fadeBase = 0.95f;
// The fade is 0.95 per 50 ms of elapsed time, whatever the frame rate.
constexpr double fadePeriodMs = 50.0;
constexpr float blurGain = 0.95f;
constexpr float levelFloorDb = -71.0f;
constexpr float levelSpanDb = 70.0f;
constexpr float levelExponent = 1.5f;
constexpr float saturationFactor = 0.4f;
constexpr float dotSize = 55.0f;

/** Dots are pre-drawn at diameters in steps of a quarter pixel. */
constexpr int dotSteps = 4;
// 55 × 4 = 220 is the largest step; dotMasks holds 221 entries, so that index is valid.
constexpr int largestDotStep = (int) dotSize * dotSteps;

/** The 3 x 3 Gaussian of radius 1 is the product of [e^-1/2, 1, e^-1/2] with itself;
    normalised, one dimension is about [0.274, 0.452, 0.274], here in 1/256. */
constexpr juce::uint32 sideWeight = 70;
// 256 − 140 = 116, so the weights 70, 116 and 70 add up to exactly 256.
constexpr juce::uint32 centreWeight = 256 - 2 * sideWeight;

/** Sums of three rows with the one-dimensional weights, in 1/256; fits 16 bits. */
void sumColumns (const juce::uint8* __restrict above, const juce::uint8* __restrict row, const juce::uint8* __restrict below,
                 juce::uint16* __restrict sums, int count) noexcept
{
    // At most 255 × 256 = 65280, so the sum fits 16 bits.
    for (int i = 0; i < count; ++i)
        sums[i] = (juce::uint16) (sideWeight * ((juce::uint32) above[i] + below[i]) + centreWeight * row[i]);
}

/** a * b / 65536, truncated: the high half of a 16-bit product. */
inline juce::uint16 multiplyHigh (juce::uint16 a, juce::uint16 b) noexcept
{
    return (juce::uint16) (((juce::uint32) a * b) >> 16);
}

/** Sums of three neighbouring pixels of the column sums, scaled by gain (in 1/65536),
    truncated; the first and last pixels are cleared. Everything stays in 16 bits, so the
    loop runs on eight channels at a time. */
void sumRowsAndScale (const juce::uint16* __restrict sums, juce::uint8* __restrict out, int width, juce::uint16 gain) noexcept
{
    // The weights are moved to 1/65536, so multiplyHigh of a column sum with them keeps the result
    // in 1/256 units.
    constexpr auto side = (juce::uint16) (sideWeight << 8);
    constexpr auto centre = (juce::uint16) (centreWeight << 8);
    // The byte offset of the last pixel. The first and last pixels are written as zero, so the
    // border never keeps light.
    const auto last = 4 * (width - 1);

    for (int i = 0; i < 4; ++i)
    {
        out[i] = 0;
        out[last + i] = 0;
    }

    for (int i = 4; i < last; ++i)
    {
        // In 1/65536 of a channel step: at most 255 * 256, so it fits 16 bits.
        const auto sum = (juce::uint16) (multiplyHigh (sums[i - 4], side) + multiplyHigh (sums[i + 4], side) + multiplyHigh (sums[i], centre));
        // Traced on an area of all 255: each column sum is 65280, the row sum is 17850 + 17850 +
        // 29580 = 65280, and a fade of 1 gives a gain of 62259, so the output is 62015 >> 8 = 242.
        out[i] = (juce::uint8) (multiplyHigh (sum, gain) >> 8);
    }
}

struct Hsb
{
    float hue = 0.0f, saturation = 0.0f, brightness = 0.0f;
    juce::uint8 alpha = 0;
};

Hsb toHsb (juce::Colour c)
{
    const auto hi = juce::jmax (c.getRed(), c.getGreen(), c.getBlue());
    const auto lo = juce::jmin (c.getRed(), c.getGreen(), c.getBlue());

    Hsb hsb;
    hsb.saturation = hi > 0 ? (float) (hi - lo) / (float) hi : 0.0f;
    hsb.brightness = (float) hi / 255.0f;
    // Brightness and saturation follow HSV; hue is only taken for colours that have some
    // saturation.
    hsb.hue = hsb.saturation > 0.0f ? c.getHue() : 0.0f;
    hsb.alpha = c.getAlpha();
    return hsb;
}
std::optional<FocusFrame::Dot> makeDotInColour (float amplitude, int y, int height, const Hsb& hsb)
{
    // Rejects zero, negative, NaN and infinite amplitudes.
    if (!(amplitude > 0.0f) || !std::isfinite (amplitude))
        return std::nullopt;

    const auto db = juce::jmax (20.0f * std::log10 (amplitude), levelFloorDb);

    // Anything at or below -70 dB draws nothing.
    if (!(db > -levelSpanDb))
        return std::nullopt;

    auto t = juce::jlimit (0.0f, 1.0f, (juce::jmin (db, 0.0f) + levelSpanDb) / levelSpanDb);
    // Levels above 0 dB count as 0 dB. At -35 dB t is 0.5, and after the exponent about 0.354.
    t = std::pow (t, levelExponent);

    // The top of the display loses up to 40 % of the track colour's saturation.
    const auto heightRatio = height > 0 ? (float) y / (float) height : 1.0f;
    // At y = 0 the saturation is scaled by 0.6; at the bottom it is unchanged.
    const auto saturation = juce::jmin (1.0f, hsb.saturation * (1.0f - (1.0f - heightRatio) * saturationFactor));
    const auto colour = juce::Colour (hsb.hue, juce::jmax (0.0f, saturation), hsb.brightness, hsb.alpha)
                            .interpolatedWith (juce::Colour (0x00000000u), (1.0f - std::sqrt (t)) * 0.5f);

    // The diameter grows with t squared: 0 dB gives 55 px, and -35 dB about 6.9 px.
    return FocusFrame::Dot{dotSize * t * t, colour};
}

/** The software renderer's blend of a solid premultiplied colour through a coverage mask:
    each channel becomes source * (c + 1) / 256 + destination * (256 - that alpha) / 256.
    A coverage of 0 leaves a pixel as it is. */
inline juce::uint32 blendPixel (juce::uint32 destination, juce::uint32 coverage, juce::uint32 source) noexcept
{
    // Two channels at a time in 16-bit lanes, (R, B) and (A, G); a premultiplied source
    // keeps every channel within 255, so no lane carries into the next.
    const auto extra = coverage + 1;
    // A coverage of 255 gives a factor of 256, so the source passes at full strength.
    const auto redBlue = (((source & 0x00ff00ffu) * extra) >> 8) & 0x00ff00ffu;
    const auto alphaGreen = ((((source >> 8) & 0x00ff00ffu) * extra) >> 8) & 0x00ff00ffu;
    // keep is 256 minus the source alpha after coverage scaling, which is what lets the
    // destination show through.
    const auto keep = 256u - (alphaGreen >> 16);
    const auto keptRedBlue = (((destination & 0x00ff00ffu) * keep) >> 8) & 0x00ff00ffu;
    const auto keptAlphaGreen = ((((destination >> 8) & 0x00ff00ffu) * keep) >> 8) & 0x00ff00ffu;
    return (redBlue + keptRedBlue) | ((alphaGreen + keptAlphaGreen) << 8);
}

void blendSpan (juce::uint32* destination, const juce::uint8* coverage, int count, juce::uint32 source) noexcept
{
    int i = 0;

#if TOVA_FOCUS_FRAME_SSE2
    // Four pixels at a time, one channel per 16-bit lane: the same arithmetic as blendPixel.
    const auto zero = _mm_setzero_si128();
    const auto one = _mm_set1_epi16 (1);
    const auto full = _mm_set1_epi16 (256);
    // The source pixel spread into two pixels' worth of 16-bit lanes; blendHalf handles two pixels
    // per call.
    const auto source16 = _mm_unpacklo_epi8 (_mm_set1_epi32 ((int) source), zero);

    const auto blendHalf = [&] (__m128i dest16, __m128i extra)
    {
        const auto scaled = _mm_srli_epi16 (_mm_mullo_epi16 (source16, extra), 8);
        // Copies the alpha lane of each pixel into all four of its lanes, giving the same keep
        // factor per channel as blendPixel.
        const auto alpha = _mm_shufflehi_epi16 (_mm_shufflelo_epi16 (scaled, 0xff), 0xff);
        const auto kept = _mm_srli_epi16 (_mm_mullo_epi16 (dest16, _mm_sub_epi16 (full, alpha)), 8);
        return _mm_add_epi16 (scaled, kept);
    };

    for (; i + 4 <= count; i += 4)
    {
        juce::uint32 cover;
        std::memcpy (&cover, coverage + i, sizeof (cover));

        // Four pixels with no coverage are skipped, just as blendPixel would leave them unchanged.
        if (cover == 0)
            continue;

        auto c = _mm_cvtsi32_si128 ((int) cover);
        // Spreads each coverage byte over the four channels of its pixel.
        c = _mm_unpacklo_epi8 (c, c);
        c = _mm_unpacklo_epi16 (c, c);

        auto* d = reinterpret_cast<__m128i*> (destination + i);
        const auto dest = _mm_loadu_si128 (d);
        const auto low = blendHalf (_mm_unpacklo_epi8 (dest, zero), _mm_add_epi16 (_mm_unpacklo_epi8 (c, zero), one));
        const auto high = blendHalf (_mm_unpackhi_epi8 (dest, zero), _mm_add_epi16 (_mm_unpackhi_epi8 (c, zero), one));
        _mm_storeu_si128 (d, _mm_packus_epi16 (low, high));
    }
#endif

    // The remaining zero to three pixels go through blendPixel, as do all pixels when SSE2 is not
    // used.
    for (; i < count; ++i)
        destination[i] = blendPixel (destination[i], coverage[i], source);
}

} // namespace

//==============================================================================
bool FocusFrame::isDrawableSize (int width, int height) noexcept
{
    return width >= 1 && height >= 1 && width <= maximumSide && height <= maximumSide;
}

float FocusFrame::fadeFactor (double elapsedMs) noexcept
{
    // Zero, negative or NaN elapsed time means no fade.
    if (!(elapsedMs > 0.0))
        return 1.0f;

    // For example, 100 ms gives 0.95² = 0.9025.
    const auto d = std::pow (fadeBase, (float) (elapsedMs / fadePeriodMs));
    return juce::jlimit (0.0f, 1.0f, d);
}

void FocusFrame::drawBackgroundAndGrid (juce::Graphics& g, int width, int height)
{
    g.setColour (juce::Colour (backgroundColour));
    g.fillRect (0, 0, width, height);

    if (width <= 0)
        return;

    g.setColour (juce::Colour (gridColour));

    // Vertical lines at azimuths -0.5, 0 and 0.5, which fall at a quarter, a half and three
    // quarters of the width.
    for (const auto azimuth : {-0.5f, 0.0f, 0.5f})
        g.fillRect (EditorController::xFromAzimuth (azimuth, width), 0, 1, height);

    // 20, 30, ... 100, 200, ... 1000, 2000, ... 10000 Hz; the 20 Hz line lies at y = height.
    std::uint64_t step = 10;

    for (std::uint64_t f = 20; f < 20000;)
    {
        const auto y = EditorController::yFromFrequency (Frequency (f), height);

        if (y >= 0 && y < height)
            g.fillRect (0, y, width, 1);

        f += step;

        // At f = 100 the step grows to 100 and at 1000 to 1000, so the lines go 90, 100, 200 and
        // 900, 1000, 2000.
        if (f >= step * 10)
            step *= 10;
    }
}

std::optional<FocusFrame::Dot> FocusFrame::makeDot (float amplitude, int y, int height, juce::Colour trackColour)
{
    return makeDotInColour (amplitude, y, height, toHsb (trackColour));
}

//==============================================================================
FocusFrame::FocusFrame()
    : dotMasks ((size_t) largestDotStep + 1)
{
}

void FocusFrame::prepare (int width)
{
    // Four bytes per pixel. The buffers only ever grow, so later frames reuse them.
    const auto count = (size_t) (4 * juce::jmax (0, width));

    if (columnSums.size() < count)
        columnSums.resize (count);

    // The zero row stands in above the first row and below the last, so the border blurs towards
    // black.
    if (zeroRow.size() < count)
        zeroRow.resize (count, 0);
}

void FocusFrame::fadeAndBlur (const juce::Image& source, juce::Image& destination, float fade)
{
    const auto width = source.getWidth(), height = source.getHeight();

    // A destination of a different size is left as it was.
    if (!isDrawableSize (width, height) || destination.getWidth() != width || destination.getHeight() != height)
        return;

    prepare (width);

    const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData out (destination, juce::Image::BitmapData::writeOnly);

    // The fade and the kernel's gain in one factor, so each channel is truncated once.
    const auto gain = (juce::uint16) juce::roundToInt (juce::jlimit (0.0f, 1.0f, fade) * blurGain * 65536.0f);
    const auto count = 4 * width;

    for (int y = 0; y < height; ++y)
    {
        const auto* above = y > 0 ? in.getLinePointer (y - 1) : zeroRow.data();
        const auto* below = y + 1 < height ? in.getLinePointer (y + 1) : zeroRow.data();
        sumColumns (above, in.getLinePointer (y), below, columnSums.data(), count);
        sumRowsAndScale (columnSums.data(), out.getLinePointer (y), width, gain);
    }
}

const juce::Image& FocusFrame::getDotMask (int quarterPixels)
{
    // drawDot only asks for steps from 1 to largestDotStep, all within dotMasks.
    auto& mask = dotMasks[(size_t) quarterPixels];

    if (mask.isNull())
    {
        // Centred on a pixel corner, as every dot is.
        const auto diameter = (float) quarterPixels / (float) dotSteps;
        // An even size with at least one pixel of margin. For example, 10 quarter-pixels gives a
        // diameter of 2.5 and a size of 6, with the ellipse spanning 1.75 to 4.25 around centre 3.
        const auto size = 2 * (int) std::ceil (diameter * 0.5f) + 2;
        mask = juce::Image (juce::Image::SingleChannel, size, size, true, juce::SoftwareImageType());
        juce::Graphics g (mask);
        g.setColour (juce::Colours::white);
        g.fillEllipse ((float) (size / 2) - diameter * 0.5f, (float) (size / 2) - diameter * 0.5f, diameter, diameter);
    }

    return mask;
}

void FocusFrame::drawDot (juce::Image::BitmapData& pixels, int x, int y, const Dot& dot)
{
    // The diameter is rounded to quarter pixels and clamped to the cached range; for example, 6.9
    // px gives 28 steps.
    const auto steps = juce::jlimit (0, largestDotStep, juce::roundToInt (dot.diameter * (float) dotSteps));

    if (steps <= 0)
        return;

    const auto& mask = getDotMask (steps);
    const juce::Image::BitmapData coverage (mask, juce::Image::BitmapData::readOnly);
    const auto size = mask.getWidth();
    // The mask's centre at size / 2 is placed on the pixel corner (x, y).
    const auto left = x - size / 2, top = y - size / 2;

    // Only the part of the mask inside the image is blended.
    const auto x0 = juce::jmax (0, -left), x1 = juce::jmin (size, pixels.width - left);
    const auto y0 = juce::jmax (0, -top), y1 = juce::jmin (size, pixels.height - top);

    if (x0 >= x1 || y0 >= y1)
        return;

    // The premultiplied colour in native pixel order, as blendPixel expects.
    const auto source = dot.colour.getPixelARGB().getNativeARGB();

    for (int row = y0; row < y1; ++row)
    {
        // Each image row is treated as packed 32-bit pixels.
        auto* dest = reinterpret_cast<juce::uint32*> (pixels.getLinePointer (top + row)) + left + x0;
        blendSpan (dest, coverage.getLinePointer (row) + x0, x1 - x0, source);
    }
}

void FocusFrame::renderPoints (juce::Image& image, const DisplayDataMap& displayData, const TrackInfoMap& tracks)
{
    const auto width = image.getWidth(), height = image.getHeight();

    if (!isDrawableSize (width, height))
        return;

    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    const auto lowest = displayFrequencyRange.getStart().getValue();
    const auto highest = displayFrequencyRange.getEnd().getValue();

    for (const auto& [key, data] : displayData)
    {
        const auto track = tracks.find (key);
        // Tracks with no info entry use fallbackTrackColour, and each track's colour is converted
        // once.
        const auto colour = toHsb (track != tracks.end() ? track->second.getShownColour() : fallbackTrackColour);

        for (const auto& point : data.points)
        {
            const auto hz = point.frequency.getValue();

            // Points outside [lowest, highest), points with a NaN frequency and points with a
            // non-finite azimuth are skipped.
            if (!(hz >= lowest && hz < highest) || !std::isfinite (point.azimuth))
                continue;

            const auto x = EditorController::xFromAzimuth (point.azimuth, width);
            const auto y = EditorController::yFromFrequency (point.frequency, height);

            if (const auto dot = makeDotInColour (point.amplitude, y, height, colour))
                drawDot (pixels, x, y, *dot);
        }
    }
}

void FocusFrame::render (juce::Image& image, juce::Image& back, float fade, const DisplayDataMap& displayData,
                         const TrackInfoMap& tracks)
{
    // The previous frame moves into back and its faded blur is written into image. If the two
    // differ in size, image keeps the older frame's pixels instead.
    std::swap (image, back);
    fadeAndBlur (back, image, fade);
    renderPoints (image, displayData, tracks);
}
} // namespace kostrel::TOVA
