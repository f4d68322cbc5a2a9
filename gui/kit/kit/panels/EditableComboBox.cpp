#include "kit/panels/EditableComboBox.h"

#include "kit/lookandfeel/kosLookAndFeel.h"
#include "kit/panels/EditablePopupMenu.h"

namespace kostrel
{
/** Opens the list when it arrives, unless the box has gone meanwhile. */
class EditableComboBox::OpenMessage : public juce::CallbackMessage
{
public:
    explicit OpenMessage (EditableComboBox& box)
        : comboBox (&box)
    {
    }

    void messageCallback() override
    {
        if (auto* box = comboBox.getComponent())
            box->openPopup();
    }

private:
    juce::Component::SafePointer<EditableComboBox> comboBox;
};

/** Ends the list's modal state on the box, unless the box has gone meanwhile. */
class EditableComboBox::CloseCallback : public juce::ModalComponentManager::Callback
{
public:
    explicit CloseCallback (EditableComboBox& box)
        : comboBox (&box)
    {
    }

    void modalStateFinished (int result) override
    {
        if (auto* box = comboBox.getComponent())
            box->closePopup (result);
    }

private:
    juce::Component::SafePointer<EditableComboBox> comboBox;
};

EditableComboBox::EditableComboBox (const juce::String& name)
    : juce::ComboBox (name)
{
}

EditableComboBox::~EditableComboBox()
{
    // The list refers to this box; it must go first.
    popup.reset();
}

int EditableComboBox::computePopupHeight (int itemHeight, int buttonHeight) const
{
    const auto height = popupHeight < 0 ? getNumItems() * itemHeight + buttonHeight + 5 : popupHeight - getHeight();
    return juce::jmax (0, height);
}

void EditableComboBox::showPopup()
{
    if (popup != nullptr)
        return;

    (new OpenMessage (*this))->post();
}

void EditableComboBox::openPopup()
{
    if (popup != nullptr)
        return;

    const juce::Component::SafePointer<EditableComboBox> self (this);
    listeners.call ([this] (Listener& l)
                    { l.popupAboutToShow (*this); });

    // A listener may delete the box it is told about.
    if (self == nullptr || popup != nullptr)
        return;

    popup = std::make_unique<EditablePopupMenu> (*this, listeners);
    auto& menu = *popup;
    menu.setWantsKeyboardFocus (false);
    menu.setMouseClickGrabsKeyboardFocus (false);
    menu.setAlwaysOnTop (true);

    auto& boxLookAndFeel = getLookAndFeel();
    if (&menu.getLookAndFeel() != &boxLookAndFeel)
        menu.setLookAndFeel (&boxLookAndFeel);

    // The kit's look-and-feel draws the list's buttons and edges by where the list opens.
    if (auto* kit = dynamic_cast<kosLookAndFeel*> (&boxLookAndFeel))
        kit->setPopupOwner (this);

    menu.setOpaque (boxLookAndFeel.findColour (juce::PopupMenu::backgroundColourId).getAlpha() == 0xff);

    const auto height = computePopupHeight (menu.getItemHeight(), EditablePopupMenu::buttonHeight);
    const auto position = getScreenPosition();
    menu.setBounds (position.x, position.y + getHeight(), getWidth(), height);

    menu.addToDesktop (boxLookAndFeel.getMenuWindowFlags() | juce::ComponentPeer::windowIsTemporary);
    menu.setVisible (true);
    menu.enterModalState (false, new CloseCallback (*this), false);
    menu.toFront (false);
    menu.toFront (true);
}

void EditableComboBox::closePopup (int result)
{
    popup.reset();
    hidePopup();

    if (result >= 0 && result < getNumItems())
        setSelectedId (getItemId (result), juce::sendNotificationAsync);
}
} // namespace kostrel
