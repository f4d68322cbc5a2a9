/*
 * Builds the label strips around the focus display. The azimuth strip centres L, C and R on its
 * left edge, middle and right edge. The frequency strip places eight fixed frequencies vertically,
 * asking the display it follows for each one's y on every resize, so the labels stay level with
 * the display's grid. setUpLabel gives every label the shared colour and the chosen justification
 * and adds it as a child.
 */
#include "tova/editor/GridLabels.h"

namespace kostrel::TOVA
{
namespace
{
constexpr juce::uint32 labelColour = 0xff7a8599;
constexpr int azimuthLabelWidth = 20;
constexpr int frequencyLabelHeight = 10;

struct FrequencyLabel
{
    const char* text;
    std::uint64_t hz;
};

// Each entry holds a label's text and its frequency, in the same order as the labels array.
constexpr FrequencyLabel frequencyLabels[FrequencyGridLabels::numLabels] = {
    {"50", 50}, {"100", 100}, {"200", 200}, {"500", 500}, {"1 k", 1000}, {"2 k", 2000}, {"5 k", 5000}, {"10 k", 10000}};

void setUpLabel (juce::Component& parent, juce::Label& label, const char* text, int justification)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification (justification));
    label.setColour (juce::Label::textColourId, juce::Colour (labelColour));
    parent.addAndMakeVisible (label);
}
} // namespace

//==============================================================================
AzimuthGridLabels::AzimuthGridLabels()
{
    setUpLabel (*this, labels[0], "L", juce::Justification::centredLeft);
    setUpLabel (*this, labels[1], "C", juce::Justification::centred);
    setUpLabel (*this, labels[2], "R", juce::Justification::centredRight);
}

void AzimuthGridLabels::resized()
{
    const auto w = getWidth(), h = getHeight();
    // These are the label centres as fractions of the strip width.
    const float positions[] = {0.0f, 0.5f, 1.0f};

    for (size_t i = 0; i < labels.size(); ++i)
    {
        const auto cx = juce::roundToInt ((float) w * positions[i]);
        const auto cy = juce::roundToInt ((float) h * 0.5f);
        const juce::Rectangle<int> box (cx - azimuthLabelWidth / 2, cy - h / 2, azimuthLabelWidth, h);
        // Constraining pulls the edge labels back inside the strip. With a width of 200, the L box
        // would start at -10, so it is moved to 0 and sits on the left edge.
        labels[i].setBounds (box.constrainedWithin (getLocalBounds()));
    }
}

//==============================================================================
FrequencyGridLabels::FrequencyGridLabels (AnimatedFocusDisplay& displayToFollow, int justification)
    : display (displayToFollow)
{
    for (size_t i = 0; i < labels.size(); ++i)
    {
        setUpLabel (*this, labels[i], frequencyLabels[i].text, justification);
        labels[i].setFont (juce::Font (13.0f, juce::Font::plain));
        // A minimum horizontal scale of 1 stops the label from squeezing its text to fit.
        labels[i].setMinimumHorizontalScale (1.0f);
    }
}

void FrequencyGridLabels::resized()
{
    for (size_t i = 0; i < labels.size(); ++i)
    {
        // The y is in the display's coordinates. It matches this strip because FocusView gives the
        // strips the display's top and height. Each label is 10 pixels tall and centred on that y.
        const auto y = display.yFromFrequency (Frequency (frequencyLabels[i].hz));
        labels[i].setBounds (0, y - frequencyLabelHeight / 2, getWidth(), frequencyLabelHeight);
    }
}
} // namespace kostrel::TOVA
