/*
 * Tests the switch and text-toggle painters and findFirstColour by rendering ToggleButtons into
 * images and reading pixels. boundsOf returns the box around the pixels near a colour in an area,
 * which finds the knob, the track and the captions without depending on exact edge pixels.
 * makeSwitch gives each part of the switch its own primary colour so the parts can be told apart.
 * The outline cases put the button in a desktop window and use ScopedMouseOver, so that
 * isMouseOver is true while it renders. Each parameterised suite names its cases for the test
 * output.
 */
#include "support/MouseOver.h"
#include "support/Pixels.h"
#include "support/WidgetFixtures.h"

#include "kit/lookandfeel/ToggleButtonPainters.h"
#include "kit/models/PropertyKeys.h"
#include "kit/widgets/ToggleButton.h"

#include <gtest/gtest.h>

namespace
{
using kostrel::findFirstColour;
using kostrel::Components::ToggleButton;
using tova::test::isClose;
namespace ids = kostrel::ToggleButtonColourIds;

// Pure primaries lie far apart, so a small tolerance tells them apart.
const juce::Colour blue (0xff0000ff), red (0xffff0000), green (0xff00ff00), black (0xff000000);

/** The bounds of the pixels that are close to the colour, inside the area. */
juce::Rectangle<int> boundsOf (const juce::Image& image, juce::Colour colour, juce::Rectangle<int> area, int tolerance = 60)
{
    // Collects one-pixel rectangles. getBounds returns their enclosing box, or an empty rectangle
    // when nothing matched, which the tests read as absent.
    juce::RectangleList<int> found;

    for (auto y = area.getY(); y < area.getBottom(); ++y)
        for (auto x = area.getX(); x < area.getRight(); ++x)
            if (isClose (image.getPixelAt (x, y), colour, tolerance))
                found.add ({x, y, 1, 1});

    return found.getBounds();
}

/** A switch in blue with a red knob, green outline and black captions "ON" / "OFF". */
std::unique_ptr<ToggleButton> makeSwitch (int width, int height)
{
    // The painter is passed as a function, so the same ToggleButton class draws either a switch or
    // a text toggle.
    auto button = std::make_unique<ToggleButton> ("switch", &kostrel::paintSwitchButton);
    button->setSize (width, height);
    button->setColour (ids::buttonBackgroundColourId, blue);
    button->setColour (ids::buttonOutlineColourId, green);
    button->setColour (ids::switchKnobColourId, red);
    button->setColour (ids::buttonTextColourId, black);
    // Captions are read from the component properties under these keys, not from the button's
    // name.
    button->getProperties().set (kos::OnTextId, "ON");
    button->getProperties().set (kos::OffTextId, "OFF");
    return button;
}

//==============================================================================
struct KnobCase
{
    const char* name;
    bool on;
    // The knob's expected bounds, found with tolerance 2.
    juce::Rectangle<int> knob;
};

class SwitchButton : public ::testing::TestWithParam<KnobCase>
{
};

TEST_P (SwitchButton, KnobSitsAtTheTopWhileOnAndAtTheBottomWhileOff)
{
    const auto& param = GetParam();
    // At 100 by 40 the track is 16 wide on the left. The knob is 12 by 14 at x 2 and starts at y 2
    // when on and at y 24 when off, leaving a margin of 2 at the top or bottom. The green outline
    // sits at x 15, the blue fill ends before it, and x 16 stays white.
    auto button = makeSwitch (100, 40);
    button->setToggleState (param.on, juce::dontSendNotification);
    const auto image = tova::test::render (*button);

    EXPECT_EQ (boundsOf (image, red, {0, 0, 16, 40}, 2), param.knob) << "knob";
    // Blue is searched 40 columns wide so that any spill to the right of the track would widen the
    // bounds.
    EXPECT_EQ (boundsOf (image, blue, {0, 0, 40, 40}, 2).getRight(), 15) << "track 16 wide, outlined at x 15";
    EXPECT_TRUE (isClose (image.getPixelAt (15, 20), green));
    EXPECT_TRUE (isClose (image.getPixelAt (16, 20), juce::Colours::white)) << "nothing right of the track";
}

INSTANTIATE_TEST_SUITE_P (States, SwitchButton,
                          ::testing::Values (KnobCase{"on", true, {2, 2, 12, 14}}, KnobCase{"off", false, {2, 24, 12, 14}}),
                          [] (const auto& paramInfo)
                          { return std::string (paramInfo.param.name); });

TEST (SwitchButtonCaptions, ShowBothTextsInTheColumnBesideTheTrack)
{
    auto button = makeSwitch (100, 40);
    const auto image = tova::test::render (*button);

    // The column right of the track is split into halves; each caption is looked for in its own 20
    // rows.
    const auto onCaption = boundsOf (image, black, {16, 0, 84, 20});
    const auto offCaption = boundsOf (image, black, {16, 20, 84, 20});

    ASSERT_FALSE (onCaption.isEmpty());
    ASSERT_FALSE (offCaption.isEmpty());
    // The captions start about 5 pixels into the column. ON ends by row 17 and OFF starts at row
    // 23 or below and reaches the bottom.
    EXPECT_NEAR (onCaption.getX(), 21, 1) << onCaption.toString();
    EXPECT_NEAR (offCaption.getX(), 21, 1) << offCaption.toString();
    EXPECT_LE (onCaption.getBottom(), 17) << "on text in the top 16 rows";
    EXPECT_GE (offCaption.getY(), 23) << "off text in the bottom 16 rows";
    EXPECT_NEAR (offCaption.getBottom(), 40, 1) << "placed at the bottom";

    // Captions wider than the column are reduced to its 79 pixels.
    button->getProperties().set (kos::OnTextId, "Caption too wide");
    // Tolerance 120 also counts the faint pixels of squeezed text. The caption must span at least
    // 75 pixels and stay inside the column.
    const auto narrowed = boundsOf (tova::test::render (*button), black, {16, 0, 84, 20}, 120);
    EXPECT_GE (narrowed.getX(), 20);
    EXPECT_LE (narrowed.getRight(), 101);
    EXPECT_GE (narrowed.getWidth(), 75);
}

TEST (SwitchButtonCaptions, ASwitchWithoutSpareWidthHasNoCaption)
{
    // The width equals the track, so the caption column is zero wide: no black is drawn, but the
    // knob still is.
    auto button = makeSwitch (16, 40);
    const auto image = tova::test::render (*button);
    EXPECT_TRUE (boundsOf (image, black, image.getBounds()).isEmpty());
    EXPECT_FALSE (boundsOf (image, red, image.getBounds(), 2).isEmpty()) << "the knob is drawn";
}

//==============================================================================
TEST (FindFirstColour, TriesTheComponentThenItsLookAndFeelForEachIdentifierInOrder)
{
    // Each identifier is tried in list order, and for each one the component's own colour is
    // checked before its look-and-feel's. The fallback is returned only when no identifier is set
    // anywhere. At the last step 0x200101 is found on the look-and-feel before the component's
    // 0x200001 is looked at, so red wins.
    juce::LookAndFeel_V4 lookAndFeel;
    juce::Component component;
    component.setLookAndFeel (&lookAndFeel);
    const juce::WeakReference<juce::Component> ref (&component);
    const juce::Colour fallback (0xff123456);

    EXPECT_EQ (findFirstColour (ref, {0x200101, 0x200001}, fallback), fallback);

    lookAndFeel.setColour (0x200001, green);
    EXPECT_EQ (findFirstColour (ref, {0x200101, 0x200001}, fallback), green) << "look-and-feel, second identifier";

    component.setColour (0x200001, blue);
    EXPECT_EQ (findFirstColour (ref, {0x200101, 0x200001}, fallback), blue) << "own before the look-and-feel's";

    lookAndFeel.setColour (0x200101, red);
    EXPECT_EQ (findFirstColour (ref, {0x200101, 0x200001}, fallback), red) << "an earlier identifier wins";

    component.setLookAndFeel (nullptr);
}

TEST (FindFirstColour, AComponentThatIsGoneHasNoOwnColours)
{
    // The reference becomes null when the component is destroyed; the red set on it must not be
    // returned, and the fallback is.
    juce::WeakReference<juce::Component> ref;

    {
        juce::Component component;
        component.setColour (0x200101, red);
        ref = &component;
    }

    EXPECT_EQ (findFirstColour (ref, {0x200101}, blue), blue);
}

TEST (FindFirstColour, TheParentsLookAndFeelServesAComponentWithoutOne)
{
    juce::LookAndFeel_V4 lookAndFeel;
    lookAndFeel.setColour (0x200101, red);
    juce::Component parent, child;
    parent.setLookAndFeel (&lookAndFeel);
    parent.addChildComponent (child);

    // The child has no look-and-feel of its own, so the parent's one answers and red is found.
    EXPECT_EQ (findFirstColour (&child, {0x200101}, blue), red);
    // Detaches the child and clears the look-and-feel before the locals are destroyed.
    parent.removeAllChildren();
    parent.setLookAndFeel (nullptr);
}

//==============================================================================
struct BackgroundCase
{
    const char* name;
    bool on;
    bool ownOffColour;
    juce::uint32 expected;
};

class TextToggleBackground : public ::testing::TestWithParam<BackgroundCase>
{
};

// The off background colour applies only while the button is off, and only when set on the button.
// Otherwise the look-and-feel's green background serves both states, as the four cases list.
TEST_P (TextToggleBackground, TheOffBackgroundColourCountsOnlyWhileOff)
{
    const auto& param = GetParam();
    juce::LookAndFeel_V4 lookAndFeel;
    lookAndFeel.setColour (ids::buttonBackgroundColourId, green);

    ToggleButton button ("push", &kostrel::paintTextToggleButton);
    button.setLookAndFeel (&lookAndFeel);
    button.setSize (60, 30);
    button.setToggleState (param.on, juce::dontSendNotification);

    if (param.ownOffColour)
        button.setColour (ids::buttonBackgroundOffColourId, red);

    const auto image = tova::test::render (button, juce::Colours::white);
    // (30, 5) lies inside the 60 by 30 button, away from its edges.
    EXPECT_TRUE (isClose (image.getPixelAt (30, 5), juce::Colour (param.expected)))
        << tova::test::describe (image.getPixelAt (30, 5));
    button.setLookAndFeel (nullptr);
}

INSTANTIATE_TEST_SUITE_P (States, TextToggleBackground,
                          ::testing::Values (BackgroundCase{"onLookAndFeel", true, false, 0xff00ff00},
                                             BackgroundCase{"offLookAndFeel", false, false, 0xff00ff00},
                                             BackgroundCase{"onIgnoresOffColour", true, true, 0xff00ff00},
                                             BackgroundCase{"offUsesOffColour", false, true, 0xffff0000}),
                          [] (const auto& paramInfo)
                          { return std::string (paramInfo.param.name); });

TEST (TextToggleButton, WithoutKitColoursIsTransparentWithAGreyOutlineAndWhiteText)
{
    ToggleButton button ("push", &kostrel::paintTextToggleButton);
    button.setSize (80, 30);
    button.getProperties().set (kos::OffTextId, "OFF");
    // Rendering onto transparent black means alpha 0 proves that no background was filled.
    const auto image = tova::test::render (button, juce::Colours::transparentBlack);

    EXPECT_EQ (image.getPixelAt (4, 4).getAlpha(), 0) << "transparent background";
    // (0, 15) and (40, 29) are the middle of the left edge and of the bottom edge of the 80 by 30
    // button.
    EXPECT_TRUE (isClose (image.getPixelAt (0, 15), juce::Colour (0xff9c9c9c)))
        << tova::test::describe (image.getPixelAt (0, 15));
    EXPECT_TRUE (isClose (image.getPixelAt (40, 29), juce::Colour (0xff9c9c9c)));

    const auto text = boundsOf (image, juce::Colours::white, {2, 2, 76, 26}, 30);
    EXPECT_FALSE (text.isEmpty()) << "white off text";
    EXPECT_NEAR (text.getCentreX(), 40, 2) << "centred";
}

TEST (TextToggleButton, ShowsTheOnTextWhileOnAndNoTextWhenItIsEmpty)
{
    ToggleButton button ("push", &kostrel::paintTextToggleButton);
    button.setSize (80, 30);
    button.setColour (ids::buttonTextColourId, black);
    button.getProperties().set (kos::OnTextId, "ON");

    // No OFF text is set, so the off state must draw no text at all.
    const auto offImage = tova::test::render (button);
    EXPECT_TRUE (boundsOf (offImage, black, {2, 2, 76, 26}).isEmpty()) << "empty off text";

    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_FALSE (boundsOf (tova::test::render (button), black, {2, 2, 76, 26}).isEmpty());
}

TEST (TextToggleButton, ReadsNumbersGivenAsTextAndIgnoresWhatIsNoNumber)
{
    // The corner radius and shadow width are properties that may hold numbers or text. Only the
    // corner pixels are compared, as they show the radius.
    const auto renderWith = [] (const juce::var& radius, const juce::var& shadow)
    {
        ToggleButton button ("push", &kostrel::paintTextToggleButton);
        button.setSize (60, 30);
        button.setColour (ids::buttonBackgroundColourId, blue);
        button.getProperties().set (kos::roundedOutlineCornerRadiusInPx, radius);
        button.getProperties().set (kos::ShadowWidthInPxId, shadow);
        return tova::test::render (button);
    };

    const auto reference = renderWith (8, 0);
    // Text "8" must draw like the number 8, and a void shadow like 0.
    const auto fromText = renderWith ("8", juce::var());
    EXPECT_EQ (fromText.getPixelAt (0, 0), reference.getPixelAt (0, 0));
    EXPECT_EQ (fromText.getPixelAt (1, 1), reference.getPixelAt (1, 1));

    const auto square = renderWith (0, 0);

    // Text that is no number, void, NaN and an array must all be read as 0, so the corner matches
    // the square button.
    for (const auto& garbage : {juce::var ("wide"), juce::var(), juce::var (std::numeric_limits<double>::quiet_NaN()),
                                juce::var (juce::Array<juce::var>{1, 2})})
    {
        const auto image = renderWith (garbage, garbage);
        EXPECT_EQ (image.getPixelAt (0, 0), square.getPixelAt (0, 0)) << garbage.toString();
    }
}

//==============================================================================
struct OutlineCase
{
    const char* name;
    bool pushButton, on, mouseOver;
    // Colour id and colour pairs set on the button before rendering.
    std::vector<std::pair<int, juce::Colour>> colours; // set on the button
    juce::Colour expected;
};

// Makes gtest print the case name instead of the struct's bytes.
void PrintTo (const OutlineCase& c, std::ostream* os) { *os << c.name; }

class ToggleOutline : public ::testing::TestWithParam<OutlineCase>
{
};

// Outline colours as the button gets them: red for the outline, green while the mouse is over
// it, blue while off, yellow while off with the mouse over it, magenta for any outline.
TEST_P (ToggleOutline, ThePushButtonAloneTakesTheMouseOverOutlineForItsState)
{
    const auto& param = GetParam();
    // A real desktop window gives the button a peer, which ScopedMouseOver needs in order to move
    // the pointer and send the event.
    tova::test::DesktopWindow window ({10, 10, 100, 60});
    ToggleButton button ("button", param.pushButton ? &kostrel::paintTextToggleButton : &kostrel::paintSwitchButton);
    button.setBounds (10, 10, 60, 30);
    button.setToggleState (param.on, juce::dontSendNotification);
    // A dark background that differs from every outline colour, checked 2 pixels inside the edge.
    button.setColour (ids::buttonBackgroundColourId, juce::Colour (0xff404040));

    for (const auto& [id, colour] : param.colours)
        button.setColour (id, colour);

    window.addAndMakeVisible (button);
    std::unique_ptr<tova::test::ScopedMouseOver> mouse;

    if (param.mouseOver)
        mouse = std::make_unique<tova::test::ScopedMouseOver> (button, juce::Point<int> (30, 15));

    // If the pointer could not be placed, the pixel checks below would test the wrong state, so
    // the test stops here.
    ASSERT_EQ (button.isMouseOver (false), param.mouseOver);
    const auto image = tova::test::render (button);
    EXPECT_EQ (image.getPixelAt (0, 15), param.expected) << "the outline's left edge";
    EXPECT_EQ (image.getPixelAt (2, 15), juce::Colour (0xff404040)) << "inside it, the background";
    // Moves the mouse out while the window's peer still exists, then detaches the button.
    mouse.reset();
    window.removeAllChildren();
}

// The grey is the same outline that a text toggle gets with no colours set.
const juce::Colour yellow (0xffffff00), magenta (0xffff00ff), grey (0xff9c9c9c);
const std::vector<std::pair<int, juce::Colour>> allOutlines{{ids::buttonOutlineColourId, red},
                                                            {ids::buttonOutlineOverColourId, green},
                                                            {ids::buttonOutlineOffColourId, blue},
                                                            {ids::buttonOutlineOffOverColourId, yellow},
                                                            {ids::outlineColourId, magenta}};

// Push button: on uses the outline colour, on with the mouse over uses the over colour, off uses
// the off colour, and off with the mouse over uses the off-over colour. A missing over colour
// falls back to that state's plain colour. The general outline colour serves when nothing else is
// set. Off colours never serve the on state, which leaves grey. The switch ignores the mouse: red
// when on, blue when off.
INSTANTIATE_TEST_SUITE_P (
    States, ToggleOutline,
    ::testing::Values (OutlineCase{"on", true, true, false, allOutlines, red},
                       OutlineCase{"onMouseOver", true, true, true, allOutlines, green},
                       OutlineCase{"off", true, false, false, allOutlines, blue},
                       OutlineCase{"offMouseOver", true, false, true, allOutlines, yellow},
                       OutlineCase{"onMouseOverWithoutItsColour", true, true, true, {{ids::buttonOutlineColourId, red}}, red},
                       OutlineCase{"offMouseOverWithoutItsColour",
                                   true,
                                   false,
                                   true,
                                   {{ids::buttonOutlineColourId, red}, {ids::buttonOutlineOffColourId, blue}},
                                   blue},
                       OutlineCase{"offMouseOverWithTheGeneralOutlineOnly", true, false, true, {{ids::outlineColourId, magenta}}, magenta},
                       OutlineCase{"onMouseOverTakesNoOffColour",
                                   true,
                                   true,
                                   true,
                                   {{ids::buttonOutlineOffColourId, blue}, {ids::buttonOutlineOffOverColourId, yellow}},
                                   grey},
                       OutlineCase{"offMouseOverWithNoColours", true, false, true, {}, grey},
                       OutlineCase{"switchMouseOver", false, true, true, allOutlines, red},
                       OutlineCase{"switchOffMouseOver", false, false, true, allOutlines, blue}),
    [] (const auto& paramInfo)
    { return std::string (paramInfo.param.name); });
} // namespace
