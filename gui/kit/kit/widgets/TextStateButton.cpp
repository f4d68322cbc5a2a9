/*
 * Cycles a TextButton's text through a fixed list of state texts. clicked steps to the next index
 * and wraps round, and setState changes the text and tells this class's own listeners, which are
 * kept apart from juce::Button's.
 */
#include "kit/widgets/TextStateButton.h"

namespace kostrel
{
TextStateButton::TextStateButton (const juce::StringArray& stateTexts)
    : texts (stateTexts)
{
    // An empty list gives an empty text here, since an out-of-range StringArray index reads as an
    // empty string.
    setButtonText (texts[0]);
}

TextStateButton::~TextStateButton() = default;

void TextStateButton::setState (int index)
{
    if (index < 0 || index >= texts.size() || index == currentState)
        return;

    currentState = index;
    setButtonText (texts[index]);
    listeners.call ([this] (Listener& l)
                    { l.textStateChanged (*this); });
}

void TextStateButton::clicked()
{
    const auto next = currentState + 1;
    setState (next >= texts.size() ? 0 : next);
}

int TextStateButton::getBestWidth()
{
    constexpr int padding = 16;

    if (texts.isEmpty())
        return padding;

    const auto font = getLookAndFeel().getTextButtonFont (*this, getHeight());
    auto widest = 0.0f;

    for (const auto& stateText : texts)
        widest = juce::jmax (widest, font.getStringWidthFloat (stateText));

    // The width is cut to whole pixels before the padding is added: 57.6 gives 73.
    return (int) widest + padding;
}

void TextStateButton::addListener (Listener* listener) { listeners.add (listener); }

void TextStateButton::removeListener (Listener* listener) { listeners.remove (listener); }
} // namespace kostrel
