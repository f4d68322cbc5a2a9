/*
 * Drives an EditableComboBox and its EditablePopupMenu in a desktop window. It covers the list's
 * height and place and its browsing, deleting and adding modes, with the Delete and Add buttons,
 * per-row delete buttons and new-item editor. The EditableBox fixture fills the box with a, b, c,
 * d under ids 1 to 4 and records listener calls; open() requests the list and waits for it, and
 * waitUntilClosed waits for it to go. Further tests cover clicks while the list is modal, deleting
 * the box at each stage, and odd box and popup heights.
 */
#include "PanelTestSupport.h"
#include "support/MessageLoop.h"
#include "support/MouseOver.h"
#include "support/WidgetFixtures.h"

#include "kit/panels/EditableComboBox.h"
#include "kit/panels/EditablePopupMenu.h"

#include <gtest/gtest.h>

namespace
{
using kostrel::EditableComboBox;
using kostrel::EditablePopupMenu;
using tova::test::runMessageLoopUntil;

// Records each notification so tests can compare open counts, added texts and removed indices.
struct RecordingListener : EditableComboBox::Listener
{
    void popupAboutToShow (EditableComboBox&) override { ++opened; }
    void itemAdded (EditableComboBox&, const juce::String& text) override { added.add (text); }
    void itemRemoved (EditableComboBox&, int index) override { removed.add (index); }

    int opened = 0;
    juce::StringArray added;
    juce::Array<int> removed;
};

/** A box with the items a, b, c, d (c selected) in a window on the (Xvfb) desktop. */
class EditableBox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        box = std::make_unique<EditableComboBox> ("box");
        box->setBounds (20, 20, 200, 24);
        window.addAndMakeVisible (*box);
        // Ids start at 1, so c, selected next, has id 3.
        box->addItemList ({"a", "b", "c", "d"}, 1);
        box->setSelectedId (3, juce::dontSendNotification);
        box->addListener (&listener);
    }

    void TearDown() override
    {
        // The box may already be gone, since some tests delete it, one through a listener.
        if (box != nullptr)
            box->removeListener (&listener);
        box.reset();
        tova::test::runMessageLoopFor (20);
    }

    /** The list once open; it is checked for being still open wherever it is used. */
    juce::Component::SafePointer<EditablePopupMenu> open()
    {
        // The list shows only after the message loop runs, so this waits for getPopup(); the
        // SafePointer turns null if the list is deleted later.
        box->showPopup();
        EXPECT_TRUE (runMessageLoopUntil ([this]
                                          { return box->getPopup() != nullptr; }));
        return box->getPopup();
    }

    [[nodiscard]] bool waitUntilClosed()
    {
        return runMessageLoopUntil ([this]
                                    { return box->getPopup() == nullptr; });
    }

    void click (juce::Button& button)
    {
        button.triggerClick();
        tova::test::runMessageLoopFor (20);
    }

    EditablePopupMenu::ItemComponent& row (EditablePopupMenu& popup, int index)
    {
        // findItemRow returns a plain component; the row type is needed for its delete button and
        // label.
        auto* found = dynamic_cast<EditablePopupMenu::ItemComponent*> (popup.findItemRow (index));
        EXPECT_NE (found, nullptr) << "no row " << index;
        return *found;
    }

    // Each item as text:id, so a joined string shows both order and ids, for example "b:1 c:2 d:3"
    // once a is deleted.
    juce::StringArray items() const
    {
        juce::StringArray texts;
        for (int i = 0; i < box->getNumItems(); ++i)
            texts.add (box->getItemText (i) + ":" + juce::String (box->getItemId (i)));
        return texts;
    }

    tova::test::DesktopWindow window{{100, 100, 300, 200}};
    std::unique_ptr<EditableComboBox> box;
    RecordingListener listener;
};

TEST_F (EditableBox, PopupHeightLessTheBoxHeight)
{
    box->setPopupHeight (300);
    auto popup = open();
    ASSERT_NE (popup, nullptr);

    // The popup height of 300 less the 24-pixel box gives 276; the list sits right below the box
    // and is as wide as it.
    EXPECT_EQ (popup->getHeight(), 276);
    EXPECT_EQ (popup->getName(), "menu");
    EXPECT_EQ (popup->getScreenBounds().getPosition(), box->getScreenPosition() + juce::Point<int> (0, 24));
    EXPECT_EQ (popup->getWidth(), 200);
    EXPECT_EQ (listener.opened, 1);
}

TEST_F (EditableBox, SizedToItsItemsWithoutAPopupHeight)
{
    auto popup = open();
    ASSERT_NE (popup, nullptr);
    // With no popup height the list fits its items: four rows, plus buttonHeight, plus 5.
    EXPECT_EQ (popup->getHeight(), 4 * popup->getItemHeight() + EditablePopupMenu::buttonHeight + 5);
}

TEST_F (EditableBox, ShowingAgainWhileOpenChangesNothing)
{
    auto popup = open();
    ASSERT_NE (popup, nullptr);
    // A second request while the list is open keeps the same list and sends no second
    // notification.
    box->showPopup();
    tova::test::runMessageLoopFor (30);
    EXPECT_EQ (box->getPopup(), popup.getComponent());
    EXPECT_EQ (listener.opened, 1);
}

// One deletion: the row to delete, then the box text, selected id and items with ids expected once
// the list has closed.
struct DeleteCase
{
    int index;
    juce::String selectedText; // empty: nothing selected
    int selectedId;
    const char* remaining;
};

void PrintTo (const DeleteCase& c, std::ostream* os) { *os << "delete " << c.index; }

class DeletingAnItem : public EditableBox, public ::testing::WithParamInterface<DeleteCase>
{
};

TEST_P (DeletingAnItem, ClosesWithTheSelectionKeptOrCleared)
{
    const auto& param = GetParam();
    auto popup = open();
    ASSERT_NE (popup, nullptr);
    click (popup->getDeleteButton());
    ASSERT_EQ (popup->getMode(), EditablePopupMenu::deleting);

    click (row (*popup, param.index).getDeleteButton());
    ASSERT_TRUE (waitUntilClosed());

    EXPECT_EQ (items().joinIntoString (" "), param.remaining);
    EXPECT_EQ (box->getText(), param.selectedText);
    EXPECT_EQ (box->getSelectedId(), param.selectedId);
    EXPECT_EQ (listener.removed, juce::Array<int> ({param.index}));
}

// With c selected at id 3: deleting a renumbers the rest from 1, so c stays selected as id 2;
// deleting c itself clears the text and sets id 0; deleting d leaves c at id 3.
INSTANTIATE_TEST_SUITE_P (
    EditableComboBox, DeletingAnItem,
    ::testing::Values (DeleteCase{0, "c", 2, "b:1 c:2 d:3"}, DeleteCase{2, "", 0, "a:1 b:2 d:3"},
                       DeleteCase{3, "c", 3, "a:1 b:2 c:3"}),
    [] (const auto& testInfo)
    { return "Index" + std::to_string (testInfo.param.index); });

TEST_F (EditableBox, DeletingWithNoSelectionClosesWithoutOne)
{
    box->setSelectedId (0, juce::dontSendNotification);
    auto popup = open();
    ASSERT_NE (popup, nullptr);
    click (popup->getDeleteButton());
    click (row (*popup, 1).getDeleteButton());
    ASSERT_TRUE (waitUntilClosed());

    EXPECT_EQ (items().joinIntoString (" "), "a:1 c:2 d:3");
    EXPECT_EQ (box->getSelectedItemIndex(), -1);
}

TEST_F (EditableBox, DeleteButtonAgainLeavesDeletingMode)
{
    auto popup = open();
    ASSERT_NE (popup, nullptr);
    click (popup->getDeleteButton());
    EXPECT_TRUE (row (*popup, 0).getDeleteButton().isVisible());

    click (popup->getDeleteButton());
    EXPECT_EQ (popup->getMode(), EditablePopupMenu::browsing);
    EXPECT_FALSE (row (*popup, 0).getDeleteButton().isVisible());
    EXPECT_EQ (box->getNumItems(), 4);
}

TEST_F (EditableBox, FixedItemsShowNoDeleteButton)
{
    // The numbers act as row indices: rows 1 and 3 (b and d) are fixed and show no delete button,
    // rows 0 and 2 do.
    box->setFixedItems ({1, 3});
    auto popup = open();
    ASSERT_NE (popup, nullptr);
    click (popup->getDeleteButton());

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (row (*popup, i).getDeleteButton().isVisible(), i == 0 || i == 2) << "row " << i;
}

TEST_F (EditableBox, AddTwiceWithAnEmptyEditorAddsNothing)
{
    auto popup = open();
    ASSERT_NE (popup, nullptr);
    click (popup->getAddButton());
    ASSERT_EQ (popup->getMode(), EditablePopupMenu::adding);
    EXPECT_TRUE (popup->getNewItemEditor().isVisible());

    // Add again with nothing typed goes back to browsing and keeps the list open without adding.
    click (popup->getAddButton());
    EXPECT_EQ (popup->getMode(), EditablePopupMenu::browsing);
    EXPECT_EQ (box->getNumItems(), 4);
    EXPECT_TRUE (listener.added.isEmpty());
    EXPECT_EQ (box->getPopup(), popup.getComponent());
}

TEST_F (EditableBox, ReturnWithAnEmptyEditorStaysAddingAndWithTextAddsAndSelects)
{
    auto popup = open();
    ASSERT_NE (popup, nullptr);
    click (popup->getAddButton());
    auto& editor = popup->getNewItemEditor();

    // Return with empty text is ignored and the list stays in adding mode; with text it adds e
    // under the next id, 5, selects it and closes.
    editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    tova::test::runMessageLoopFor (30);
    EXPECT_EQ (popup->getMode(), EditablePopupMenu::adding);
    EXPECT_EQ (box->getNumItems(), 4);

    editor.setText ("e");
    editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (waitUntilClosed());

    EXPECT_EQ (items().joinIntoString (" "), "a:1 b:2 c:3 d:4 e:5");
    EXPECT_EQ (box->getText(), "e");
    EXPECT_EQ (listener.added, juce::StringArray ("e"));
}

TEST_F (EditableBox, ChoosingARowSelectsItsItem)
{
    auto popup = open();
    ASSERT_NE (popup, nullptr);
    // A row is chosen on mouse up over its label, which selects b and closes the list.
    row (*popup, 1).getLabel().mouseUp (tova::test::makeMouseEvent (row (*popup, 1).getLabel()));
    ASSERT_TRUE (waitUntilClosed());
    EXPECT_EQ (box->getText(), "b");
}

TEST_F (EditableBox, EscapeClosesWithoutChoice)
{
    auto popup = open();
    ASSERT_NE (popup, nullptr);
    EXPECT_TRUE (popup->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    ASSERT_TRUE (waitUntilClosed());
    EXPECT_EQ (box->getText(), "c");
}

TEST_F (EditableBox, AClickOnTheBoxClosesOnlyAfterTheClick)
{
    auto popup = open();
    ASSERT_NE (popup, nullptr);
    const tova::test::ScopedPointerPosition pointer (box->getScreenBounds().getCentre());
    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return box->getScreenBounds().contains (juce::Desktop::getMousePosition()); }));

    // With the pointer over the box, the list stays modal through the outside click so the box can
    // handle it, and closes afterwards with the selection unchanged.
    popup->inputAttemptWhenModal();
    EXPECT_TRUE (popup->isCurrentlyModal (false)) << "closed before the click was handled";
    ASSERT_TRUE (waitUntilClosed());
    EXPECT_EQ (box->getText(), "c");
}

TEST_F (EditableBox, AClickElsewhereClosesAtOnce)
{
    auto popup = open();
    ASSERT_NE (popup, nullptr);
    const tova::test::ScopedPointerPosition pointer (window.getScreenBounds().getBottomRight() - juce::Point<int> (5, 5));
    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return !box->getScreenBounds().contains (juce::Desktop::getMousePosition()); }));

    // With the pointer elsewhere the list stops being modal at once.
    popup->inputAttemptWhenModal();
    EXPECT_FALSE (popup->isCurrentlyModal (false));
    EXPECT_TRUE (waitUntilClosed());
}

// The opening message and the closing callback outlive a box deleted meanwhile.
TEST_F (EditableBox, BoxDeletedBeforeTheListOpens)
{
    // The box is deleted before the requested opening runs; the listener must then hear nothing.
    box->showPopup();
    box->removeListener (&listener);
    box.reset();
    tova::test::runMessageLoopFor (50);
    EXPECT_EQ (listener.opened, 0);
}

TEST_F (EditableBox, BoxDeletedWhileTheListIsOpen)
{
    juce::Component::SafePointer<EditablePopupMenu> popup (open());
    box->removeListener (&listener);
    box.reset();
    // Deleting the box takes the open list with it at once.
    EXPECT_EQ (popup.getComponent(), nullptr);
    tova::test::runMessageLoopFor (50);
}

TEST_F (EditableBox, ListenerThatDeletesTheBoxOnOpening)
{
    struct Deleter : EditableComboBox::Listener
    {
        std::unique_ptr<EditableComboBox>* owner = nullptr;
        // Deletes the box from inside the notification sent while opening; the message loop must
        // then run on with the box gone.
        void popupAboutToShow (EditableComboBox&) override { owner->reset(); }
        void itemAdded (EditableComboBox&, const juce::String&) override {}
        void itemRemoved (EditableComboBox&, int) override {}
    } deleter;

    deleter.owner = &box;
    box->removeListener (&listener);
    box->addListener (&deleter);
    box->showPopup();
    tova::test::runMessageLoopFor (50);
    EXPECT_EQ (box, nullptr);
}

//==============================================================================
struct BadBoxCase
{
    const char* name;
    int height;
    int popupHeight;
    int numItems;
    int expectedHeight; // -1: from the items
};

void PrintTo (const BadBoxCase& c, std::ostream* os) { *os << c.name; }

class BadBox : public EditableBox, public ::testing::WithParamInterface<BadBoxCase>
{
};

TEST_P (BadBox, OpensWithAUsableHeight)
{
    const auto& param = GetParam();
    // The items are refilled under ids from 1, with no notification sent.
    box->clear (juce::dontSendNotification);
    for (int i = 0; i < param.numItems; ++i)
        box->addItem ("item " + juce::String (i), i + 1);
    box->setSize (200, param.height);
    box->setPopupHeight (param.popupHeight);

    auto popup = open();
    ASSERT_NE (popup, nullptr);
    const auto expected = param.expectedHeight >= 0
                              ? param.expectedHeight
                              : param.numItems * popup->getItemHeight() + EditablePopupMenu::buttonHeight + 5;
    // computePopupHeight is checked on its own because the window cannot be under a pixel high. In
    // PopupHeightBelowTheBox, 10 less the 24-pixel box would be negative, so the height is 0 and
    // the window 1.
    EXPECT_EQ (box->computePopupHeight (popup->getItemHeight(), EditablePopupMenu::buttonHeight), expected);
    // A window is never less than a pixel high.
    EXPECT_EQ (popup->getHeight(), juce::jmax (1, expected));
    EXPECT_GE (popup->getItemHeight(), 0);

    popup->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (waitUntilClosed());
}

// NoItemsFixedHeight shows the popup-height rule: 100 less the 24-pixel box gives 76. With no
// popup height, a 1-pixel box still sizes from its three items.
INSTANTIATE_TEST_SUITE_P (EditableComboBox, BadBox,
                          ::testing::Values (BadBoxCase{"NoItems", 24, -1, 0, 26},
                                             BadBoxCase{"HeightBelowTwo", 1, -1, 3, -1},
                                             BadBoxCase{"PopupHeightBelowTheBox", 24, 10, 3, 0},
                                             BadBoxCase{"NoItemsFixedHeight", 24, 100, 0, 76}),
                          [] (const auto& testInfo)
                          { return std::string (testInfo.param.name); });
} // namespace
