/*
 * Checks the focus display's drawing steps against plain reference versions built from JUCE
 * primitives. fadeAndBlur is compared with plainFadeAndBlur on one pixel and on seeded noise,
 * allowing a small rounding gap, and is checked for clear outer columns and for colour channels
 * that never exceed alpha. fadeFactor and isDrawableSize are tried at their limits. makeDot is
 * driven through a table of levels and heights and compared with plainDotColour, drawDot with a
 * filled ellipse, and renderPoints with a count of lit pixels. premultipliedAt reads the stored
 * values, where getPixelAt would unpremultiply them.
 */
#include "tova/editor/FocusFrame.h"
#include "tova/editor/EditorController.h"

#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace tova::test
{
namespace
{
using namespace kostrel::TOVA;

/** Frames start from nothing: every pixel transparent black. */
juce::Image makeClearImage (int width, int height) { return makeCanvas (width, height, juce::Colours::transparentBlack); }

/** Random premultiplied pixels, a quarter of them transparent. */
juce::Image makeNoiseImage (int width, int height, unsigned seed)
{
    auto image = makeClearImage (width, height);
    // A fixed seed gives the same image on every run, so a failure reproduces.
    std::mt19937 random (seed);
    std::uniform_int_distribution<int> byte (0, 255), quarter (0, 3);

    // setPixelAt stores each colour premultiplied, so alpha bounds every stored colour channel,
    // which BlurKeepsPixelsPremultiplied relies on.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (quarter (random) != 0)
                image.setPixelAt (x, y, juce::Colour ((juce::uint8) byte (random), (juce::uint8) byte (random), (juce::uint8) byte (random), (juce::uint8) byte (random)));

    return image;
}

/** The previous frame's fade and blur as the formulas state them: JUCE's alpha
    multiplication, then the normalised 3 x 3 Gaussian of radius 1 times 0.95 in floats,
    each channel truncated and limited to 255, the outer columns cleared. */
juce::Image plainFadeAndBlur (const juce::Image& source, float fade)
{
    auto faded = source.createCopy();
    // On premultiplied pixels this scales every channel, not only alpha, so the blur then works on
    // values that are already faded.
    faded.multiplyAllAlphas (fade);

    juce::ImageConvolutionKernel kernel (3);
    kernel.createGaussianBlur (1.0f);
    // The Gaussian weights sum to 1, so after this rescale a uniform area keeps 0.95 of its value:
    // white 255 becomes 242.25, truncated to 242.
    kernel.rescaleAllValues (0.95f);

    const auto w = source.getWidth(), h = source.getHeight();
    auto result = makeClearImage (w, h);
    const juce::Image::BitmapData in (faded, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData out (result, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < h; ++y)
    {
        // Columns 0 and w - 1 are never written and stay transparent black from makeClearImage;
        // rows get no such border.
        for (int x = 1; x < w - 1; ++x)
        {
            for (int channel = 0; channel < 4; ++channel)
            {
                float sum = 0.0f;

                // Neighbours above the first row or below the last are skipped, which counts them
                // as zero rather than renormalising the remaining weights.
                for (int dy = -1; dy <= 1; ++dy)
                    if (y + dy >= 0 && y + dy < h)
                        for (int dx = -1; dx <= 1; ++dx)
                            sum += kernel.getKernelValue (dx + 1, dy + 1) * (float) in.getPixelPointer (x + dx, y + dy)[channel];

                // The cast truncates the float sum, so 49.6 becomes 49; jmin keeps any sum above
                // 255 from wrapping the byte.
                out.getPixelPointer (x, y)[channel] = (juce::uint8) juce::jmin (255, (int) sum);
            }
        }
    }

    return result;
}

// Returns the largest absolute difference over all four channels and all pixels of a; b must be at
// least as large as a. Both pixels pass through getPixelAt, so they are compared after
// unpremultiplying and premultiplying again.
int largestChannelDifference (const juce::Image& a, const juce::Image& b)
{
    int largest = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y).getPixelARGB(), q = b.getPixelAt (x, y).getPixelARGB();
            largest = juce::jmax (largest, std::abs ((int) p.getAlpha() - (int) q.getAlpha()), std::abs ((int) p.getRed() - (int) q.getRed()));
            largest = juce::jmax (largest, std::abs ((int) p.getGreen() - (int) q.getGreen()), std::abs ((int) p.getBlue() - (int) q.getBlue()));
        }

    return largest;
}

// Reads the stored premultiplied pixel directly, because getPixelAt returns an unpremultiplied
// colour; the image must be in ARGB format.
juce::PixelARGB premultipliedAt (const juce::Image& image, int x, int y)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    return *reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y));
}

//==============================================================================
TEST (FocusFrame, OneWhitePixelBlursToTheKernelTimesTheGain)
{
    // With one white pixel in a clear image, each output pixel is one kernel weight times 0.95
    // times 255, so the 3 x 3 patch around (4, 4) shows the kernel itself: centre 49, edges 30,
    // corners 18.
    auto source = makeClearImage (9, 9);
    source.setPixelAt (4, 4, juce::Colours::white);
    auto destination = makeClearImage (9, 9);

    FocusFrame frame;
    frame.fadeAndBlur (source, destination, 1.0f);

    const int expected[3][3] = {{18, 30, 18}, {30, 49, 30}, {18, 30, 18}};

    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
        {
            const auto p = premultipliedAt (destination, 4 + dx, 4 + dy);
            const auto e = expected[dy + 1][dx + 1];
            EXPECT_EQ (p.getAlpha(), e) << dx << ", " << dy;
            EXPECT_EQ (p.getRed(), e);
            EXPECT_EQ (p.getGreen(), e);
            EXPECT_EQ (p.getBlue(), e);
        }

    // Two columns from the centre is outside the 3 x 3 reach, so that pixel stays fully clear.
    EXPECT_EQ (destination.getPixelAt (2, 4).getARGB(), 0u);
}

TEST (FocusFrame, FadeAndBlurMatchTheFormulasWithinOneStepAndClearTheOuterColumns)
{
    for (const auto fade : {1.0f, 0.95f, 0.6f, 0.1f})
    {
        const auto source = makeNoiseImage (37, 23, 3);
        auto fast = makeClearImage (37, 23);
        FocusFrame frame;
        frame.fadeAndBlur (source, fast, fade);

        // The fast path may round differently from plain truncation, so each channel may differ
        // from the reference by at most 2.
        EXPECT_LE (largestChannelDifference (fast, plainFadeAndBlur (source, fade)), 2) << "fade " << fade;

        for (int y = 0; y < 23; ++y)
        {
            // Columns 0 and 36 must be exactly clear for every fade, as they are in the reference.
            EXPECT_EQ (fast.getPixelAt (0, y).getARGB(), 0u);
            EXPECT_EQ (fast.getPixelAt (36, y).getARGB(), 0u);
        }
    }
}

TEST (FocusFrame, BlurKeepsPixelsPremultiplied)
{
    const auto source = makeNoiseImage (40, 40, 11);
    auto destination = makeClearImage (40, 40);
    FocusFrame frame;
    frame.fadeAndBlur (source, destination, 1.0f);

    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
        {
            const auto p = premultipliedAt (destination, x, y);
            // In premultiplied form no colour channel may exceed alpha; ASSERT stops at the first
            // pixel that breaks this.
            ASSERT_LE (juce::jmax (p.getRed(), p.getGreen(), p.getBlue()), p.getAlpha()) << x << ", " << y;
        }
}

//==============================================================================
TEST (FocusFrame, FadeFollowsTheElapsedTimeAndNeverBrightens)
{
    // The fade is 0.95 per 50 units of elapsed time, so 1000 gives 0.95 to the 20th power, about
    // 0.358.
    EXPECT_NEAR (FocusFrame::fadeFactor (1000.0), std::pow (0.95, 20.0), 1.0e-6);
    EXPECT_NEAR (FocusFrame::fadeFactor (50.0), 0.95, 1.0e-6);
    // A very long gap fades all the way to exactly 0.
    EXPECT_EQ (FocusFrame::fadeFactor (1.0e9), 0.0f);

    // A clock set back would raise 0.95 to a negative power.
    EXPECT_EQ (FocusFrame::fadeFactor (-5000.0), 1.0f);
    // A NaN elapsed time is treated like a clock set back and leaves the frame unfaded.
    EXPECT_EQ (FocusFrame::fadeFactor (std::nan ("")), 1.0f);

    auto white = makeClearImage (8, 8);
    white.clear (white.getBounds(), juce::Colours::white);
    auto destination = makeClearImage (8, 8);
    FocusFrame frame;
    frame.fadeAndBlur (white, destination, FocusFrame::fadeFactor (-5000.0));
    // Factor 1 keeps full white, but the blur still applies its 0.95 gain inside the image: 255 ×
    // 0.95 = 242.25, truncated to 242.
    EXPECT_EQ (premultipliedAt (destination, 4, 4).getAlpha(), 242) << "0.95 of white, no overflow";
}

TEST (FocusFrame, DrawsOnlyDisplaysOfOneToMaximumPixelsASide)
{
    // Both sides must lie in 1..8192; zero, negative or larger sizes are refused.
    EXPECT_TRUE (FocusFrame::isDrawableSize (1, 1));
    EXPECT_TRUE (FocusFrame::isDrawableSize (8192, 8192));
    EXPECT_FALSE (FocusFrame::isDrawableSize (0, 400));
    EXPECT_FALSE (FocusFrame::isDrawableSize (400, 0));
    EXPECT_FALSE (FocusFrame::isDrawableSize (8193, 10));
    EXPECT_FALSE (FocusFrame::isDrawableSize (-5, 10));
}

//==============================================================================
struct DotCase
{
    // Printed by PrintTo and used as the gtest case name.
    const char* name;
    float db;
    int y; ///< on a display 372 high
    juce::uint32 track;
    float diameter; ///< negative: no dot
};

// Lets gtest print the case name in failure messages instead of raw bytes.
void PrintTo (const DotCase& c, std::ostream* os) { *os << c.name; }

// An empty fixture; each case comes from the Levels table below.
class FocusDot : public ::testing::TestWithParam<DotCase>
{
};

/** The colour step as the formulas state it. */
juce::Colour plainDotColour (float db, int y, int height, juce::Colour track)
{
    // Maps -70..0 dB onto 0..1, holding levels above 0 dB at 1, then bends the result with a power
    // of 1.5.
    const auto t = std::pow (juce::jlimit (0.0f, 1.0f, (juce::jmin (db, 0.0f) + 70.0f) / 70.0f), 1.5f);
    const auto hi = (float) juce::jmax (track.getRed(), track.getGreen(), track.getBlue());
    const auto lo = (float) juce::jmin (track.getRed(), track.getGreen(), track.getBlue());
    // Saturation comes from the spread between the largest and smallest channel, so a grey track
    // has saturation 0 and its hue is forced to 0.
    const auto saturation = hi > 0.0f ? (hi - lo) / hi : 0.0f;
    const auto hue = saturation > 0.0f ? track.getHue() : 0.0f;
    // Saturation falls linearly towards the top: y = height keeps all of it, y = height / 2 keeps
    // 0.8, and y = 0 keeps 0.6.
    const auto newSaturation = juce::jmin (1.0f, saturation * (1.0f - (1.0f - (float) y / (float) height) * 0.4f));
    // Quiet dots are mixed up to halfway towards transparent black: t = 1 mixes nothing and t near
    // 0 mixes 0.5.
    return juce::Colour (hue, newSaturation, hi / 255.0f, track.getAlpha()).interpolatedWith (juce::Colour (0x00000000u), (1.0f - std::sqrt (t)) / 2.0f);
}

TEST_P (FocusDot, SizeAndColourFollowTheLevelAndHeight)
{
    const auto& c = GetParam();
    // The table gives levels in dB but makeDot takes a linear amplitude, so 0 dB becomes 1 and -35
    // dB about 0.0178.
    const auto amplitude = std::pow (10.0f, c.db / 20.0f);
    const auto dot = FocusFrame::makeDot (amplitude, c.y, 372, juce::Colour (c.track));

    if (c.diameter < 0.0f)
    {
        EXPECT_FALSE (dot.has_value());
        return;
    }

    ASSERT_TRUE (dot.has_value());
    // The diameter is 55 × ((dB + 70) / 70) cubed: -35 dB gives 55 × 0.125 = 6.875, and 6 dB is
    // held at 55.
    EXPECT_NEAR (dot->diameter, c.diameter, 0.01f);
    // The colour must match the reference exactly, compared as ARGB.
    EXPECT_EQ (dot->colour.getARGB(), plainDotColour (c.db, c.y, 372, juce::Colour (c.track)).getARGB());
}

// At -70 dB and below no dot is made, while -69 dB still gives a dot 55 / 70³ across, about
// 0.00016.
INSTANTIATE_TEST_SUITE_P (
    Levels, FocusDot,
    ::testing::Values (DotCase{"fullLevelAtTheBottom", 0.0f, 372, 0xff4d88ff, 55.0f},
                       DotCase{"louderThanFull", 6.0f, 186, 0xff4d88ff, 55.0f},
                       DotCase{"halfTheSpan", -35.0f, 186, 0xff4d88ff, 6.875f},
                       DotCase{"justAboveTheFloor", -69.0f, 0, 0xffff4d79, 55.0f * std::pow (1.0f / 70.0f, 3.0f)},
                       DotCase{"atTheFloor", -70.0f, 100, 0xff4d88ff, -1.0f},
                       DotCase{"belowTheFloor", -120.0f, 100, 0xff4d88ff, -1.0f},
                       DotCase{"greyTrack", -10.0f, 0, 0xff808080, 55.0f * std::pow (60.0f / 70.0f, 3.0f)}),
    [] (const ::testing::TestParamInfo<DotCase>& param)
    { return std::string (param.param.name); });

TEST (FocusFrame, TopOfTheDisplayLosesFortyPercentOfTheSaturation)
{
    const auto track = juce::Colour (0xff4d88ff);
    // Amplitude 1 is 0 dB, so a dot is returned and dereferencing it here is valid.
    const auto top = FocusFrame::makeDot (1.0f, 0, 372, track)->colour;
    const auto bottom = FocusFrame::makeDot (1.0f, 372, 372, track)->colour;

    EXPECT_EQ (bottom.getARGB(), track.getARGB()) << "full level, full saturation, not mixed with transparent black";
    // At y = 0 the saturation factor is 1 - 0.4, so the top keeps 60 percent.
    EXPECT_NEAR (top.getSaturation(), track.getSaturation() * 0.6f, 0.01f);

    const auto grey = FocusFrame::makeDot (1.0f, 0, 372, juce::Colour (0xff808080))->colour;
    // A grey track has no saturation to reduce and stays at exactly 0.
    EXPECT_EQ (grey.getSaturation(), 0.0f);
}

TEST (FocusFrame, NoDotForAmplitudesThatAreNotFinitePositiveNumbers)
{
    // Zero, negative, NaN and infinite amplitudes each give no dot.
    for (const auto amplitude : {0.0f, -1.0f, std::nanf (""), std::numeric_limits<float>::infinity()})
        EXPECT_FALSE (FocusFrame::makeDot (amplitude, 10, 372, juce::Colours::white).has_value()) << amplitude;
}

//==============================================================================
TEST (FocusFrame, PreDrawnDotMatchesAFilledEllipse)
{
    // Diameters from under two pixels up to the largest dot, each drawn over a half-transparent
    // background so that blending is checked too.
    for (const auto diameter : {1.5f, 6.75f, 20.0f, 55.0f})
    {
        const FocusFrame::Dot dot{diameter, juce::Colour (0xc04d88ff)};
        auto fast = makeClearImage (80, 80);
        fast.clear (fast.getBounds(), juce::Colour (0x80203040));
        auto plain = fast.createCopy();

        FocusFrame frame;
        {
            juce::Image::BitmapData pixels (fast, juce::Image::BitmapData::readWrite);
            frame.drawDot (pixels, 40, 40, dot);
        }
        {
            juce::Graphics g (plain);
            g.setColour (dot.colour);
            // The reference ellipse is centred on coordinate 40, the same point given to drawDot.
            g.fillEllipse (40.0f - diameter / 2.0f, 40.0f - diameter / 2.0f, diameter, diameter);
        }

        // Antialiased edges may differ by up to 2 per channel.
        EXPECT_LE (largestChannelDifference (fast, plain), 2) << "diameter " << diameter;
    }
}

TEST (FocusFrame, DotsAtTheBorderAreClipped)
{
    auto image = makeClearImage (30, 20);
    FocusFrame frame;
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

    // Centres on both corners, partly outside the image and far away; drawDot must clip each of
    // them to the bitmap.
    for (const auto& p : {juce::Point<int> (0, 0), {30, 20}, {-27, 5}, {15, 46}, {-1000, -1000}})
        frame.drawDot (pixels, p.x, p.y, {55.0f, juce::Colours::white});

    // The dots centred at (0, 0) and (30, 20) reach into the image and fully paint the two
    // opposite corners.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 255);
    EXPECT_EQ (image.getPixelAt (29, 19).getAlpha(), 255);
}

TEST (FocusFrame, PointsAreDrawnInTheirTracksColourInsideTheDisplayRangeOnly)
{
    const auto w = 461, h = 372;
    DisplayData data;
    const auto at = [] (double hz, float azimuth, float amplitude)
    { return DisplayPoint{Frequency (hz), azimuth, amplitude}; };

    // Only the 1000 Hz and 20 Hz points should be drawn; the others have no finite position,
    // frequency or level, or lie on the excluded top edge.
    data.points = {at (1000.0, 0.0f, 1.0f),                                  // drawn
                   at (20000.0, -0.5f, 1.0f),                                // the top is excluded
                   at (20.0, 0.5f, 1.0f),                                    // the bottom is included
                   at (100.0, std::nanf (""), 1.0f),                         // no position
                   at (std::nan (""), -0.9f, 1.0f),                          // no frequency
                   at (std::numeric_limits<double>::infinity(), 0.9f, 1.0f), // no frequency
                   at (300.0, 0.9f, std::nanf (""))};                        // no level

    TrackInfoMap tracks;
    // Both colours are set so the test can tell which one renderPoints uses.
    tracks[""].hostColour = 0xff0000ff;
    tracks[""].userColour = 0xff4dff4d;

    auto image = makeClearImage (w, h);
    FocusFrame frame;
    frame.renderPoints (image, {{"", data}}, tracks);

    // Positions come from the controller's own mapping, so the test follows any change to that
    // mapping.
    const auto x1000 = EditorController::xFromAzimuth (0.0f, w), y1000 = EditorController::yFromFrequency (Frequency (1000.0), h);
    const auto centre = image.getPixelAt (x1000, y1000);
    EXPECT_EQ (centre.getAlpha(), 255);
    EXPECT_GT (centre.getGreen(), centre.getBlue()) << "the user's colour wins over the host's";

    // 20000 Hz would sit on the top row, and nothing is drawn there.
    EXPECT_EQ (image.getPixelAt (EditorController::xFromAzimuth (-0.5f, w), 1).getAlpha(), 0);
    // 20 Hz sits on the bottom row and is drawn.
    EXPECT_EQ (image.getPixelAt (EditorController::xFromAzimuth (0.5f, w), h - 1).getAlpha(), 255);

    int drawn = 0;

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            drawn += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;

    // One whole dot of 55 pixels and the upper half of another.
    const auto disc = juce::MathConstants<double>::pi * 27.5 * 27.5;
    // A dot 55 pixels across covers pi × 27.5², about 2376 pixels; the tolerance is a tenth of
    // that.
    EXPECT_NEAR (drawn, 1.5 * disc, 0.1 * disc);
}
} // namespace
} // namespace tova::test
