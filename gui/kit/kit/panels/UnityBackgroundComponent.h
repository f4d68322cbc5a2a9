#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kostrel
{
/** The background of the kit's information panel. It draws nothing itself: it keeps the text
    layouts that the look-and-feel's information-panel painter draws (upper, lower and a third
    line), and the vertical offset of the product drawing. Message thread only. */
class UnityBackgroundComponent : public juce::Component
{
public:
    enum TextIndex
    {
        upperText = 0,
        lowerText = 1,
        thirdText = 2
    };

    UnityBackgroundComponent();
    ~UnityBackgroundComponent() override;

    /** Keeps a layout to be drawn at that place; an empty layout draws nothing. */
    void setTextLayout (TextIndex index, const juce::TextLayout& layout);

    /** The layout at that place, or null when none was given. */
    const juce::TextLayout* getTextLayout (TextIndex index) const;

    void setProductOffset (int pixels) noexcept { productOffset = pixels; }
    int getProductOffset() const noexcept { return productOffset; }

private:
    juce::OwnedArray<juce::TextLayout> textLayouts;
    int productOffset = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UnityBackgroundComponent)
};
} // namespace kostrel
