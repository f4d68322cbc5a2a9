#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

namespace kostrel
{
/** A mouse event as the touch tracker takes it: the event, its component, its position in
    the component and on the screen, and its input-source type. The type travels beside the
    event because not every platform can make touch or pen sources. */
struct TouchEvent
{
    using SourceType = juce::MouseInputSource::InputSourceType;

    /** Converts a mouse event; the positions are rounded, halves to even. */
    TouchEvent (const juce::MouseEvent& event, SourceType type);
    explicit TouchEvent (const juce::MouseEvent& event);

    juce::MouseEvent event;
    juce::WeakReference<juce::Component> component;
    juce::Point<int> position;                ///< in the component
    juce::Point<int> screenPosition;          ///< on the screen
    juce::Point<int> screenMouseDownPosition; ///< where the press was, on the screen
    SourceType sourceType;
};

/** One point of a contact's path: time in milliseconds, screen position in pixels. */
struct TouchPoint
{
    juce::int64 time = 0;
    int x = 0;
    int y = 0;
};

/** One contact (a finger, the pen or the mouse) from press to release: its path, the length
    it travelled, its speed and how far it went in each direction.

    Directions are 1 up, 2 down, 3 left, 4 right; 0 means no movement. A touch made with the
    default constructor is empty (no path): all its measures are 0. Lengths in millimetres use
    the resolution of the display at the latest point (message thread only).
*/
class Touch
{
public:
    enum Direction
    {
        none = 0,
        up = 1,
        down = 2,
        left = 3,
        right = 4
    };

    Touch() = default;
    Touch (const TouchEvent& event, bool keepFullPathToUse);

    /** Moves the contact to a new point at a time. */
    void addPoint (juce::int64 time, int x, int y);

    double distanceMm() const;
    double speedMm() const;
    double averageSpeedMm() const;
    juce::int64 durationMs() const;

    /** The direction travelled furthest (the first on ties); 0 when there was no movement. */
    int mainDirection() const;

    /** Folds the other touch into a running mean of n + 1 touches, this one holding the mean
        of n; with n below 1 this becomes a copy of the other. */
    void merge (const Touch& other, int n);

    bool isActive() const noexcept { return !released; }
    bool isEmpty() const noexcept { return path.empty(); }
    const TouchPoint* getFirstPoint() const noexcept { return path.empty() ? nullptr : &path.front(); }
    const TouchPoint* getLatestPoint() const noexcept { return path.empty() ? nullptr : &path.back(); }

    int sourceType = 0;
    int clicks = 0;
    int modifiers = 0;
    juce::WeakReference<juce::Component> component;
    double distance = 0.0;
    std::array<double, 5> directionTravel{};
    double speed = 0.0;
    int direction = 0;
    std::vector<TouchPoint> path;
    bool released = false;
    bool keepFullPath = false;

private:
    double toMillimetres (double pixels) const;
};
} // namespace kostrel
