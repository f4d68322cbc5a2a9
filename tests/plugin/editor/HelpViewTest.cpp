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

const std::vector<juce::String> builtInTitles{"TOVA Overview",
                                              "Using separate outputs with Ableton Live",
                                              "Using separate outputs with Reason 11",
                                              "Using separate outputs with FL Studio 20",
                                              "Processing isolated audio in Logic Pro",
                                              "TOVA and Reaper: isolating and routing audio",
                                              "TOVA and Pro Tools: isolating and routing audio",
                                              "FL Studio: How to mute the second output"};

std::vector<juce::String> titlesOf (HyperlinkList& list)
{
    std::vector<juce::String> titles;

    for (int i = 0; i < list.getNumLinks(); ++i)
        titles.push_back (list.getLink (i)->getTitle());

    return titles;
}

/** A tutorial list on a service that has nothing to give; its (void) answer arrives only
    when a test runs the message loop. */
class TutorialVideosTest : public ::testing::Test
{
protected:
    TutorialVideosTest() { videos.setSize (400, 600); }

    std::unique_ptr<DynamicContentService> service = makeOfflineContentService();
    TutorialVideos videos{*service};
    HyperlinkList& list = videos.getList();
};

TEST_F (TutorialVideosTest, WithoutNetworkOrCacheShowsTheBuiltInListOnRowsOf45Pixels)
{
    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return list.getNumLinks() > 0; },
                                      10000));
    EXPECT_EQ (titlesOf (list), builtInTitles);

    EXPECT_EQ (list.getBounds(), juce::Rectangle<int> (20, 0, 380, 600));
    EXPECT_EQ (list.getHeadingLabel().getBounds(), juce::Rectangle<int> (0, 0, 380, 45));

    for (int i = 0; i < list.getNumLinks(); ++i)
    {
        EXPECT_EQ (list.getLink (i)->getBounds(), juce::Rectangle<int> (0, 45 * (i + 1), 380, 45)) << i;
        EXPECT_EQ (list.getLink (i)->getType(), "Video");
        EXPECT_EQ (list.getLink (i)->getUrl().toString (true).length(), 28);
        EXPECT_TRUE (list.getLink (i)->getUrl().toString (true).startsWith ("https://"));
    }

    EXPECT_EQ (list.getLink (0)->getDetailLabel().getText(), "(Video, 2:44)");
}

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
    videos.setContent (c.json == nullptr ? juce::var() : juce::JSON::parse (c.json));
    EXPECT_EQ (titlesOf (list), c.titles);
}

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
    ASSERT_EQ (list.getNumLinks(), 1);
    EXPECT_EQ (list.getLink (0)->getDetailLabel().getText(), "(, )");
}

TEST_F (TutorialVideosTest, AHugeDocumentShowsOnlyTheFirstHundredEntries)
{
    juce::Array<juce::var> items;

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

    ASSERT_EQ (list.getNumLinks(), HyperlinkList::maximumEntries);
    EXPECT_EQ (list.getLink (99)->getTitle(), "Item 99");

    videos.setContent (juce::var());
    EXPECT_EQ (list.getNumLinks(), HyperlinkList::maximumEntries) << "a full list takes no more entries";
}

TEST_F (TutorialVideosTest, EntriesAreAppendedToWhatTheListHolds)
{
    videos.setContent (juce::JSON::parse (R"([{"title": "A", "items": [{"title": "B", "url": "x"}]}])"));
    videos.setContent (juce::JSON::parse (R"([{"title": "A", "items": [{"title": "C", "url": "x"}]}])"));
    EXPECT_EQ (titlesOf (list), (std::vector<juce::String>{"B", "C"}));
}

TEST (TutorialVideosContent, ASeededCacheFillsTheList)
{
    const auto folder = juce::File::createTempFile ("tova-help-cache");
    seedTutorialCache (folder, R"([{"title": "T", "items": [{"title": "From the cache", "url": "https://kostrel.invalid/c"}]}])");

    {
        DynamicContentService service (folder, LocalHttpServer::getClosedAddress());
        TutorialVideos videos (service);
        EXPECT_TRUE (runMessageLoopUntil ([&]
                                          { return videos.getList().getNumLinks() > 0; },
                                          10000));
        EXPECT_EQ (titlesOf (videos.getList()), std::vector<juce::String>{"From the cache"});
    }

    folder.deleteRecursively();
}

TEST (TutorialVideosContent, TheContentServerFillsTheList)
{
    LocalHttpServer server;
    server.setReply ({200, R"({"status": "ok", "key": "tovaTutorialVideos", "value": [{"title": "T", "items": [{"title": "From the server", "url": "https://kostrel.invalid/s"}]}]})"});

    DynamicContentService service (juce::File(), server.getAddress());
    TutorialVideos videos (service);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return videos.getList().getNumLinks() > 0; },
                                      20000));
    EXPECT_EQ (titlesOf (videos.getList()), std::vector<juce::String>{"From the server"});
    EXPECT_EQ (server.getNumRequests(), 1u);
}

TEST (TutorialVideosContent, ClosingWhileTheDownloadHangsIsSafe)
{
    LocalHttpServer server;
    LocalHttpServer::Reply hang;
    hang.hang = true;
    server.setReply (hang);

    DynamicContentService service (juce::File(), server.getAddress());
    {
        TutorialVideos videos (service);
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
    const auto colourOf = [] (juce::Label& l)
    { return l.findColour (juce::Label::textColourId).getARGB(); };

    link.mouseEnter (event);
    EXPECT_EQ (colourOf (link.getTitleLabel()), 0xff76b4f3u);
    EXPECT_EQ (colourOf (link.getDetailLabel()), 0xff76b4f3u);

    link.mouseExit (event);
    EXPECT_EQ (colourOf (link.getTitleLabel()), 0xffccddffu);
    EXPECT_EQ (colourOf (link.getDetailLabel()), 0xffccddffu);
}

TEST (HyperlinkComponentTest, TakesEveryClickItselfAndPutsTheDetailRightAfterTheTitle)
{
    HyperlinkComponent link ("TOVA Overview", juce::URL ("x"), "Video", "2:44");
    link.setBounds (0, 0, 380, 45);
    link.setVisible (true);

    EXPECT_EQ (link.getComponentAt (5, 20), &link) << "the icon takes no click";
    EXPECT_EQ (link.getComponentAt (60, 20), &link) << "the title takes no click";

    EXPECT_EQ (link.getIconButton().getBounds(), juce::Rectangle<int> (0, 0, 30, 45));
    const auto& title = link.getTitleLabel();
    const auto expectedWidth = title.getFont().getStringWidthFloat ("TOVA Overview") + 10.0f;
    EXPECT_NEAR ((float) title.getWidth(), expectedWidth, 1.0f);
    EXPECT_EQ (link.getDetailLabel().getX(), title.getRight());
    EXPECT_EQ (link.getDetailLabel().getRight(), 380);
}

TEST (HelpViewTest, PlacesCloseLogoAndLabelsAndShowsTheYear)
{
    Processor processor;
    FakeWindow window;
    EditorController controller (window, processor);
    seedUserTutorialCache();

    HelpView view (controller);
    view.setSize (300, 500);

    EXPECT_EQ (view.getCloseButton().getBounds(), juce::Rectangle<int> (270, 5, 25, 25));
    EXPECT_EQ (view.getLogo().getWidth(), 192);
    EXPECT_EQ (view.getLogo().getX(), 20 + (260 - 192) / 2);
    EXPECT_EQ (view.getNoticeLabel().getBottom(), view.getMakerLabel().getY());
    EXPECT_EQ (view.getMakerLabel().getBottom(), 480);
    EXPECT_TRUE (view.getNoticeLabel().getText().endsWith (" " + juce::String (juce::Time::getCurrentTime().getYear())));
    EXPECT_EQ (view.getVersionLabel().getText(), getVersionText());

    view.getCloseButton().onClick();
    EXPECT_EQ (window.shown, std::vector<int>{0});
}
} // namespace
} // namespace tova::test
