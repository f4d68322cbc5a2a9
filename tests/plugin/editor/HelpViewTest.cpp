/*
 * Checks the help page and its tutorial list. TutorialVideos takes its content from a
 * DynamicContentService and fills a HyperlinkList. With no network and no cache it shows
 * builtInTitles; a seeded cache or a local server replaces that list, and setContent feeds parsed
 * documents straight in to show which groups and items count. HyperlinkComponent rows are checked
 * for hover colours, click handling and layout, and HelpView for its close button, logo, labels
 * and the return to page 0. Many tests run the message loop until an answer arrives or a timeout
 * passes.
 */
#include "EditorFixtures.h"
#include "EditorTestSupport.h"

#include "tova/editor/HelpView.h"
#include "tova/editor/TutorialVideos.h"

#include "support/MessageLoop.h"
#include "support/WidgetFixtures.h"

namespace tova::test
{
namespace
{
using namespace kostrel::TOVA;

// The fallback list, in the order the list must show it.
const std::vector<juce::String> builtInTitles{"TOVA Overview",
                                              "Using separate outputs with Ableton Live",
                                              "Using separate outputs with Reason 11",
                                              "Using separate outputs with FL Studio 20",
                                              "Processing isolated audio in Logic Pro",
                                              "TOVA and Reaper: isolating and routing audio",
                                              "TOVA and Pro Tools: isolating and routing audio",
                                              "FL Studio: How to mute the second output"};

// Collects the titles of the link rows in display order, so whole lists can be compared at once.
std::vector<juce::String> titlesOf (juce::Component& list)
{
    std::vector<juce::String> titles;

    for (auto* link : tutorialLinksIn (list))
        titles.push_back (link->getTitle());

    return titles;
}

/** A tutorial list on a service that has nothing to give; its (void) answer arrives only
    when a test runs the message loop. */
class TutorialVideosTest : public ::testing::Test
{
protected:
    TutorialVideosTest() { videos.setSize (400, 600); }

    // Declared before videos, so it is built first and destroyed after it.
    std::unique_ptr<DynamicContentService> service = makeOfflineContentService();
    TutorialVideos videos{*service};
    // Initialised after videos, so findOne can search its children; the list exists from
    // construction.
    HyperlinkList& list = findOne<HyperlinkList> (videos, {ofType<HyperlinkList>()});

    std::vector<HyperlinkComponent*> links() { return tutorialLinksIn (list); }
};

TEST_F (TutorialVideosTest, WithoutNetworkOrCacheShowsTheBuiltInListOnRowsOf45Pixels)
{
    // The fallback arrives as a message, so nothing shows until the loop runs.
    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return !links().empty(); },
                                      10000));
    EXPECT_EQ (titlesOf (list), builtInTitles);

    EXPECT_EQ (list.getBounds(), juce::Rectangle<int> (20, 0, 380, 600));
    // The heading takes the first 45-pixel row, so link i starts at 45 × (i + 1).
    EXPECT_EQ (findOne<juce::Label> (list, {ofType<juce::Label>()}).getBounds(), juce::Rectangle<int> (0, 0, 380, 45)) << "the heading";

    const auto entries = links();

    for (size_t i = 0; i < entries.size(); ++i)
    {
        EXPECT_EQ (entries[i]->getBounds(), juce::Rectangle<int> (0, 45 * ((int) i + 1), 380, 45)) << i;
        EXPECT_EQ (entries[i]->getType(), "Video");
        // Every built-in entry has an https link of the same length.
        EXPECT_EQ (entries[i]->getUrl().toString (true).length(), 28);
        EXPECT_TRUE (entries[i]->getUrl().toString (true).startsWith ("https://"));
    }

    // The detail text is the type and the length in brackets, separated by a comma.
    EXPECT_EQ (detailLabelOf (*entries[0]).getText(), "(Video, 2:44)");
}

// One row of the document table: a name for gtest, the JSON text, and the titles the list must
// hold afterwards.
struct DocumentCase
{
    const char* name;
    const char* json; // nullptr: a void var
    std::vector<juce::String> titles;
};

void PrintTo (const DocumentCase& c, std::ostream* os) { *os << c.name; }

class TutorialDocumentTest : public TutorialVideosTest, public ::testing::WithParamInterface<DocumentCase>
{
};

TEST_P (TutorialDocumentTest, ShowsTheItemsOfTheFirstGroupThatHaveATitleAndALink)
{
    const auto& c = GetParam();
    // Each case starts from an empty list, because setContent appends and the fixture's own answer
    // arrives only if the loop runs.
    videos.setContent (c.json == nullptr ? juce::var() : juce::JSON::parse (c.json));
    EXPECT_EQ (titlesOf (list), c.titles);
}

// Only a top-level array is read as a document; anything else gives the built-in list, while an
// empty array gives an empty one. Only the first group counts, and it needs a non-empty title and
// an items array. Items must be objects with a title and a non-empty url, and numeric titles show
// as text.
INSTANTIATE_TEST_SUITE_P (
    Documents, TutorialDocumentTest,
    ::testing::Values (
        DocumentCase{"voidGivesTheBuiltInList", nullptr, builtInTitles},
        DocumentCase{"anObjectGivesTheBuiltInList", R"({"title": "A", "items": []})", builtInTitles},
        DocumentCase{"aNumberGivesTheBuiltInList", "7", builtInTitles},
        DocumentCase{"emptyArray", "[]", {}},
        DocumentCase{"oneItemWithAPlainWordAsLink", R"([{"title": "A", "items": [{"title": "B", "url": "x"}]}])", {"B"}},
        DocumentCase{"firstGroupWithoutTitle", R"([{"items": [{"title": "B", "url": "x"}]}, {"title": "G", "items": [{"title": "C", "url": "x"}]}])", {}},
        DocumentCase{"firstGroupWithEmptyTitle", R"([{"title": "", "items": [{"title": "B", "url": "x"}]}])", {}},
        DocumentCase{"itemsNotAnArray", R"([{"title": "A", "items": {"title": "B", "url": "x"}}])", {}},
        DocumentCase{"itemsThatAreNotObjects", R"([{"title": "A", "items": [1, "B", null, [], {"title": "C", "url": "x"}]}])", {"C"}},
        DocumentCase{"numbersAsTitles", R"([{"title": 5, "items": [{"title": 42, "url": "x"}]}])", {"42"}},
        DocumentCase{"itemWithEmptyLinkIsLeftOut", R"([{"title": "A", "items": [{"title": "B", "url": ""}, {"title": "C", "url": "x"}, {"url": "x"}]}])", {"C"}}),
    [] (const auto& row)
    { return std::string (row.param.name); });

TEST_F (TutorialVideosTest, AnItemWithoutTypeOrLengthShowsEmptyDetails)
{
    videos.setContent (juce::JSON::parse (R"([{"title": "A", "items": [{"title": "B", "url": "x"}]}])"));
    ASSERT_EQ (links().size(), 1u);
    // A missing type and length leave both sides of the comma empty.
    EXPECT_EQ (detailLabelOf (*links()[0]).getText(), "(, )");
}

TEST_F (TutorialVideosTest, AHugeDocumentShowsOnlyTheFirstHundredEntries)
{
    juce::Array<juce::var> items;

    // Builds 30000 items in one group, far more than the list keeps.
    for (int i = 0; i < 30000; ++i)
    {
        auto* item = new juce::DynamicObject();
        item->setProperty ("title", "Item " + juce::String (i));
        item->setProperty ("url", "https://kostrel.invalid/" + juce::String (i));
        items.add (juce::var (item));
    }

    auto* group = new juce::DynamicObject();
    group->setProperty ("title", "Many");
    group->setProperty ("items", items);

    videos.setContent (juce::Array<juce::var>{juce::var (group)});

    // The list stops at maximumEntries and keeps the first hundred items in order.
    ASSERT_EQ (links().size(), (size_t) HyperlinkList::maximumEntries);
    EXPECT_EQ (links()[99]->getTitle(), "Item 99");

    // Once the list is full, even the built-in list is refused.
    videos.setContent (juce::var());
    EXPECT_EQ (links().size(), (size_t) HyperlinkList::maximumEntries) << "a full list takes no more entries";
}

TEST_F (TutorialVideosTest, EntriesAreAppendedToWhatTheListHolds)
{
    videos.setContent (juce::JSON::parse (R"([{"title": "A", "items": [{"title": "B", "url": "x"}]}])"));
    videos.setContent (juce::JSON::parse (R"([{"title": "A", "items": [{"title": "C", "url": "x"}]}])"));
    // A second document adds to the first instead of replacing it.
    EXPECT_EQ (titlesOf (list), (std::vector<juce::String>{"B", "C"}));
}

TEST (TutorialVideosContent, ASeededCacheFillsTheList)
{
    const auto folder = juce::File::createTempFile ("tova-help-cache");
    // The cache is seeded before the service is made, and the service's address refuses
    // connections, so the list can only come from the cache.
    seedTutorialCache (folder, R"([{"title": "T", "items": [{"title": "From the cache", "url": "https://kostrel.invalid/c"}]}])");

    {
        DynamicContentService service (folder, LocalHttpServer::getClosedAddress());
        TutorialVideos videos (service);
        EXPECT_TRUE (runMessageLoopUntil ([&]
                                          { return !tutorialLinksIn (videos).empty(); },
                                          10000));
        EXPECT_EQ (titlesOf (videos), std::vector<juce::String>{"From the cache"});
    }

    // Service and view live in the inner scope, so both are gone before the folder is deleted.
    folder.deleteRecursively();
}

TEST (TutorialVideosContent, TheContentServerFillsTheList)
{
    LocalHttpServer server;
    // The reply wraps the document in a status and key envelope, and the list shows what is under
    // value.
    server.setReply ({200, R"({"status": "ok", "key": "tovaTutorialVideos", "value": [{"title": "T", "items": [{"title": "From the server", "url": "https://kostrel.invalid/s"}]}]})"});

    DynamicContentService service (juce::File(), server.getAddress());
    TutorialVideos videos (service);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return !tutorialLinksIn (videos).empty(); },
                                      20000));
    EXPECT_EQ (titlesOf (videos), std::vector<juce::String>{"From the server"});
    // Exactly one request reaches the server.
    EXPECT_EQ (server.getNumRequests(), 1u);
}

TEST (TutorialVideosContent, ClosingWhileTheDownloadHangsIsSafe)
{
    LocalHttpServer server;
    LocalHttpServer::Reply hang;
    hang.hang = true;
    // The server takes the request but never answers it.
    server.setReply (hang);

    DynamicContentService service (juce::File(), server.getAddress());
    {
        TutorialVideos videos (service);
        // Waits until the request is out, so the view is destroyed while the download is still
        // open.
        ASSERT_TRUE (runMessageLoopUntil ([&]
                                          { return server.getNumRequests() > 0; },
                                          10000));
    }
    // The answer (void, once the download gives up or the service stops) finds the list
    // gone and does nothing.
}

TEST (HyperlinkComponentTest, LightsUpUnderTheMouseButTheIconDoesNot)
{
    HyperlinkComponent link ("Title", juce::URL ("x"), "Video", "1:00");
    const auto event = makeMouseEventAt (link, {5, 5}, {5, 5});
    // Reads the text colour set on a label, which is what hovering changes.
    const auto colourOf = [] (juce::Label& l)
    { return l.findColour (juce::Label::textColourId).getARGB(); };

    link.mouseEnter (event);
    EXPECT_EQ (colourOf (titleLabelOf (link)), 0xff76b4f3u);
    EXPECT_EQ (colourOf (detailLabelOf (link)), 0xff76b4f3u);

    link.mouseExit (event);
    EXPECT_EQ (colourOf (titleLabelOf (link)), 0xffccddffu);
    EXPECT_EQ (colourOf (detailLabelOf (link)), 0xffccddffu);
}

TEST (HyperlinkComponentTest, TakesEveryClickItselfAndPutsTheDetailRightAfterTheTitle)
{
    HyperlinkComponent link ("TOVA Overview", juce::URL ("x"), "Video", "2:44");
    link.setBounds (0, 0, 380, 45);
    link.setVisible (true);

    // Clicks on the icon and on the title both land on the row itself.
    EXPECT_EQ (link.getComponentAt (5, 20), &link) << "the icon takes no click";
    EXPECT_EQ (link.getComponentAt (60, 20), &link) << "the title takes no click";

    EXPECT_EQ (findOne<juce::Button> (link, {named ("Icon")}).getBounds(), juce::Rectangle<int> (0, 0, 30, 45));
    const auto& title = titleLabelOf (link);
    // The title label is as wide as its text plus 10, and the detail takes the rest of the
    // 380-pixel row.
    const auto expectedWidth = title.getFont().getStringWidthFloat ("TOVA Overview") + 10.0f;
    EXPECT_NEAR ((float) title.getWidth(), expectedWidth, 1.0f);
    EXPECT_EQ (detailLabelOf (link).getX(), title.getRight());
    EXPECT_EQ (detailLabelOf (link).getRight(), 380);
}

TEST (HelpViewTest, PlacesCloseLogoAndLabelsAndShowsTheYear)
{
    Processor processor;
    FakeWindow window;
    EditorController controller (window, processor);
    seedUserTutorialCache();

    HelpView view (controller);
    view.setSize (300, 500);

    auto& close = findOne<juce::Button> (view, {named ("Close")});
    const auto& logo = findOne<kostrel::KostrelLogo> (view, {ofType<kostrel::KostrelLogo>()});
    const auto labels = findAll<juce::Label> (view, {ofType<juce::Label>()});
    ASSERT_EQ (labels.size(), 3u);
    const auto &version = *labels[0], &notice = *labels[1], &maker = *labels[2];

    // At width 300, the 25-pixel close button sits 5 pixels in from the right and top edges.
    EXPECT_EQ (close.getBounds(), juce::Rectangle<int> (270, 5, 25, 25));
    EXPECT_EQ (logo.getWidth(), 192);
    // The logo is 192 wide, centred in the 260-pixel span between 20-pixel margins.
    EXPECT_EQ (logo.getX(), 20 + (260 - 192) / 2);
    EXPECT_EQ (notice.getBottom(), maker.getY());
    // Notice and maker are stacked with no gap and end 20 pixels above the bottom of the 500-pixel
    // view.
    EXPECT_EQ (maker.getBottom(), 480);
    // The notice ends with the current year, so the check holds in any year.
    EXPECT_TRUE (notice.getText().endsWith (" " + juce::String (juce::Time::getCurrentTime().getYear())));
    EXPECT_EQ (version.getText(), getVersionText());

    close.onClick();
    // Close returns to page 0, the display.
    EXPECT_EQ (window.shown, std::vector<int>{0});
}
} // namespace
} // namespace tova::test
