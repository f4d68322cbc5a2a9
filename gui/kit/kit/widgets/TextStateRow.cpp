/*
 * Lays out a content component and a TextStateButton side by side. The button's width is measured
 * again each time the row is resized or its fixed width changes.
 */
#include "kit/widgets/TextStateRow.h"

namespace kostrel
{
TextStateRow::TextStateRow (const juce::StringArray& stateTexts)
    : stateButton (stateTexts)
{
    addAndMakeVisible (content);
    addAndMakeVisible (stateButton);
}

TextStateRow::~TextStateRow() = default;

void TextStateRow::setFixedButtonWidth (int width)
{
    fixedButtonWidth = width;
    resized();
}

void TextStateRow::resized()
{
    const auto width = getWidth(), height = getHeight();

    // The button measures its texts at its own height, so it gets that first.
    stateButton.setBounds (0, 0, width, height);

    const auto buttonWidth = fixedButtonWidth > 0 ? fixedButtonWidth : stateButton.getBestWidth();
    const auto shownButtonWidth = juce::jmin (width, buttonWidth);

    // Width 200 with a 73-pixel button: content 0–127, button 127–200. Width 50: the content gets
    // nothing and the button is cut to 50.
    content.setBounds (0, 0, juce::jmax (0, width - buttonWidth), height);
    stateButton.setBounds (width - shownButtonWidth, 0, shownButtonWidth, height);
}
} // namespace kostrel
