#pragma once

#include "kit/widgets/TextStateButton.h"

namespace kostrel
{
/** A row with a TextStateButton on the right and a content component on the left that takes
    the rest of the width. The button is as wide as its widest text needs, or a fixed width;
    a row narrower than that is all button. Message thread only. */
class TextStateRow : public juce::Component
{
public:
    explicit TextStateRow (const juce::StringArray& stateTexts = {});
    ~TextStateRow() override;

    /** The component on the left, for the caller to fill. */
    juce::Component& getContent() noexcept { return content; }
    TextStateButton& getStateButton() noexcept { return stateButton; }

    /** Above 0: the button's width; 0 or less: as wide as its texts need. */
    void setFixedButtonWidth (int width);
    int getFixedButtonWidth() const noexcept { return fixedButtonWidth; }

    void resized() override;

private:
    juce::Component content;
    TextStateButton stateButton;
    int fixedButtonWidth = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextStateRow)
};
} // namespace kostrel
