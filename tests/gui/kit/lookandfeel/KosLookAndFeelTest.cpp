/*
 * Pins down kosLookAndFeel's drawing, pixel by pixel: colour helpers, panels, frames, bevels,
 * image buttons, slider layouts, bar and rotary sliders, combo box text, scroll bars, toggle
 * buttons, pop-up menu items and the pop-up direction. Most tests draw into an image through
 * tova::test::draw. They compare pixels with exact colours, with colours within a tolerance, or
 * with a second image holding only the expected part. Several tests override the draw helpers'
 * colours through a ScopedConfiguration, so that each state shows a distinct colour. The pop-up
 * tests put real windows on the desktop, and expect direction 1 when the top-most visible window
 * named "menu" lies below the owner set by setPopupOwner, and 2 when it lies above.
 */
#include "support/MessageLoop.h"
#include "support/MouseOver.h"
#include "support/Pixels.h"
#include "support/WidgetFixtures.h"

#include "kit/lookandfeel/LabelWithoutTextEditorPopup.h"
#include "kit/lookandfeel/kosLookAndFeel.h"
#include "kit/widgets/ButtonDrawableAdapter.h"
#include "kit/widgets/TwoStyleText.h"

#include <gtest/gtest.h>

namespace
{
using kostrel::kosLookAndFeel;
using tova::test::DesktopWindow;
using tova::test::isClose;

//==============================================================================
struct ColourCase
{
    // An input colour and the exact ARGB values expected from lighten and darken.
    juce::uint32 input, lightened, darkened;
};

class LightenAndDarken : public ::testing::TestWithParam<ColourCase>
{
};

TEST_P (LightenAndDarken, MapEachChannelByFiveSeventhsAndKeepAlpha)
{
    const auto& param = GetParam();
    EXPECT_EQ (kosLookAndFeel::lighten (juce::Colour (param.input)).getARGB(), param.lightened);
    EXPECT_EQ (kosLookAndFeel::darken (juce::Colour (param.input)).getARGB(), param.darkened);
}

// The expected values are c*5/7 for darken and 255 - (255-c)*5/7 for lighten, with the fraction
// dropped. For 0x33 (51): darken gives 36 (0x24) and lighten gives 109 (0x6d). Alphas such as 0x40
// and 0x80 pass through unchanged.
INSTANTIATE_TEST_SUITE_P (Colours, LightenAndDarken,
                          ::testing::Values (ColourCase{0xff333333, 0xff6d6d6d, 0xff242424},
                                             ColourCase{0xffffffff, 0xffffffff, 0xffb6b6b6},
                                             ColourCase{0x40000000, 0x40484848, 0x40000000},
                                             ColourCase{0x80336699, 0x806d91b6, 0x8024486d}),
                          [] (const auto& paramInfo)
                          { return "x" + juce::String::toHexString ((juce::int64) paramInfo.param.input).toStdString(); });

//==============================================================================
TEST (KosPanel, OutlineRunsFromDarkGreyAtTheTopToMidGreyAtTheBottom)
{
    kosLookAndFeel lookAndFeel;
    // A tall panel keeps the gradient's change per row small, so rows near each end stay within 4
    // of the end colours.
    constexpr int height = 1000;
    const auto image = tova::test::draw (
        40, height, [&] (juce::Graphics& g)
        { lookAndFeel.drawPanelOutline (g, 40, height); },
        juce::Colours::transparentBlack);

    // Half-pixel stroke: half covered, so compare the colour, not the alpha.
    const auto top = image.getPixelAt (0, 8);
    const auto bottom = image.getPixelAt (0, height - 9);
    EXPECT_TRUE (isClose (top.withAlpha ((juce::uint8) 255), juce::Colour (0xff1a1a1a), 4)) << tova::test::describe (top);
    EXPECT_TRUE (isClose (bottom.withAlpha ((juce::uint8) 255), juce::Colour (0xff808080), 4))
        << tova::test::describe (bottom);
    // The panel's inside stays transparent, because only the outline is drawn.
    EXPECT_EQ (image.getPixelAt (20, height / 2).getAlpha(), 0) << "outline only";
}

TEST (KosPanel, BackgroundFillsTheRoundedPanel)
{
    kosLookAndFeel lookAndFeel;
    const auto image = tova::test::draw (
        60, 40, [&] (juce::Graphics& g)
        { lookAndFeel.drawPanel (g, 60, 40); },
        juce::Colours::transparentBlack);

    // The fill is exactly 0xff333333 at the centre, while the top-left corner pixel falls outside
    // the rounding.
    EXPECT_EQ (image.getPixelAt (30, 20), juce::Colour (0xff333333));
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "rounded corner";
}

//==============================================================================
struct FrameCase
{
    const char* name;
    // framedButton picks drawFramedButtonBackground over drawFrame; both are expected to draw the
    // same outline.
    bool highlighted, pressed, framedButton;
    juce::uint32 colour;
};

// gtest prints a FrameCase by this name in failure messages.
void PrintTo (const FrameCase& c, std::ostream* os) { *os << c.name; }

class KosFrame : public ::testing::TestWithParam<FrameCase>
{
};

TEST_P (KosFrame, IsAOnePixelRoundedOutlineInThePressedHighlightedOrNormalColour)
{
    const auto& param = GetParam();
    kosLookAndFeel lookAndFeel;
    juce::TextButton button;
    button.setSize (40, 24);

    const auto image = tova::test::draw (40, 24, [&] (juce::Graphics& g)
                                         {
                                             if (param.framedButton)
                                                 lookAndFeel.drawFramedButtonBackground (g, button, juce::Colours::red, param.highlighted, param.pressed);
                                             else
                                                 lookAndFeel.drawFrame (g, button, param.highlighted, param.pressed); });
    // The draw calls take highlighted before pressed, but getFrameColour takes pressed first.
    // Pressed wins over highlighted: both pressed cases expect 0xfff1f1f1.
    const juce::Colour colour (param.colour);

    EXPECT_EQ (kosLookAndFeel::getFrameColour (param.pressed, param.highlighted), colour);

    // The midpoints of the left, right, top and bottom edges of the 40 by 24 frame.
    for (const auto& onFrame : {juce::Point<int> (0, 12), juce::Point<int> (39, 12), juce::Point<int> (20, 0), juce::Point<int> (20, 23)})
        EXPECT_TRUE (isClose (image.getPixelAt (onFrame.x, onFrame.y), colour, 1))
            << "on the frame at " << onFrame.toString() << ": " << tova::test::describe (image.getPixelAt (onFrame.x, onFrame.y));

    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colours::white) << "rounded corner";
    EXPECT_EQ (image.getPixelAt (39, 23), juce::Colours::white) << "rounded corner";
    EXPECT_EQ (image.getPixelAt (20, 12), juce::Colours::white) << "nothing inside, not even the button's colour";
    EXPECT_EQ (image.getPixelAt (20, 22), juce::Colours::white) << "one pixel wide";
}

INSTANTIATE_TEST_SUITE_P (States, KosFrame,
                          ::testing::Values (FrameCase{"normal", false, false, false, 0xff666666},
                                             FrameCase{"highlighted", true, false, false, 0xffa5a5a5},
                                             FrameCase{"pressed", false, true, false, 0xfff1f1f1},
                                             FrameCase{"pressedAndHighlighted", true, true, false, 0xfff1f1f1},
                                             FrameCase{"framedButton", false, false, true, 0xff666666},
                                             FrameCase{"framedButtonHighlighted", true, false, true, 0xffa5a5a5},
                                             FrameCase{"framedButtonPressed", false, true, true, 0xfff1f1f1}),
                          [] (const auto& paramInfo)
                          { return std::string (paramInfo.param.name); });

TEST (KosTextEditorOutline, IsTheFrameHighlightedUnderTheMouseWithABevelInside)
{
    kosLookAndFeel lookAndFeel;
    // A real desktop window is needed so that ScopedMouseOver can place the mouse over the editor.
    DesktopWindow window ({10, 10, 100, 60});
    juce::TextEditor editor;
    editor.setBounds (10, 10, 40, 24);
    window.addAndMakeVisible (editor);

    const auto drawOutline = [&]
    {
        return tova::test::draw (40, 24, [&] (juce::Graphics& g)
                                 { lookAndFeel.drawTextEditorOutline (g, 40, 24, editor); });
    };

    const auto normal = drawOutline();
    EXPECT_EQ (normal.getPixelAt (0, 12), juce::Colour (0xff666666));
    // Row 2 lies inside the frame, where the bevel's top shade darkens the white canvas.
    EXPECT_LT (tova::test::brightnessAt (normal, 20, 2), 0.8f) << "the bevel's top shade inside the frame";
    EXPECT_EQ (normal.getPixelAt (20, 12), juce::Colours::white);

    {
        // The mouse over the editor's centre switches the outline to the highlighted colour. After
        // this scope it is drawn normal again.
        tova::test::ScopedMouseOver mouse (editor, {20, 12});
        EXPECT_EQ (drawOutline().getPixelAt (0, 12), juce::Colour (0xffa5a5a5)) << "highlighted under the mouse";
    }

    EXPECT_EQ (drawOutline().getPixelAt (0, 12), juce::Colour (0xff666666));
    window.removeAllChildren();
}

/** True when the value lies between the two bounds, in either order, widened by the tolerance. */
bool isBetween (int value, double bound1, double bound2, double tolerance = 3.0)
{
    return value >= std::min (bound1, bound2) - tolerance && value <= std::max (bound1, bound2) + tolerance;
}

struct BevelCase
{
    const char* name;
    int x, y;
};

void PrintTo (const BevelCase& c, std::ostream* os) { *os << c.name; }

class KosBevel : public ::testing::TestWithParam<BevelCase>
{
};

// A gradient is sampled somewhere across a pixel (JUCE reads a coarse table at the pixel's
// corner), so each pixel's alpha is expected between the gradient's values at its two edges.
TEST_P (KosBevel, ShadesTheTopFivePixelsAndThreePixelsOnEachSide)
{
    // Runs once at the origin and once moved by (3, 2), checking that the shading follows the
    // rectangle and not the canvas.
    const juce::Point<int> origin (GetParam().x, GetParam().y);
    kosLookAndFeel lookAndFeel;
    const auto image = tova::test::draw (
        50, 40, [&] (juce::Graphics& g)
        { lookAndFeel.drawBevel (g, juce::Rectangle<int> (origin.x, origin.y, 40, 30).toFloat(), 0.0f); },
        juce::Colours::transparentBlack);

    // The shade edges lie on pixel centres: the rectangle's left and top plus half a pixel, with
    // the right 39 pixels further on. A 40-wide rectangle at x 0 therefore has left 0.5 and right
    // 39.5.
    const auto left = (double) origin.x + 0.5, top = (double) origin.y + 0.5, right = left + 39.0;
    // The top shade falls linearly from alpha 0x99 at the top edge to 0 five pixels down.
    const auto topAlpha = [top] (double y)
    { return 0x99 * juce::jlimit (0.0, 1.0, 1.0 - (y - top) / 5.0); };
    // The right shade rises from 0 three pixels before the right edge to 0x33 at the edge.
    const auto rightAlpha = [right] (double x)
    { return 0x33 * juce::jlimit (0.0, 1.0, (x - (right - 3.0)) / 3.0); };
    // The left shade falls from 0x33 at the left edge to 0 three pixels in.
    const auto leftAlpha = [left] (double x)
    { return 0x33 * juce::jlimit (0.0, 1.0, 1.0 - (x - left) / 3.0); };
    const auto alphaAt = [&] (int x, int y)
    { return (int) image.getPixelAt (origin.x + x, origin.y + y).getAlpha(); };

    // At the origin, row 1 must lie between topAlpha(2) = 0x99*0.7 ≈ 107 and topAlpha(1) =
    // 0x99*0.9 ≈ 138, give or take 3.
    for (auto y = 1; y <= 4; ++y)
    {
        const auto atY = origin.y + y;
        EXPECT_TRUE (isBetween (alphaAt (20, y), topAlpha (atY), topAlpha (atY + 1.0))) << "top, row " << y << ": " << alphaAt (20, y);
    }

    for (auto x = 1; x <= 2; ++x)
    {
        const auto atX = origin.x + x;
        EXPECT_TRUE (isBetween (alphaAt (x, 15), leftAlpha (atX), leftAlpha (atX + 1.0))) << "left, column " << x << ": " << alphaAt (x, 15);
    }

    for (auto x = 37; x <= 38; ++x)
    {
        const auto atX = origin.x + x;
        EXPECT_TRUE (isBetween (alphaAt (x, 15), rightAlpha (atX), rightAlpha (atX + 1.0))) << "right, column " << x << ": " << alphaAt (x, 15);
    }

    EXPECT_EQ (alphaAt (20, 7), 0) << "below the top shade";
    EXPECT_EQ (alphaAt (5, 15), 0) << "beside the left shade";
    EXPECT_EQ (alphaAt (34, 15), 0) << "beside the right shade";
    EXPECT_EQ (alphaAt (20, 29), 0) << "no bottom shade";
    // Seen fully opaque, the top shade's colour is a near-black 0xff171817.
    EXPECT_TRUE (isClose (image.getPixelAt (origin.x + 20, origin.y + 1).withAlpha ((juce::uint8) 255), juce::Colour (0xff171817), 3))
        << tova::test::describe (image.getPixelAt (origin.x + 20, origin.y + 1));
}

INSTANTIATE_TEST_SUITE_P (Origins, KosBevel, ::testing::Values (BevelCase{"atTheOrigin", 0, 0}, BevelCase{"moved", 3, 2}),
                          [] (const auto& paramInfo)
                          { return std::string (paramInfo.param.name); });

//==============================================================================
struct ImageButtonCase
{
    const char* name;
    bool toggled, highlighted, enabled;
    int edges;
    juce::uint32 imageColour;         // 0: no image
    juce::Rectangle<int> imageBounds; // where the image goes, or where it would go
};

void PrintTo (const ImageButtonCase& c, std::ostream* os) { *os << c.name; }

class KosImageButtonBackground : public ::testing::TestWithParam<ImageButtonCase>
{
};

// Two images tell which one was drawn: 10 by 10 for most buttons, 6 by 6 for one joined on its
// left. Each is drawn as a mask, centred in the button below its top row, in the outline colour.
TEST_P (KosImageButtonBackground, DrawsTheShapeAndTheImageForItsEdgesInTheOutlineColour)
{
    const auto& param = GetParam();
    kosLookAndFeel lookAndFeel;
    // The first image is 6 by 6 and the second 10 by 10. The size found in the drawing shows which
    // of the two was chosen.
    lookAndFeel.setImageButtonImages (tova::test::makeCanvas (6, 6, juce::Colours::black),
                                      tova::test::makeCanvas (10, 10, juce::Colours::black));

    kostrel::DrawHelpers::ScopedConfiguration scope (lookAndFeel.getDrawHelpers());
    auto& configuration = scope.getConfiguration();
    // Every fill and outline colour differs, so the image's colour shows which state's outline was
    // used.
    configuration.enabled.fill = juce::Colour (0xff202020);
    configuration.enabled.outline = juce::Colour (0xffff0000);
    configuration.enabled.outlineHighlighted = juce::Colour (0xff00ff00);
    configuration.enabled.outlineToggled = juce::Colour (0xff0000ff);
    configuration.disabled.fill = juce::Colour (0xff404040);
    configuration.disabled.outline = juce::Colour (0xffffff00);
    configuration.disabled.outlineHighlighted = juce::Colour (0xff00ffff);
    configuration.disabled.outlineToggled = juce::Colour (0xffff00ff);

    juce::Component parent;
    juce::DrawableButton button ("image", juce::DrawableButton::ImageFitted);
    parent.addAndMakeVisible (button);
    // Disabling the parent disables the button without calling setEnabled on the button itself.
    parent.setEnabled (param.enabled);
    button.setSize (40, 25);
    button.setToggleState (param.toggled, juce::dontSendNotification);
    button.setConnectedEdges (param.edges);

    const auto image = tova::test::draw (40, 25, [&] (juce::Graphics& g)
                                         { lookAndFeel.drawImageButtonBackground (g, button, param.highlighted); });
    // The shape alone, drawn for the same state and edges, is the reference for every pixel
    // outside the image.
    const auto shapeOnly = tova::test::draw (40, 25, [&] (juce::Graphics& g)
                                             { lookAndFeel.getDrawHelpers().drawShape (g, {0.0f, 0.0f, 40.0f, 25.0f}, param.toggled, param.highlighted, param.enabled, param.edges); });
    const auto fill = param.enabled ? configuration.enabled.fill : configuration.disabled.fill;
    const auto joinedLeft = (param.edges & juce::Button::ConnectedOnLeft) != 0;

    EXPECT_EQ (image.getPixelAt (8, 18), fill) << "the shape's fill";
    // The corner pixel keeps the white canvas only where the shape is rounded, which is when the
    // button is not joined on the left.
    EXPECT_EQ (image.getPixelAt (0, 0) == juce::Colours::white, !joinedLeft) << "top-left corner rounded unless joined on the left";

    for (auto y = 0; y < 25; ++y)
    {
        for (auto x = 0; x < 40; ++x)
        {
            // Inside the image bounds the pixel must be the outline colour; everywhere else the
            // drawing must equal the shape alone. An imageColour of 0 means no image may appear
            // anywhere.
            const auto inImage = param.imageColour != 0 && param.imageBounds.contains (x, y);
            const auto expected = inImage ? juce::Colour (param.imageColour) : shapeOnly.getPixelAt (x, y);
            ASSERT_EQ (image.getPixelAt (x, y), expected) << "at " << x << ", " << y;
        }
    }

    parent.removeAllChildren();
}

// Centred below the top row of a 40 by 25 button, the 10 by 10 image sits at x (40-10)/2 = 15 and
// y 1 + (24-10)/2 = 8, and the 6 by 6 image at x 17, y 10. Toggled beats highlighted, and a
// disabled button uses the disabled colours. Joined on both sides, no image is drawn.
INSTANTIATE_TEST_SUITE_P (
    States, KosImageButtonBackground,
    ::testing::Values (ImageButtonCase{"normal", false, false, true, 0, 0xffff0000, {15, 8, 10, 10}},
                       ImageButtonCase{"highlighted", false, true, true, 0, 0xff00ff00, {15, 8, 10, 10}},
                       ImageButtonCase{"toggled", true, false, true, 0, 0xff0000ff, {15, 8, 10, 10}},
                       ImageButtonCase{"toggledAndHighlighted", true, true, true, 0, 0xff0000ff, {15, 8, 10, 10}},
                       ImageButtonCase{"disabled", false, false, false, 0, 0xffffff00, {15, 8, 10, 10}},
                       ImageButtonCase{"disabledHighlighted", false, true, false, 0, 0xff00ffff, {15, 8, 10, 10}},
                       ImageButtonCase{"joinedLeft", false, false, true, juce::Button::ConnectedOnLeft, 0xffff0000, {17, 10, 6, 6}},
                       ImageButtonCase{"joinedRight", false, false, true, juce::Button::ConnectedOnRight, 0xffff0000, {15, 8, 10, 10}},
                       ImageButtonCase{"joinedOnBothSides", false, false, true, juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight, 0, {15, 8, 10, 10}}),
    [] (const auto& paramInfo)
    { return std::string (paramInfo.param.name); });

//==============================================================================
struct SliderLayoutCase
{
    int width, height;
    juce::Rectangle<int> slider, textBox;
};

class KosSliderLayout : public ::testing::TestWithParam<SliderLayoutCase>
{
};

TEST_P (KosSliderLayout, IsASquareWithTheTextBoxInsetByItsHeight)
{
    const auto& param = GetParam();
    kosLookAndFeel lookAndFeel;
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow);
    slider.setSize (param.width, param.height);

    // The slider part is the largest square at the top left: 100 by 50 gives 50 by 50, and 20 by
    // 50 gives 20 by 20. At 2 by 2 and smaller, the text box is never larger than the slider.
    const auto layout = lookAndFeel.getSliderLayout (slider);
    EXPECT_EQ (layout.sliderBounds, param.slider);
    EXPECT_EQ (layout.textBoxBounds, param.textBox);
}

INSTANTIATE_TEST_SUITE_P (Sizes, KosSliderLayout,
                          ::testing::Values (SliderLayoutCase{30, 30, {0, 0, 30, 30}, {6, 6, 18, 18}},
                                             SliderLayoutCase{100, 50, {0, 0, 50, 50}, {10, 11, 30, 28}},
                                             SliderLayoutCase{20, 50, {0, 0, 20, 20}, {10, 11, 0, 0}},
                                             SliderLayoutCase{2, 2, {0, 0, 2, 2}, {0, 0, 2, 2}},
                                             SliderLayoutCase{1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}},
                                             SliderLayoutCase{0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}}),
                          [] (const auto& paramInfo)
                          { return "w" + std::to_string (paramInfo.param.width) + "h" + std::to_string (paramInfo.param.height); });

TEST (KosSliderLayoutLinear, ALinearSliderKeepsItsWholeWidth)
{
    kosLookAndFeel lookAndFeel;
    juce::Slider slider (juce::Slider::LinearBar, juce::Slider::NoTextBox);
    slider.setSize (200, 24);
    // A linear bar keeps nearly its full 200-pixel width instead of being cut to a 24-pixel
    // square.
    EXPECT_GE (lookAndFeel.getSliderLayout (slider).sliderBounds.getWidth(), 190) << "not squeezed into a square";
}

//==============================================================================
struct ComboTextCase
{
    int width, height;
    juce::Rectangle<int> label;
};

class KosComboBoxText : public ::testing::TestWithParam<ComboTextCase>
{
};

TEST_P (KosComboBoxText, LeavesRoomForTheArrowAndTakesTheLookAndFeelsTextColour)
{
    const auto& param = GetParam();
    kosLookAndFeel lookAndFeel;
    lookAndFeel.setColour (juce::Label::textColourId, juce::Colour (0xff102030));
    juce::ComboBox box;
    box.setSize (param.width, param.height);
    juce::Label label;

    lookAndFeel.positionComboBoxText (box, label);

    EXPECT_EQ (label.getBounds(), param.label);
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0xff102030));
    // The font height is 0.8 of the box height, but never below 0.1, so a zero-height box still
    // gets a usable font.
    EXPECT_NEAR (label.getFont().getHeight(), juce::jmax (0.1f, 0.8f * (float) param.height), 0.01f);
}

// At 120 by 30 the label is 97 wide, leaving 23 for the arrow, and 29 high from y 1. At 2 or 1
// pixels high no arrow room is taken. Too narrow or too short, the width or height comes out 0,
// never negative.
INSTANTIATE_TEST_SUITE_P (Sizes, KosComboBoxText,
                          ::testing::Values (ComboTextCase{120, 30, {0, 1, 97, 29}}, ComboTextCase{120, 2, {0, 1, 120, 1}},
                                             ComboTextCase{120, 1, {0, 1, 120, 0}}, ComboTextCase{10, 30, {0, 1, 0, 29}},
                                             ComboTextCase{0, 0, {0, 1, 0, 0}}),
                          [] (const auto& paramInfo)
                          { return "w" + std::to_string (paramInfo.param.width) + "h" + std::to_string (paramInfo.param.height); });

TEST (KosComboBoxText, TheBorderedFormSetsTheConfiguredBorder)
{
    kosLookAndFeel lookAndFeel;
    lookAndFeel.setComboBoxLabelBorder ({1, 2, 3, 4});
    juce::ComboBox box;
    box.setSize (100, 20);
    juce::Label label;

    lookAndFeel.positionComboBoxTextWithBorder (box, label);
    // BorderSize takes top, left, bottom, right, so the configured {1, 2, 3, 4} must come back in
    // that order.
    EXPECT_EQ (label.getBorderSize(), juce::BorderSize<int> (1, 2, 3, 4));
}

//==============================================================================
TEST (KosBarSlider, ContentAreaLeavesTheMarginOnBothSides)
{
    struct Case
    {
        int width, expectedWidth;
    };

    kosLookAndFeel lookAndFeel;
    auto style = lookAndFeel.getLinearSliderStyle();
    style.margin = 2;
    lookAndFeel.setLinearSliderStyle (style);

    // The area starts at the margin, x 2, and is the width less the margin on both sides, floored
    // at 0: 100 gives 96, 5 gives 1, and 4 or less gives 0.
    for (const auto& c : {Case{100, 96}, Case{5, 1}, Case{4, 0}, Case{3, 0}, Case{2, 0}, Case{0, 0}})
    {
        juce::Slider slider;
        slider.setSize (c.width, 20);
        EXPECT_EQ (lookAndFeel.getBarSliderContentArea (slider), juce::Rectangle<int> (2, 0, c.expectedWidth, 20))
            << "width " << c.width;
    }
}

/** Counts the pixels in the area that are close to the colour. */
int countColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 40)
{
    auto count = 0;

    for (auto y = area.getY(); y < area.getBottom(); ++y)
        for (auto x = area.getX(); x < area.getRight(); ++x)
            count += isClose (image.getPixelAt (x, y), colour, tolerance) ? 1 : 0;

    return count;
}

struct Percent : kosLookAndFeel::ValueToTextConverter
{
    // Rounds to a whole number and appends " %", so 50.0 becomes "50 %".
    juce::String valueToText (double value) const override { return juce::String (juce::roundToInt (value)) + " %"; }
};

TEST (KosBarSlider, WritesTheValueTextAndOverTheBarInTheContrastingColour)
{
    kosLookAndFeel lookAndFeel;
    lookAndFeel.setValueToTextConverter (new Percent());
    juce::Slider slider (juce::Slider::LinearBar, juce::Slider::NoTextBox);
    slider.setRange (0.0, 100.0);
    slider.setSize (200, 30);
    slider.setColour (juce::Slider::trackColourId, juce::Colours::white);
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colours::red);

    // Sets the value that the converter turns into text, then draws with the thumb at the given
    // pixel position.
    const auto drawAt = [&] (double value, float position)
    {
        slider.setValue (value, juce::dontSendNotification);
        return tova::test::draw (200, 30, [&] (juce::Graphics& g)
                                 { lookAndFeel.drawLinearSlider (g, 0, 0, 200, 30, position, 0.0f, 200.0f, juce::Slider::LinearBar, slider); });
    };

    // The middle of the 200 by 30 slider, where the centred value text lands.
    const juce::Rectangle<int> textArea (70, 5, 60, 20);
    // At position 1 the bar is nearly empty, so the text sits on the slider's fill in the red text
    // colour.
    const auto empty = drawAt (0.0, 1.0f);
    EXPECT_GT (countColour (empty, textArea, juce::Colours::red), 5) << "the text off the bar";
    // Drawing writes the converter's text back into the style.
    EXPECT_EQ (lookAndFeel.getLinearSliderStyle().text, "0 %");

    // At position 199 the white bar covers the text, which is then written in black instead of
    // red.
    const auto full = drawAt (100.0, 199.0f);
    EXPECT_EQ (countColour (full, textArea, juce::Colours::red), 0) << "all over the bar";
    EXPECT_GT (countColour (full, textArea, juce::Colours::black), 5) << "black on the white bar";
    EXPECT_EQ (lookAndFeel.getLinearSliderStyle().text, "100 %");
}

struct BarTextCase
{
    const char* name;
    bool withConverter;
    const char* styleText;
    const char* shownText; // also what the style holds afterwards
};

void PrintTo (const BarTextCase& c, std::ostream* os) { *os << c.name; }

class KosBarSliderText : public ::testing::TestWithParam<BarTextCase>
{
};

TEST_P (KosBarSliderText, ShowsTheConvertersTextElseTheStylesOwn)
{
    const auto& param = GetParam();
    kosLookAndFeel lookAndFeel;
    auto style = lookAndFeel.getLinearSliderStyle();
    style.text = param.styleText;
    lookAndFeel.setLinearSliderStyle (style);

    if (param.withConverter)
        lookAndFeel.setValueToTextConverter (new Percent());

    juce::Slider slider (juce::Slider::LinearBar, juce::Slider::NoTextBox);
    slider.setRange (0.0, 100.0);
    slider.setValue (50.0, juce::dontSendNotification);
    slider.setSize (200, 30);
    slider.setColour (juce::Slider::trackColourId, juce::Colours::white);
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colours::red);

    const auto drawAt = [&] (float position)
    {
        return tova::test::draw (200, 30, [&] (juce::Graphics& g)
                                 { lookAndFeel.drawLinearSlider (g, 0, 0, 200, 30, position, 0.0f, 200.0f, juce::Slider::LinearBar, slider); });
    };

    // A wider area than the percent test, to hold a caption such as "Gain".
    const juce::Rectangle<int> textArea (60, 5, 80, 20);
    // An empty expected text means nothing at all should be written.
    const auto shown = juce::String (param.shownText).isNotEmpty();
    const auto offTheBar = drawAt (1.0f);
    const auto overTheBar = drawAt (199.0f);

    EXPECT_EQ (countColour (offTheBar, textArea, juce::Colours::red) > 5, shown) << "in the text colour beside the bar";
    EXPECT_EQ (countColour (overTheBar, textArea, juce::Colours::black) > 5, shown) << "black over the white bar";
    EXPECT_EQ (countColour (overTheBar, textArea, juce::Colours::red), 0);
    // After drawing, the style holds the text that was shown, whether it came from the converter
    // or from the style itself.
    EXPECT_EQ (lookAndFeel.getLinearSliderStyle().text, param.shownText);

    if (!shown)
        return;

    // The text itself: drawn alone, centred in the area inside the outline, on the slider's fill
    // or on the bar, it covers the same pixels.
    const auto expectSameText = [&] (const juce::Image& image, juce::Colour colour, juce::Colour background)
    {
        const auto expected = tova::test::draw (
            200, 30, [&] (juce::Graphics& g)
            {
                g.setColour (colour);
                g.drawFittedText (param.shownText, 1, 1, 198, 28, juce::Justification::centred, 1); },
            background);

        // Only whether each pixel is within 40 of the text colour is compared, not its exact
        // value.
        for (auto y = textArea.getY(); y < textArea.getBottom(); ++y)
            for (auto x = textArea.getX(); x < textArea.getRight(); ++x)
                ASSERT_EQ (isClose (image.getPixelAt (x, y), colour, 40), isClose (expected.getPixelAt (x, y), colour, 40))
                    << "at " << x << ", " << y;
    };

    // Off the bar the text lies on the enabled state's fill; over the bar it lies on the white
    // track.
    expectSameText (offTheBar, juce::Colours::red, lookAndFeel.getDrawHelpers().getState (true).fill);
    expectSameText (overTheBar, juce::Colours::black, juce::Colours::white);
}

// A caption shows without a converter, nothing shows without either, and a converter's text
// replaces the caption.
INSTANTIATE_TEST_SUITE_P (Texts, KosBarSliderText,
                          ::testing::Values (BarTextCase{"captionWithoutConverter", false, "Gain", "Gain"},
                                             BarTextCase{"nothingWithoutConverterOrCaption", false, "", ""},
                                             BarTextCase{"converterReplacesCaption", true, "Gain", "50 %"}),
                          [] (const auto& paramInfo)
                          { return std::string (paramInfo.param.name); });

TEST (KosRotarySlider, WritesTheUnitPropertyAtTheBottomAndNothingWithoutIt)
{
    kosLookAndFeel lookAndFeel;
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    slider.setSize (60, 60);
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colours::red);

    const auto drawKnob = [&]
    {
        return tova::test::draw (60, 60, [&] (juce::Graphics& g)
                                 { lookAndFeel.drawRotarySlider (g, 0, 0, 60, 60, 0.5f, 3.5f, 8.8f, slider); });
    };

    // Without the "unit" property no red text appears anywhere on the knob.
    EXPECT_EQ (countColour (drawKnob(), {0, 0, 60, 60}, juce::Colours::red), 0);

    slider.getProperties().set ("unit", "dB");
    const auto withUnit = drawKnob();
    // The unit text must land in the lower part of the 60 by 60 knob and nowhere in its top half.
    EXPECT_GT (countColour (withUnit, {15, 40, 30, 20}, juce::Colours::red), 3);
    EXPECT_EQ (countColour (withUnit, {0, 0, 60, 30}, juce::Colours::red), 0) << "at the bottom";
}

//==============================================================================
struct KnobCase
{
    const char* name;
    bool enabled, mouseOver;
    // The outline colour expected for the pointer in this state.
    juce::uint32 pointer;
};

void PrintTo (const KnobCase& c, std::ostream* os) { *os << c.name; }

/** A knob 201 pixels square on the desktop: radius 100 about (100.5, 100.5), swept from nine
    o'clock (-pi/2) clockwise to six o'clock (pi), at a third of the way: pointing up. */
class KosRotarySliderLook : public ::testing::TestWithParam<KnobCase>
{
protected:
    static constexpr float startAngle = -juce::MathConstants<float>::halfPi;
    static constexpr float endAngle = juce::MathConstants<float>::pi;
    static constexpr double radius = 100.0, centre = 100.5;

    // Track, value and thumb get distinct colours. The outline colours are overridden through the
    // scope, so each state's pointer colour can be told apart.
    void SetUp() override
    {
        slider.setColour (juce::Slider::backgroundColourId, track);
        slider.setColour (juce::Slider::trackColourId, value);
        slider.setColour (juce::Slider::thumbColourId, thumb);
        slider.setBounds (0, 0, 201, 201);
        window.addAndMakeVisible (slider);

        auto& configuration = scope.getConfiguration();
        configuration.enabled.outlineHighlighted = juce::Colour (0xffffff00);
        configuration.enabled.outlineToggled = juce::Colour (0xff00ffff);
        configuration.disabled.outlineHighlighted = juce::Colour (0xffff00ff);
        configuration.disabled.outlineToggled = juce::Colour (0xff000000);
    }

    // The slider is removed from the window before the fixture's members are destroyed.
    void TearDown() override { window.removeAllChildren(); }

    juce::Image drawKnob()
    {
        return tova::test::draw (201, 201, [this] (juce::Graphics& g)
                                 { lookAndFeel.drawRotarySlider (g, 0, 0, 201, 201, 1.0f / 3.0f, startAngle, endAngle, slider); });
    }

    /** The alpha of both shadings' black at a point, as fractions of the enabled top shade's. */
    static double shadeAt (double x, double y)
    {
        // Both shadings are radial: the inner one is centred on the knob, and the outer one sits 2
        // pixels lower with a radius 1 pixel larger.
        const auto inner = std::hypot (x - centre, y - centre) / radius;
        const auto outer = std::hypot (x - centre, y - (centre + 2.0)) / (radius + 1.0);
        // The inner shade is full at 0.7 of the radius and fades to nothing at 0.757. At 72
        // pixels, inner is 0.72, giving 0.65 of full.
        const auto innerShade = juce::jlimit (0.0, 1.0, (0.757 - inner) / (0.757 - 0.7));
        // The outer shade is nothing up to 0.886 of its radius and reaches full at the rim.
        const auto outerShade = juce::jlimit (0.0, 1.0, (outer - 0.886) / (1.0 - 0.886));
        // Each shade reaches alpha at most 0x66, about 0.4, and the two combine as stacked layers:
        // 1 - (1-a)(1-b).
        return 1.0 - (1.0 - innerShade * 0x66 / 255.0) * (1.0 - outerShade * 0x66 / 255.0);
    }

    const juce::Colour track{0xff40c040}, value{0xff4060e0}, thumb{0xffe06040};
    kosLookAndFeel lookAndFeel;
    kostrel::DrawHelpers::ScopedConfiguration scope{lookAndFeel.getDrawHelpers()};
    tova::test::DesktopWindow window{{10, 10, 221, 221}};
    juce::Slider slider{juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox};
};

TEST_P (KosRotarySliderLook, FillsTheRingBySegmentShadesItAndOutlinesThePointer)
{
    const auto& param = GetParam();
    // shadeAt assumes a 0x66 black top shade, so the test stops if the look-and-feel uses another.
    ASSERT_EQ (lookAndFeel.getDrawHelpers().getState (true).topShade, juce::Colour (0x66000000));
    slider.setEnabled (param.enabled);

    std::unique_ptr<tova::test::ScopedMouseOver> mouse;

    if (param.mouseOver)
        mouse = std::make_unique<tova::test::ScopedMouseOver> (slider, juce::Point<int> (100, 60));

    const auto image = drawKnob();
    const juce::Colour pointer (param.pointer);

    // The pointer: from the ring's inner edge at the start angle out to the rim, along the rim,
    // and back in at the value's angle (straight up).
    EXPECT_EQ (image.getPixelAt (10, 100), pointer) << "along the start";
    EXPECT_EQ (image.getPixelAt (100, 10), pointer) << "up to the value";
    EXPECT_EQ (image.getPixelAt (100, 40), juce::Colours::white) << "the pointer ends at the ring's inner edge";

    EXPECT_EQ (image.getPixelAt (102, 20), thumb) << "the thumb just after the value's angle";
    EXPECT_EQ (image.getPixelAt (43, 157), juce::Colours::white) << "outside the sweep";
    EXPECT_EQ (image.getPixelAt (100, 100), juce::Colours::white) << "the centre";
    EXPECT_EQ (image.getPixelAt (167, 100), juce::Colours::white) << "inside the ring's inner edge";
    EXPECT_EQ (image.getPixelAt (195, 5), juce::Colours::white) << "beyond the rim";

    // Every pixel well inside the ring: its segment's colour, darkened by the two shadings. JUCE
    // reads a radial gradient at a pixel's corner, from a table of three entries per pixel, so
    // anything between the shade at the corner and at the centre counts, give or take a step.
    for (auto y = 0; y < 201; ++y)
    {
        for (auto x = 0; x < 201; ++x)
        {
            // The angle is measured clockwise from straight up: 0 is up, pi/2 is right, pi is down
            // and -pi/2 is left. This matches the start and end angles.
            const auto distance = std::hypot (x + 0.5 - centre, y + 0.5 - centre);
            const auto angle = std::atan2 (x + 0.5 - centre, centre - (y + 0.5));

            // Only pixels well inside the ring are checked, away from its anti-aliased edges.
            if (distance < 71.5 || distance > 98.0)
                continue;

            juce::Colour colour;

            // A third of the sweep from -pi/2 to pi gives -pi/2 + pi/2 = 0, straight up. Angles
            // before it get the value colour and angles after it the track colour. The margins
            // skip the pointer outline and the thumb.
            if (angle > (double) startAngle + 0.06 && angle < -0.04)
                colour = value;
            else if (angle > 0.09 && angle < (double) endAngle - 0.06)
                colour = track;
            else
                continue;

            // The gradient may be read anywhere between the pixel's corner and its centre, so both
            // are computed as bounds.
            const auto shade1 = shadeAt (x, y), shade2 = shadeAt (x + 0.5, y + 0.5);
            const auto actual = image.getPixelAt (x, y);

            // Each colour channel must lie between the segment colour darkened by the two shade
            // bounds, give or take 5.
            for (const auto& [got, full] : {std::pair (actual.getRed(), colour.getRed()), std::pair (actual.getGreen(), colour.getGreen()),
                                            std::pair (actual.getBlue(), colour.getBlue())})
                ASSERT_TRUE (isBetween (got, full * (1.0 - shade1), full * (1.0 - shade2), 5.0))
                    << "at " << x << ", " << y << ": " << tova::test::describe (actual);
        }
    }
}

// Enabled, the pointer uses the configured highlighted outline, or the toggled outline with the
// mouse over it. Disabled, it uses the disabled highlighted outline whether or not the mouse is
// over it.
INSTANTIATE_TEST_SUITE_P (States, KosRotarySliderLook,
                          ::testing::Values (KnobCase{"normal", true, false, 0xffffff00},
                                             KnobCase{"mouseOver", true, true, 0xff00ffff},
                                             KnobCase{"disabled", false, false, 0xffff00ff},
                                             KnobCase{"disabledMouseOver", false, true, 0xffff00ff}),
                          [] (const auto& paramInfo)
                          { return std::string (paramInfo.param.name); });

TEST (KosTextBoxes, SliderAndComboBoxTextBoxesAreSetUpForTheirOwners)
{
    kosLookAndFeel lookAndFeel;
    juce::Slider slider;
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colours::red);
    std::unique_ptr<juce::Label> sliderText (lookAndFeel.createSliderTextBox (slider));

    // The slider's text box must be the kit's label type, which shows an editor without a context
    // menu.
    ASSERT_NE (dynamic_cast<kostrel::LabelWithoutTextEditorPopup*> (sliderText.get()), nullptr);
    EXPECT_EQ (sliderText->findColour (juce::Label::textColourId), juce::Colours::red);
    EXPECT_EQ (sliderText->getJustificationType(), juce::Justification (juce::Justification::centred));
    EXPECT_TRUE (sliderText->getBorderSize().getTopAndBottom() == 0 && sliderText->getBorderSize().getLeftAndRight() == 0);
    bool clicksOnLabel = true, clicksOnChildren = false;
    // The label passes clicks on itself through but still lets its children, such as an editor,
    // take them.
    sliderText->getInterceptsMouseClicks (clicksOnLabel, clicksOnChildren);
    EXPECT_FALSE (clicksOnLabel);
    EXPECT_TRUE (clicksOnChildren);

    juce::ComboBox box;
    std::unique_ptr<juce::Label> boxText (lookAndFeel.createComboBoxTextBox (box));
    boxText->setSize (50, 20);
    // The combo box's text label rejects hits, so clicks fall through to the box.
    EXPECT_FALSE (boxText->hitTest (10, 10)) << "clicks go to the box";
}

TEST (LabelWithoutTextEditorPopup, ItsEditorHasNoContextMenu)
{
    kostrel::LabelWithoutTextEditorPopup label ("label", "text");
    label.setSize (100, 20);
    label.showEditor();

    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    // The editor opened by showEditor must have its pop-up menu turned off.
    EXPECT_FALSE (editor->isPopupMenuEnabled());
    label.hideEditor (true);
}

//==============================================================================
struct RunExpectation
{
    juce::String text;
    juce::String style;
    juce::uint32 colour;
};

// Collects each run's typeface style and colour from every line. The text field is left empty.
std::vector<RunExpectation> runsOf (const juce::TextLayout& layout)
{
    std::vector<RunExpectation> runs;

    for (const auto& line : layout)
        for (const auto* run : line.runs)
            runs.push_back ({{}, run->font.getTypefaceStyle(), run->colour.getARGB()});

    return runs;
}

TEST (TwoStyleText, SplitsTheSecondTextBeforeItsFirstCapital)
{
    const auto layout = kostrel::makeTwoStyleText ("Title", "fooBar baz");
    const auto runs = runsOf (layout);

    // The title is one Medium run in light grey. The second text is split into a Light run and a
    // Medium run, both in mid grey.
    ASSERT_EQ (runs.size(), 3u);
    EXPECT_EQ (runs[0].style, "Medium");
    EXPECT_EQ (runs[0].colour, 0xfff1f1f1u);
    EXPECT_EQ (runs[1].style, "Light");
    EXPECT_EQ (runs[1].colour, 0xff9c9c9cu);
    EXPECT_EQ (runs[2].style, "Medium");
    EXPECT_EQ (runs[2].colour, 0xff9c9c9cu);

    const juce::Font medium ("Roboto", "Medium", 17.0f), light ("Roboto", "Light", 17.0f);
    // The expected width shows a space placed between the two texts and joined to the light part:
    // "Title", " foo", then "Bar baz", all at 17 pixels in Roboto.
    const auto expectedWidth = medium.getStringWidthFloat ("Title") + light.getStringWidthFloat (" foo") + medium.getStringWidthFloat ("Bar baz");
    EXPECT_NEAR (layout.getWidth(), expectedWidth, 1.0f);
    EXPECT_EQ (layout.getNumLines(), 1);
}

TEST (TwoStyleText, ASecondTextWithoutCapitalsIsAllLight)
{
    const auto runs = runsOf (kostrel::makeTwoStyleText ("Title", "all lower case"));

    ASSERT_EQ (runs.size(), 2u);
    EXPECT_EQ (runs[0].style, "Medium");
    EXPECT_EQ (runs[1].style, "Light");
    EXPECT_EQ (runs[1].colour, 0xff9c9c9cu);
}

TEST (TwoStyleText, WrapsByWordAtAThousandPixels)
{
    juce::String words;

    // 200 words are far wider than 1000 pixels on one line, so wrapping must occur.
    for (auto i = 0; i < 200; ++i)
        words << "word ";

    const auto layout = kostrel::makeTwoStyleText ("Title", words);
    EXPECT_GT (layout.getNumLines(), 1);
    EXPECT_LE (layout.getWidth(), 1000.0f);
}

//==============================================================================
TEST (KosScrollBar, AHorizontalBarDrawsNothingAVerticalOneOnlyItsThumb)
{
    kosLookAndFeel lookAndFeel;
    juce::ScrollBar vertical (true), horizontal (false);
    vertical.setColour (juce::ScrollBar::thumbColourId, juce::Colours::red);
    horizontal.setColour (juce::ScrollBar::thumbColourId, juce::Colours::red);

    // A blank canvas as the reference, so a horizontal bar must leave every pixel untouched, even
    // with the mouse over and down.
    const auto blank = tova::test::makeCanvas (12, 100);
    const auto horizontalImage = tova::test::draw (12, 100, [&] (juce::Graphics& g)
                                                   { lookAndFeel.drawScrollbar (g, horizontal, 0, 0, 12, 100, false, 20, 30, true, true); });

    for (auto y = 0; y < 100; ++y)
        for (auto x = 0; x < 12; ++x)
            ASSERT_EQ (horizontalImage.getPixelAt (x, y), blank.getPixelAt (x, y)) << x << ", " << y;

    const auto verticalImage = tova::test::draw (12, 100, [&] (juce::Graphics& g)
                                                 { lookAndFeel.drawScrollbar (g, vertical, 0, 0, 12, 100, true, 20, 30, false, false); });

    for (auto y = 0; y < 100; ++y)
    {
        for (auto x = 0; x < 12; ++x)
        {
            // The thumb is inset 2 pixels on each side of the 12-pixel width, giving x 2 to 9, and
            // spans the thumb start 20 for its size 30, giving y 20 to 49.
            const auto inThumb = x >= 2 && x < 10 && y >= 20 && y < 50;
            ASSERT_EQ (verticalImage.getPixelAt (x, y), inThumb ? juce::Colours::red : juce::Colours::white)
                << x << ", " << y;
        }
    }

    const auto hovered = tova::test::draw (12, 100, [&] (juce::Graphics& g)
                                           { lookAndFeel.drawScrollbar (g, vertical, 0, 0, 12, 100, true, 20, 30, true, false); });
    // With the mouse over it, the thumb is drawn in the lightened thumb colour.
    EXPECT_EQ (hovered.getPixelAt (5, 30), kosLookAndFeel::lighten (juce::Colours::red));
}

//==============================================================================
TEST (KosToggleButton, EmptyOnAndOffTextsDrawOnlyTheShape)
{
    kosLookAndFeel lookAndFeel;
    juce::ToggleButton button;
    button.setSize (60, 24);

    const auto drawButton = [&]
    { return tova::test::draw (60, 24, [&] (juce::Graphics& g)
                               { lookAndFeel.drawToggleButton (g, button, false, false); }); };
    // The enabled, untoggled, unconnected shape alone, to show that nothing else is drawn without
    // texts.
    const auto shapeOnly = tova::test::draw (60, 24, [&] (juce::Graphics& g)
                                             { lookAndFeel.getDrawHelpers().drawShape (g, {0.0f, 0.0f, 60.0f, 24.0f}, false, false, true, 0); });

    const auto plain = drawButton();
    auto differing = 0;

    for (auto y = 0; y < 24; ++y)
        for (auto x = 0; x < 60; ++x)
            differing += plain.getPixelAt (x, y) != shapeOnly.getPixelAt (x, y) ? 1 : 0;

    EXPECT_EQ (differing, 0);

    // With texts set, the untoggled button writes its off text over the shape.
    lookAndFeel.setToggleTexts ("On", "Off");
    const auto withText = drawButton();
    differing = 0;

    for (auto y = 0; y < 24; ++y)
        for (auto x = 0; x < 60; ++x)
            differing += withText.getPixelAt (x, y) != shapeOnly.getPixelAt (x, y) ? 1 : 0;

    EXPECT_GT (differing, 10) << "the off text is written";
}

TEST (KosPopupMenuItem, IdealSizeIsTheStandardHeightAndTwiceItsWidth)
{
    kosLookAndFeel lookAndFeel;
    int width = 0, height = 0;

    // The width is twice the standard height whatever the text: 24 gives 48.
    lookAndFeel.getIdealPopupMenuItemSize ("A rather long item text", false, 24, width, height);
    EXPECT_EQ (height, 24);
    EXPECT_EQ (width, 48);

    // A zero standard height must still give a positive item height.
    lookAndFeel.getIdealPopupMenuItemSize ("Item", false, 0, width, height);
    EXPECT_GT (height, 0) << "a menu without a standard height still shows its items";
}

TEST (KosPopupMenuItem, TheCentredFormHighlightsInsideTheOutlineAndDrawsSeparatorsAsItems)
{
    kosLookAndFeel lookAndFeel;
    const auto highlight = lookAndFeel.findColour (juce::PopupMenu::highlightedBackgroundColourId);

    // Separator or not, a highlighted item in this form fills from x 1 to x 98, leaving one pixel
    // free on each side of the 100-pixel item.
    for (const auto separator : {false, true})
    {
        const auto image = tova::test::draw (100, 20, [&] (juce::Graphics& g)
                                             { lookAndFeel.drawPopupMenuItem (g, {0, 0, 100, 20}, separator, true, true, false, false, {}, {}, nullptr, nullptr); });

        EXPECT_EQ (image.getPixelAt (0, 10), juce::Colours::white) << "outline thickness left free";
        EXPECT_EQ (image.getPixelAt (1, 10), highlight);
        EXPECT_EQ (image.getPixelAt (98, 10), highlight);
        EXPECT_EQ (image.getPixelAt (99, 10), juce::Colours::white);
    }
}

TEST (KosPopupMenuItem, TheIconFormPutsTheIconLeftAndASeparatorAcrossTheMiddle)
{
    kosLookAndFeel lookAndFeel;
    lookAndFeel.setColour (juce::PopupMenu::textColourId, juce::Colours::black);

    juce::PopupMenu::Item separator;
    separator.isSeparator = true;
    // In this form a separator is a one-pixel line across the middle row, y 10, inset 4 from the
    // left, in the menu's text colour.
    const auto line = tova::test::draw (100, 20, [&] (juce::Graphics& g)
                                        { lookAndFeel.drawPopupMenuItemWithOptions (g, {0, 0, 100, 20}, false, separator, {}); });
    EXPECT_EQ (line.getPixelAt (50, 10), juce::Colours::black);
    EXPECT_EQ (line.getPixelAt (50, 9), juce::Colours::white);
    EXPECT_EQ (line.getPixelAt (2, 10), juce::Colours::white) << "inset by 4";

    // An 8 by 8 red rectangle as the item's image, drawn at its own size.
    auto icon = std::make_unique<juce::DrawableRectangle>();
    icon->setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0.0f, 0.0f, 8.0f, 8.0f)));
    icon->setFill (juce::Colours::red);
    juce::PopupMenu::Item item ("Item");
    item.image = std::move (icon);
    const auto withIcon = tova::test::draw (100, 20, [&] (juce::Graphics& g)
                                            { lookAndFeel.drawPopupMenuItemWithOptions (g, {0, 0, 100, 20}, false, item, {}); });
    EXPECT_EQ (withIcon.getPixelAt (9, 9), juce::Colours::red) << "the icon at its own size, centred in a 12 pixel square";
    EXPECT_EQ (withIcon.getPixelAt (5, 9), juce::Colours::white);
}

//==============================================================================
/** An owner and, optionally, a desktop component named "menu" above or below it. */
class KosPopupDirection : public ::testing::Test
{
protected:
    // Opens a 120 by 100 desktop window named "menu" at x 200 and the given screen y. The window
    // closes when the returned pointer is released.
    std::unique_ptr<DesktopWindow> openMenu (int screenY)
    {
        return std::make_unique<DesktopWindow> (juce::Rectangle<int> (200, screenY, 120, 100), "menu");
    }

    kosLookAndFeel lookAndFeel;
    // The owner covers screen y 300 to 330, so a menu at y 330 lies below it and one at y 200,
    // ending at 300, lies above.
    DesktopWindow owner{{200, 300, 120, 30}, "owner"};
};

TEST_F (KosPopupDirection, ComparesTheTopMostVisibleMenuWithTheOwner)
{
    // Without an owner, or without a visible menu, the direction is 0.
    EXPECT_EQ (lookAndFeel.getPopupDirection(), 0) << "no owner";
    lookAndFeel.setPopupOwner (&owner);
    EXPECT_EQ (lookAndFeel.getPopupDirection(), 0) << "no menu";

    {
        auto below = openMenu (330);
        EXPECT_EQ (lookAndFeel.getPopupDirection(), 1);

        below->setVisible (false);
        EXPECT_EQ (lookAndFeel.getPopupDirection(), 0) << "a hidden menu is not open";
        below->setVisible (true);

        auto above = openMenu (200);
        // Two menus are open; the newer one is top-most and sets the direction.
        EXPECT_EQ (lookAndFeel.getPopupDirection(), 2) << "the newest menu is top-most";

        below->toFront (false);
        EXPECT_EQ (lookAndFeel.getPopupDirection(), 1) << "brought to the front";
    }

    // Once both menus are destroyed, the direction falls back to 0.
    EXPECT_EQ (lookAndFeel.getPopupDirection(), 0);
}

TEST_F (KosPopupDirection, AnOwnerThatIsGoneGivesNoDirection)
{
    auto below = openMenu (330);

    {
        DesktopWindow shortLived ({200, 300, 120, 30}, "owner");
        lookAndFeel.setPopupOwner (&shortLived);
        EXPECT_EQ (lookAndFeel.getPopupDirection(), 1);
    }

    // Destroying the owner clears it from the look-and-feel, so no direction is computed from a
    // stale owner.
    EXPECT_EQ (lookAndFeel.getPopupOwner(), nullptr);
    EXPECT_EQ (lookAndFeel.getPopupDirection(), 0);
}

// The side facing the owner is left open: the menu's background shows there instead of the
// outline.
TEST_F (KosPopupDirection, AMenuBelowItsBoxHasNoTopOutlineAndOneAboveNoBottomOutline)
{
    lookAndFeel.setPopupOwner (&owner);
    const auto background = lookAndFeel.findColour (juce::PopupMenu::backgroundColourId);
    const auto outline = lookAndFeel.getDrawHelpers().getState (true).outlineHighlighted;

    const auto drawBackground = [this]
    { return tova::test::draw (120, 100, [this] (juce::Graphics& g)
                               { lookAndFeel.drawPopupMenuBackground (g, 120, 100); }); };

    {
        auto below = openMenu (330);
        const auto image = drawBackground();
        EXPECT_TRUE (isClose (image.getPixelAt (60, 0), background)) << tova::test::describe (image.getPixelAt (60, 0));
        EXPECT_TRUE (isClose (image.getPixelAt (60, 99), outline)) << tova::test::describe (image.getPixelAt (60, 99));
        EXPECT_TRUE (isClose (image.getPixelAt (0, 50), outline));
    }

    {
        auto above = openMenu (200);
        const auto image = drawBackground();
        EXPECT_TRUE (isClose (image.getPixelAt (60, 0), outline)) << tova::test::describe (image.getPixelAt (60, 0));
        EXPECT_TRUE (isClose (image.getPixelAt (60, 99), background)) << tova::test::describe (image.getPixelAt (60, 99));
    }
}

//==============================================================================
/** A combo box on the desktop, under the kit's look-and-feel, with JUCE's own pop-up menu. */
class KosComboBox : public ::testing::Test
{
protected:
    /** Where JUCE fits a menu: the primary display less its safe-area insets. Windows are
        placed from it, so that the menu opens the same way on a screen of any size. */
    static juce::Rectangle<int> menuArea()
    {
        const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
        return display == nullptr ? juce::Rectangle<int>() : display->safeAreaInsets.subtractedFrom (display->totalArea);
    }

    /** Room for the menu below the box, near the top of the screen. */
    void placeNearTheTop() { place (menuArea().getY() + 100); }

    /** No room for the menu below the box: the window's foot is the screen's. */
    void placeAtTheBottom() { place (menuArea().getBottom() - 50); }

    void place (int screenY)
    {
        // The window sits 100 pixels inside the menu area and at the given screen y, so the
        // available room decides which way JUCE opens the menu.
        window = std::make_unique<DesktopWindow> (juce::Rectangle<int> (menuArea().getX() + 100, screenY, 200, 50));
        box.setLookAndFeel (&lookAndFeel);
        box.addItemList ({"One", "Two", "Three"}, 1);
        box.setBounds (10, 10, 120, 30);
        window->addAndMakeVisible (box);
    }

    void TearDown() override
    {
        // The pop-up is hidden and the message loop runs briefly before the box is removed and its
        // look-and-feel detached.
        box.hidePopup();
        tova::test::runMessageLoopFor (30);

        if (window != nullptr)
            window->removeAllChildren();

        box.setLookAndFeel (nullptr);
    }

    /** The rows of the arrow's area that hold bright arrow pixels: their first and last width. */
    static std::pair<int, int> arrowEndWidths (const juce::Image& image)
    {
        // Scans rows 1 to 28 of the arrow's columns, 99 to 116, and records how many bright pixels
        // each row holds.
        std::vector<int> widths;

        for (auto y = 1; y < 29; ++y)
        {
            auto count = 0;

            for (auto x = 99; x < 117; ++x)
                count += tova::test::brightnessAt (image, x, y) > 0.3f ? 1 : 0;

            if (count > 0)
                widths.push_back (count);
        }

        if (widths.empty())
            return {0, 0};

        // The first and last widths show the arrow's direction: wider at the top points down, and
        // wider at the bottom points up.
        return {widths.front(), widths.back()};
    }

    kosLookAndFeel lookAndFeel;
    std::unique_ptr<DesktopWindow> window;
    juce::ComboBox box;
};

TEST_F (KosComboBox, OpenBelowItHasSquareBottomCornersAndAnArrowPointingUp)
{
    placeNearTheTop();
    // The box is the owner, so an open menu below it gives direction 1.
    lookAndFeel.setPopupOwner (&box);

    const auto closed = tova::test::render (box);
    // While closed, the bottom-left corner is rounded and keeps the bright canvas.
    EXPECT_GT (tova::test::brightnessAt (closed, 0, 29), 0.9f) << "rounded while closed";
    const auto closedArrow = arrowEndWidths (closed);
    EXPECT_LT (closedArrow.second, closedArrow.first) << "points down while closed";

    box.showPopup();
    ASSERT_TRUE (box.isPopupActive());
    ASSERT_EQ (lookAndFeel.getPopupDirection(), 1);

    const auto open = tova::test::render (box);
    // With the menu below, the bottom corners are drawn square towards it.
    EXPECT_LT (tova::test::brightnessAt (open, 0, 29), 0.8f) << "square bottom-left corner";
    EXPECT_LT (tova::test::brightnessAt (open, 119, 29), 0.8f) << "square bottom-right corner";
    EXPECT_GT (tova::test::brightnessAt (open, 0, 0), 0.9f) << "rounded top corner";

    const auto arrow = arrowEndWidths (open);
    EXPECT_GT (arrow.second, arrow.first) << "points up";
}

TEST_F (KosComboBox, OpenAboveItHasSquareTopCornersAndAnArrowPointingDown)
{
    placeAtTheBottom();
    lookAndFeel.setPopupOwner (&box);

    box.showPopup();
    ASSERT_TRUE (box.isPopupActive());
    // Placed at the bottom of the screen, the menu opens above, giving direction 2 and square top
    // corners.
    ASSERT_EQ (lookAndFeel.getPopupDirection(), 2);

    const auto open = tova::test::render (box);
    EXPECT_LT (tova::test::brightnessAt (open, 0, 0), 0.8f) << "square top-left corner";
    EXPECT_GT (tova::test::brightnessAt (open, 0, 29), 0.9f) << "rounded bottom corner";

    const auto arrow = arrowEndWidths (open);
    EXPECT_LT (arrow.second, arrow.first) << "points down";
}

// Nothing in the kit sets the pop-up owner: a combo box opened under the look-and-feel, and
// its menu, must still draw.
TEST_F (KosComboBox, WithoutAPopupOwnerTheBoxAndItsMenuDrawAsIfNoMenuWereOpen)
{
    placeNearTheTop();
    box.showPopup();
    ASSERT_TRUE (box.isPopupActive());
    EXPECT_EQ (lookAndFeel.getPopupDirection(), 0);

    const auto open = tova::test::render (box);
    // With direction 0, the box still draws square bottom corners, treating the open menu as
    // below.
    EXPECT_LT (tova::test::brightnessAt (open, 0, 29), 0.8f) << "square towards the menu, taken as below";

    juce::Component* menu = nullptr;

    // Desktop components are walked from the last index down, keeping any named "menu", to find
    // JUCE's menu window.
    for (auto i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
        if (auto* c = juce::Desktop::getInstance().getComponent (i); c->getName() == "menu")
            menu = c;

    ASSERT_NE (menu, nullptr) << "JUCE's menu window";
    const auto menuImage = tova::test::render (*menu);
    // The menu's bottom edge gets the highlighted outline, just as a menu below its owner does.
    EXPECT_TRUE (isClose (menuImage.getPixelAt (menu->getWidth() / 2, menu->getHeight() - 1),
                          lookAndFeel.getDrawHelpers().getState (true).outlineHighlighted, 40))
        << tova::test::describe (menuImage.getPixelAt (menu->getWidth() / 2, menu->getHeight() - 1));
}

//==============================================================================
struct ListButtonCase
{
    const char* name;
    int owner; // 0 none, 1 with its own colour, 2 gone
    juce::uint32 expected;
};

class KosEditableListButtons : public ::testing::TestWithParam<ListButtonCase>
{
};

TEST_P (KosEditableListButtons, AnActiveAddButtonTakesTheOwnersColourElseTheLookAndFeels)
{
    const auto& param = GetParam();
    kosLookAndFeel lookAndFeel;
    // The look-and-feel's own colour, used when no owner supplies one.
    lookAndFeel.setColour (kosLookAndFeel::activeAddButtonColourId, juce::Colour (0xff3d7ec8));
    auto owner = std::make_unique<juce::Component>();
    // The owner's colour differs, so the drawing shows which of the two was used.
    owner->setColour (kosLookAndFeel::activeAddButtonColourId, juce::Colour (0xff00ff00));

    if (param.owner != 0)
        lookAndFeel.setPopupOwner (owner.get());

    // The owner is set and then destroyed, so the drawing must fall back to the look-and-feel's
    // colour.
    if (param.owner == 2)
        owner.reset();

    juce::DrawableButton button ("add", juce::DrawableButton::ImageFitted);
    button.setLookAndFeel (&lookAndFeel);
    // Without an edge indent the drawable fills the whole button, so pixel positions such as (6,
    // 4) are fixed.
    button.setEdgeIndent (0);
    button.setSize (40, 20);
    kostrel::ButtonDrawableAdapter::applyTo (button, &kostrel::EditableComboBoxLookAndFeelMethods::drawAddButton);
    // A toggled-on add button is the active one that takes the special colour.
    button.setToggleState (true, juce::dontSendNotification);

    const auto image = tova::test::render (button);
    EXPECT_TRUE (isClose (image.getPixelAt (6, 4), juce::Colour (param.expected)))
        << tova::test::describe (image.getPixelAt (6, 4));
    EXPECT_EQ (image.getPixelAt (1, 4), juce::Colours::white) << "the add shape starts 3 pixels in";
    button.setLookAndFeel (nullptr);
}

INSTANTIATE_TEST_SUITE_P (Owners, KosEditableListButtons,
                          ::testing::Values (ListButtonCase{"noOwner", 0, 0xff3d7ec8},
                                             ListButtonCase{"ownersOwnColour", 1, 0xff00ff00},
                                             ListButtonCase{"ownerGone", 2, 0xff3d7ec8}),
                          [] (const auto& paramInfo)
                          { return std::string (paramInfo.param.name); });
} // namespace
