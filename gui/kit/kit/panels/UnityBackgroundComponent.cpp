/*
 * Keeps text layouts by slot, plus a product offset, for a look-and-feel painter to draw; the
 * component paints nothing and lets every click pass through.
 */
#include "kit/panels/UnityBackgroundComponent.h"

namespace kostrel
{
UnityBackgroundComponent::UnityBackgroundComponent()
{
    setInterceptsMouseClicks (false, false);
}

UnityBackgroundComponent::~UnityBackgroundComponent() = default;

void UnityBackgroundComponent::setTextLayout (TextIndex index, const juce::TextLayout& layout)
{
    // Pads with nulls so any slot can be set first: setting thirdText on an empty array adds three
    // entries and fills the last one.
    while (textLayouts.size() <= (int) index)
        textLayouts.add (nullptr);

    textLayouts.set ((int) index, new juce::TextLayout (layout), true);
    repaint();
}

const juce::TextLayout* UnityBackgroundComponent::getTextLayout (TextIndex index) const
{
    return textLayouts[(int) index];
}
} // namespace kostrel
