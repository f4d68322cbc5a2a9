#pragma once

#include "kit/input/GestureClassifier.h"
#include "kit/input/TouchCountRecogniser.h"

namespace kostrel
{
/** A component's mouse listener that feeds a touch tracker, with a gesture classifier and a
    touch-count recogniser listening to it. While enabled it passes presses, drags and
    releases on; before each press it sets the count recogniser's collecting delay to the one
    configured for the press's input-source type. Message thread only.
*/
class TouchGestureRecogniser : public juce::MouseListener
{
public:
    using SourceType = juce::MouseInputSource::InputSourceType;

    TouchGestureRecogniser();
    ~TouchGestureRecogniser() override;

    void setEnabled (bool shouldBeEnabled) noexcept { enabled = shouldBeEnabled; }
    bool isEnabled() const noexcept { return enabled; }

    /** The collecting delay for presses of one input-source type. */
    void setCollectDelayMs (SourceType type, int milliseconds);

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    void touchDown (const TouchEvent& event);
    void touchDrag (const TouchEvent& event);
    void touchUp (const TouchEvent& event);

    TouchTracker& getTracker() noexcept { return tracker; }
    GestureClassifier& getClassifier() noexcept { return classifier; }
    TouchCountRecogniser& getCountRecogniser() noexcept { return countRecogniser; }

private:
    TouchTracker tracker;
    GestureClassifier classifier;
    TouchCountRecogniser countRecogniser;
    std::array<int, 3> collectDelayMs{{100, 100, 100}};
    bool enabled = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TouchGestureRecogniser)
};
} // namespace kostrel
