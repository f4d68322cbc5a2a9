/*
 * Builds and runs the editable drop-down list of an EditableComboBox. The outer layout places a
 * viewport over itemsRoot above a footer holding the add and delete buttons. itemsLayout fills
 * itemsRoot with one section per box item, and each section owns an ItemComponent row. The mode
 * field decides what the buttons do, whether rows show their delete buttons and how labels paint.
 * Adding appends a "NewItem" section holding the text editor, while deleting rebuilds the box's
 * item list. Choices end in closeWithResult, which leaves the modal state so that the box can take
 * the index. Listener calls can delete the box and this list, so a SafePointer is checked after
 * each one.
 */
#include "kit/panels/EditablePopupMenu.h"

#include "kit/widgets/ButtonDrawableAdapter.h"

namespace kostrel
{
namespace
{
// Items gets the margins, and Actions is a horizontal footer of Add and Delete whose height comes
// from the buttonHeight entry passed to addMarkup.
const char* const popupMarkup =
    "Items margin=[3 1 2 1], Actions height=buttonHeight arrange=horizontal { Add, Delete }";
// The row's delete button starts collapsed, so it takes no space until updateDeleteButton shows
// it.
const char* const rowMarkup =
    "Main arrange=horizontal { Label, DeleteButton size=[16 16] justification=centred visibility=collapsed }";

// The upper limit for a row's height in buildRows.
constexpr int maximumRowHeight = 1000000;

/** The component's own colour, else its look-and-feel's, else the fallback (kit colours that
    a look-and-feel may not know). */
juce::Colour findColourOr (const juce::Component& component, int colourId, juce::Colour fallback)
{
    if (component.isColourSpecified (colourId))
        return component.findColour (colourId);

    auto& lookAndFeel = component.getLookAndFeel();
    return lookAndFeel.isColourSpecified (colourId) ? lookAndFeel.findColour (colourId) : fallback;
}

// A path missing from the markup leaves the component unbound, with no error.
void bind (Layout::LayoutRoot& layout, const juce::String& path, juce::Component& component)
{
    if (auto* section = layout.getRootSection().getSection (path))
        section->setComponent (&component);
}
} // namespace

EditablePopupMenu::EditablePopupMenu (EditableComboBox& owner,
                                      juce::ListenerList<EditableComboBox::Listener>& ownersListeners)
    : juce::Component ("menu")
    , comboBox (&owner)
    , comboListeners (&ownersListeners)
{
    newItemEditor.setName ({});
    // The item rows are laid out inside itemsRoot, which the viewport shows and scrolls.
    itemsLayout.setParentComponent (&itemsRoot);

    layout.setParentComponent (this);
    if (auto* content = layout.getContentRoot())
        content->addMarkup (popupMarkup, {{"buttonHeight", juce::String (buttonHeight).toStdString()}});

    // Only a vertical scroll bar is shown, since the rows never grow wider than the list.
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (8);
    bind (layout, "*/Items", viewport);
    // false: itemsRoot is a member, so the viewport must not delete it.
    viewport.setViewedComponent (&itemsRoot, false);
    bind (layout, "*/Add", addButton);
    bind (layout, "*/Delete", deleteButton);

    // The buttons show the mode they stand for while it lasts.
    addButton.setClickingTogglesState (true);
    deleteButton.setClickingTogglesState (true);

    newItemEditor.addListener (this);
    addButton.addListener (this);
    deleteButton.addListener (this);

    buildRows();

    ButtonDrawableAdapter::applyTo (addButton, &EditableComboBox::LookAndFeelMethods::drawAddButton);
    ButtonDrawableAdapter::applyTo (deleteButton, &EditableComboBox::LookAndFeelMethods::drawDeleteButton);

    // Lets globalFocusChanged close the list when the focus goes outside it.
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

EditablePopupMenu::~EditablePopupMenu()
{
    // Unhooked first, so that no callback reaches a half-destroyed list.
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    newItemEditor.removeListener (this);
    addButton.removeListener (this);
    deleteButton.removeListener (this);

    // The rows are owned by their sections; they go before the editor and buttons they refer to.
    if (auto* content = itemsLayout.getContentRoot())
        content->removeAllSections();
}

int EditablePopupMenu::getItemHeight() const
{
    int width = 0, height = 0;
    // Asks for the ideal size of an empty, non-separator item, using the box's height less 2 as
    // the standard height; only the height is used. A 24-pixel box asks with 22.
    getLookAndFeel().getIdealPopupMenuItemSize ({}, false, comboBox->getHeight() - 2, width, height);
    return juce::jmax (0, height);
}

// A 24-pixel box gives 22; a box 2 pixels high or lower gives 0.
int EditablePopupMenu::getNewItemHeight() const { return juce::jmax (0, comboBox->getHeight() - 2); }

juce::Component* EditablePopupMenu::findItemRow (int index)
{
    // Rows are found by the section names "Item<index>" that buildRows gives them.
    auto* section = itemsLayout.getRootSection().findSection ("*/Item" + juce::String (index));
    return section != nullptr ? section->getComponent() : nullptr;
}

juce::Array<EditablePopupMenu::ItemComponent*> EditablePopupMenu::getRows()
{
    juce::Array<ItemComponent*> rows;

    // The cast passes over the new-item editor's section, so only item rows are returned.
    if (auto* content = itemsLayout.getContentRoot())
        for (auto* section : content->getChildren())
            if (auto* row = dynamic_cast<ItemComponent*> (section->getComponent()))
                rows.add (row);

    return rows;
}

//==============================================================================
void EditablePopupMenu::paint (juce::Graphics& g)
{
    getLookAndFeel().drawPopupMenuBackground (g, getWidth(), getHeight());
}

void EditablePopupMenu::resized()
{
    // An empty rectangle first, so that the layout below always moves the viewport.
    viewport.setBounds (0, 0, 0, 0);
    layout.getLayoutComponent().setBounds (getLocalBounds());
    // itemsRoot is given the height of all item rows.
    itemsRoot.setBounds (0, 0, viewport.getMaximumVisibleWidth(), comboBox->getNumItems() * getItemHeight());

    // With no selected item there is nothing to scroll to.
    const auto selected = comboBox->getSelectedItemIndex();
    if (selected < 0)
        return;

    if (auto* section = itemsLayout.getRootSection().findSection ("*/Item" + juce::String (selected)))
    {
        const auto row = section->getBounds();
        const auto visible = viewport.getViewArea();

        // Scroll just far enough that the whole row shows at the bottom of the list.
        if (!visible.contains (juce::Point<int> (row.getX(), row.getBottom() - 1)))
            viewport.setViewPosition (row.getX(), row.getBottom() - visible.getHeight());
    }
}

bool EditablePopupMenu::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        closeWithResult (-1);
        return true;
    }

    // Return, Up and Down are swallowed without action; other keys go on to other handlers.
    return key == juce::KeyPress::returnKey || key == juce::KeyPress::upKey || key == juce::KeyPress::downKey;
}

void EditablePopupMenu::inputAttemptWhenModal()
{
    // The mouse position is turned into the box's own coordinates so it can be tested against the
    // box's bounds.
    const auto mouse = comboBox->getLocalPoint (nullptr, juce::Desktop::getMousePosition());

    // A click on the box itself must reach the box first, or it would open the list again.
    if (comboBox->getLocalBounds().contains (mouse))
        postCommandMessage (closeCommand);
    else
        closeWithResult (-1);
}

void EditablePopupMenu::handleCommandMessage (int commandId)
{
    // Only the list's own posted close command is handled.
    if (commandId == closeCommand)
        closeWithResult (-1);
}

void EditablePopupMenu::globalFocusChanged (juce::Component* focusedComponent)
{
    // Focus on the list itself or on one of its children, such as the new-item editor, keeps the
    // list open.
    const bool focusInside = focusedComponent != nullptr && (focusedComponent == this || isParentOf (focusedComponent));

    // Closing happens only while the list is on the desktop with a window.
    if (!focusInside && isOnDesktop() && getPeer() != nullptr)
        postCommandMessage (closeCommand);
}

// Leaving the modal state reaches the box through its CloseCallback, which deletes this list and
// selects the item when the index is in range.
void EditablePopupMenu::closeWithResult (int result) { exitModalState (result); }

//==============================================================================
void EditablePopupMenu::buttonClicked (juce::Button* button)
{
    // Add: in browsing mode it starts adding; in adding mode it accepts non-empty text or drops
    // the editor row; in deleting mode it leaves deleting and starts adding.
    if (button == &addButton)
    {
        if (mode == browsing)
            startAdding();
        else if (mode == adding)
            finishAdding (newItemEditor.getText().isNotEmpty());
        else
        {
            deleteItem (-1);
            startAdding();
        }
    }
    else if (button == &deleteButton)
    {
        // Delete: in browsing mode it starts deleting; in adding mode it drops the editor row
        // first; in deleting mode a second click leaves deleting mode.
        if (mode == browsing)
            startDeleting();
        else if (mode == adding)
        {
            finishAdding (false);
            startDeleting();
        }
        else
            deleteItem (-1);
    }
}

void EditablePopupMenu::textEditorReturnKeyPressed (juce::TextEditor&) { finishAdding (true); }

// Escape in the new-item editor closes the list with no choice.
void EditablePopupMenu::textEditorEscapeKeyPressed (juce::TextEditor&) { closeWithResult (-1); }

//==============================================================================
void EditablePopupMenu::buildRows()
{
    const auto numItems = comboBox->getNumItems();
    const auto itemHeight = getItemHeight();
    itemsRoot.setBounds (0, 0, viewport.getMaximumVisibleWidth(), getNewItemHeight() * numItems);

    auto* content = itemsLayout.getContentRoot();
    if (content == nullptr)
        return;

    // Clearing first means that rebuilding never leaves rows twice.
    content->removeAllSections();

    // The box counts only real items (no separators or headers), as its indices do.
    for (int i = 0; i < numItems; ++i)
    {
        auto* section = content->addSection ("Item" + juce::String (i));
        // The look-and-feel's height is clamped to between 0 and maximumRowHeight.
        section->setHeight (juce::jlimit (0, maximumRowHeight, itemHeight));
        // The section owns the row; fixed items get rows without a delete button.
        section->setComponent (new ItemComponent (*this, i, !comboBox->isFixedItem (i)), true);
    }
}

void EditablePopupMenu::startAdding()
{
    if (mode == adding)
        return;

    const auto height = getNewItemHeight();

    if (auto* content = itemsLayout.getContentRoot())
    {
        // The new section follows the item rows, so the editor shows at the bottom.
        auto* section = content->addSection ("NewItem");
        section->setHeight (height);
        bind (itemsLayout, "*/NewItem", newItemEditor);
    }

    itemsRoot.setSize (itemsRoot.getWidth(), itemsRoot.getHeight() + height);
    mode = adding;
    newItemEditor.grabKeyboardFocus();
    // Scrolls to the bottom so the editor shows. With itemsRoot 154 high and a view 100 high, the
    // view moves to 54; a shorter content gives 0.
    viewport.setViewPosition (0, juce::jmax (0, itemsRoot.getHeight() - viewport.getViewHeight()));
}

void EditablePopupMenu::finishAdding (bool accept)
{
    if (mode != adding)
        return;

    // The add button's toggle shows adding mode, so it is reset without sending a click.
    addButton.setToggleState (false, juce::dontSendNotification);

    if (accept)
    {
        const auto text = newItemEditor.getText();
        if (text.isEmpty())
            return;

        const juce::Component::SafePointer<EditablePopupMenu> self (this);
        // Ids run from 1 upward, as deleteItem also numbers them; with 3 items the new one gets id
        // 4.
        comboBox->addItem (text, comboBox->getNumItems() + 1);
        comboListeners->call ([this, &text] (EditableComboBox::Listener& l)
                              { l.itemAdded (*comboBox, text); });

        // A listener may delete the box, and the box this list.
        if (self == nullptr)
            return;

        mode = browsing;
        // The new item is last, so closing with its index selects it.
        closeWithResult (comboBox->getNumItems() - 1);
        return;
    }

    newItemEditor.setText ({}, true);

    if (auto* section = itemsLayout.getRootSection().findSection ("*/NewItem"))
    {
        // The editor is a member, so it is released from the section before the section is
        // removed.
        section->releaseComponent();
        if (auto* parent = section->getParent())
            parent->removeSection (section);
    }

    // itemsRoot shrinks by the editor row's height and never below 0.
    itemsRoot.setSize (itemsRoot.getWidth(), juce::jmax (0, itemsRoot.getHeight() - getNewItemHeight()));
    mode = browsing;
}

void EditablePopupMenu::startDeleting()
{
    if (mode == deleting)
        return;

    mode = deleting;
    updateDeleteButtons();
}

void EditablePopupMenu::updateDeleteButtons()
{
    for (auto* row : getRows())
        row->updateDeleteButton();
}

void EditablePopupMenu::deleteItem (int index)
{
    if (mode != deleting)
        return;

    // The delete button's toggle shows deleting mode, so it is reset without sending a click.
    deleteButton.setToggleState (false, juce::dontSendNotification);

    if (index < 0)
    {
        // An index of -1 leaves deleting mode and hides the rows' delete buttons.
        mode = browsing;
        updateDeleteButtons();
        return;
    }

    // An index past the last item is ignored.
    if (index >= comboBox->getNumItems())
        return;

    // The selection is read before the rebuild so that it can be mapped to the new indices below.
    const auto selected = comboBox->getSelectedItemIndex();
    juce::StringArray texts;
    for (int i = 0; i < comboBox->getNumItems(); ++i)
        texts.add (comboBox->getItemText (i));

    // The texts are copied, cleared and added back without the deleted one, so the ids run 1..n-1
    // again.
    comboBox->clear (juce::dontSendNotification);
    texts.remove (index);
    for (int i = 0; i < texts.size(); ++i)
        comboBox->addItem (texts[i], i + 1);

    const juce::Component::SafePointer<EditablePopupMenu> self (this);
    comboListeners->call ([this, index] (EditableComboBox::Listener& l)
                          { l.itemRemoved (*comboBox, index); });

    if (self == nullptr)
        return;

    // With item 3 selected: deleting 1 closes with 2, deleting 3 closes with -1, and deleting 5
    // closes with 3.
    if (index == selected)
        closeWithResult (-1);
    else if (index < selected)
        closeWithResult (selected - 1);
    else
        closeWithResult (selected);
}

//==============================================================================
EditablePopupMenu::ItemComponent::ItemComponent (EditablePopupMenu& popupMenu, int itemIndex, bool canBeDeleted)
    : popup (popupMenu)
    , index (itemIndex)
    , deletable (canBeDeleted)
    , label (popupMenu, *this)
{
    layout.setParentComponent (this);
    if (auto* content = layout.getContentRoot())
        content->addMarkup (rowMarkup);

    bind (layout, "*/Label", label);
    bind (layout, "*/DeleteButton", deleteButton);

    // Rows repaint on hover so that the label's highlight and strike-through follow the mouse.
    setRepaintsOnMouseActivity (true);
    label.setRepaintsOnMouseActivity (true);
    addMouseListener (this, true);
    deleteButton.addListener (this);
    ButtonDrawableAdapter::applyTo (deleteButton, &EditableComboBox::LookAndFeelMethods::drawItemDeleteButton);
}

EditablePopupMenu::ItemComponent::~ItemComponent()
{
    deleteButton.removeListener (this);
    removeMouseListener (this);
}

void EditablePopupMenu::ItemComponent::resized() { layout.getLayoutComponent().setBounds (getLocalBounds()); }

void EditablePopupMenu::ItemComponent::updateDeleteButton()
{
    auto& root = layout.getRootSection();

    if (auto* section = root.getSection ("*/DeleteButton"))
        section->setVisibility (deletable && popup.getMode() == deleting ? Layout::visible : Layout::collapsed);

    root.updateLayout();
}

void EditablePopupMenu::ItemComponent::buttonClicked (juce::Button*)
{
    if (popup.getMode() == deleting)
        popup.deleteItem (index);
}

EditablePopupMenu::ItemComponent::ItemLabel::ItemLabel (EditablePopupMenu& popupMenu, ItemComponent& itemRow)
    : popup (popupMenu)
    , row (itemRow)
{
}

void EditablePopupMenu::ItemComponent::ItemLabel::mouseUp (const juce::MouseEvent&)
{
    // Clicks on a label choose an item only while browsing.
    if (popup.getMode() == browsing)
        popup.closeWithResult (row.getIndex());
}

void EditablePopupMenu::ItemComponent::ItemLabel::paint (juce::Graphics& g)
{
    auto& box = *popup.comboBox;
    auto& laf = getLookAndFeel();
    const auto text = box.getItemText (row.getIndex());
    const bool selected = row.getIndex() == box.getSelectedItemIndex();
    // Counts the row's children, so hovering the row's delete button also highlights the label.
    const bool highlighted = row.isMouseOver (true);

    auto font = laf.getComboBoxFont (box).withHeight (14.0f);
    if (selected)
        font = font.boldened();

    g.setFont (font);

    if (popup.getMode() == deleting && row.isDeletable())
    {
        const auto textColour = findColourOr (box, juce::PopupMenu::textColourId, juce::Colours::black);
        g.setColour (highlighted ? findColourOr (box, strikeThroughColourId, juce::Colours::red) : textColour);

        if (highlighted)
        {
            const auto length = font.getStringWidthFloat (text);
            // With a width of 100 and a text 40 wide, the line runs from x 30 to x 70.
            const auto centreX = (float) (getWidth() / 2);
            // The line sits half the font's descent below the row's middle.
            const auto y = (float) (getHeight() / 2) + (font.getHeight() - font.getAscent()) / 2.0f;
            g.fillRect (juce::Rectangle<float> (centreX - length / 2.0f, y, length, 1.0f));
        }
    }
    else
    {
        const bool fillHighlight = popup.getMode() == browsing && highlighted;
        // Rows are filled with the highlight only while browsing; otherwise they stay clear.
        g.fillAll (fillHighlight ? findColourOr (box, juce::PopupMenu::highlightedBackgroundColourId, juce::Colours::grey)
                                 : juce::Colours::transparentBlack);

        const auto colourId = selected ? juce::PopupMenu::highlightedTextColourId : juce::PopupMenu::textColourId;
        g.setColour (findColourOr (box, colourId, juce::Colours::black));
    }

    g.drawText (text, getLocalBounds(), juce::Justification::centred, true);
}
} // namespace kostrel
