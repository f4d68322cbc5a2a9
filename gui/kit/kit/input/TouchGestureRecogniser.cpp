/*
 * Owns a tracker with a gesture classifier and a count recogniser as its listeners; they are
 * registered in the constructor and removed in reverse order in the destructor, before the members
 * go. Mouse callbacks become TouchEvents and go to the touch methods. These drop everything while
 * disabled, and on a press they first set the count recogniser's delay for that source type.
 */
#include "kit/input/TouchGestureRecogniser.h"

namespace kostrel
{
namespace
{
size_t indexOf (juce::MouseInputSource::InputSourceType type)
{
    // A source type outside 0 to 2 is clamped, so any value picks one of the three delay slots.
    return (size_t) juce::jlimit (0, 2, (int) type);
}
} // namespace

TouchGestureRecogniser::TouchGestureRecogniser()
{
    tracker.addListener (&classifier);
    // The tracker calls its listeners from the last added, so the count recogniser hears each
    // event before the classifier.
    tracker.addListener (&countRecogniser);
}

TouchGestureRecogniser::~TouchGestureRecogniser()
{
    tracker.removeListener (&countRecogniser);
    tracker.removeListener (&classifier);
}

void TouchGestureRecogniser::setCollectDelayMs (SourceType type, int milliseconds)
{
    collectDelayMs[indexOf (type)] = juce::jmax (1, milliseconds);
}

void TouchGestureRecogniser::mouseDown (const juce::MouseEvent& event)
{
    touchDown (TouchEvent (event));
}

void TouchGestureRecogniser::mouseDrag (const juce::MouseEvent& event)
{
    touchDrag (TouchEvent (event));
}

void TouchGestureRecogniser::mouseUp (const juce::MouseEvent& event)
{
    touchUp (TouchEvent (event));
}

void TouchGestureRecogniser::touchDown (const TouchEvent& event)
{
    if (!enabled)
        return;

    countRecogniser.setCollectDelayMs (collectDelayMs[indexOf (event.sourceType)]);
    tracker.touchDown (event);
}

void TouchGestureRecogniser::touchDrag (const TouchEvent& event)
{
    if (enabled)
        tracker.touchDrag (event);
}

void TouchGestureRecogniser::touchUp (const TouchEvent& event)
{
    if (enabled)
        tracker.touchUp (event);
}
} // namespace kostrel
