#pragma once

#include "tova/editor/AnimatedFocusDisplay.h"

#include <array>

namespace kostrel::TOVA
{
/** A strip above or below the display naming the stereo positions "L", "C" and "R" at
    its left end, middle and right end. Message thread only. */
class AzimuthGridLabels : public juce::Component
{
public:
    AzimuthGridLabels();

    void resized() override;

private:
    std::array<juce::Label, 3> labels;

    JUCE_DECLARE_NON_COPYABLE (AzimuthGridLabels)
};

/** A strip beside the display naming eight frequencies at the heights where the display
    draws their grid lines. It shares the display's top edge and height. Message thread
    only; the display must outlive it. */
class FrequencyGridLabels : public juce::Component
{
public:
    FrequencyGridLabels (AnimatedFocusDisplay& displayToFollow, int justification);

    void resized() override;

    static constexpr int numLabels = 8;

private:
    AnimatedFocusDisplay& display;
    std::array<juce::Label, numLabels> labels;

    JUCE_DECLARE_NON_COPYABLE (FrequencyGridLabels)
};
} // namespace kostrel::TOVA
