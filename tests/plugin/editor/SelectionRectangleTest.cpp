/*
 * Exercises SelectionRectangle on a 461 x 372 display. The tests cover making a selection by click
 * or by drag, the hover flags and cursors over its edges and inside it, and the row of EQ, Invert
 * and Discard buttons. They also cover resizing with a minimum size, moving clamped to the
 * display, clearing by double-click, and shading. Each fixture builds a controller, a plain
 * display component and a rectangle that fills it; the tests feed mouse events straight to the
 * rectangle and read the selection back from the controller. select sets a selection and ends its
 * gestures, so every test starts with no gesture open.
 */
#include "EditorFixtures.h"

#include "tova/editor/ColourPalette.h"
#include "tova/editor/SelectionRectangle.h"

#include "support/MessageLoop.h"
#include "support/Pixels.h"
#include "support/WidgetFixtures.h"

namespace tova::test
{
namespace
{
using namespace kostrel::TOVA;
using Cursor = juce::MouseCursor;

/** Blending in the renderer rounds differently from juce::Colour; one step apart is the same. */
::testing::AssertionResult sameColour (juce::Colour actual, juce::Colour expected)
{
    // A difference of one step per component is accepted.
    if (isClose (actual, expected, 1))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << describe (actual) << " instead of " << describe (expected);
}

/** A 461 x 372 display with the selection on it. */
class SelectionFixture : public ControllerFixture
{
protected:
    SelectionFixture()
    {
        display.setSize (461, 372);
        display.addAndMakeVisible (rectangle);
        // The rectangle covers the whole display, so its coordinates and the display's coordinates
        // are the same.
        rectangle.setBounds (display.getLocalBounds());
    }

    // Ends any gesture a test left open before the base fixture's controller is destroyed.
    ~SelectionFixture() override { controller.endAllGestures(); }

    void select (juce::Rectangle<int> r)
    {
        controller.setSelection (r);
        // Ends any gestures the change left open, so the test's own events start with none open.
        controller.endAllGestures();
    }

    void click (juce::Point<int> p)
    {
        // A move comes first, as it would with a real mouse, so the hover state is set before the
        // press.
        rectangle.mouseMove (makeMouseEventAt (rectangle, p, p));
        rectangle.mouseDown (makeMouseEventAt (rectangle, p, p));
        rectangle.mouseUp (makeMouseEventAt (rectangle, p, p));
    }

    void drag (juce::Point<int> from, juce::Point<int> to)
    {
        rectangle.mouseMove (makeMouseEventAt (rectangle, from, from));
        rectangle.mouseDown (makeMouseEventAt (rectangle, from, from));
        // The drag and the release keep the press position as their origin, passed as the second
        // point.
        rectangle.mouseDrag (makeMouseEventAt (rectangle, to, from, true));
        rectangle.mouseUp (makeMouseEventAt (rectangle, to, from, true));
    }

    juce::Button& eqButton() { return findOne<juce::Button> (rectangle, {named ("EQ")}); }
    juce::Button& invertButton() { return findOne<juce::Button> (rectangle, {named ("Invert")}); }
    juce::Button& discardButton() { return findOne<juce::Button> (rectangle, {named ("Discard")}); }

    juce::Image paintOnGrey()
    {
        // Paints only the rectangle over mid-grey, so shaded areas show as a darker grey and
        // unshaded areas as the plain grey.
        return draw (
            461, 372, [this] (juce::Graphics& g)
            { rectangle.paint (g); },
            juce::Colour (0xff808080));
    }

    juce::Component display;
    SelectionRectangle rectangle{controller, display};
};

//==============================================================================
struct ClickCase
{
    const char* name;
    juce::Point<int> at;
    juce::Rectangle<int> selection;
};

void PrintTo (const ClickCase& c, std::ostream* os) { *os << c.name; }

class SelectionClick : public SelectionFixture, public ::testing::WithParamInterface<ClickCase>
{
};

TEST_P (SelectionClick, OnNoSelectionMakesABoxOfThirteenPercentCentredOnThePress)
{
    // The expected rows put the box 29 pixels left and 30 right of the press and 24 above and
    // below it, clipped to the display. A press at (200, 200) gives x 171 to 230 and y 176 to 224;
    // a press at (10, 10) gives 0 to 40 and 0 to 34.
    click (GetParam().at);
    EXPECT_EQ (controller.getSelection(), GetParam().selection);
}

INSTANTIATE_TEST_SUITE_P (
    On461x372, SelectionClick,
    ::testing::Values (ClickCase{"middle", {200, 200}, {171, 176, 59, 48}},
                       ClickCase{"topLeftCorner", {10, 10}, {0, 0, 40, 34}},
                       ClickCase{"bottomRightCorner", {460, 371}, {431, 347, 30, 25}}),
    [] (const ::testing::TestParamInfo<ClickCase>& param)
    { return std::string (param.param.name); });

TEST_F (SelectionFixture, DragOnNoSelectionEnclosesTheDragAndTheBox)
{
    drag ({100, 100}, {300, 120});
    // The press makes the box 71 to 130 by 76 to 124 around (100, 100). The release at (300, 120)
    // stretches it right to 300, a width of 229, while y 120 is already inside, so the height
    // stays 48.
    EXPECT_EQ (controller.getSelection(), juce::Rectangle<int> (71, 76, 229, 48));
}

//==============================================================================
struct HoverCase
{
    const char* name;
    juce::Point<int> at;
    int flags;
    Cursor::StandardCursorType cursor;
};

void PrintTo (const HoverCase& c, std::ostream* os) { *os << c.name; }

class SelectionHover : public SelectionFixture, public ::testing::WithParamInterface<HoverCase>
{
};

TEST_P (SelectionHover, FlagsThePartsUnderTheMouseWithTheirCursor)
{
    select ({171, 176, 59, 48});
    const auto& c = GetParam();

    rectangle.mouseMove (makeMouseEventAt (rectangle, c.at, c.at));

    // The flags are 1 inside, 2 top, 4 right, 8 bottom and 16 left, with corners as sums. (171,
    // 176) on the top-left corner gives 2 + 16 = 18 and does not include the inner flag.
    EXPECT_EQ (rectangle.getHoverEdges(), c.flags);
    // Once a selection exists, the dragging hand shows both inside and outside it.
    EXPECT_TRUE (rectangle.getMouseCursor() == Cursor (c.cursor));
}

// The edge band reaches beyond the box. (241, 235), 11 pixels past the right edge at 230 and past
// the bottom at 224, still counts as the bottom-right corner; (242, 200), 12 pixels past, counts
// as nothing.
INSTANTIATE_TEST_SUITE_P (
    OnTheDefaultBox, SelectionHover,
    ::testing::Values (HoverCase{"inner", {200, 200}, 1, Cursor::DraggingHandCursor},
                       HoverCase{"outside", {50, 50}, 0, Cursor::DraggingHandCursor},
                       HoverCase{"top", {200, 170}, 2, Cursor::TopEdgeResizeCursor},
                       HoverCase{"bottom", {200, 230}, 8, Cursor::BottomEdgeResizeCursor},
                       HoverCase{"left", {165, 200}, 16, Cursor::LeftEdgeResizeCursor},
                       HoverCase{"right", {235, 200}, 4, Cursor::RightEdgeResizeCursor},
                       HoverCase{"topLeft", {171, 176}, 18, Cursor::TopLeftCornerResizeCursor},
                       HoverCase{"topRight", {229, 176}, 6, Cursor::TopRightCornerResizeCursor},
                       HoverCase{"bottomLeft", {160, 235}, 24, Cursor::BottomLeftCornerResizeCursor},
                       HoverCase{"bottomRight", {241, 235}, 12, Cursor::BottomRightCornerResizeCursor},
                       HoverCase{"justBeyondTheBand", {242, 200}, 0, Cursor::DraggingHandCursor}),
    [] (const ::testing::TestParamInfo<HoverCase>& param)
    { return std::string (param.param.name); });

TEST_F (SelectionFixture, NoSelectionShowsACrosshairAndNoButtons)
{
    rectangle.mouseMove (makeMouseEventAt (rectangle, {200, 200}, {200, 200}));
    // With no selection the cursor is a crosshair, and a press makes a new box.
    EXPECT_TRUE (rectangle.getMouseCursor() == Cursor (Cursor::CrosshairCursor));
    EXPECT_FALSE (eqButton().isVisible());
    EXPECT_FALSE (invertButton().isVisible());
    EXPECT_FALSE (discardButton().isVisible());
}

//==============================================================================
struct ButtonRowCase
{
    const char* name;
    juce::Rectangle<int> selection;
    juce::Rectangle<int> eq, invert, discard;
};

void PrintTo (const ButtonRowCase& c, std::ostream* os) { *os << c.name; }

class SelectionButtons : public SelectionFixture, public ::testing::WithParamInterface<ButtonRowCase>
{
};

TEST_P (SelectionButtons, SitInARowAtTheSelection)
{
    const auto& c = GetParam();
    select (c.selection);

    EXPECT_TRUE (eqButton().isVisible());
    EXPECT_EQ (eqButton().getBounds(), c.eq);
    EXPECT_EQ (invertButton().getBounds(), c.invert);
    EXPECT_EQ (discardButton().getBounds(), c.discard);
}

// Above the selection the row sits one button height up, with EQ 2 pixels left of the selection,
// Invert 30 further on, and Discard starting at the selection's right edge. With a top under 25
// the row moves inside: EQ sits at the left and Discard ends at the right edge. At the display's
// right border Discard is pushed back to 461 - 25 = 436.
INSTANTIATE_TEST_SUITE_P (
    Rows, SelectionButtons,
    ::testing::Values (ButtonRowCase{"above", {171, 176, 59, 48}, {169, 151, 25, 25}, {199, 151, 25, 25}, {230, 151, 25, 25}},
                       ButtonRowCase{"insideNearTheTop", {100, 24, 100, 48}, {100, 24, 25, 25}, {130, 24, 25, 25}, {175, 24, 25, 25}},
                       ButtonRowCase{"aboveAtTheLeastDistanceFromTheTop", {100, 25, 100, 48}, {98, 0, 25, 25}, {128, 0, 25, 25}, {200, 0, 25, 25}},
                       ButtonRowCase{"atTheRightBorder", {380, 100, 81, 48}, {378, 75, 25, 25}, {408, 75, 25, 25}, {436, 75, 25, 25}}),
    [] (const ::testing::TestParamInfo<ButtonRowCase>& param)
    { return std::string (param.param.name); });

//==============================================================================
TEST_F (SelectionFixture, EdgeDragsKeepThirteenPercentOfTheWidthRounded)
{
    // The minimum size is 13% of the 461 width, rounded: 59.93 becomes 60.
    click ({200, 200});
    ASSERT_EQ (controller.getSelection(), juce::Rectangle<int> (171, 176, 59, 48));

    // Dragging the top edge down by 1 would leave a height of 47. Instead the height becomes 60
    // with the bottom kept at 224, so the top moves up to 164.
    drag ({200, 176}, {200, 177});
    EXPECT_EQ (controller.getSelection(), juce::Rectangle<int> (171, 164, 59, 60));

    // Pulling the left edge past the right one stops at a width of 60 with the right edge kept at
    // 230, so x becomes 170.
    drag ({171, 200}, {300, 200});
    EXPECT_EQ (controller.getSelection(), juce::Rectangle<int> (170, 164, 60, 60));

    // (229, 223) is the bottom-right corner; dragging it to (400, 300) moves the right edge to 400
    // and the bottom to 300.
    drag ({229, 223}, {400, 300});
    EXPECT_EQ (controller.getSelection(), juce::Rectangle<int> (170, 164, 230, 136));
}

TEST_F (SelectionFixture, MovingStopsAtTheDisplayBorder)
{
    select ({171, 176, 59, 48});

    // A move of (+30, -10) shifts the box from (171, 176) to (201, 166).
    drag ({200, 200}, {230, 190});
    EXPECT_EQ (controller.getSelection(), juce::Rectangle<int> (201, 166, 59, 48));

    // The press is outside the box; the move of (-550, +850) is clamped to x 0 and y 372 - 48 =
    // 324.
    drag ({50, 50}, {-500, 900});
    EXPECT_EQ (controller.getSelection(), juce::Rectangle<int> (0, 324, 59, 48)) << "from outside it moves as from inside";
}

TEST_F (SelectionFixture, DoubleClickClearsOnlyFromTheInnerArea)
{
    select ({171, 176, 59, 48});

    // (171, 200) is on the left edge, not in the inner area, so this double-click keeps the
    // selection.
    click ({171, 200});
    rectangle.mouseDoubleClick (makeMouseEventAt (rectangle, {171, 200}, {171, 200}, false, 2));
    EXPECT_FALSE (controller.getSelection().isEmpty());

    click ({200, 200});
    rectangle.mouseDoubleClick (makeMouseEventAt (rectangle, {200, 200}, {200, 200}, false, 2));
    EXPECT_TRUE (controller.getSelection().isEmpty());
}

// Events reach the rectangle from Discard through its mouse listener, in Discard's own
// coordinates; read as they come, a drag from there resizes to the button's local x or y.
TEST_F (SelectionFixture, DragStartedOnDiscardWorksInDisplayCoordinates)
{
    select ({171, 176, 59, 48});
    auto& discard = discardButton();
    ASSERT_EQ (discard.getBounds(), juce::Rectangle<int> (230, 151, 25, 25));

    // (0, 24) on the button is (230, 175) on the display: the top-right corner.
    rectangle.mouseMove (makeMouseEventAt (discard, {0, 24}, {0, 24}));
    EXPECT_EQ (rectangle.getHoverEdges(), 6);

    rectangle.mouseDown (makeMouseEventAt (discard, {0, 24}, {0, 24}));
    // Dragged to (20, -20) on the button, which is (250, 131) on the display. The right edge goes
    // to 250, a width of 79 from 171, and the top goes to 131, a height of 93 up from 224.
    rectangle.mouseDrag (makeMouseEventAt (discard, {20, -20}, {0, 24}, true));
    rectangle.mouseUp (makeMouseEventAt (discard, {20, -20}, {0, 24}, true));

    EXPECT_EQ (controller.getSelection(), juce::Rectangle<int> (171, 131, 79, 93));
}

TEST_F (SelectionFixture, DiscardClickedWithoutTheMouseEndsItsGestures)
{
    select ({171, 176, 59, 48});
    HostRecorder host (processor);

    // onClick is called directly, with no mouse press or release around it.
    discardButton().onClick();

    EXPECT_TRUE (controller.getSelection().isEmpty());
    const auto events = host.take();
    ASSERT_FALSE (events.empty());
    // Each begin has a matching end, so no host gesture stays open after the discard.
    EXPECT_EQ (std::count_if (events.begin(), events.end(), [] (const std::string& e)
                              { return e.rfind ("begin", 0) == 0; }),
               std::count_if (events.begin(), events.end(), [] (const std::string& e)
                              { return e.rfind ("end", 0) == 0; }));
    EXPECT_EQ (events.back(), "end AzimuthRight");
}

//==============================================================================
TEST_F (SelectionFixture, ShadesOutsideOrInsideAndOutlinesBypassedOnly)
{
    select ({171, 176, 59, 48});
    const juce::Point<int> outside (50, 50), inside (200, 200), edge (171, 200);
    const auto grey = juce::Colour (0xff808080);

    savePng (render (display, juce::Colour (0xff212226)), "selection", "plain");

    auto image = paintOnGrey();
    // Without inversion the area outside the selection is darkened and the inside is left as it
    // is; the edge pixel is drawn in palette colour 13.
    EXPECT_TRUE (sameColour (image.getPixelAt (outside.x, outside.y), grey.overlaidWith (juce::Colours::black.withAlpha ((juce::uint8) 153))));
    EXPECT_EQ (image.getPixelAt (inside.x, inside.y), grey);
    EXPECT_EQ (image.getPixelAt (edge.x, edge.y), juce::Colour (colourPalette[13]));

    controller.setInverted (true);
    image = paintOnGrey();
    EXPECT_EQ (image.getPixelAt (outside.x, outside.y), grey);
    // Inversion swaps the shading. The inside is darkened more heavily, the outside is left plain,
    // and the outline is drawn at partial alpha over the shade.
    EXPECT_TRUE (sameColour (image.getPixelAt (inside.x, inside.y), grey.overlaidWith (juce::Colours::black.withAlpha ((juce::uint8) 230))));
    EXPECT_TRUE (sameColour (image.getPixelAt (edge.x, edge.y), grey.overlaidWith (juce::Colours::black.withAlpha ((juce::uint8) 230)).overlaidWith (juce::Colour (colourPalette[13]).withAlpha ((juce::uint8) 128))));

    savePng (render (display, juce::Colour (0xff212226)), "selection", "inverted");

    controller.setEqEnabled (false);
    image = paintOnGrey();
    // With the EQ off, neither side is shaded.
    EXPECT_EQ (image.getPixelAt (outside.x, outside.y), grey);
    EXPECT_EQ (image.getPixelAt (inside.x, inside.y), grey);
}

TEST_F (SelectionFixture, InvertWhileBypassedSwitchesTheEffectOn)
{
    select ({171, 176, 59, 48});
    controller.setEqEnabled (false);
    ASSERT_FALSE (eqButton().getToggleState());

    // Switching to Invert while the effect is bypassed also enables the EQ, and both buttons show
    // as on.
    invertButton().onClick();

    EXPECT_TRUE (controller.isInverted());
    EXPECT_TRUE (controller.isEqEnabled());
    EXPECT_TRUE (invertButton().getToggleState());
    EXPECT_TRUE (eqButton().getToggleState());

    eqButton().onClick();
    // A click on EQ then turns the bypass parameter on.
    EXPECT_TRUE (processor.getBypassParameter()->get());
    runMessageLoopFor (10);
}
} // namespace
} // namespace tova::test
