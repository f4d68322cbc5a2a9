/*
 * Checks the editor's header strip at 597 x 31, built on the fixture's controller. The tests cover
 * where the name label, colour swatch, help and preferences buttons and logo sit, and how host and
 * user names and colours combine. They also check that track changes made off the message thread
 * arrive only once the message loop runs, and which button is lit for each page the window shows.
 * The helpers find each child by type or by name, so the tests act on the same widgets a user
 * would.
 */
#include "EditorFixtures.h"
#include "EditorTestSupport.h"

#include "tova/editor/Header.h"

#include "support/MessageLoop.h"
#include "support/Pixels.h"

#include <thread>

namespace tova::test
{
namespace
{
using namespace kostrel::TOVA;

class HeaderTest : public ControllerFixture
{
protected:
    // Every layout expectation below assumes this exact size.
    HeaderTest() { header.setSize (597, 31); }

    juce::Label& nameLabel() { return findOne<juce::Label> (header, {ofType<juce::Label>()}); }
    ColourButton& colourButton() { return findOne<ColourButton> (header, {ofType<ColourButton>()}); }
    juce::Button& helpButton() { return findOne<juce::Button> (header, {named ("Help")}); }
    juce::Button& preferencesButton() { return findOne<juce::Button> (header, {named ("Preferences")}); }
    juce::Drawable& logo() { return findOne<juce::Drawable> (header, {ofType<juce::DrawableComposite>()}); }

    juce::String shownName() { return nameLabel().getText(); }

    // The fixture base is built first, so controller already exists when the header takes it.
    Header header{controller};
};

TEST_F (HeaderTest, ANewHeaderShowsNoNameAndTheWhiteFallbackSwatch)
{
    EXPECT_EQ (shownName(), "<no name>");
    EXPECT_EQ (colourButton().getSwatchColour(), 0xffffffffu);
}

TEST_F (HeaderTest, LaysOutNameSwatchAndIconsAtTheirPlaces)
{
    EXPECT_EQ (nameLabel().getBounds(), juce::Rectangle<int> (24, 5, 161, 21));
    EXPECT_EQ (colourButton().getBounds(), juce::Rectangle<int> (187, 5, 21, 21));
    EXPECT_EQ (helpButton().getBounds(), juce::Rectangle<int> (527, 5, 21, 20));
    EXPECT_EQ (preferencesButton().getBounds(), juce::Rectangle<int> (552, 5, 21, 21));

    const auto logoBounds = logo().getBounds();
    EXPECT_NEAR (logoBounds.getCentreX(), 597 / 2, 1);

    // The whole word mark shows: its ink fits the logo's bounds, inside the header.
    const auto ink = logo().getDrawableBounds();
    EXPECT_GE ((float) logoBounds.getHeight(), ink.getHeight());
    EXPECT_GE (logoBounds.getY(), 0);
    EXPECT_LE (logoBounds.getBottom(), header.getHeight());

    const auto image = render (header);
    // The top left corner shows the header's background fill.
    EXPECT_EQ (image.getPixelAt (2, 2), juce::Colour (0xff191b1fu));
    // Writes the render out for viewing; nothing compares it.
    savePng (image, "editor-pages", "header");
}

TEST_F (HeaderTest, EditingSetsTheUserNameAndClearingShowsTheHostsAgain)
{
    juce::AudioProcessor::TrackProperties host;
    host.name = "Drums";
    processor.updateTrackProperties (host);
    EXPECT_EQ (shownName(), "Drums");

    nameLabel().setText ("Lead vocal", juce::sendNotificationSync);
    // Editing the label stores the text as the user name, and the shown name follows it.
    EXPECT_EQ (processor.getTrackInfo()[""].userName, "Lead vocal");
    EXPECT_EQ (shownName(), "Lead vocal");

    // An empty user name falls back to the host's name rather than showing an empty label.
    nameLabel().setText ({}, juce::sendNotificationSync);
    EXPECT_EQ (processor.getTrackInfo()[""].userName, "");
    EXPECT_EQ (shownName(), "Drums");
}

TEST_F (HeaderTest, AUserColourWinsOverTheHostsAndAHostColourOverTheFallback)
{
    juce::AudioProcessor::TrackProperties host;
    host.colour = juce::Colour (0xff102030u);
    processor.updateTrackProperties (host);
    // A host colour replaces the white fallback.
    EXPECT_EQ (colourButton().getSwatchColour(), 0xff102030u);

    processor.setUserTrackColour (0xff4d88ffu);
    EXPECT_EQ (colourButton().getSwatchColour(), 0xff4d88ffu);
}

// Hosts name and colour tracks from threads of their own, often with no parameter changing
// at the same time whose update could carry the news along.
TEST_F (HeaderTest, AHostTrackChangeFromAnotherThreadReachesTheHeaderOnItsOwn)
{
    std::thread host ([this]
                      {
                          juce::AudioProcessor::TrackProperties properties;
                          properties.name = "Strings";
                          properties.colour = juce::Colour (0xff4dffa6u);
                          processor.updateTrackProperties (properties); });
    // The join lets the host call finish before any check, so the next expectation sees only what
    // happened off the message thread.
    host.join();

    EXPECT_EQ (shownName(), "<no name>") << "nothing reaches the header off the message thread";

    // The header catches up once the message loop runs, with no parameter change to carry the
    // update.
    EXPECT_TRUE (runMessageLoopUntil ([this]
                                      { return shownName() == "Strings"; }));
    EXPECT_EQ (colourButton().getSwatchColour(), 0xff4dffa6u);
}

TEST_F (HeaderTest, ANameWithControlCharactersOrOfHugeLengthShowsOnOneShortLine)
{
    processor.setUserTrackName ("a\nb\tc\x01");
    // Each control character becomes one space, which keeps the name on one line.
    EXPECT_EQ (shownName(), "a b c ");

    processor.setUserTrackName (juce::String::repeatedString ("x", 100000));
    // The shown name is cut to 1024 characters.
    EXPECT_EQ (shownName().length(), 1024);
    EXPECT_EQ (processor.getTrackInfo()[""].userName.length(), 100000) << "the stored name is the user's, uncut";
}

TEST_F (HeaderTest, TheLitButtonFollowsThePage)
{
    const auto lit = [this]
    {
        return juce::String (colourButton().getToggleState() ? "c" : "-") + (helpButton().getToggleState() ? "h" : "-") + (preferencesButton().getToggleState() ? "p" : "-");
    };

    // Pages in window.shown are 0 display, 1 colour, 2 help and 3 preferences; each click lights
    // only its own button.
    preferencesButton().onClick();
    EXPECT_EQ (window.shown.back(), 3);
    EXPECT_EQ (lit(), "--p");

    helpButton().onClick();
    EXPECT_EQ (window.shown.back(), 2);
    EXPECT_EQ (lit(), "-h-");

    // A second click on the lit help button returns to page 0 and unlights every button.
    helpButton().onClick();
    EXPECT_EQ (window.shown.back(), 0) << "a lit button returns to the display";
    EXPECT_EQ (lit(), "---");

    colourButton().onClick();
    EXPECT_EQ (window.shown.back(), 1);
    EXPECT_EQ (lit(), "c--");
}
} // namespace
} // namespace tova::test
