/*
 * Tests Dialog and its Panel base: how a dialog lays out buttons, content, icon and title, how a
 * panel is placed and dragged within its parent, and how modal and non-modal panels end. Layout
 * and drag tests build components without a window and check bounds or rendered pixels. Modal
 * tests run a dialog in a desktop window and press buttons or keys from queued callbacks inside
 * runModal. Attachment tests show panels with no target, let them attach to the desktop window,
 * and use SafePointers to see when hiding, deleting or closing makes them go.
 */
#include "PanelTestSupport.h"
#include "support/MessageLoop.h"
#include "support/Pixels.h"
#include "support/WidgetFixtures.h"

#include "kit/lookandfeel/kosLookAndFeel.h"
#include "kit/panels/Dialog.h"

#include <gtest/gtest.h>

namespace
{
using kostrel::Dialog;
using kostrel::Panel;
using tova::test::DesktopWindow;
using tova::test::runMessageLoopUntil;

/** Text buttons that all want 40 pixels. */
struct FixedButtonWidths : juce::LookAndFeel_V4
{
    // Fixes the width every text button asks for, so the expected button bounds do not depend on
    // font metrics.
    int getTextButtonWidthToFitText (juce::TextButton&, int) override { return 40; }
};

// Returns empty bounds for a null component, so a missing button fails the comparison instead of
// dereferencing null.
juce::Rectangle<int> boundsOf (const juce::Component* c) { return c != nullptr ? c->getBounds() : juce::Rectangle<int>(); }

TEST (DialogLayout, TwoButtonsShareTheRowInSlots)
{
    FixedButtonWidths lookAndFeel;
    Dialog dialog ({}, {}, 3, nullptr);
    dialog.setLookAndFeel (&lookAndFeel);
    dialog.addButton ("OK", 1);
    dialog.addButton ("Cancel", 0);

    // Empty title and message: with this content the dialog wants exactly 200 pixels.
    auto content = std::make_unique<juce::Component>();
    content->setSize (100, 130);
    dialog.setContent (std::move (content));
    dialog.setBounds (0, 0, 300, 200);

    EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (0, 0, 300, 200));
    // getButton indexes in add order: 0 is OK with result 1, and 1 is Cancel. The expected x
    // values match two 130-pixel slots across the 260 pixels inside 20-pixel margins, each
    // 50-pixel button centred: 20 + (130 − 50)/2 = 60 and 150 + 40 = 190. At y 169 the 21-high
    // buttons end 10 pixels above the bottom.
    EXPECT_EQ (boundsOf (dialog.getButton (0)), juce::Rectangle<int> (60, 169, 50, 21));
    EXPECT_EQ (boundsOf (dialog.getButton (1)), juce::Rectangle<int> (190, 169, 50, 21));
    // The content keeps its 100 by 130 size at the 20-pixel left margin.
    EXPECT_EQ (boundsOf (dialog.getContent()), juce::Rectangle<int> (20, 29, 100, 130));
    dialog.setLookAndFeel (nullptr);
}

TEST (DialogLayout, ButtonsCarryTheirResultAndColour)
{
    Dialog dialog ("Title", "Message", 0, nullptr);
    auto& button = dialog.addButton ("Retry", 7);
    // The result becomes the component ID as text; the panel tests find buttons by result this
    // way.
    EXPECT_EQ (button.getComponentID(), "7");
    EXPECT_EQ (button.findColour (juce::TextButton::textColourOffId), juce::Colour (0xfff1f1f1));
    EXPECT_EQ (dialog.getName(), "Dialog");
    EXPECT_EQ (dialog.getMessage().getJustification(), juce::Justification (juce::Justification::centred));
}

TEST (DialogLayout, ButtonWithTheLowestResultComesToTheFront)
{
    juce::Component parent;
    parent.setSize (400, 300);
    Dialog dialog ("Question", "Proceed?", 2, nullptr);
    auto& cancel = dialog.addButton ("Cancel", 0);
    dialog.addButton ("OK", 1);
    dialog.addButton ("Later", 2);

    parent.addAndMakeVisible (dialog);
    // Once the dialog is in a parent, the result-0 button is the last child, the front, though it
    // was added first.
    EXPECT_EQ (dialog.getIndexOfChildComponent (&cancel), dialog.getNumChildComponents() - 1);
}

// A message box without buttons used to draw no message at all.
TEST (DialogLayout, MessageWithoutButtonsIsDrawn)
{
    const auto paintDialog = [] (const juce::String& message)
    {
        Dialog dialog ("Title", message, 1, nullptr);
        dialog.setBounds (0, 0, 300, 150);
        EXPECT_EQ (dialog.getNumButtons(), 0);
        return tova::test::render (dialog);
    };

    const auto with = paintDialog ("A message that must show");
    const auto without = paintDialog ({});
    int differing = 0;
    // Counts differing pixels over rows 40 to 139 of two renders that differ only in their
    // message.
    for (int y = 40; y < 140; ++y)
        for (int x = 0; x < 300; ++x)
            differing += with.getPixelAt (x, y) != without.getPixelAt (x, y) ? 1 : 0;

    // More than 50 differing pixels shows that the message was drawn.
    EXPECT_GT (differing, 50);
    tova::test::savePng (with, {}, "dialog-without-buttons");
}

TEST (DialogLayout, KitLookAndFeelDrawsIconAndTitleBesideIt)
{
    kostrel::kosLookAndFeel lookAndFeel;
    juce::Image icon (juce::Image::ARGB, 40, 40, true);
    icon.clear (icon.getBounds(), juce::Colours::orange);
    // A solid orange 40-pixel icon for type 2, the type the dialog below is made with.
    lookAndFeel.setDialogIcon (2, icon);

    Dialog dialog ("Open user manual", "Could not open user manual.", 2, nullptr);
    dialog.setLookAndFeel (&lookAndFeel);
    dialog.addButton ("Open website", 1);
    dialog.addButton ("Cancel", 0);
    dialog.setBounds (0, 0, 320, 160);
    const auto image = tova::test::render (dialog);
    tova::test::savePng (image, {}, "dialog-kit");

    // The icon at half size at (20, 10 + offset), the title after it.
    juce::Graphics g (juce::Image (juce::Image::ARGB, 320, 160, true));
    const auto titleArea = lookAndFeel.drawDialogTitle (g, dialog, dialog.getTitle());
    // Half the 40-pixel icon is 20, so an icon at x 20 ends at 40, where the title starts. The
    // title runs to 20 pixels from the right edge: 320 − 40 − 20 = 260.
    EXPECT_EQ (titleArea.getX(), 40.0f);
    EXPECT_EQ (titleArea.getWidth(), 320.0f - 40.0f - 20.0f);
    // (30, 20) lies inside the half-size icon; the tolerance of 30 allows for blending at that
    // spot.
    EXPECT_TRUE (tova::test::isClose (image.getPixelAt (30, 20), juce::Colours::orange, 30))
        << tova::test::describe (image.getPixelAt (30, 20));
    // The message area starts at x 43 and keeps 10-pixel margins top and bottom; 43 + 257 = 300
    // leaves 20 on the right.
    EXPECT_EQ (lookAndFeel.getDialogTextArea (dialog), juce::Rectangle<int> (43, 10, 257, dialog.getHeight() - 20));
    dialog.setLookAndFeel (nullptr);
}

//==============================================================================
struct DragCase
{
    const char* name;
    juce::Rectangle<int> panel;
    juce::Point<int> drag;
    juce::Rectangle<int> expected;
};

void PrintTo (const DragCase& c, std::ostream* os) { *os << c.name; }

class PanelDrag : public ::testing::TestWithParam<DragCase>
{
};

TEST_P (PanelDrag, StaysInsideItsParent)
{
    const auto& param = GetParam();
    juce::Component parent;
    parent.setBounds (0, 0, 400, 300);
    Panel panel (param.panel, &parent);
    parent.addAndMakeVisible (panel);

    // Presses at the centre and drags by the row's offset, with the panel as both event and
    // original component.
    const auto start = panel.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    panel.mouseDown (juce::MouseEvent (source, start, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &panel, &panel, now, start, now, 1, false));
    const auto end = start + param.drag.toFloat();
    panel.mouseDrag (juce::MouseEvent (source, end, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &panel, &panel, now, start, now, 1, false));

    EXPECT_EQ (panel.getBounds(), param.expected);
}

// Inside: 50 + 30 = 80 and 50 + 20 = 70. PastBottomRight stops at 400 − 100 = 300 and 300 − 80 =
// 220, and PastTopLeft stops at 0, 0. A panel larger than the parent is shrunk to the parent's 400
// by 300.
INSTANTIATE_TEST_SUITE_P (
    Panel, PanelDrag,
    ::testing::Values (DragCase{"Inside", {50, 50, 100, 80}, {30, 20}, {80, 70, 100, 80}},
                       DragCase{"PastBottomRight", {50, 50, 100, 80}, {1000, 1000}, {300, 220, 100, 80}},
                       DragCase{"PastTopLeft", {50, 50, 100, 80}, {-1000, -1000}, {0, 0, 100, 80}},
                       DragCase{"LargerThanTheParent", {0, 0, 500, 400}, {40, 40}, {0, 0, 400, 300}}),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

//==============================================================================
/** A dialog inside a window on the (Xvfb) desktop, run modally by the test. */
class ModalDialog : public ::testing::Test
{
protected:
    // Button 0 is OK with result 1 and button 1 is Cancel with result 0, matching the indices the
    // tests click.
    void SetUp() override
    {
        dialog.addButton ("OK", 1);
        dialog.addButton ("Cancel", 0);
    }

    // Lets queued callbacks and deferred deletions finish before the window is destroyed.
    void TearDown() override { tova::test::runMessageLoopFor (20); }

    DesktopWindow window{{100, 100, 500, 400}};
    // Declared after window because it is built with &window, so it is also destroyed first.
    Dialog dialog{"Question", "Proceed?", 2, &window};
    tova::test::CloseLater safety{dialog, -99};
};

TEST_F (ModalDialog, OkGivesOne)
{
    juce::MessageManager::callAsync ([this]
                                     { dialog.getButton (0)->triggerClick(); });
    EXPECT_EQ (dialog.runModal(), 1);
}

TEST_F (ModalDialog, CancelGivesZero)
{
    juce::MessageManager::callAsync ([this]
                                     { dialog.getButton (1)->triggerClick(); });
    EXPECT_EQ (dialog.runModal(), 0);
}

TEST_F (ModalDialog, EscapeGivesZero)
{
    juce::MessageManager::callAsync ([this]
                                     { dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); });
    EXPECT_EQ (dialog.runModal(), 0);
}

TEST_F (ModalDialog, CancelHasTheFocusAndEscapeReachesTheDialog)
{
    bool cancelFocused = false;
    // Focus is read inside the loop. Escape then goes to the window's peer, so it takes the normal
    // key path from the focused Cancel button up to the dialog.
    juce::MessageManager::callAsync ([this, &cancelFocused]
                                     {
        cancelFocused = dialog.getButton (1)->hasKeyboardFocus (false);
        window.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey)); });
    EXPECT_EQ (dialog.runModal(), 0);
    EXPECT_TRUE (cancelFocused);
}

TEST_F (ModalDialog, CentredInItsParent)
{
    juce::MessageManager::callAsync ([this]
                                     { dialog.getButton (1)->triggerClick(); });
    dialog.runModal();
    EXPECT_EQ (dialog.getParentComponent(), &window);
    EXPECT_EQ (dialog.getX(), 150);
}

// An outside click used to delete a panel inside runModal, which then read it and whose
// caller deleted it again.
TEST_F (ModalDialog, OutsideClickInsideTheLoopClosesWithZero)
{
    dialog.setDismissOnOutsideClick (true);
    // inputAttemptWhenModal is the JUCE call for input that lands outside the current modal
    // component. With outside dismissal on, the loop should end with 0 and the dialog should stop
    // being modal.
    juce::MessageManager::callAsync ([this]
                                     { dialog.inputAttemptWhenModal(); });
    EXPECT_EQ (dialog.runModal(), 0);
    EXPECT_FALSE (dialog.isCurrentlyModal (false));
}

TEST_F (ModalDialog, AttachedWindowHiddenInsideTheLoopClosesWithZero)
{
    juce::MessageManager::callAsync ([this]
                                     { window.setVisible (false); });
    EXPECT_EQ (dialog.runModal(), 0);
}

TEST (PanelModal, DeletedInsideItsOwnLoopGivesZero)
{
    DesktopWindow window{{100, 100, 300, 200}};
    // Allocated so the queued callback can delete it while runModal is running; the expected 0
    // shows the loop ends on deletion.
    auto* panel = new Panel ({0, 0, 100, 80}, &window);
    juce::MessageManager::callAsync ([panel]
                                     { delete panel; });
    EXPECT_EQ (panel->runModal(), 0);
}

TEST (PanelPlacement, CentredInItsParentAndNeverLargerThanIt)
{
    DesktopWindow window{{100, 100, 300, 200}};

    // 100 by 80 centres at (300 − 100)/2 = 100 and (200 − 80)/2 = 60. 500 by 150 is cut to the
    // parent's 300 width at x 0 and centred vertically at (200 − 150)/2 = 25.
    for (auto [size, expected] : {std::pair (juce::Rectangle<int> (0, 0, 100, 80), juce::Rectangle<int> (100, 60, 100, 80)),
                                  std::pair (juce::Rectangle<int> (0, 0, 500, 150), juce::Rectangle<int> (0, 25, 300, 150))})
    {
        Panel panel (size, &window);
        // Non-modal, so each panel in the loop can be shown and checked in turn.
        panel.setModal (false);
        panel.show();
        EXPECT_EQ (panel.getBounds(), expected);
        EXPECT_EQ (panel.getParentComponent(), &window);
    }
}

TEST (PanelPlacement, CentredOnATargetArea)
{
    DesktopWindow window{{100, 100, 300, 200}};
    Panel panel ({0, 0, 100, 80}, &window);
    panel.setModal (false);
    panel.show ({10, 10, 50, 40});
    // The target's centre is (10 + 25, 10 + 20) = (35, 30). Taking away half the 100 by 80 size
    // gives (−15, −10), so placement on a target is not clamped to the parent.
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (-15, -10, 100, 80));
}

//==============================================================================
TEST (PanelAttachment, HidingTheAttachedWindowDeletesANonModalPanel)
{
    DesktopWindow window{{100, 100, 300, 200}};
    // With no attach target, show() picks the desktop window. Hiding that window clears the
    // SafePointer before the next statement.
    juce::Component::SafePointer<Panel> panel (new Panel ({0, 0, 100, 80}, nullptr));
    panel->setModal (false);
    panel->show();
    ASSERT_EQ (panel->getAttachedComponent(), &window);

    window.setVisible (false);
    EXPECT_EQ (panel.getComponent(), nullptr);
}

TEST (PanelAttachment, DeletingTheAttachedWindowDeletesANonModalPanel)
{
    auto window = std::make_unique<DesktopWindow> (juce::Rectangle<int>{100, 100, 300, 200});
    juce::Component::SafePointer<Panel> panel (new Panel ({0, 0, 100, 80}, nullptr));
    panel->setModal (false);
    panel->show();

    // Destroying the window clears the panel's SafePointer.
    window.reset();
    EXPECT_EQ (panel.getComponent(), nullptr);
}

TEST (PanelAttachment, ANonModalPanelGoesWhenClosed)
{
    DesktopWindow window{{100, 100, 300, 200}};
    juce::Component::SafePointer<Dialog> dialog (new Dialog ("Title", "Message", 0, &window));
    dialog->addButton ("OK", 1);
    dialog->setModal (false);
    dialog->show();

    // The button closes the non-modal dialog, which goes once the message loop runs.
    dialog->getButton (0)->triggerClick();
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return dialog == nullptr; }));
}

TEST (PanelAttachment, AModalPanelGoesWhenDismissed)
{
    DesktopWindow window{{100, 100, 300, 200}};
    juce::Component::SafePointer<Panel> panel (new Panel ({0, 0, 100, 80}, &window));
    panel->show();
    ASSERT_TRUE (panel->isCurrentlyModal (false));

    // Escape dismisses a modal panel, which is then deleted on a later pass of the loop.
    panel->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return panel == nullptr; }));
}

// A panel deleted by its owner used to stay a listener of the window it was attached to.
TEST (PanelAttachment, DeletedByItsOwnerStopsListening)
{
    DesktopWindow window{{100, 100, 300, 200}};
    {
        Panel panel ({0, 0, 100, 80}, nullptr);
        panel.setModal (false);
        panel.show();
        ASSERT_EQ (panel.getAttachedComponent(), &window);
    }
    // Hiding and showing the window after the panel's scope has ended must not reach the destroyed
    // panel; the test passes by completing these calls.
    window.setVisible (false);
    window.setVisible (true);
}

// A panel alone on the desktop used to attach to itself, and its deletion then deleted it again.
TEST (PanelAttachment, NeverAttachesToItselfOrItsShadow)
{
    // Needs an empty desktop, so the only components there are the panel and whatever it creates.
    ASSERT_EQ (juce::Desktop::getInstance().getNumComponents(), 0) << "a window of another test is left";
    juce::Component::SafePointer<Panel> panel (new Panel ({0, 0, 100, 80}, nullptr));
    panel->show();

    auto* attached = panel->getAttachedComponent();
    EXPECT_EQ (attached, nullptr) << (attached != nullptr ? attached->getName() : juce::String());
    panel->close();
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return panel == nullptr; }));
}

TEST (MessageBox, WithoutButtonClosesWithEscapeAndGoes)
{
    DesktopWindow window{{100, 100, 400, 300}};

    // Icon types 1 and 4 give a modal box with no buttons that Escape closes and removes.
    for (auto iconType : {1, 4})
    {
        juce::Component::SafePointer<Dialog> box (Dialog::showMessage ("Title", "Message", iconType, &window));
        ASSERT_NE (box.getComponent(), nullptr);
        EXPECT_EQ (box->getNumButtons(), 0);
        EXPECT_TRUE (box->isCurrentlyModal (false));

        box->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_TRUE (runMessageLoopUntil ([&]
                                          { return box == nullptr; }))
            << iconType;
    }
}

// The modal manager leaves a modal child to its parent; a message box that owns itself used to
// be left behind when its parent went.
TEST (MessageBox, GoesWithItsParent)
{
    DesktopWindow window{{100, 100, 400, 300}};
    auto parent = std::make_unique<juce::Component>();
    parent->setBounds (0, 0, 400, 300);
    window.addAndMakeVisible (*parent);

    // The box is shown inside parent, a child component of the window.
    juce::Component::SafePointer<Dialog> box (Dialog::showMessage ("Title", "Message", 0, parent.get()));
    ASSERT_TRUE (box->isCurrentlyModal (false));

    // Destroying the parent clears the box's SafePointer at once; the loop run afterwards lets
    // queued calls finish.
    parent.reset();
    EXPECT_EQ (box.getComponent(), nullptr);
    tova::test::runMessageLoopFor (20);
}

TEST (MessageBox, OkButtonForIconTypesZeroAndTwo)
{
    DesktopWindow window{{100, 100, 400, 300}};

    // Icon types 0 and 2 give one OK button whose ID is its result, 1, and clicking it removes the
    // box.
    for (auto iconType : {0, 2})
    {
        juce::Component::SafePointer<Dialog> box (Dialog::showMessage ("Title", "Message", iconType, &window));
        ASSERT_EQ (box->getNumButtons(), 1);
        EXPECT_EQ (box->getButton (0)->getButtonText(), "OK");
        EXPECT_EQ (box->getButton (0)->getComponentID(), "1");
        box->getButton (0)->triggerClick();
        EXPECT_TRUE (runMessageLoopUntil ([&]
                                          { return box == nullptr; }))
            << iconType;
    }
}
} // namespace
