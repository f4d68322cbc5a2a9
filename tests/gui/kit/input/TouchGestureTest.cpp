/*
 * Tests for the touch input classes. Touch measures one contact's path, TouchTracker matches
 * incoming TouchEvents to its Touches and tells its listeners, GestureClassifier listens to a
 * tracker and names the gesture, and TouchCountRecogniser groups contacts that go down close
 * together in time. TouchGestureRecogniser holds a tracker, a classifier and a count recogniser
 * and feeds them events. Contact builds the events of one moving contact from a fixed start point
 * and time, so all of a contact's events share the same down position and down time, which is how
 * the tracker recognises them. The chains are wired by listener registration (tracker to
 * classifier to log, tracker to counter to log) and are taken apart in reverse order.
 */
#include "support/MessageLoop.h"

#include "kit/input/GestureClassifier.h"
#include "kit/input/TouchCountRecogniser.h"
#include "kit/input/TouchGestureRecogniser.h"

#include <gtest/gtest.h>

namespace
{
using kostrel::GestureClassifier;
using kostrel::Touch;
using kostrel::TouchCountRecogniser;
using kostrel::TouchEvent;
using kostrel::TouchTracker;
using SourceType = juce::MouseInputSource::InputSourceType;

// Each Contact carries one of these kinds; the tracker and the classifier treat them separately.
constexpr auto mouse = juce::MouseInputSource::InputSourceType::mouse;
constexpr auto touchSource = juce::MouseInputSource::InputSourceType::touch;
constexpr auto pen = juce::MouseInputSource::InputSourceType::pen;

/** Far away from every display, so lengths convert at 300 dpi (11.81 pixels per millimetre). */
struct FarAwayComponent : juce::Component
{
    // Off every display, so conversions use 300 dpi: 300 / 25.4 = 11.81 pixels per millimetre.
    FarAwayComponent() { setBounds (-100000, -100000, 2000, 2000); }
};

/** One finger (or the mouse, or the pen) moving over the component. */
struct Contact
{
    // Held by reference, so the component must outlive every Contact built on it.
    juce::Component& component;
    SourceType type;
    juce::Point<float> start;
    juce::int64 startTime;

    // The event's down position and down time are always start and startTime. It is flagged as
    // dragged whenever the position differs from the start.
    TouchEvent at (juce::Point<float> position, juce::int64 time) const
    {
        const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), position, {}, 0.0f, 0.0f, 0.0f,
                                  0.0f, 0.0f, &component, &component, juce::Time (time), start,
                                  juce::Time (startTime), 1, position != start);
        return TouchEvent (e, type);
    }

    TouchEvent down() const { return at (start, startTime); }
};

// A touch contact begun at the given point and time; the Touch is built straight from its down
// event.
Touch touchAt (juce::Component& c, int x, int y, juce::int64 time = 0)
{
    return Touch (Contact{c, touchSource, {(float) x, (float) y}, time}.down(), false);
}

//==============================================================================
TEST (Touch, MeasuresItsSteps)
{
    FarAwayComponent component;
    auto touch = touchAt (component, 0, 0, 1000);
    const auto* first = touch.getFirstPoint();
    touch.addPoint (1100, first->x + 3, first->y + 4);

    EXPECT_DOUBLE_EQ (touch.distance, 5.0);
    EXPECT_EQ (touch.direction, Touch::down);
    EXPECT_DOUBLE_EQ (touch.speed, 50.0);
    EXPECT_EQ (touch.durationMs(), 100);
    EXPECT_NEAR (touch.distanceMm(), 5.0 * 25.4 / 300.0, 1.0e-9);
    EXPECT_NEAR (touch.averageSpeedMm(), 50.0 * 25.4 / 300.0, 1.0e-9);
    EXPECT_EQ (touch.path.size(), 2u) << "only the first and the latest point";
}

// After a 10 pixel step, a still step 150 ms later leaves the speed unchanged; a further still
// step, 250 ms after the last movement, brings it to zero.
TEST (Touch, AStillStepAfterAPauseStopsIt)
{
    FarAwayComponent component;
    auto touch = touchAt (component, 0, 0, 1000);
    const auto x = touch.getFirstPoint()->x, y = touch.getFirstPoint()->y;
    touch.addPoint (1100, x + 10, y);
    ASSERT_GT (touch.speed, 0.0);

    touch.addPoint (1250, x + 10, y);
    EXPECT_GT (touch.speed, 0.0) << "150 ms still: not yet stopped";

    touch.addPoint (1350, x + 10, y);
    EXPECT_DOUBLE_EQ (touch.speed, 0.0);
}

TEST (Touch, MergedTouchesAverageTheirPositions)
{
    FarAwayComponent component;
    // Default-built touches with their paths written directly; the path points here are given as
    // time, x, y.
    Touch a, b;
    a.path = {{0, 10, 0}, {0, 10, 0}};
    b.path = {{5, 20, 0}, {5, 20, 0}};

    // After the merge the first point's x is the mean of 10 and 20, and the last point takes the
    // later time, 5.
    a.merge (b, 1);

    EXPECT_EQ (a.path.front().x, 15);
    EXPECT_EQ (a.path.front().y, 0);
    EXPECT_EQ (a.path.back().x, 15);
    EXPECT_EQ (a.path.back().time, 5);
}

TEST (Touch, TouchesMovingOppositeWaysHaveNoCommonDirection)
{
    Touch a, b;
    a.path = {{0, 100, 0}, {0, 100, 0}};
    b.path = {{0, 200, 0}, {0, 200, 0}};
    // One touch moves 10 pixels left, the other 10 pixels right.
    a.addPoint (10, 90, 0);  // left
    b.addPoint (10, 210, 0); // right

    a.merge (b, 1);

    // The opposite moves cancel, so only the first travel entry is non-zero and no main direction
    // remains.
    EXPECT_EQ (a.directionTravel, (std::array<double, 5>{1.0, 0.0, 0.0, 0.0, 0.0}));
    EXPECT_EQ (a.mainDirection(), Touch::none);
}

TEST (Touch, AnEmptyTouchMeasuresNothing)
{
    // A Touch with an empty path gives zero for every measure and no direction, so nothing divides
    // by an empty path.
    const Touch empty;
    EXPECT_EQ (empty.distanceMm(), 0.0);
    EXPECT_EQ (empty.speedMm(), 0.0);
    EXPECT_EQ (empty.averageSpeedMm(), 0.0);
    EXPECT_EQ (empty.durationMs(), 0);
    EXPECT_EQ (empty.mainDirection(), Touch::none);
}

//==============================================================================
struct TrackerLog : TouchTracker::Listener
{
    // Logs each tracker callback by name, in the order it was heard.
    void touchAdded (TouchTracker&, Touch&) override { entries.add ("added"); }
    void touchMoved (TouchTracker&, Touch&) override { entries.add ("moved"); }
    void touchReleased (TouchTracker&, Touch&) override { entries.add ("released"); }
    void allTouchesReleased (TouchTracker&) override { entries.add ("all released"); }

    juce::StringArray entries;
};

TEST (TouchTracker, FollowsEachContactAndIgnoresStrangers)
{
    FarAwayComponent component;
    TouchTracker tracker;
    TrackerLog log;
    tracker.addListener (&log);

    const Contact finger{component, touchSource, {100.0f, 100.0f}, 1000};
    tracker.touchDown (finger.down());
    // The finger's first drag is matched and heard as "moved".
    tracker.touchDrag (finger.at ({110.0f, 100.0f}, 1010));

    // Dropped: a pen contact with the same start point and time is not this finger.
    tracker.touchDrag (Contact{component, pen, {100.0f, 100.0f}, 1000}.at ({120.0f, 100.0f}, 1020));
    // Dropped: a start point 3 pixels off is too far to match.
    tracker.touchDrag (Contact{component, touchSource, {103.0f, 100.0f}, 1000}.at ({120.0f, 100.0f}, 1020));
    // Dropped: a down time 1 ms off does not match either, so no release is heard.
    tracker.touchUp (Contact{component, touchSource, {100.0f, 100.0f}, 999}.at ({120.0f, 100.0f}, 1020));
    EXPECT_EQ (log.entries, juce::StringArray ({"added", "moved"})) << "another source, 3 pixels off, another time";

    tracker.touchDrag (Contact{component, touchSource, {102.0f, 100.0f}, 1000}.at ({120.0f, 100.0f}, 1020));
    // A start 2 pixels off still matches, and the touch now runs from 100 to 120, a distance of
    // 20.
    EXPECT_EQ (tracker.getTouch (0).distance, 20.0) << "2 pixels off still matches";

    tracker.touchUp (finger.at ({120.0f, 100.0f}, 1030));
    // Releasing the last touch gives "released" and then "all released", leaving no touches.
    EXPECT_EQ (log.entries, juce::StringArray ({"added", "moved", "moved", "released", "all released"}));
    EXPECT_EQ (tracker.getNumTouches(), 0);

    tracker.removeListener (&log);
}

//==============================================================================
struct GestureLog : GestureClassifier::Listener
{
    void gestureStarted (GestureClassifier&) override { ++started; }
    void longPressDetected (GestureClassifier&) override { ++longPresses; }
    // Records the gesture after each change, and for every announced contact the contact together
    // with the gesture at that moment.
    void gestureChanged (GestureClassifier& c, const Touch* t) override
    {
        gestures.push_back (c.getGesture());

        if (t != nullptr)
            landed.push_back ({t, c.getGesture()});
    }
    void gestureEnded (GestureClassifier& c) override
    {
        ++ended;
        // The final gesture is the last recorded change, or 0 if none was recorded.
        finalGesture = gestures.empty() ? 0 : gestures.back();
        (void) c;
    }

    int started = 0, longPresses = 0, ended = 0, finalGesture = -1;
    std::vector<int> gestures;
    std::vector<std::pair<const Touch*, int>> landed; ///< contacts announced, with the gesture then
};

struct Gestures : ::testing::Test
{
    // The classifier hears the tracker, the log hears the classifier; the destructor unhooks them
    // in reverse order.
    Gestures()
    {
        tracker.addListener (&classifier);
        classifier.addListener (&log);
    }

    ~Gestures() override
    {
        classifier.removeListener (&log);
        tracker.removeListener (&classifier);
    }

    /** Moves the contact by a step per interval, as a drag. */
    void move (const Contact& c, juce::Point<float> step, int steps, int intervalMs)
    {
        // Starts at step 1 because the down event already placed the contact at its start; step i
        // lands at start + step × i at startTime + i × interval.
        for (int i = 1; i <= steps; ++i)
            tracker.touchDrag (c.at (c.start + step * (float) i, c.startTime + i * intervalMs));
    }

    FarAwayComponent component;
    TouchTracker tracker;
    GestureClassifier classifier;
    GestureLog log;
};

TEST_F (Gestures, AQuickFlickIsASwipe)
{
    const Contact finger{component, touchSource, {100.0f, 500.0f}, 1000};
    tracker.touchDown (finger.down());
    // 30 pixels every 10 ms is 3000 pixels per second, 3000 / 11.81 ≈ 254 mm/s; 180 pixels / 11.81
    // ≈ 15 mm.
    move (finger, {30.0f, 0.0f}, 6, 10); // 180 pixels (15 mm) at 254 mm/s

    EXPECT_EQ (classifier.getGesture(), GestureClassifier::swipe);
    EXPECT_EQ (classifier.getSwipeDirection(), Touch::right);
}

struct SwipeSpeedCase
{
    const char* name;
    juce::Point<float> step;
    int expectedGesture;
};

void PrintTo (const SwipeSpeedCase& c, std::ostream* os) { *os << c.name; }

class SwipeSpeed : public Gestures, public ::testing::WithParamInterface<SwipeSpeedCase>
{
};

// The same speed is a drag horizontally but a swipe vertically: 20 pixels per 24 ms ≈ 833 pixels
// per second ≈ 70.6 mm/s, and 8 steps make 160 pixels ≈ 13.5 mm.
TEST_P (SwipeSpeed, VerticalSwipesNeedHalfTheSpeed)
{
    // 20 pixels every 24 ms: about 70 mm/s, over 13.5 mm.
    const Contact finger{component, touchSource, {500.0f, 500.0f}, 1000};
    tracker.touchDown (finger.down());
    move (finger, GetParam().step, 8, 24);

    EXPECT_EQ (classifier.getGesture(), GetParam().expectedGesture);
}

// Each case is named after its direction.
INSTANTIATE_TEST_SUITE_P (At70MillimetresPerSecond, SwipeSpeed,
                          ::testing::Values (SwipeSpeedCase{"horizontal", {20.0f, 0.0f}, GestureClassifier::drag},
                                             SwipeSpeedCase{"vertical", {0.0f, 20.0f}, GestureClassifier::swipe}),
                          [] (const ::testing::TestParamInfo<SwipeSpeedCase>& testCase)
                          { return std::string (testCase.param.name); });

// Two contacts 100 pixels apart each move 30 pixels outward per step, so after 5 steps they are
// 400 pixels apart and the pinch scale grows above 1.
TEST_F (Gestures, FingersMovingApartPinch)
{
    const Contact a{component, touchSource, {500.0f, 500.0f}, 1000};
    const Contact b{component, touchSource, {600.0f, 500.0f}, 1000};
    tracker.touchDown (a.down());
    tracker.touchDown (b.down());

    for (int i = 1; i <= 5; ++i)
    {
        // The two contacts' drags alternate 10 ms apart, the first contact's always earlier.
        tracker.touchDrag (a.at (a.start + juce::Point<float> (-30.0f * (float) i, 0.0f), 1000 + 20 * i - 10));
        tracker.touchDrag (b.at (b.start + juce::Point<float> (30.0f * (float) i, 0.0f), 1000 + 20 * i));
    }

    EXPECT_EQ (classifier.getGesture(), GestureClassifier::pinch);
    EXPECT_GT (classifier.getPinchScale(), 1.0);
    EXPECT_EQ (classifier.getPinchAxis(), 1);
    EXPECT_EQ (classifier.getMaxTouchCount(), 2);
}

TEST_F (Gestures, AContactThatRestsIsOneLongPress)
{
    // A long-press delay of 20 ms for each of the three source kinds.
    classifier.getThresholds().longPressDelayMs = {{20, 20, 20}};
    const Contact finger{component, touchSource, {100.0f, 100.0f}, 1000};
    tracker.touchDown (finger.down());
    tracker.touchDrag (finger.at ({101.0f, 100.0f}, 1010)); // well below the tap distance

    // Waits for the real timer to report the long press, then runs 60 ms more to show that it is
    // reported only once.
    EXPECT_TRUE (tova::test::runMessageLoopUntil ([&]
                                                  { return log.longPresses > 0; }));
    tova::test::runMessageLoopFor (60);

    EXPECT_EQ (log.longPresses, 1);
    EXPECT_TRUE (classifier.isLongPress());
    EXPECT_EQ (classifier.getGesture(), GestureClassifier::press);

    // Releasing the only contact ends the gesture and clears both the gesture and the long-press
    // state.
    tracker.touchUp (finger.at ({101.0f, 100.0f}, 1500));
    EXPECT_EQ (log.ended, 1);
    EXPECT_EQ (classifier.getGesture(), GestureClassifier::noGesture);
    EXPECT_FALSE (classifier.isLongPress());
}

TEST_F (Gestures, LaterContactsJoinTheGestureAsItStands)
{
    const Contact finger{component, touchSource, {100.0f, 500.0f}, 1000};
    tracker.touchDown (finger.down());
    move (finger, {30.0f, 0.0f}, 6, 10);
    // The first finger has already made a swipe before the pen lands.
    ASSERT_EQ (classifier.getGesture(), GestureClassifier::swipe);

    const Contact stylus{component, pen, {900.0f, 900.0f}, 1100};
    tracker.touchDown (stylus.down());

    using Landed = std::vector<std::pair<const Touch*, int>>;
    // The first contact was announced while the gesture was still a press; the pen was announced
    // with the swipe in place, so a later contact leaves the gesture as it is.
    EXPECT_EQ (log.landed, (Landed{{&tracker.getTouch (0), GestureClassifier::press},
                                   {&tracker.getTouch (1), GestureClassifier::swipe}}))
        << "each contact is announced as it lands; only the first starts a press";
    // Only the first contact starts a gesture; the first source and first position stay those of
    // the first contact.
    EXPECT_EQ (log.started, 1);
    EXPECT_EQ (classifier.getMaxTouchCount(), 2);
    EXPECT_EQ (classifier.getFirstSource(), (int) touchSource);
    EXPECT_EQ (classifier.getFirstPosition(), juce::Point<int> (tracker.getTouch (0).getFirstPoint()->x,
                                                                tracker.getTouch (0).getFirstPoint()->y));
}

TEST_F (Gestures, ALaterContactRestartsTheLongPressWaitWithItsOwnDelay)
{
    // Mouse and pen wait ten minutes, touch waits 20 ms.
    classifier.getThresholds().longPressDelayMs = {{600000, 20, 600000}}; // mouse, touch, pen
    const Contact stylus{component, pen, {100.0f, 100.0f}, 1000};
    const Contact finger{component, touchSource, {400.0f, 100.0f}, 1010};
    tracker.touchDown (stylus.down()); // would wait ten minutes
    tracker.touchDown (finger.down());

    // The long press comes within 20 seconds only if the finger's arrival restarted the wait with
    // the touch delay.
    EXPECT_TRUE (tova::test::runMessageLoopUntil ([&]
                                                  { return log.longPresses > 0; },
                                                  20000));
    EXPECT_EQ (classifier.getGesture(), GestureClassifier::press);

    tracker.touchUp (stylus.at ({100.0f, 100.0f}, 1500));
    tracker.touchUp (finger.at ({400.0f, 100.0f}, 1500));
    // Both contacts up end the one gesture exactly once.
    EXPECT_EQ (log.ended, 1);
}

//==============================================================================
struct CountLog : TouchCountRecogniser::Listener
{
    // Besides the count, each call records the sum of the mean touch's four measures, so one
    // number checks them together.
    void touchesDown (TouchCountRecogniser&, int count, const Touch& average) override
    {
        downs.push_back (count);
        measures.push_back (average.distanceMm() + average.speedMm() + average.averageSpeedMm() + (double) average.durationMs());
    }

    void touchesUp (TouchCountRecogniser&, int count, const Touch& average) override
    {
        ups.push_back (count);
        measures.push_back (average.distanceMm() + average.speedMm() + average.averageSpeedMm() + (double) average.durationMs());
    }

    std::vector<int> downs, ups;
    std::vector<double> measures;
};

TEST (TouchCountRecogniser, CountsContactsThatGoDownTogether)
{
    FarAwayComponent component;
    TouchTracker tracker;
    // Contacts that go down within 50 ms of each other are collected into one group.
    TouchCountRecogniser counter (50);
    CountLog log;
    tracker.addListener (&counter);
    counter.addListener (&log);

    const Contact a{component, touchSource, {100.0f, 100.0f}, 1000};
    const Contact b{component, touchSource, {300.0f, 100.0f}, 1005};
    tracker.touchDown (a.down());
    tracker.touchDown (b.down());
    // Calling the timer by hand ends the collecting, so the two contacts 5 ms apart are reported
    // as a group of 2.
    counter.timerCallback();
    EXPECT_EQ (log.downs, std::vector<int> ({2}));

    tracker.touchUp (a.at ({100.0f, 100.0f}, 1100));
    tracker.touchUp (b.at ({300.0f, 100.0f}, 1100));
    // The group is reported up with its count once both contacts are released.
    EXPECT_EQ (log.ups, std::vector<int> ({2}));

    counter.removeListener (&log);
    tracker.removeListener (&counter);
}

TEST (TouchCountRecogniser, AGroupWhoseTrackerIsDeletedEndsWithTheCollectingDelay)
{
    FarAwayComponent component;
    // A collecting delay of 1 ms, so the real timer ends the group quickly.
    TouchCountRecogniser counter (1);
    CountLog log;
    counter.addListener (&log);

    auto tracker = std::make_unique<TouchTracker>();
    tracker->addListener (&counter);
    tracker->touchDown (Contact{component, touchSource, {100.0f, 100.0f}, 1000}.down());
    tracker->touchDown (Contact{component, touchSource, {300.0f, 100.0f}, 1005}.down());
    // Deleting the tracker leaves the group collecting with both contacts still down.
    tracker.reset(); // both contacts still down, the group still collecting

    EXPECT_TRUE (tova::test::runMessageLoopUntil ([&]
                                                  { return !log.ups.empty(); },
                                                  20000));
    EXPECT_EQ (log.downs, std::vector<int> ({2}));
    // The timer still reports the group down and then up, and the down count returns to 0.
    EXPECT_EQ (log.ups, std::vector<int> ({2})) << "no tracker, no contact left: the group ends";
    EXPECT_EQ (counter.getDownCount(), 0);
    counter.removeListener (&log);
}

TEST (TouchCountRecogniser, ReportsEmptyGroupsWithMeasuresOfZero)
{
    TouchCountRecogniser counter (50);
    CountLog log;
    counter.addListener (&log);

    // Ending the collecting with nothing down still reports a group of 0 down and 0 up, each with
    // measures of zero.
    counter.timerCallback(); // nothing went down: an empty mean goes out

    EXPECT_EQ (log.downs, std::vector<int> ({0}));
    EXPECT_EQ (log.ups, std::vector<int> ({0}));
    EXPECT_EQ (log.measures, std::vector<double> ({0.0, 0.0}));
    counter.removeListener (&log);
}

TEST (TouchGestureRecogniser, FeedsTrackerAndRecognisersWhileEnabled)
{
    FarAwayComponent component;
    kostrel::TouchGestureRecogniser recogniser;
    // The delay is kept per source kind; a pen contact going down makes the count recogniser use
    // the pen's 70 ms.
    recogniser.setCollectDelayMs (pen, 70);

    const Contact stylus{component, pen, {100.0f, 100.0f}, 1000};
    recogniser.touchDown (stylus.down());
    EXPECT_EQ (recogniser.getCountRecogniser().getCollectDelayMs(), 70);
    EXPECT_EQ (recogniser.getClassifier().getGesture(), GestureClassifier::press);
    recogniser.touchUp (stylus.at ({100.0f, 100.0f}, 1050));
    EXPECT_EQ (recogniser.getTracker().getNumTouches(), 0);

    // While disabled, events are not passed on, so the tracker gains no touch.
    recogniser.setEnabled (false);
    recogniser.touchDown (stylus.down());
    EXPECT_EQ (recogniser.getTracker().getNumTouches(), 0);
}
} // namespace
