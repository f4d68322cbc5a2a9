#pragma once

#include "kit/panels/Panel.h"

#include <memory>

namespace kostrel
{
/** A panel with a title, a message, an optional icon, an optional content component above a
    row of text buttons; each button closes the dialog with its own result code (its component
    ID holds the code as text), a dismissal without a button gives 0.

    The icon and the title come from the kit's look-and-feel when the dialog has it; otherwise
    there is no icon and the title is plain text. Ownership as for Panel.
*/
class Dialog : public Panel, private juce::Button::Listener
{
public:
    Dialog (const juce::String& title, const juce::String& message, int iconType, juce::Component* parentToShowIn);
    ~Dialog() override;

    /** Adds a button that closes the dialog with this result. */
    juce::TextButton& addButton (const juce::String& text, int resultCode);

    /** Shows the component above the buttons; the dialog takes it over. */
    void setContent (std::unique_ptr<juce::Component> newContent);

    int getNumButtons() const noexcept { return buttons.size(); }
    juce::TextButton* getButton (int index) const noexcept { return buttons[index]; }
    int getIconType() const noexcept { return iconType; }
    const juce::AttributedString& getTitle() const noexcept { return title; }
    const juce::AttributedString& getMessage() const noexcept { return message; }
    juce::Component* getContent() const noexcept { return content.get(); }

    virtual const juce::TextLayout& getMessageLayout() const { return messageLayout; }

    /** A message box with an "OK" button (result 1) for icon types 0 and 2, none for others; it
        is modal and deletes itself when dismissed. */
    static Dialog* showMessage (const juce::String& title, const juce::String& message, int iconType,
                                juce::Component* parentToShowIn);

    void parentHierarchyChanged() override;
    void resized() override;
    void paint (juce::Graphics& g) override;

    static constexpr int buttonRowHeight = 21;

private:
    void buttonClicked (juce::Button* button) override;

    void setPreliminaryBounds();
    void layOutButtons (int innerWidth, int top, int rowHeight);
    int getIconWidth() const;
    void fitToDisplay (int wantedHeight);
    juce::Rectangle<float> drawTitle (juce::Graphics& g);

    juce::AttributedString title;
    juce::AttributedString message;
    juce::TextLayout messageLayout;
    juce::TextLayout titleLayout;
    juce::OwnedArray<juce::TextButton> buttons;
    int iconType;
    std::unique_ptr<juce::Component> content;
    bool isFitting = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Dialog)
};
} // namespace kostrel
