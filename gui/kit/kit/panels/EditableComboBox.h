#pragma once

#include "kit/lookandfeel/EditableComboBoxLookAndFeelMethods.h"

#include <memory>

namespace kostrel
{
class EditablePopupMenu;

/** A juce::ComboBox whose drop-down list lets the user add items and delete them.

    The list is an EditablePopupMenu on the desktop, opened by a posted message and closed
    through the modal state; it reports added and removed items to the box's own listeners.
    Items listed as fixed cannot be deleted. Deleting the box closes an open list. Message
    thread only.
*/
class EditableComboBox : public juce::ComboBox
{
public:
    /** What a look-and-feel implements to draw the list's add, delete and item-delete buttons. */
    using LookAndFeelMethods = EditableComboBoxLookAndFeelMethods;

    /** Told when the list opens and when the user adds or removes an item. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void popupAboutToShow (EditableComboBox& box) = 0;
        virtual void itemAdded (EditableComboBox& box, const juce::String& text) = 0;
        virtual void itemRemoved (EditableComboBox& box, int index) = 0;
    };

    explicit EditableComboBox (const juce::String& name = {});
    ~EditableComboBox() override;

    /** Below 0 the list sizes itself to its items; otherwise its height is this value less the
        box's own height. */
    void setPopupHeight (int newPopupHeight) noexcept { popupHeight = newPopupHeight; }
    int getPopupHeight() const noexcept { return popupHeight; }

    void setFixedItems (const juce::Array<int>& itemIndices) { fixedItems = itemIndices; }
    bool isFixedItem (int itemIndex) const { return fixedItems.contains (itemIndex); }

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

    /** The open list, or null. */
    EditablePopupMenu* getPopup() const noexcept { return popup.get(); }

    /** The list's height for this box: from the items when the popup height is below 0. */
    int computePopupHeight (int itemHeight, int buttonHeight) const;

    /** Opens the list on the next message unless it is open already. */
    void showPopup() override;

private:
    class OpenMessage;
    class CloseCallback;

    void openPopup();
    void closePopup (int result);

    int popupHeight = -1;
    juce::Array<int> fixedItems;
    juce::ListenerList<Listener> listeners;
    std::unique_ptr<EditablePopupMenu> popup;

    friend class EditablePopupMenu;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditableComboBox)
};
} // namespace kostrel
