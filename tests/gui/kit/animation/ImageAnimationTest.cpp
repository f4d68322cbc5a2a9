/*
 * Tests an image animation and its helpers. ImageAnimationComponent steps through an ImageSequence
 * on each paint and turns a frame rate into a timer period. ImageSequence reports its bounds and
 * draws its first frame. DrawableHolder sizes and centres a drawable by its proportions, and
 * RepaintAreaOptimizer owns and applies a reducer. Each frame is a solid colour, so the colour of
 * one rendered pixel tells which frame was painted.
 */
#include "support/Pixels.h"

#include "kit/animation/DrawableHolder.h"
#include "kit/animation/ImageAnimationComponent.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using kostrel::DrawableHolder;
using kostrel::ImageAnimationComponent;
using kostrel::ImageSequence;

// The three frames are told apart only by these colours, so the colours must stay distinct.
const juce::Colour frameColours[] = {juce::Colours::red, juce::Colours::green, juce::Colours::blue};

juce::Image filled (juce::Colour colour, int width = 4, int height = 4)
{
    return tova::test::makeCanvas (width, height, colour);
}

ImageSequence threeFrames()
{
    // Three 4x4 frames, with bounds read back in the order x 10, y 20, width 30, height 40.
    return ImageSequence ({filled (frameColours[0]), filled (frameColours[1]), filled (frameColours[2])}, {10, 20, 30, 40});
}

int frameShown (juce::Component& component)
{
    // Rendering onto black means an unpainted centre matches no frame colour.
    const auto image = tova::test::render (component, juce::Colours::black);
    const auto centre = image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2);

    for (int i = 0; i < 3; ++i)
        if (tova::test::isClose (centre, frameColours[i]))
            return i;

    // -1 means the centre matched none of the frame colours, for example when nothing was painted.
    return -1;
}

//==============================================================================
TEST (ImageAnimation, EveryPaintShowsTheNextFrameStretched)
{
    auto sequence = threeFrames();
    // The component takes the sequence by address; declaring the sequence first means it is
    // destroyed after the component.
    ImageAnimationComponent animation (&sequence, 25.0f);
    animation.setSize (40, 20);

    std::vector<int> shown;

    for (int i = 0; i < 4; ++i)
        shown.push_back (frameShown (animation));

    // The first paint already shows frame 1, so each paint moves one frame on before drawing and
    // wraps from 2 back to 0.
    EXPECT_EQ (shown, std::vector<int> ({1, 2, 0, 1}));

    // This fifth paint continues the cycle and shows frame 2.
    const auto image = tova::test::render (animation, juce::Colours::black);
    // A 4x4 frame drawn over 40x20 must be stretched to reach the corner pixels (1, 1) and (38,
    // 18).
    EXPECT_TRUE (tova::test::isClose (image.getPixelAt (1, 1), frameColours[2])) << "the frame covers the corners too";
    EXPECT_TRUE (tova::test::isClose (image.getPixelAt (38, 18), frameColours[2]));
    EXPECT_EQ (animation.getName(), "ImageAnimationComponent");
}

TEST (ImageAnimation, NoFramesPaintNothing)
{
    ImageSequence empty;
    ImageAnimationComponent animation (&empty, 25.0f);
    animation.setSize (10, 10);

    const auto image = tova::test::render (animation, juce::Colours::black);
    // With no frames the black background stays, the index stays at 0, and the first frame is an
    // invalid image.
    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colours::black);
    EXPECT_EQ (empty.getCurrentFrameIndex(), 0);
    EXPECT_FALSE (empty.getFirstFrame().isValid());
}

struct RateCase
{
    const char* name;
    float framesPerSecond;
    // Each case names itself, and PrintTo makes failure messages show that name rather than raw
    // bytes.
    int expectedPeriodMs; ///< 0: no timer
};

void PrintTo (const RateCase& c, std::ostream* os) { *os << c.name; }

class FrameRate : public ::testing::TestWithParam<RateCase>
{
};

TEST_P (FrameRate, SetsTheTimerPeriod)
{
    auto sequence = threeFrames();
    // The period is 1000 / fps ms: 12.5 fps gives 80 and 30 fps gives 33.3, read as 33. Zero,
    // negative, NaN and infinite rates start no timer. 1e6 fps would give 0.001 ms, which is held
    // at 1. 1e-9 fps would give 1e12 ms, which is held at the largest int.
    ImageAnimationComponent animation (&sequence, GetParam().framesPerSecond);
    animation.start();

    if (GetParam().expectedPeriodMs == 0)
    {
        EXPECT_FALSE (animation.isTimerRunning());
    }
    else
    {
        EXPECT_TRUE (animation.isTimerRunning());
        EXPECT_EQ (animation.getTimerInterval(), GetParam().expectedPeriodMs);
    }

    // Stopping must halt the timer whatever rate the case used.
    animation.stop();
    EXPECT_FALSE (animation.isTimerRunning());
}

INSTANTIATE_TEST_SUITE_P (
    Cases, FrameRate,
    ::testing::Values (RateCase{"twelveAndAHalf", 12.5f, 80}, RateCase{"thirty", 30.0f, 33}, RateCase{"zero", 0.0f, 0},
                       RateCase{"negative", -5.0f, 0}, RateCase{"notANumber", std::numeric_limits<float>::quiet_NaN(), 0},
                       RateCase{"infinite", std::numeric_limits<float>::infinity(), 0},
                       RateCase{"veryFast", 1.0e6f, 1}, RateCase{"verySlow", 1.0e-9f, std::numeric_limits<int>::max()}),
    [] (const ::testing::TestParamInfo<RateCase>& testCase)
    { return std::string (testCase.param.name); });

TEST (ImageSequence, KeepsItsBoundsAndDrawsItsFirstFrame)
{
    auto sequence = threeFrames();
    // The half-scale bounds halve every field: 10, 20, 30, 40 becomes 5, 10, 15, 20.
    EXPECT_EQ (sequence.getBounds(), juce::Rectangle<int> (10, 20, 30, 40));
    EXPECT_EQ (sequence.getHalfScaleBounds(), juce::Rectangle<float> (5.0f, 10.0f, 15.0f, 20.0f));

    // The first frame is drawn into the square from (5, 5) to (15, 15). The pixel at (10, 10) lies
    // inside it and the pixel at (2, 2) outside it, where the image must stay white.
    const auto image = tova::test::draw (20, 20, [&] (juce::Graphics& g)
                                         { sequence.drawFirstFrame (g, {5.0f, 5.0f, 10.0f, 10.0f}); });
    EXPECT_TRUE (tova::test::isClose (image.getPixelAt (10, 10), frameColours[0]));
    EXPECT_EQ (image.getPixelAt (2, 2), juce::Colours::white);
}

//==============================================================================
std::unique_ptr<juce::DrawableRectangle> rectangleOf (float width, float height)
{
    // The drawable's size sets its proportions, and its red fill makes the painted area visible.
    auto drawable = std::make_unique<juce::DrawableRectangle>();
    drawable->setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0.0f, 0.0f, width, height)));
    drawable->setFill (juce::Colours::red);
    return drawable;
}

TEST (DrawableHolder, KeepsTheDrawablesProportions)
{
    auto drawable = rectangleOf (200.0f, 100.0f);
    DrawableHolder holder (drawable.get());

    // For a 200x100 drawable, a width of 100 gives a height of 100 * 100 / 200 = 50.
    EXPECT_FLOAT_EQ (holder.getHeightForWidth (100.0f), 50.0f);
    EXPECT_FLOAT_EQ (holder.getWidthForHeight (100.0f), 0.0f);

    // Fitted into a 100x100 square, the 2:1 drawable takes 50 rows in a centred strip. Rows 10 and
    // 90 fall in the empty bands above and below it.
    holder.setSize (100, 100);
    const auto image = tova::test::render (holder);
    EXPECT_TRUE (tova::test::isClose (image.getPixelAt (50, 50), juce::Colours::red));
    EXPECT_EQ (image.getPixelAt (50, 10), juce::Colours::white) << "centred: empty above";
    EXPECT_EQ (image.getPixelAt (50, 90), juce::Colours::white) << "centred: empty below";
}

TEST (DrawableHolder, WithoutADrawableOrItsWidthAnswersZero)
{
    DrawableHolder empty;
    // Resizing a holder that has no drawable must work, and its height for any width is 0.
    empty.setSize (50, 50); // resized without a drawable
    EXPECT_EQ (empty.getDrawable(), nullptr);
    EXPECT_FLOAT_EQ (empty.getHeightForWidth (100.0f), 0.0f);

    auto line = std::make_unique<juce::DrawablePath>();
    juce::Path path;
    path.startNewSubPath (0.0f, 0.0f);
    path.lineTo (0.0f, 50.0f);
    line->setPath (path);
    DrawableHolder thin (line.get());
    // A vertical line has width 0, so there is no ratio to scale by and the holder answers 0.
    ASSERT_EQ (line->getWidth(), 0);
    EXPECT_FLOAT_EQ (thin.getHeightForWidth (100.0f), 0.0f);
}

TEST (RepaintAreaOptimizer, OwnsItsReducer)
{
    // The reducer replaces all areas with their single bounding rectangle. Its destructor sets a
    // flag that lets the test see when the optimizer deletes it.
    struct Merging : kostrel::RepaintAreaOptimizer::Reducer
    {
        explicit Merging (bool& deletedFlag)
            : deleted (deletedFlag)
        {
        }

        ~Merging() override { deleted = true; }
        void reduce (juce::RectangleList<int>& areas) const override { areas = juce::RectangleList<int> (areas.getBounds()); }

        bool& deleted;
    };

    bool deleted = false;
    {
        // The optimizer takes the reducer as a unique_ptr. Leaving this inner scope must destroy
        // it, which sets deleted.
        kostrel::RepaintAreaOptimizer optimizer (std::make_unique<Merging> (deleted));
        juce::RectangleList<int> areas;
        areas.add ({0, 0, 10, 10});
        areas.add ({20, 20, 10, 10});
        optimizer.reduce (areas);
        // The rectangles (0, 0, 10, 10) and (20, 20, 10, 10) merge into one bounding rectangle,
        // (0, 0, 30, 30).
        EXPECT_EQ (areas.getNumRectangles(), 1);
    }
    EXPECT_TRUE (deleted);
}
} // namespace
