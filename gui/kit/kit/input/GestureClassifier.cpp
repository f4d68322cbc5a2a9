/*
 * Classifies a gesture as TouchTracker reports its contacts. The first contact starts it as a
 * press, and each movement classifies the tracker's average contact as a drag, swipe, pinch or
 * nothing. Each result gains votes equal to the milliseconds elapsed, so the reported gesture is
 * the kind with most votes rather than the latest reading. A timer measures the long-press wait
 * from the latest contact to land. Releasing every contact reports the end and then resets the
 * gesture state.
 */
#include "kit/input/GestureClassifier.h"

#include "kit/models/ScreenUnits.h"

#include <cmath>

namespace kostrel
{
namespace
{
double clampToUnit (double value)
{
    return juce::jlimit (0.0, 1.0, value);
}

bool isHorizontal (int direction)
{
    return direction == Touch::left || direction == Touch::right;
}

bool isVertical (int direction)
{
    return direction == Touch::up || direction == Touch::down;
}

/** 1 for a horizontal main direction, 2 for a vertical one, 0 for none. */
int axisOf (const Touch& touch)
{
    const auto direction = touch.mainDirection();
    return isHorizontal (direction) ? 1 : (isVertical (direction) ? 2 : 0);
}

double distanceBetween (const TouchPoint& a, const TouchPoint& b)
{
    return std::hypot ((double) a.x - b.x, (double) a.y - b.y);
}
} // namespace

GestureClassifier::GestureClassifier (Thresholds thresholdsToUse, bool keepFullPathOfAverage)
    : keepFullPath (keepFullPathOfAverage)
    , thresholds (thresholdsToUse)
{
}

GestureClassifier::~GestureClassifier()
{
    stopTimer();
}

void GestureClassifier::touchAdded (TouchTracker& tracker, Touch& touch)
{
    maxTouchCount = juce::jmax (maxTouchCount, tracker.getNumTouches());

    // Only the first contact starts a gesture; later ones keep the first contact's details.
    if (tracker.getNumTouches() == 1)
        startGesture (touch);

    // Every contact changes the gesture, and a long press counts from the latest one to land.
    listeners.call ([&] (Listener& l)
                    { l.gestureChanged (*this, &touch); });

    // The source type is clamped to 0..2 to index the delays, and the delay to at least 1 ms;
    // startTimer on a running timer restarts it, so every new contact restarts the wait.
    const auto delay = thresholds.longPressDelayMs[(size_t) juce::jlimit (0, 2, touch.sourceType)];
    startTimer (juce::jmax (1, delay));
}

void GestureClassifier::startGesture (const Touch& first)
{
    gesture = press;
    firstClicks = first.clicks;
    firstSource = first.sourceType;
    firstComponent = first.component;
    firstModifiers = first.modifiers;

    if (const auto* point = first.getFirstPoint())
    {
        // lastTime starts at the first point, so the first vote counts only time after landing.
        firstPosition = lastPosition = {point->x, point->y};
        lastTime = point->time;
    }

    // Press starts with one vote; since the leader needs strictly more, another kind needs at
    // least 2 ms of votes to take over.
    votes[press] = 1;

    listeners.call ([this] (Listener& l)
                    { l.gestureStarted (*this); });
}

void GestureClassifier::touchMoved (TouchTracker& tracker, Touch&)
{
    classify (tracker);

    // While the gesture is still a press, movements are not reported.
    if (gesture != press)
        listeners.call ([this] (Listener& l)
                        { l.gestureChanged (*this, nullptr); });
}

void GestureClassifier::allTouchesReleased (TouchTracker&)
{
    stopTimer();
    listeners.call ([this] (Listener& l)
                    { l.gestureEnded (*this); });
    // Resetting after the listeners lets gestureEnded read the final gesture, positions and scale.
    reset();
}

void GestureClassifier::timerCallback()
{
    stopTimer();

    // Once the gesture has become anything else, no long press is reported; longPress stays set
    // until reset.
    if (gesture != press)
        return;

    longPress = true;
    listeners.call ([this] (Listener& l)
                    { l.longPressDetected (*this); });
}

void GestureClassifier::classify (TouchTracker& tracker)
{
    // While press leads, nothing is classified until some contact has travelled tapDistanceMm, so
    // small jitter keeps a tap; once press loses the lead, every movement is classified.
    if (voteLeader() == press)
    {
        bool anyTravelled = false;

        for (int i = 0; i < tracker.getNumTouches(); ++i)
            anyTravelled = anyTravelled || tracker.getTouch (i).distanceMm() >= thresholds.tapDistanceMm;

        if (!anyTravelled)
            return;
    }

    auto average = tracker.getAverageTouch();
    average.keepFullPath = keepFullPath;

    const auto result = classifyMovement (tracker, average);
    vote (tracker, result);

    // The gesture is the vote leader, not necessarily this movement's result.
    gesture = voteLeader();

    if (const auto* latest = average.getLatestPoint())
        lastPosition = {latest->x, latest->y};
}

int GestureClassifier::classifyMovement (TouchTracker& tracker, const Touch& average)
{
    if (average.mainDirection() == Touch::none)
        return classifyPinch (tracker, average);

    bool everyTouchSwipes = true;

    for (int i = 0; i < tracker.getNumTouches(); ++i)
        everyTouchSwipes = everyTouchSwipes && isSwipe (tracker.getTouch (i));

    swipeDirection = average.mainDirection();
    // One contact failing isSwipe makes the whole movement a drag; swipeDirection is set for drags
    // as well.
    return everyTouchSwipes ? swipe : drag;
}

bool GestureClassifier::isSwipe (const Touch& touch) const
{
    auto speed = touch.speedMm();

    // Falls back to the contact's average speed when the latest step's speed is 0.
    if (speed == 0.0)
        speed = touch.averageSpeedMm();

    // A vertical swipe needs only half the speed of a horizontal one.
    const auto b = thresholds.swipeSpeedMm * (isVertical (touch.mainDirection()) ? 0.5 : 1.0);
    const auto d = thresholds.swipeDistanceMm;
    // Speed and distance each map linearly onto 0..1 between half their threshold and the full
    // threshold. With b = 100 and d = 10, a speed of 90 and a distance of 9 give 0.8 each, so the
    // score is 0.32 + 0.4 = 0.72, a swipe. Full speed with only half the distance scores just
    // 0.25.
    const auto sp = clampToUnit ((speed - b * 0.5) / (b - b * 0.5));
    const auto di = clampToUnit ((touch.distanceMm() - d * 0.5) / (d - d * 0.5));

    return sp * di * 0.5 + (sp + di) * 0.25 > 0.66;
}

int GestureClassifier::classifyPinch (TouchTracker& tracker, const Touch& average)
{
    // The average contact's first point serves as the centre.
    const auto* centre = average.getFirstPoint();
    const Touch* firstTouch = tracker.getNumTouches() > 0 ? &tracker.getTouch (0) : nullptr;

    if (centre == nullptr || firstTouch == nullptr || firstTouch->isEmpty())
    {
        pinchScale = 1.0;
        pinchAxis = 0;
        return noGesture;
    }

    const auto firstAxis = axisOf (*firstTouch);
    // Both sums start at 1 so the ratio never divides by zero. Two contacts 100 px apart spreading
    // to 200 px, with the first one still, give 201/101, a scale of about 1.99.
    double startSum = 1.0, endSum = 1.0;
    int counted = 0;
    bool sameAxis = true;

    for (int i = 0; i < tracker.getNumTouches(); ++i)
    {
        const auto& touch = tracker.getTouch (i);
        const auto* start = touch.getFirstPoint();
        const auto* end = touch.getLatestPoint();

        if (start == nullptr)
            continue;

        const auto change = distanceBetween (*end, *centre) - distanceBetween (*start, *centre);
        const auto changeMm = pixelsToMillimetres (change, juce::Point<int> (end->x, end->y));

        // The change in distance from the centre is positive when spreading and is measured at the
        // contact's latest point; contacts that changed by no more than pinchDistanceMm are left
        // out.
        if (std::abs (changeMm) <= thresholds.pinchDistanceMm)
            continue;

        ++counted;
        startSum += distanceBetween (*start, *firstTouch->getFirstPoint());
        endSum += distanceBetween (*end, *firstTouch->getLatestPoint());
        sameAxis = sameAxis && axisOf (touch) == firstAxis;
    }

    pinchScale = counted > 0 ? endSum / startSum : 1.0;
    // An axis is reported only when every counted contact shares the first contact's main axis.
    pinchAxis = counted > 0 && sameAxis ? firstAxis : 0;
    return counted > 0 ? pinch : noGesture;
}

void GestureClassifier::vote (TouchTracker& tracker, int result)
{
    auto latest = lastTime;

    for (int i = 0; i < tracker.getNumTouches(); ++i)
        if (const auto* point = tracker.getTouch (i).getLatestPoint())
            latest = juce::jmax (latest, point->time);

    // The vote weight is the milliseconds from lastTime to the newest point over all contacts, so
    // points 16 ms later add 16 to this result.
    votes[(size_t) result] += latest - lastTime;

    if (voteLeader() != press)
        votes[press] = 0;

    lastTime = latest;

    if (result == drag)
    {
        // A drag takes over swipe's votes, and a swipe doubles its own and clears drag's. For
        // example, with swipe at 10, a drag lasting 8 ms leaves drag at 18 and swipe at 0.
        votes[drag] += votes[swipe];
        votes[swipe] = 0;
    }
    else if (result == swipe)
    {
        votes[swipe] *= 2;
        votes[drag] = 0;
    }
}

int GestureClassifier::voteLeader() const
{
    int leader = 0;

    for (int i = 1; i < (int) votes.size(); ++i)
        if (votes[(size_t) i] > votes[(size_t) leader])
            leader = i;

    return leader;
}

void GestureClassifier::reset()
{
    gesture = noGesture;
    longPress = false;
    firstClicks = firstSource = firstModifiers = 0;
    firstComponent = nullptr;
    firstPosition = lastPosition = {};
    swipeDirection = 0;
    votes.fill (0);
    pinchScale = 1.0;
}

void GestureClassifier::addListener (Listener* listener)
{
    listeners.add (listener);
}

void GestureClassifier::removeListener (Listener* listener)
{
    listeners.remove (listener);
}
} // namespace kostrel
