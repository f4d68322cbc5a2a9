/*
 * Tests a button that moves to its next text on each click and a row that puts that button on the
 * right with content filling the rest. Each click goes through triggerClick and then the message
 * loop. A listener records every state it is told about, so tests check both the final state and
 * how many notifications arrived. Best widths are compared with the widest text measured in the
 * default look-and-feel's button font plus 16 pixels, and the row's layout is checked against that
 * same figure over a table of widths.
 */
#include "support/MessageLoop.h"
#include "support/Pixels.h"

#include "kit/widgets/TextStateRow.h"

#include <gtest/gtest.h>

namespace
{
using kostrel::TextStateButton;
using kostrel::TextStateRow;

// Keeps each reported state in arrival order, so a test can check the sequence and also that no
// extra notification came.
struct CountingListener : TextStateButton::Listener
{
    void textStateChanged (TextStateButton& button) override { states.push_back (button.getState()); }
    std::vector<int> states;
};

const juce::StringArray threeTexts{"Low", "Medium quality", "High"};

/** Clicks the way a user does: the click is delivered through the message loop. */
void click (TextStateButton& button)
{
    // triggerClick delivers the click asynchronously, so the state only changes once the loop
    // runs; 20 ms gives the posted click time to arrive before the test looks.
    button.triggerClick();
    tova::test::runMessageLoopFor (20);
}

// Works out the expected width without asking the button: the widest text in the font chosen for
// this height, truncated to int, plus 16. With no texts the widest stays 0, so the result is 16.
int expectedBestWidth (const juce::StringArray& texts, int buttonHeight)
{
    TextStateButton measuring;
    const auto font = juce::LookAndFeel::getDefaultLookAndFeel().getTextButtonFont (measuring, buttonHeight);
    auto widest = 0.0f;

    for (const auto& text : texts)
        widest = juce::jmax (widest, font.getStringWidthFloat (text));

    return (int) widest + 16;
}

//==============================================================================
TEST (TextStateButton, AClickAfterTheLastStateGoesToTheFirstAndTellsOnce)
{
    TextStateButton button (threeTexts);
    // Starts on the last of the three states, so the next click has to wrap around.
    button.setState (2);
    CountingListener listener;
    button.addListener (&listener);

    click (button);

    EXPECT_EQ (button.getState(), 0);
    EXPECT_EQ (button.getButtonText(), "Low");
    EXPECT_EQ (listener.states, std::vector<int>{0});
    button.removeListener (&listener);
}

TEST (TextStateButton, ClicksStepThroughTheTextsInOrder)
{
    TextStateButton button (threeTexts);
    CountingListener listener;
    button.addListener (&listener);

    click (button);
    click (button);

    EXPECT_EQ (listener.states, (std::vector<int>{1, 2}));
    EXPECT_EQ (button.getButtonText(), "High");
    button.removeListener (&listener);
}

TEST (TextStateButton, IgnoresTheCurrentAndOutOfRangeStates)
{
    TextStateButton button (threeTexts);
    button.setState (1);
    CountingListener listener;
    button.addListener (&listener);

    // 1 is the current state and every other index lies outside 0..2, down to the most negative
    // int; none of them may change the state or notify.
    for (const auto index : {1, -1, 3, 1000, std::numeric_limits<int>::min()})
        button.setState (index);

    EXPECT_TRUE (listener.states.empty());
    EXPECT_EQ (button.getState(), 1);
    EXPECT_EQ (button.getButtonText(), "Medium quality");
    button.removeListener (&listener);
}

TEST (TextStateButton, WithOneTextOrNoneAClickChangesNothing)
{
    // With zero texts or one text there is no other state to move to, and the state reads 0 in
    // both cases.
    for (const auto& texts : {juce::StringArray{}, juce::StringArray{"Only"}})
    {
        TextStateButton button (texts);
        CountingListener listener;
        button.addListener (&listener);

        click (button);

        EXPECT_TRUE (listener.states.empty()) << texts.size() << " texts";
        EXPECT_EQ (button.getState(), 0);
        button.removeListener (&listener);
    }
}

TEST (TextStateButton, BestWidthIsTheWidestTextInTheButtonFontPlusPadding)
{
    TextStateButton button (threeTexts);
    // Height 24 matches the height given to expectedBestWidth, because the measuring font depends
    // on the button height.
    button.setSize (200, 24);
    EXPECT_EQ (button.getBestWidth(), expectedBestWidth (threeTexts, 24));

    TextStateButton empty;
    EXPECT_EQ (empty.getBestWidth(), 16);
}

//==============================================================================
struct RowCase
{
    const char* name;
    int rowWidth;
    int fixedButtonWidth;
    // A fixed width of 0 or below means the row uses the best width.
    int expectedButtonWidth; // -1: the best width
};

class TextStateRowLayout : public ::testing::TestWithParam<RowCase>
{
};

TEST_P (TextStateRowLayout, GivesTheButtonItsWidthOnTheRightAndTheRestToTheContent)
{
    const auto& param = GetParam();
    TextStateRow row (threeTexts);
    row.setFixedButtonWidth (param.fixedButtonWidth);
    row.setBounds (0, 0, param.rowWidth, 24);

    const auto best = expectedBestWidth (threeTexts, 24);
    // wanted is the width the button asks for, and shown clips it to the row, keeping the button
    // right-aligned. The content gets what is left, never below 0. For example, a 30-pixel row
    // with fixed width 40 gives the button x 0, width 30, and the content width 0.
    const auto wanted = param.expectedButtonWidth < 0 ? best : param.expectedButtonWidth;
    const auto shown = juce::jmin (param.rowWidth, wanted);

    EXPECT_EQ (row.getStateButton().getBounds(), juce::Rectangle<int> (param.rowWidth - shown, 0, shown, 24));
    EXPECT_EQ (row.getContent().getBounds(), juce::Rectangle<int> (0, 0, juce::jmax (0, param.rowWidth - wanted), 24));
}

INSTANTIATE_TEST_SUITE_P (Widths, TextStateRowLayout,
                          ::testing::Values (RowCase{"wideRowBestWidth", 300, 0, -1},
                                             RowCase{"narrowRowIsAllButton", 20, 0, -1},
                                             RowCase{"fixedWidth40", 300, 40, 40},
                                             RowCase{"fixedWidthWiderThanRow", 30, 40, 40},
                                             RowCase{"negativeFixedWidthMeansBest", 300, -5, -1},
                                             RowCase{"emptyRow", 0, 0, -1}),
                          [] (const auto& paramInfo)
                          { return std::string (paramInfo.param.name); });

// With the default fixed width, a 20-pixel row is narrower than the best width, so the button
// fills the whole row from x 0 and the content gets nothing.
TEST (TextStateRowLayout, ANarrowRowGivesTheButtonTheWholeWidth)
{
    TextStateRow row (threeTexts);
    row.setBounds (0, 0, 20, 24);
    EXPECT_EQ (row.getStateButton().getBounds(), juce::Rectangle<int> (0, 0, 20, 24));
    EXPECT_EQ (row.getContent().getWidth(), 0);
}
} // namespace
