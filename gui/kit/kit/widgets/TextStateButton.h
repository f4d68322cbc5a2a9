#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kostrel
{
/** A text button that shows one of a list of state texts and steps to the next one on each
    click (after the last comes the first), telling its listeners. Message thread only. */
class TextStateButton : public juce::TextButton
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void textStateChanged (TextStateButton& button) = 0;
    };

    /** Starts at the first text. */
    explicit TextStateButton (const juce::StringArray& stateTexts = {});
    ~TextStateButton() override;

    /** Shows the text at the index and tells the listeners, last registered first. Indices out
        of range and the current one are ignored. */
    void setState (int index);
    int getState() const noexcept { return currentState; }

    const juce::StringArray& getTexts() const noexcept { return texts; }

    /** The width the widest text needs in the look-and-feel's font for the button's current
        height, plus 16. */
    int getBestWidth();

    void addListener (Listener* listener);
    void removeListener (Listener* listener);
    using juce::Button::addListener;
    using juce::Button::removeListener;

protected:
    void clicked() override;

private:
    juce::StringArray texts;
    int currentState = 0;
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextStateButton)
};
} // namespace kostrel
