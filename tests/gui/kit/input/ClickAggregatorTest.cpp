/*
 * Tests for ConsecutiveClickAggregator, which holds presses and releases in pending series and
 * hands each finished series to listeners as one press and release carrying the click count. The
 * Clicks fixture builds JUCE mouse events with explicit times and positions and feeds them to an
 * aggregator with a 400 ms time-out, at most 3 clicks and a 3 mm join distance. The Log listener
 * records what it heard as strings. A series ends either through expireTimeouts, which calls each
 * pending series' timerCallback directly, or through the real message loop. The fixture registers
 * the log in its constructor and removes it in its destructor, so every aggregator built inside a
 * test must do the same by hand.
 */
#include "support/MessageLoop.h"

#include "kit/input/ConsecutiveClickAggregator.h"

#include <gtest/gtest.h>

namespace
{
using kostrel::ConsecutiveClickAggregator;
using SourceType = juce::MouseInputSource::InputSourceType;

// The three kinds of source; a press joins only a series of the same kind, as
// OnlyPressesOfTheSameKindOfSourceJoin shows.
constexpr auto mouse = juce::MouseInputSource::InputSourceType::mouse;
constexpr auto touch = juce::MouseInputSource::InputSourceType::touch;
constexpr auto pen = juce::MouseInputSource::InputSourceType::pen;

/** What the listeners heard, in order: "pressStarted 1", "down 2", "drag 1", "up 2". */
struct Log : ConsecutiveClickAggregator::Listener
{
    // pressStarted is heard at once for each new press, while down and up come only when a series
    // is delivered; the two point arguments are ignored.
    void pressStarted (const juce::MouseEvent& e, juce::Point<int>, juce::Point<int>) override { add ("pressStarted", e); }
    void mouseDown (const juce::MouseEvent& e, juce::Point<int>, juce::Point<int>) override { add ("down", e); }
    void mouseDrag (const juce::MouseEvent& e, juce::Point<int>, juce::Point<int>) override { add ("drag", e); }
    void mouseUp (const juce::MouseEvent& e, juce::Point<int>, juce::Point<int>) override { add ("up", e); }

    // The count comes from the delivered event, so "down 2" means the press went out as a double
    // click.
    void add (const char* kind, const juce::MouseEvent& e) { entries.add (juce::String (kind) + " " + juce::String (e.getNumberOfClicks())); }

    juce::StringArray entries;
};

/** A component far away from every display, so distances convert at 300 dpi: 3 mm are
    35.4 pixels there, rounded to 35. */
struct FarAwayComponent : juce::Component
{
    FarAwayComponent() { setBounds (-100000, -100000, 1000, 1000); }
};

struct Clicks : ::testing::Test
{
    Clicks() { aggregator.addListener (&log); }
    ~Clicks() override { aggregator.removeListener (&log); }

    // Every event is built with a click count of 1, so any larger count in the log was set by the
    // aggregator. The down time is separate from the event time so that a release can point back
    // to its press, and a downPosition left at the negative default means "pressed here".
    static juce::MouseEvent event (juce::Component& c, juce::Point<float> position, juce::int64 timeMs,
                                   juce::int64 downTimeMs, bool dragged = false, juce::Point<float> downPosition = {-1.0f, -1.0f})
    {
        if (downPosition.x < 0.0f)
            downPosition = position;

        // All events come from the main mouse source; the source kind the aggregator uses is
        // passed beside the event instead.
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &c, &c, juce::Time (timeMs), downPosition, juce::Time (downTimeMs), 1, dragged);
    }

    /** A press and release without movement at a point and time. */
    void click (juce::Component& c, juce::Point<float> at, juce::int64 timeMs, SourceType type = mouse)
    {
        // The release comes 20 ms later at the same point, so it is neither a drag nor a late
        // release.
        aggregator.mouseDown (event (c, at, timeMs, timeMs), type);
        aggregator.mouseUp (event (c, at, timeMs + 20, timeMs), type);
    }

    /** Ends the time-out of every series, as their timers would. */
    void expireTimeouts()
    {
        // Only series 0 is fired each round. A series whose timer does not remove it is waiting
        // for its mouse-up, and the loop stops there instead of spinning forever, which leaves any
        // series behind it pending.
        while (aggregator.getNumPendingSeries() > 0)
        {
            const auto before = aggregator.getNumPendingSeries();
            aggregator.getPendingSeries (0)->timerCallback();

            if (aggregator.getNumPendingSeries() == before)
                break; // waiting for its mouse-up
        }
    }

    FarAwayComponent component;
    // Time-out of 400 ms, at most 3 clicks, presses within 3 mm join.
    ConsecutiveClickAggregator aggregator{400, 3, 3.0};
    Log log;
};

//==============================================================================
struct DistanceCase
{
    int pixelsApart;
    bool joins;
};

// Gives gtest a readable parameter in failure messages.
void PrintTo (const DistanceCase& c, std::ostream* os) { *os << c.pixelsApart << " pixels apart"; }

class ClickDistance : public Clicks, public ::testing::WithParamInterface<DistanceCase>
{
};

// The join limit is 3 mm at 300 dpi: 3 / 25.4 × 300 = 35.4, rounded to 35 pixels, so 34 pixels
// apart still joins and 35 does not. The second click comes 100 ms after the first, well inside
// the 400 ms time-out.
TEST_P (ClickDistance, JoinsOnlyPressesWithinThreeMillimetres)
{
    click (component, {100.0f, 100.0f}, 1000);
    click (component, {100.0f + (float) GetParam().pixelsApart, 100.0f}, 1100);
    expireTimeouts();

    // Joined presses give one pressStarted and one delivered double click; apart, each press
    // starts its own series and the two single clicks follow in order once both time-outs end.
    if (GetParam().joins)
        EXPECT_EQ (log.entries, juce::StringArray ({"pressStarted 1", "down 2", "up 2"}));
    else
        EXPECT_EQ (log.entries, juce::StringArray ({"pressStarted 1", "pressStarted 1", "down 1", "up 1", "down 1", "up 1"}));
}

INSTANTIATE_TEST_SUITE_P (At300Dpi, ClickDistance,
                          ::testing::Values (DistanceCase{23, true}, DistanceCase{34, true}, DistanceCase{35, false},
                                             DistanceCase{40, false}),
                          [] (const ::testing::TestParamInfo<DistanceCase>& testCase)
                          { return std::to_string (testCase.param.pixelsApart) + "PixelsApart"; });

// Two clicks 150 ms and 2 pixels apart join, but a third is still allowed, so the series keeps
// waiting with its timer running until the time-out.
TEST_F (Clicks, ADoubleClickIsDeliveredWhenTheTimeoutEnds)
{
    click (component, {10.0f, 10.0f}, 1000);
    click (component, {12.0f, 10.0f}, 1150);

    EXPECT_EQ (log.entries, juce::StringArray ({"pressStarted 1"})) << "nothing before the time-out";
    ASSERT_EQ (aggregator.getNumPendingSeries(), 1);
    EXPECT_TRUE (aggregator.getPendingSeries (0)->isTimerRunning());

    expireTimeouts();
    EXPECT_EQ (log.entries, juce::StringArray ({"pressStarted 1", "down 2", "up 2"}));
    EXPECT_EQ (aggregator.getNumPendingSeries(), 0);
}

TEST_F (Clicks, WithTheRealTimerASeriesEndsCountedFromItsFirstPress)
{
    // Series A starts, series B starts far from it a little later, then A gets its second
    // click. Counted from A's first press, A's time-out ends before B's; a joining press that
    // restarted it would let B end first. Only the order is compared, never the durations.
    ConsecutiveClickAggregator slow (1000, 5, 3.0);
    // The local aggregator allows 1000 ms and 5 clicks, so the short waits below stay well inside
    // one time-out.
    slow.addListener (&log);
    const auto clickAt = [&] (juce::Point<float> at, juce::int64 timeMs)
    {
        slow.mouseDown (event (component, at, timeMs, timeMs), mouse);
        slow.mouseUp (event (component, at, timeMs + 20, timeMs), mouse);
    };

    clickAt ({10.0f, 10.0f}, 1000);
    // The real message loop runs between clicks so that the series timers actually tick.
    tova::test::runMessageLoopFor (150);
    clickAt ({500.0f, 500.0f}, 1150);
    tova::test::runMessageLoopFor (150);

    // Two entries are the two pressStarted calls; anything else means a time-out already ended, so
    // the test is skipped instead of failed.
    if (log.entries.size() != 2)
        GTEST_SKIP() << "the message loop stalled past the time-out before the second click";

    clickAt ({12.0f, 10.0f}, 1300);
    // Waits up to 20 seconds for every series to end on its own timer.
    EXPECT_TRUE (tova::test::runMessageLoopUntil ([&]
                                                  { return slow.getNumPendingSeries() == 0; },
                                                  20000));
    // A's double click is delivered before B's single click, which holds only if A's time-out is
    // counted from its first press.
    EXPECT_EQ (log.entries, juce::StringArray ({"pressStarted 1", "pressStarted 1", "down 2", "up 2", "down 1", "up 1"}));
    slow.removeListener (&log);
}

TEST_F (Clicks, TheLastAllowedClickDeliversAtItsMouseUp)
{
    // At most two clicks: the second click fills the series.
    ConsecutiveClickAggregator doubleClicks (400, 2, 3.0);
    doubleClicks.addListener (&log);

    doubleClicks.mouseDown (event (component, {10.0f, 10.0f}, 1000, 1000), mouse);
    doubleClicks.mouseUp (event (component, {10.0f, 10.0f}, 1020, 1000), mouse);
    doubleClicks.mouseDown (event (component, {10.0f, 10.0f}, 1100, 1100), mouse);
    // At the second press nothing is delivered yet; the full series goes out only with the
    // release.
    EXPECT_EQ (log.entries, juce::StringArray ({"pressStarted 1"}));

    doubleClicks.mouseUp (event (component, {10.0f, 10.0f}, 1120, 1100), mouse);
    EXPECT_EQ (log.entries, juce::StringArray ({"pressStarted 1", "down 2", "up 2"}));
    EXPECT_EQ (doubleClicks.getNumPendingSeries(), 0);
}

TEST_F (Clicks, WithOneClickAtMostEveryClickIsDeliveredAtItsMouseUp)
{
    // With a limit of one click there is nothing to wait for, so each click is delivered at its
    // release and leaves no series pending.
    ConsecutiveClickAggregator singleClicks (400, 1, 3.0);
    singleClicks.addListener (&log);

    singleClicks.mouseDown (event (component, {10.0f, 10.0f}, 1000, 1000), mouse);
    singleClicks.mouseUp (event (component, {10.0f, 10.0f}, 1020, 1000), mouse);
    EXPECT_EQ (log.entries, juce::StringArray ({"pressStarted 1", "down 1", "up 1"}));
    EXPECT_EQ (singleClicks.getNumPendingSeries(), 0);
}

TEST_F (Clicks, ADragDeliversThePressAtOnceAndTheReleaseDirectly)
{
    aggregator.mouseDown (event (component, {10.0f, 10.0f}, 1000, 1000), mouse);
    // One pixel of movement with the dragged flag unset does not count as a drag.
    aggregator.mouseDrag (event (component, {11.0f, 10.0f}, 1010, 1000, false), mouse);
    EXPECT_EQ (log.entries, juce::StringArray ({"pressStarted 1"})) << "no drag yet: a small wobble";

    // Once the event is flagged as dragged, the held press is delivered as a single click's down,
    // the drags follow directly, and the release passes straight through.
    aggregator.mouseDrag (event (component, {30.0f, 10.0f}, 1030, 1000, true, {10.0f, 10.0f}), mouse);
    aggregator.mouseDrag (event (component, {50.0f, 10.0f}, 1050, 1000, true, {10.0f, 10.0f}), mouse);
    aggregator.mouseUp (event (component, {50.0f, 10.0f}, 1060, 1000, true, {10.0f, 10.0f}), mouse);

    EXPECT_EQ (log.entries, juce::StringArray ({"pressStarted 1", "down 1", "drag 1", "drag 1", "up 1"}));
    EXPECT_EQ (aggregator.getNumPendingSeries(), 0);
}

TEST_F (Clicks, OnlyPressesOfTheSameKindOfSourceJoin)
{
    click (component, {10.0f, 10.0f}, 1000, mouse);
    // A pen press at the same point and time span still starts its own series, so two pressStarted
    // entries and two single clicks give six entries.
    click (component, {10.0f, 10.0f}, 1100, pen);
    expireTimeouts();
    EXPECT_EQ (log.entries.size(), 6) << "a pen press never joins a mouse series: " << log.entries.joinIntoString (", ").toStdString();

    log.entries.clear();
    // Touch presses are not told apart by finger: a second touch 4 and 2 pixels away joins the
    // first.
    click (component, {10.0f, 10.0f}, 2000, touch); // one finger
    click (component, {14.0f, 12.0f}, 2100, touch); // another finger, close by
    expireTimeouts();
    EXPECT_EQ (log.entries, juce::StringArray ({"pressStarted 1", "down 2", "up 2"}));
}

TEST_F (Clicks, APressThatIsEarlierThanTheSeriesStartsItsOwn)
{
    click (component, {10.0f, 10.0f}, 1000);
    // A press stamped before the series began does not join it, so two series are pending.
    click (component, {10.0f, 10.0f}, 900);
    EXPECT_EQ (aggregator.getNumPendingSeries(), 2);
}

TEST_F (Clicks, EventsWithoutAPressPassOrVanish)
{
    // A drag with no held press is dropped without reaching any listener.
    aggregator.mouseDrag (event (component, {30.0f, 10.0f}, 1030, 1000, true, {10.0f, 10.0f}), mouse);
    EXPECT_TRUE (log.entries.isEmpty()) << "a drag without a press goes nowhere";

    // A release with no held press is passed on with its count of 1.
    aggregator.mouseUp (event (component, {30.0f, 10.0f}, 1040, 1000, true, {10.0f, 10.0f}), mouse);
    EXPECT_EQ (log.entries, juce::StringArray ({"up 1"})) << "a release without a press passes unchanged";
}

TEST_F (Clicks, APressAndAReleaseOnDifferentComponentsStayOneClick)
{
    // Both far-away components have the same bounds, so the same local point is the same screen
    // point.
    FarAwayComponent other;
    aggregator.mouseDown (event (component, {10.0f, 10.0f}, 1000, 1000), mouse);
    // The release's positions are in the other component's space: the same screen point.
    aggregator.mouseUp (event (other, {10.0f, 10.0f}, 1020, 1000), mouse);
    expireTimeouts();

    EXPECT_EQ (log.entries, juce::StringArray ({"pressStarted 1", "down 1", "up 1"}));
}

TEST_F (Clicks, ASeriesWhoseComponentIsDeletedIsDroppedUndelivered)
{
    // The component is owned here so it can be deleted while its series is still pending.
    auto doomed = std::make_unique<FarAwayComponent>();
    click (*doomed, {10.0f, 10.0f}, 1000);
    ASSERT_EQ (aggregator.getNumPendingSeries(), 1);
    auto* series = aggregator.getPendingSeries (0);

    doomed.reset();
    // The timer is fired by hand after the deletion: the series finds its component gone and is
    // removed without a down or up.
    series->timerCallback();

    EXPECT_EQ (log.entries, juce::StringArray ({"pressStarted 1"}));
    EXPECT_EQ (aggregator.getNumPendingSeries(), 0);
}

TEST_F (Clicks, ASeriesWaitingForAReleaseThatNeverComesIsDroppedWithItsComponent)
{
    auto doomed = std::make_unique<FarAwayComponent>();
    // A press with no release: the time-out delivers its down, but the series stays pending for
    // the mouse-up.
    aggregator.mouseDown (event (*doomed, {10.0f, 10.0f}, 1000, 1000), mouse);
    expireTimeouts();
    EXPECT_EQ (log.entries, juce::StringArray ({"pressStarted 1", "down 1"}));
    EXPECT_EQ (aggregator.getNumPendingSeries(), 1) << "still waiting for its mouse-up";

    doomed.reset();
    // The new click lands where the dead series was pressed; it starts a fresh series, and the
    // dead one is dropped, so only one series is pending afterwards.
    click (component, {10.0f, 10.0f}, 1200); // at the same place: must not join the dead series

    EXPECT_EQ (aggregator.getNumPendingSeries(), 1);
    expireTimeouts();
    EXPECT_EQ (log.entries, juce::StringArray ({"pressStarted 1", "down 1", "pressStarted 1", "down 1", "up 1"}));
}
} // namespace
