#pragma once

#include "kit/layout/LayoutRoot.h"
#include "kit/panels/EditableComboBox.h"

namespace kostrel
{
/** The drop-down list of an EditableComboBox: a scrollable column of item rows above a footer
    with an "add" and a "delete" button.

    Browsing (mode 0) a click on a row chooses its item; adding (mode 1) shows an editor for the
    new item's text; deleting (mode 2) shows a delete button on every row that is not fixed.
    The list closes through the modal state with an item index, or -1 for no choice; the box
    that opened it then deletes it. Message thread only.
*/
class EditablePopupMenu : public juce::Component,
                          private juce::Button::Listener,
                          private juce::TextEditor::Listener,
                          private juce::FocusChangeListener
{
public:
    enum Mode
    {
        browsing = 0,
        adding = 1,
        deleting = 2
    };

    /** Posted to itself to close after the click that caused it has been handled. */
    static constexpr int closeCommand = 0xf7a8c6b;

    static constexpr int buttonHeight = 21;

    EditablePopupMenu (EditableComboBox& owner, juce::ListenerList<EditableComboBox::Listener>& ownersListeners);
    ~EditablePopupMenu() override;

    int getMode() const noexcept { return mode; }

    /** The height of one row: what the look-and-feel finds ideal for the box's height less 2. */
    int getItemHeight() const;

    /** Deletes the item in deleting mode and closes; an index below 0 leaves deleting mode. */
    void deleteItem (int index);

    /** Closes the list with an item index, or -1 for no choice. */
    void closeWithResult (int result);

    juce::DrawableButton& getAddButton() noexcept { return addButton; }
    juce::DrawableButton& getDeleteButton() noexcept { return deleteButton; }
    juce::TextEditor& getNewItemEditor() noexcept { return newItemEditor; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    juce::Component& getItemsRoot() noexcept { return itemsRoot; }

    /** The row of an item, or null. */
    juce::Component* findItemRow (int index);

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void inputAttemptWhenModal() override;
    void handleCommandMessage (int commandId) override;

    /** One row: the item's label and, while deleting, its delete button. */
    class ItemComponent : public juce::Component, private juce::Button::Listener
    {
    public:
        ItemComponent (EditablePopupMenu& popupMenu, int itemIndex, bool canBeDeleted);
        ~ItemComponent() override;

        int getIndex() const noexcept { return index; }
        bool isDeletable() const noexcept { return deletable; }
        juce::DrawableButton& getDeleteButton() noexcept { return deleteButton; }
        juce::Component& getLabel() noexcept { return label; }

        /** Shows the delete button while the list is deleting and the row can be deleted. */
        void updateDeleteButton();

        void resized() override;

        /** The item's text, struck through under the mouse while deleting. */
        class ItemLabel : public juce::Component
        {
        public:
            ItemLabel (EditablePopupMenu& popupMenu, ItemComponent& row);

            void mouseUp (const juce::MouseEvent& event) override;
            void paint (juce::Graphics& g) override;

        private:
            EditablePopupMenu& popup;
            ItemComponent& row;
        };

    private:
        void buttonClicked (juce::Button* button) override;

        EditablePopupMenu& popup;
        int index;
        bool deletable;
        ItemLabel label;
        juce::DrawableButton deleteButton{"delete", juce::DrawableButton::ImageOnButtonBackground};
        Layout::LayoutRoot layout;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ItemComponent)
    };

    /** The kit's colour of a row's text while the mouse is over it in deleting mode. */
    static constexpr int strikeThroughColourId = 0x0fedcba0;

private:
    void buttonClicked (juce::Button* button) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void globalFocusChanged (juce::Component* focusedComponent) override;

    void buildRows();
    void startAdding();
    void finishAdding (bool accept);
    void startDeleting();
    void updateDeleteButtons();
    int getNewItemHeight() const;
    juce::Array<ItemComponent*> getRows();

    EditableComboBox* comboBox;
    juce::ListenerList<EditableComboBox::Listener>* comboListeners;
    Layout::LayoutRoot layout;
    juce::Component itemsRoot{"itemsRoot"};
    Layout::LayoutRoot itemsLayout;
    juce::Viewport viewport;
    juce::DrawableButton addButton{"add", juce::DrawableButton::ImageFitted};
    juce::DrawableButton deleteButton{"delete", juce::DrawableButton::ImageFitted};
    juce::TextEditor newItemEditor;
    int mode = browsing;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditablePopupMenu)
};
} // namespace kostrel
