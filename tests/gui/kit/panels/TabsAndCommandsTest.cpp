/*
 * Tests the tab container and the command wrapper of the panel kit. The fixture builds three tabs
 * whose content is placed into the 'Content' section of the tab layout. Through that section it
 * checks which component is shown, who owns it and where it sits; setCurrentTab and buttonClicked
 * are the two ways a tab is chosen here. The command tests fill a CommandAction's info and
 * callbacks, then check how getCommandInfo reports flags from isEnabled and how perform chooses
 * between its two callbacks.
 */
#include "../layout/ReportCapture.h"

#include "kit/panels/CommandAction.h"
#include "kit/panels/Tabs.h"

#include <gtest/gtest.h>

namespace
{
using kostrel::CommandAction;
using kostrel::Tabs;

/** Three tabs, the first two owning their content, the third showing a component of the test. */
class ThreeTabs : public ::testing::Test
{
protected:
    // Gives the tabs a real size first so the content section has non-empty bounds once a tab is
    // shown. Tabs 0 and 1 get heap components that the tab owns and deletes; tab 2 gets the
    // fixture's own member, which it must not delete.
    void SetUp() override
    {
        tabs.getComponent().setSize (300, 200);

        for (int i = 0; i < 3; ++i)
        {
            auto* content = i < 2 ? new juce::Component ("content " + juce::String (i)) : &outsideContent;
            // contents is a non-owning list in tab order, used to compare against whatever the
            // section shows.
            contents.add (content);
            tabs.addTab (Tabs::createTabButton().release(), content, i < 2);
        }

        tabs.setCurrentTab (0);
    }

    // What a tab shows is read from the layout, not from Tabs itself: it is the component held by
    // the section named 'Content' under the content root.
    juce::Component* shown() { return contentSection()->getComponent(); }

    kostrel::Layout::Section* contentSection() { return tabs.getLayout().getContentRoot()->findSection ("Content"); }

    // Declared before tabs, so tabs is destroyed first and never refers to a destroyed component.
    juce::Component outsideContent{"content 2"};
    juce::Array<juce::Component*> contents;
    Tabs tabs;
};

TEST_F (ThreeTabs, OutOfRangeIndicesChangeNothing)
{
    tabs.setCurrentTab (1);

    // -1 is below the range, 3 equals the tab count and 100 is far beyond it; each must leave tab
    // 1 current and shown.
    for (auto index : {-1, 3, 100})
    {
        tabs.setCurrentTab (index);
        EXPECT_EQ (tabs.getCurrentTab(), 1) << index;
        EXPECT_EQ (shown(), contents[1]) << index;
    }
}

TEST_F (ThreeTabs, ClickingTheThirdTabShowsItsContentAgainAndAgain)
{
    auto* button = tabs.getTab (2)->button;

    // The second click selects the tab that is already current, which must still show the outside
    // content with the same parent, visibility and bounds.
    for (int click = 0; click < 2; ++click)
    {
        // buttonClicked is called directly with the tab's own button, as a click would call it.
        tabs.buttonClicked (button);
        EXPECT_EQ (tabs.getCurrentTab(), 2);
        EXPECT_EQ (shown(), &outsideContent);
        EXPECT_FALSE (contentSection()->ownsItsComponent());
        EXPECT_TRUE (outsideContent.isVisible());
        EXPECT_EQ (outsideContent.getParentComponent(), &tabs.getLayout().getLayoutComponent());
        EXPECT_FALSE (contentSection()->getBounds().isEmpty());
        EXPECT_EQ (outsideContent.getBounds(), contentSection()->getBounds());
    }

    // Switching to tab 2 takes tab 0's content out of the layout component, so that content's
    // parent is null.
    EXPECT_EQ (contents[0]->getParentComponent(), nullptr) << "the previous content stays bound";
}

TEST_F (ThreeTabs, AButtonOfNoTabChangesNothing)
{
    // A button that belongs to no tab must be ignored rather than select anything.
    juce::TextButton stranger;
    tabs.buttonClicked (&stranger);
    EXPECT_EQ (tabs.getCurrentTab(), 0);
    EXPECT_EQ (shown(), contents[0]);
}

TEST_F (ThreeTabs, SelectingChangesNoToggleState)
{
    // Selecting tab 1 through its button leaves all three tab buttons untoggled, including the one
    // that was clicked.
    tabs.buttonClicked (tabs.getTab (1)->button);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE (tabs.getTab (i)->button->getToggleState());
}

TEST_F (ThreeTabs, WithoutContentSectionOnlyTheIndexChanges)
{
    // Removes the 'Content' section from the layout so that setting a tab has nowhere to put its
    // content.
    auto* content = contentSection();
    content->releaseComponent();
    tabs.getLayout().getContentRoot()->removeSection (content);

    // Report lines are captured only from here on, so only what setCurrentTab emits is counted:
    // exactly one line, naming the missing section.
    tova::test::ReportCapture report;
    tabs.setCurrentTab (1);

    EXPECT_EQ (tabs.getCurrentTab(), 1);
    EXPECT_EQ (contents[1]->getParentComponent(), nullptr);
    const auto lines = report.lines();
    ASSERT_EQ (lines.size(), 1u);
    EXPECT_NE (lines[0].find ("'Content' could not be found"), std::string::npos) << lines[0];
}

TEST (Tab, DeletesOnlyContentItOwns)
{
    // A SafePointer turns null when its component is deleted, which is how the test sees that the
    // owning Tab deleted its content. kept lives on the stack, so keptTab must leave it alone.
    juce::Component::SafePointer<juce::Component> owned (new juce::Component());
    juce::Component kept;
    {
        Tabs::Tab ownedTab (new juce::TextButton(), owned.getComponent(), true);
        Tabs::Tab keptTab (new juce::TextButton(), &kept, false);
    }
    EXPECT_EQ (owned.getComponent(), nullptr);
}

TEST (Tabs, DefaultButtonIsAnUnnamedToggleButton)
{
    auto button = Tabs::createTabButton();
    EXPECT_NE (dynamic_cast<juce::ToggleButton*> (button.get()), nullptr);
    EXPECT_TRUE (button->getName().isEmpty());
}

TEST (Tabs, ContentComponentIsNamed)
{
    Tabs tabs;
    EXPECT_EQ (tabs.getComponent().getName(), "Tabs::m_ContentComponent");
}

//==============================================================================
struct FlagsCase
{
    // Flags passed to setInfo.
    int flags;
    // What the command's isEnabled callback returns.
    bool enabled;
    // Flags expected in the reported info.
    int reported;
};

// Lets gtest print a case in failure messages as its flags and enabled state.
void PrintTo (const FlagsCase& c, std::ostream* os) { *os << c.flags << (c.enabled ? " enabled" : " disabled"); }

class CommandFlags : public ::testing::TestWithParam<FlagsCase>
{
};

TEST_P (CommandFlags, DisabledUnlessEnabledOtherBitsKept)
{
    const auto& param = GetParam();
    CommandAction command;
    command.info = juce::ApplicationCommandInfo (42);
    command.info.setInfo ("Name", "Description", "Category", param.flags);
    command.info.addDefaultKeypress ('k', juce::ModifierKeys::commandModifier);
    command.isEnabled = [&param]
    { return param.enabled; };

    // Starts from command ID 0 so the checks show that getCommandInfo filled in every field, not
    // that the fields matched by chance.
    juce::ApplicationCommandInfo result (0);
    command.getCommandInfo (result);

    EXPECT_EQ (result.flags, param.reported);
    EXPECT_EQ (result.commandID, 42);
    EXPECT_EQ (command.getCommandID(), 42);
    EXPECT_EQ (result.shortName, "Name");
    EXPECT_EQ (result.description, "Description");
    EXPECT_EQ (result.categoryName, "Category");
    ASSERT_EQ (result.defaultKeypresses.size(), 1);
    EXPECT_EQ (result.defaultKeypresses[0], juce::KeyPress ('k', juce::ModifierKeys::commandModifier, 0));
}

// The reported flags keep every bit except the lowest, which is set when the command is disabled
// and cleared when it is enabled. 3 enabled gives 2, 3 disabled stays 3, 0 disabled gives 1, and 8
// enabled stays 8.
INSTANTIATE_TEST_SUITE_P (CommandAction, CommandFlags,
                          ::testing::Values (FlagsCase{3, true, 2}, FlagsCase{3, false, 3}, FlagsCase{0, false, 1},
                                             FlagsCase{8, true, 8}),
                          [] (const auto& testInfo)
                          {
                              // Builds names such as Flags3Enabled. gtest needs these names to be
                              // unique, and the four flag and state pairs are all distinct.
                              return "Flags" + std::to_string (testInfo.param.flags) + (testInfo.param.enabled ? "Enabled" : "Disabled");
                          });

TEST (CommandAction, ActionWithArgumentWinsAndGetsTheArgument)
{
    juce::var received;
    int plainCalls = 0;
    CommandAction command;
    // When both callbacks are set, perform calls only actionWithArgument, passes it the argument
    // and returns its result; the plain action's false never shows.
    command.actionWithArgument = [&] (const juce::var& argument)
    {
        received = argument;
        return true;
    };
    command.action = [&]
    {
        ++plainCalls;
        return false;
    };

    EXPECT_TRUE (command.perform (juce::var ("payload")));
    EXPECT_EQ (received.toString(), "payload");
    EXPECT_EQ (plainCalls, 0);
}

TEST (CommandAction, PlainActionWithoutArgumentCallback)
{
    CommandAction command;
    // With only the plain action set, perform still works and returns its result, even when given
    // an empty var.
    command.action = []
    { return true; };
    EXPECT_TRUE (command.perform ({}));
}

TEST (CommandAction, EmptyCallbacksAreProgrammingErrors)
{
    // A command with no callbacks at all. Calling an empty std::function throws
    // std::bad_function_call, so getCommandInfo throws through its empty isEnabled and perform
    // throws through its empty action.
    CommandAction command;
    juce::ApplicationCommandInfo result (0);
    EXPECT_THROW (command.getCommandInfo (result), std::bad_function_call);
    EXPECT_THROW (command.perform ({}), std::bad_function_call);
}
} // namespace
