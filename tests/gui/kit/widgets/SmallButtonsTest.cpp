/*
 * Tests three small widgets of the kit, through rendering and through direct calls.
 * ButtonDrawableAdapter is checked for its bounds and for how it draws a DrawableButton, either
 * through a look-and-feel's draw method or with a fallback fill. MultiStateButton is driven with
 * recording fake states and a listener: clicks step through the states, and an animated change
 * waits for the leaving state's progress before it completes, which the tests trigger either by
 * calling timerCallback by hand or by running the message loop. ScaledSvgButton is checked for how
 * it scales and places its image, for how it ignores NaN and infinite scales, and for the dimming
 * it gets once it has a parent.
 */
#include "support/MessageLoop.h"
#include "support/Pixels.h"
#include "support/WidgetFixtures.h"

#include "kit/lookandfeel/HoverAndDisableStateEffectSetter.h"
#include "kit/lookandfeel/kosLookAndFeel.h"
#include "kit/widgets/ButtonDrawableAdapter.h"
#include "kit/widgets/MultiStateButton.h"
#include "kit/widgets/ScaledSvgButton.h"

#include <gtest/gtest.h>

namespace
{
using kostrel::ButtonDrawableAdapter;
using kostrel::EditableComboBoxLookAndFeelMethods;
using kostrel::MultiStateButton;
using tova::test::isClose;

//==============================================================================
TEST (ButtonDrawableAdapter, BoundsFollowTheOwnerAndAreNeverEmpty)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<float> expected;
    };

    // Bounds are the owner's size as floats, but a zero width, a zero height or both gives a 1 x 1
    // rectangle instead of keeping the other side: 0 x 20 becomes 1 x 1, not 1 x 20.
    for (const auto& c : {Case{30, 20, {0.0f, 0.0f, 30.0f, 20.0f}}, Case{0, 20, {0.0f, 0.0f, 1.0f, 1.0f}},
                          Case{30, 0, {0.0f, 0.0f, 1.0f, 1.0f}}, Case{0, 0, {0.0f, 0.0f, 1.0f, 1.0f}}})
    {
        juce::Component owner;
        owner.setSize (c.width, c.height);
        const ButtonDrawableAdapter adapter (&owner, &EditableComboBoxLookAndFeelMethods::drawAddButton);
        EXPECT_EQ (adapter.getDrawableBounds(), c.expected) << c.width << " x " << c.height;
        // The adapter offers no outline path, whatever the owner's size.
        EXPECT_TRUE (adapter.getOutlineAsPath().isEmpty());
    }
}

struct AdapterCase
{
    // Used as the gtest case name, so each name must be unique.
    const char* name;
    // The look-and-feel method the adapter is told to call.
    EditableComboBoxLookAndFeelMethods::DrawMethod method;
    bool toggledOn;
    // ARGB colour expected across the whole button.
    juce::uint32 expected;
};

class ButtonDrawableAdapterFallback : public ::testing::TestWithParam<AdapterCase>
{
};

TEST_P (ButtonDrawableAdapterFallback, FillsTheWholeButtonWhenTheLookAndFeelLacksTheMethods)
{
    const auto& param = GetParam();
    // A stock JUCE look-and-feel, which lacks the kit's combo box draw methods, so the adapter has
    // to fall back to filling the button.
    juce::LookAndFeel_V4 plainLookAndFeel;
    juce::DrawableButton button ("button", juce::DrawableButton::ImageFitted);
    button.setLookAndFeel (&plainLookAndFeel);
    button.setClickingTogglesState (true);
    // With no edge indent the drawable covers the button to its edges, so the corner pixels lie
    // inside the fill.
    button.setEdgeIndent (0);
    button.setSize (24, 16);
    ButtonDrawableAdapter::applyTo (button, param.method);
    button.setToggleState (param.toggledOn, juce::dontSendNotification);

    const auto image = tova::test::render (button, juce::Colours::white);

    // Two opposite corners and the middle of the 24 x 16 button must all carry the expected
    // colour, which shows that the fill covers the whole button.
    for (const auto& point : {juce::Point<int> (0, 0), juce::Point<int> (12, 8), juce::Point<int> (23, 15)})
        EXPECT_TRUE (isClose (image.getPixelAt (point.x, point.y), juce::Colour (param.expected)))
            << tova::test::describe (image.getPixelAt (point.x, point.y)) << " at " << point.toString();

    // Detaches the look-and-feel so the button no longer refers to it when the locals are
    // destroyed.
    button.setLookAndFeel (nullptr);
}

// Add and delete fill with a different colour when toggled on than when off, while item delete
// uses the same colour in both states.
INSTANTIATE_TEST_SUITE_P (
    Methods, ButtonDrawableAdapterFallback,
    ::testing::Values (AdapterCase{"addOff", &EditableComboBoxLookAndFeelMethods::drawAddButton, false, 0xff808080},
                       AdapterCase{"addOn", &EditableComboBoxLookAndFeelMethods::drawAddButton, true, 0xff0000ff},
                       AdapterCase{"deleteOff", &EditableComboBoxLookAndFeelMethods::drawDeleteButton, false, 0xff808080},
                       AdapterCase{"deleteOn", &EditableComboBoxLookAndFeelMethods::drawDeleteButton, true, 0xffff0000},
                       AdapterCase{"itemDeleteOff", &EditableComboBoxLookAndFeelMethods::drawItemDeleteButton, false,
                                   0xffff0000},
                       AdapterCase{"itemDeleteOn", &EditableComboBoxLookAndFeelMethods::drawItemDeleteButton, true,
                                   0xffff0000}),
    [] (const auto& paramInfo)
    { return std::string (paramInfo.param.name); });

TEST (ButtonDrawableAdapter, DrawsThroughTheLookAndFeelThatImplementsTheMethods)
{
    // The kit's own look-and-feel implements the draw methods, so here the adapter draws through
    // it instead of falling back.
    kostrel::kosLookAndFeel lookAndFeel;
    juce::DrawableButton button ("add", juce::DrawableButton::ImageFitted);
    button.setLookAndFeel (&lookAndFeel);
    button.setEdgeIndent (0);
    button.setSize (24, 16);
    ButtonDrawableAdapter::applyTo (button, &EditableComboBoxLookAndFeelMethods::drawAddButton);

    // The kit's add button is its fill colour with a black plus in the middle.
    const auto image = tova::test::render (button, juce::Colours::white);
    // The expected background is whatever the draw helpers report as the fill of getState (true),
    // so the check follows that colour if it changes.
    const auto fill = lookAndFeel.getDrawHelpers().getState (true).fill;
    EXPECT_TRUE (isClose (image.getPixelAt (5, 3), fill)) << tova::test::describe (image.getPixelAt (5, 3));
    EXPECT_TRUE (isClose (image.getPixelAt (13, 7), juce::Colours::black, 40))
        << tova::test::describe (image.getPixelAt (13, 7));

    button.setLookAndFeel (nullptr);
}

//==============================================================================
/** A state that records what happens to it. */
struct FakeState : MultiStateButton::State
{
    FakeState (int fps, std::vector<juce::String>& logToUse, juce::String nameToUse)
        : framesPerSecond (fps)
        , log (logToUse)
        , name (std::move (nameToUse))
    {
    }

    void paint (juce::Graphics& g, juce::Rectangle<float> bounds, bool, bool) override
    {
        g.setColour (colour);
        g.fillRect (bounds);
    }

    int getFramesPerSecond() override { return framesPerSecond; }
    float getProgress() override { return progress; }
    // Each callback appends its event and the state's name to the shared log, so tests can check
    // the order of exit, leave and enter.
    void startExit() override { log.push_back ("exit " + name); }
    void entered() override { log.push_back ("enter " + name); }
    void left() override { log.push_back ("leave " + name); }

    // Returned by getFramesPerSecond; the tests use 0 or less for a still state and a positive
    // rate for an animated one.
    int framesPerSecond;
    // Set by a test to stand for how far the exit animation has got; the button completes a change
    // only when it reads exactly 1.
    float progress = 0.0f;
    juce::Colour colour = juce::Colours::red;
    // Refers to the fixture's log, which must outlive the state.
    std::vector<juce::String>& log;
    juce::String name;
};

struct ButtonListener : MultiStateButton::Listener
{
    void multiStateButtonClicked (MultiStateButton&) override { ++clicks; }
    // Records the state the button holds right after each change, so the vector shows the sequence
    // of states reached.
    void multiStateButtonStateChanged (MultiStateButton& button) override { changes.push_back (button.getCurrentState()); }
    int clicks = 0;
    std::vector<int> changes;
};

class MultiStateButtonTest : public ::testing::Test
{
protected:
    // States are named by their index at the moment they are added, so the first one is "0". The
    // button takes ownership, and the returned reference stays valid as long as the button lives.
    FakeState& addState (int fps)
    {
        auto state = std::make_unique<FakeState> (fps, log, juce::String (button.getNumStates()));
        auto& reference = *state;
        button.addState (std::move (state));
        return reference;
    }

    // Calls mouseUp directly with shift held instead of sending real mouse input; the modifiers
    // are checked later through getLastMouseUpModifiers.
    void click() { button.mouseUp (tova::test::makeMouseEvent (button, juce::ModifierKeys (juce::ModifierKeys::shiftModifier))); }

    void SetUp() override
    {
        // 20 x 20, so the middle pixel (10, 10) that the paint checks sample lies inside the
        // button.
        button.setSize (20, 20);
        button.addListener (&listener);
    }

    // listener is declared after button and so is destroyed first; removing it here keeps the
    // button from holding a pointer to a destroyed listener.
    void TearDown() override { button.removeListener (&listener); }

    // Declared before button, so it outlives the states that write to it.
    std::vector<juce::String> log;
    MultiStateButton button;
    ButtonListener listener;
};

TEST_F (MultiStateButtonTest, ClicksCycleThroughTheStatesAndTellTheListeners)
{
    // Frame rate 0 makes every state still, so each click changes state at once.
    addState (0);
    addState (0);
    addState (0);

    click();
    click();
    click();

    // The third click wraps from the last state back to 0. Each change logs the leave of the old
    // state before the enter of the new one, and no state is asked to exit.
    EXPECT_EQ (listener.changes, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ (listener.clicks, 3);
    EXPECT_EQ (button.getLastMouseUpModifiers(), juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (log, (std::vector<juce::String>{"leave 0", "enter 1", "leave 1", "enter 2", "leave 2", "enter 0"}));
}

TEST_F (MultiStateButtonTest, SettingTheCurrentOrAnOutOfRangeStateChangesNothing)
{
    addState (0);
    addState (0);

    // 0 is already current, -1 is below the range, 2 equals the state count and 99 is far beyond
    // it; none of them may reach the listener.
    for (const auto index : {0, -1, 2, 99})
        button.setState (index, false);

    EXPECT_TRUE (listener.changes.empty());
    EXPECT_EQ (button.getCurrentState(), 0);
}

TEST_F (MultiStateButtonTest, AClickWithoutStatesChangesNothing)
{
    // The listener hears the click even though there is no state to move to.
    click();

    EXPECT_EQ (button.getCurrentState(), 0);
    EXPECT_TRUE (listener.changes.empty());
    EXPECT_EQ (listener.clicks, 1);

    const auto image = tova::test::render (button, juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (10, 10), juce::Colours::white) << "no state paints nothing";
}

TEST_F (MultiStateButtonTest, AnAnimatedChangeWaitsForProgressOfExactlyOne)
{
    // Only state 0 is animated; states 1 and 2 are still.
    auto& animated = addState (30);
    addState (0);
    addState (0);
    // Setting 2 and then 0 without animation makes state 0 current through setState. The log and
    // the recorded changes are then cleared, so only the animated change is checked.
    button.setState (2, false);
    button.setState (0, false);
    listener.changes.clear();
    log.clear();

    // An animated change away from state 0 only asks that state to exit and marks the change as
    // pending; the button does not switch yet.
    button.setState (1, true);
    EXPECT_EQ (log, std::vector<juce::String>{"exit 0"});
    EXPECT_TRUE (button.isChangePending());

    click();
    EXPECT_EQ (listener.clicks, 0) << "a click while waiting is swallowed";

    // timerCallback is called by hand. Any progress below exactly 1, even 0.999999, leaves state 0
    // current.
    for (const auto progress : {0.0f, 0.5f, 0.999999f})
    {
        animated.progress = progress;
        button.timerCallback();
        EXPECT_EQ (button.getCurrentState(), 0) << "progress " << progress;
    }

    // At progress 1 the change completes and the listener is told exactly once.
    animated.progress = 1.0f;
    button.timerCallback();
    EXPECT_EQ (button.getCurrentState(), 1);
    EXPECT_FALSE (button.isChangePending());
    EXPECT_EQ (listener.changes, std::vector<int>{1});

    // The pending change is over, so a click now steps from 1 to 2 as usual.
    click();
    EXPECT_EQ (listener.clicks, 1) << "clicks are heard again";
    EXPECT_EQ (button.getCurrentState(), 2);
}

// A still state has no running timer, so waiting for its exit would never end and every
// later click would be swallowed.
TEST_F (MultiStateButtonTest, AnAnimatedChangeFromAStillStateHappensAtOnce)
{
    // A frame rate of zero and negative frame rates all count as still.
    for (const auto fps : {0, -1, -30})
    {
        log.clear();
        listener.changes.clear();
        // A fresh button for each frame rate, so every case starts from state 0 with nothing
        // pending. The shared listener is removed before the button goes out of scope.
        MultiStateButton still;
        still.addListener (&listener);
        still.addState (std::make_unique<FakeState> (fps, log, "0"));
        still.addState (std::make_unique<FakeState> (0, log, "1"));

        still.setState (1, true);

        EXPECT_EQ (still.getCurrentState(), 1) << "frame rate " << fps;
        EXPECT_FALSE (still.isChangePending());
        EXPECT_EQ (listener.changes, std::vector<int>{1});
        still.removeListener (&listener);
    }
}

// The first state is current without ever being set, so nothing started its timer.
TEST_F (MultiStateButtonTest, AnAnimatedFirstStateCompletesItsChangeByTheTimer)
{
    // State 0 is animated at 50 frames per second and already at progress 1, so only a timer
    // callback is needed to finish the change.
    auto& first = addState (50);
    addState (0);
    first.progress = 1.0f;

    // The click starts an animated change from state 0, which stays pending until a timer callback
    // reads the progress.
    click();
    EXPECT_TRUE (button.isChangePending());

    // Runs the message loop for up to 3000 ms, so the button's own timer has to fire and complete
    // the change.
    EXPECT_TRUE (tova::test::runMessageLoopUntil ([this]
                                                  { return button.getCurrentState() == 1; },
                                                  3000));
    EXPECT_FALSE (button.isChangePending());

    // With two states, the next click wraps from 1 back to 0.
    click();
    EXPECT_EQ (button.getCurrentState(), 0) << "later clicks still step";
}

TEST_F (MultiStateButtonTest, PaintsTheCurrentState)
{
    auto& red = addState (0);
    auto& blue = addState (0);
    red.colour = juce::Colours::red;
    blue.colour = juce::Colours::blue;

    // Rendered without a background, the middle pixel shows exactly the colour that the current
    // state's paint filled.
    EXPECT_EQ (tova::test::render (button).getPixelAt (10, 10), juce::Colours::red);
    button.setState (1, false);
    EXPECT_EQ (tova::test::render (button).getPixelAt (10, 10), juce::Colours::blue);
}

//==============================================================================
const juce::DropShadow noShadow (juce::Colour(), 1, {});

// A 20 x 10 red rectangle that fills the whole SVG, so the drawable's bounds are 20 x 10 at the
// origin.
const char* const square20x10 = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">
    <rect x="0" y="0" width="20" height="10" fill="#ff0000"/></svg>)svg";

TEST (ScaledSvgButton, ScalesTheDrawableBoundsAboutTheirCentre)
{
    struct Case
    {
        float scale;
        juce::Rectangle<float> expected;
    };

    // Scaling keeps the centre (10, 5). At 1.2 the 24 x 12 result starts at 10 - 12 = -2 and 5 - 6
    // = -1; 0.5 gives 10 x 5 at (5, 2.5); 0 shrinks to the centre; -1 gives an empty rectangle at
    // the far corner (20, 10).
    for (const auto& c : {Case{1.2f, {-2.0f, -1.0f, 24.0f, 12.0f}}, Case{1.0f, {0.0f, 0.0f, 20.0f, 10.0f}},
                          Case{0.5f, {5.0f, 2.5f, 10.0f, 5.0f}}, Case{0.0f, {10.0f, 5.0f, 0.0f, 0.0f}},
                          Case{-1.0f, {20.0f, 10.0f, 0.0f, 0.0f}}})
    {
        kostrel::ScaledSvgButton button ({"b", square20x10, noShadow}, c.scale);
        const auto scaled = button.getScaledBounds ({0.0f, 0.0f, 20.0f, 10.0f});
        EXPECT_NEAR (scaled.getX(), c.expected.getX(), 1.0e-5f) << "scale " << c.scale;
        EXPECT_NEAR (scaled.getY(), c.expected.getY(), 1.0e-5f) << "scale " << c.scale;
        EXPECT_NEAR (scaled.getWidth(), c.expected.getWidth(), 1.0e-5f) << "scale " << c.scale;
        EXPECT_NEAR (scaled.getHeight(), c.expected.getHeight(), 1.0e-5f) << "scale " << c.scale;
    }
}

TEST (ScaledSvgButton, PlacesCentredImagesByTheirScaledBoundsAndCornersByTheirOwn)
{
    struct Case
    {
        int justification;
        juce::Rectangle<float> expected;
    };

    // A 40 x 30 button without edge indent; the image is 20 x 10, scaled 1.2 to 24 x 12.
    for (const auto& c : {Case{juce::Justification::centred, {8.0f, 9.0f, 24.0f, 12.0f}},
                          Case{juce::Justification::topLeft, {-2.0f, -1.0f, 24.0f, 12.0f}},
                          Case{juce::Justification::bottomRight, {18.0f, 19.0f, 24.0f, 12.0f}},
                          Case{juce::Justification::horizontallyJustified, {-2.0f, -1.0f, 24.0f, 12.0f}}})
    {
        // Centred images are placed by their scaled size: (40 - 24) / 2 = 8 and (30 - 12) / 2 = 9.
        // Corner placements first place the unscaled 20 x 10 image and then scale it about its own
        // centre. Bottom right puts it at (20, 20) with centre (30, 25), which gives (18, 19); top
        // left gives (-2, -1), and horizontally justified ends up the same as top left.
        kostrel::SvgButton::Parameters parameters ("b", square20x10, nullptr, noShadow, c.justification);
        kostrel::ScaledSvgButton button (parameters, 1.2f);
        button.setEdgeIndent (0);
        button.setSize (40, 30);
        // Images are built only when the button gets a parent, so the button is added before its
        // image bounds are read.
        juce::Component parent;
        parent.addAndMakeVisible (button);

        const auto bounds = button.getImageBounds();
        EXPECT_NEAR (bounds.getX(), c.expected.getX(), 1.0e-4f) << "justification " << c.justification;
        EXPECT_NEAR (bounds.getY(), c.expected.getY(), 1.0e-4f) << "justification " << c.justification;
        EXPECT_NEAR (bounds.getWidth(), c.expected.getWidth(), 1.0e-4f) << "justification " << c.justification;
        EXPECT_NEAR (bounds.getHeight(), c.expected.getHeight(), 1.0e-4f) << "justification " << c.justification;
        parent.removeChildComponent (&button);
    }
}

TEST (ScaledSvgButton, IgnoresAScaleThatIsNotANumber)
{
    kostrel::ScaledSvgButton button ({"b", square20x10, noShadow}, 1.5f);
    // Neither NaN nor infinity replaces the stored scale of 1.5.
    button.setImageScale (std::numeric_limits<float>::quiet_NaN());
    button.setImageScale (std::numeric_limits<float>::infinity());
    EXPECT_EQ (button.getImageScale(), 1.5f);
}

TEST (ScaledSvgButton, DimsItselfOnceItHasAParent)
{
    kostrel::ScaledSvgButton button ({"b", square20x10, noShadow}, 1.0f);
    button.setSize (20, 10);
    // The dimming property is set only once the button has a parent.
    EXPECT_FALSE (button.getProperties().contains (kostrel::HoverAndDisableStateEffectSetter::propertyKey));

    juce::Component parent;
    parent.addAndMakeVisible (button);
    ASSERT_TRUE (button.getProperties().contains (kostrel::HoverAndDisableStateEffectSetter::propertyKey));

    // A plain SvgButton with the same image serves as the undimmed reference.
    kostrel::SvgButton plain ({"b", square20x10, noShadow});
    plain.setSize (20, 10);
    parent.addAndMakeVisible (plain);

    button.setEnabled (false);
    plain.setEnabled (false);

    const auto dimmed = tova::test::render (button, juce::Colours::transparentBlack).getPixelAt (10, 5);
    const auto undimmed = tova::test::render (plain, juce::Colours::transparentBlack).getPixelAt (10, 5);
    // The reference must show something; otherwise a dimmed alpha of 0 would pass trivially.
    ASSERT_GT (undimmed.getAlpha(), 0);
    // While disabled, the scaled button's pixel keeps about 70 percent of the plain button's
    // alpha, within 3 alpha steps.
    EXPECT_NEAR (dimmed.getAlpha(), 0.7 * undimmed.getAlpha(), 3.0) << "dimmed while disabled";
    parent.removeAllChildren();
}
} // namespace
