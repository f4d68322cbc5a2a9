/*
 * Lays out the focus display with a label strip on each side: azimuth labels above and below it,
 * frequency labels to its left and right. The display sits at a fixed offset and takes the view's
 * size less 64 by 48 pixels, while the four strips fill the margins around it. Both frequency
 * strips are given the display so that they can place their labels at its frequency positions.
 */
#include "tova/editor/FocusView.h"

namespace kostrel::TOVA
{
namespace
{
constexpr int displayLeft = 31;
constexpr int displayTop = 24;
constexpr int azimuthStripHeight = 24;
constexpr int frequencyStripWidth = 32;
} // namespace

FocusView::FocusView (EditorController& controller)
    : display (controller)
    , leftFrequencyLabels (display, juce::Justification::centredRight)
    , rightFrequencyLabels (display, juce::Justification::centredLeft)
{
    addAndMakeVisible (display);
    addAndMakeVisible (topAzimuthLabels);
    addAndMakeVisible (bottomAzimuthLabels);
    addAndMakeVisible (leftFrequencyLabels);
    addAndMakeVisible (rightFrequencyLabels);
}

FocusView::~FocusView() = default;

juce::Rectangle<int> FocusView::getDisplayArea() const
{
    // The margins are clamped at zero. A view of 800 by 400 gives a 736 by 352 display at (31,
    // 24).
    return {displayLeft, displayTop, juce::jmax (0, getWidth() - 64), juce::jmax (0, getHeight() - 48)};
}

void FocusView::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto area = getDisplayArea();
    const auto dw = area.getWidth(), dh = area.getHeight();

    display.setBounds (area);
    topAzimuthLabels.setBounds (displayLeft, 0, dw, azimuthStripHeight);
    // The bottom strip takes whatever height is left below the display: 400 - 352 - 24 = 24 in the
    // example above.
    bottomAzimuthLabels.setBounds (displayLeft, dh + displayTop, dw, juce::jmax (0, h - dh - displayTop));
    // Overlaps the display's first column by one pixel.
    leftFrequencyLabels.setBounds (0, displayTop, frequencyStripWidth, dh);
    // The right strip takes the width left over past the display: 800 - 736 - 31 = 33.
    rightFrequencyLabels.setBounds (dw + displayLeft, displayTop, juce::jmax (0, w - dw - displayLeft), dh);
}
} // namespace kostrel::TOVA
