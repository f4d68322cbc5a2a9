/*
 * Tests the plugin editor as a host opens it, with a default window of 597 x 573. The tests cover
 * the layout of header, content box, resize corner and display page, and switching pages from
 * header buttons, the preferences close button and the controller. They check how the corner and
 * stored sizes limit the window, with Editor::getSizeOrDefault tested on its own, and that state
 * loads resize an open editor at once or, off the message thread, later on it. They also cover the
 * kit look-and-feel's lifetime, the thin Roboto face of the tutorial list and the help page filled
 * from the tutorial cache, and they save a picture of each page. Every editor is built after
 * seedUserTutorialCache, so its tutorial list is answered from the cache file.
 */
#include "EditorFixtures.h"
#include "EditorTestSupport.h"

#include "tova/editor/Editor.h"

#include "support/MessageLoop.h"
#include "support/Pixels.h"
#include "support/WidgetFixtures.h"

#include <thread>

namespace tova::test
{
namespace
{
using namespace kostrel::TOVA;

/** A state block whose stored editor size is width x height. */
juce::MemoryBlock stateWithEditorSize (int width, int height)
{
    // A throwaway processor, so the state block carries only this size beside its defaults.
    Processor source;
    source.setEditorBounds ({0, 0, width, height});
    juce::MemoryBlock state;
    source.getStateInformation (state);
    return state;
}

void load (Processor& processor, const juce::MemoryBlock& state)
{
    // The block's size is cast to int, as setStateInformation takes it.
    processor.setStateInformation (state.getData(), (int) state.getSize());
}

/** A processor with its editor opened as a host opens it. */
class EditorFixture : public ::testing::Test
{
protected:
    EditorFixture()
    {
        // Seeded before the editor exists, so the help page's first content request finds the
        // cached document.
        seedUserTutorialCache();
        // createEditorIfNeeded returns the base class; if the cast fails, editor stays null and
        // the first test's ASSERT_NE catches it.
        editor.reset (dynamic_cast<Editor*> (processor->createEditorIfNeeded()));
    }

    ~EditorFixture() override
    {
        // The editor goes before the processor it was built for; the 20 ms of message loop then
        // handles whatever is still queued before the next test starts.
        editor.reset();
        processor.reset();
        runMessageLoopFor (20);
    }

    /** The window's one component of this class. */
    template <typename T>
    T& part()
    {
        // anyDepth then ofType<T> finds T anywhere below the editor; findOne throws if there are
        // none or several.
        return findOne<T> (*editor, {anyDepth(), ofType<T>()});
    }

    juce::Button& headerButton (const juce::String& name) { return findOne<juce::Button> (part<Header>(), {named (name)}); }

    std::vector<int> visiblePages()
    {
        std::vector<int> pages;
        // The indices are view numbers: 0 display, 1 colour selector, 2 help, 3 preferences, the
        // order also used when the page pictures are saved.
        const juce::Component* all[] = {&part<FocusView>(), &part<ColourSelector>(), &part<HelpView>(), &part<PreferencesView>()};

        for (int i = 0; i < 4; ++i)
            if (all[i]->isVisible())
                pages.push_back (i);

        return pages;
    }

    std::unique_ptr<Processor> processor = std::make_unique<Processor>();
    std::unique_ptr<Editor> editor;
};

TEST_F (EditorFixture, ANewWindowShowsHeaderContentCornerAndTheDisplayPageOnly)
{
    ASSERT_NE (editor, nullptr);
    // The default size follows from the parts: a 31-pixel header across 597, a content box with a
    // 24-pixel margin (55 = 31 + 24, 549 = 597 - 48, 494 = 573 - 55 - 24) and a 25 x 25 corner at
    // 572 = 597 - 25, 548 = 573 - 25.
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 597, 573));
    EXPECT_EQ (part<Header>().getBounds(), juce::Rectangle<int> (0, 0, 597, 31));
    EXPECT_EQ (part<kostrel::ColoredBox>().getBounds(), juce::Rectangle<int> (24, 55, 549, 494));
    EXPECT_EQ (part<Resizer>().getBounds(), juce::Rectangle<int> (572, 548, 25, 25));
    EXPECT_EQ (editor->getFocusView().getBounds(), juce::Rectangle<int> (0, 0, 549, 494));
    EXPECT_EQ (visiblePages(), std::vector<int>{0});
    EXPECT_EQ (editor->getCurrentView(), 0);
    // Opening the editor alone stores its bounds in the processor.
    EXPECT_EQ (processor->getEditorBounds(), juce::Rectangle<int> (0, 0, 597, 573));
}

TEST_F (EditorFixture, HelpClickedTwiceShowsTheHelpPageThenTheDisplay)
{
    // onClick is called directly, without a mouse event; a second click on Help returns to the
    // display page.
    headerButton ("Help").onClick();
    EXPECT_EQ (visiblePages(), std::vector<int>{2});
    EXPECT_TRUE (headerButton ("Help").getToggleState());

    headerButton ("Help").onClick();
    EXPECT_EQ (visiblePages(), std::vector<int>{0});

    headerButton ("Preferences").onClick();
    EXPECT_EQ (visiblePages(), std::vector<int>{3});
    findOne<juce::Button> (part<PreferencesView>(), {named ("Close")}).onClick();
    EXPECT_EQ (visiblePages(), std::vector<int>{0});

    // View 7 has no page, so every page ends up hidden.
    editor->showView (7);
    EXPECT_TRUE (visiblePages().empty());
}

TEST_F (EditorFixture, TheCornerStopsAtTheMinimumSize)
{
    juce::Component& corner = part<Resizer>();
    // Pressed at (10, 10) inside the corner and dragged to (-390, -390), a move of -400 on each
    // side: 597 - 400 would be 197, so the window stops at the 525 x 500 minimum.
    corner.mouseDown (makeMouseEventAt (corner, {10, 10}, {10, 10}));
    corner.mouseDrag (makeMouseEventAt (corner, {-390, -390}, {10, 10}, true));
    corner.mouseUp (makeMouseEventAt (corner, {-390, -390}, {10, 10}, true));
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 525, 500));

    corner.mouseDown (makeMouseEventAt (corner, {10, 10}, {10, 10}));
    // A move of 275 by 150 from 525 x 500 gives 800 x 650, which the processor stores too.
    corner.mouseDrag (makeMouseEventAt (corner, {285, 160}, {10, 10}, true));
    corner.mouseUp (makeMouseEventAt (corner, {285, 160}, {10, 10}, true));
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 800, 650));
    EXPECT_EQ (processor->getEditorBounds(), juce::Rectangle<int> (0, 0, 800, 650));
}

TEST_F (EditorFixture, ASmallWindowShrinksTheCornerToItsSize)
{
    // The corner takes the smaller of its 25 x 25 and the window, so at 20 x 20 it fills the whole
    // window.
    editor->setSize (20, 20);
    EXPECT_EQ (part<Resizer>().getBounds(), juce::Rectangle<int> (0, 0, 20, 20));
    editor->setSize (1, 1);
    EXPECT_EQ (part<Resizer>().getBounds(), juce::Rectangle<int> (0, 0, 1, 1));
}

TEST_F (EditorFixture, AStateLoadResizesTheOpenEditorInPlace)
{
    // Only the size changes on a load; the top-left position stays where it was set.
    editor->setTopLeftPosition (30, 40);

    load (*processor, stateWithEditorSize (800, 650));
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (30, 40, 800, 650));

    load (*processor, stateWithEditorSize (0, 0));
    // A stored size of 0 x 0 brings back the default 597 x 573.
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (30, 40, 597, 573));
}

TEST_F (EditorFixture, AHugeStoredSizeIsLimitedPerSide)
{
    load (*processor, stateWithEditorSize (100000, 100000));
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, Editor::maximumSide, Editor::maximumSide));

    // With no editor open, the load only stores the size; the new editor limits each side on its
    // own, so width 100000 becomes maximumSide while height 300 stays.
    editor.reset();
    load (*processor, stateWithEditorSize (100000, 300));
    editor.reset (dynamic_cast<Editor*> (processor->createEditorIfNeeded()));
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, Editor::maximumSide, 300));
}

struct SizeCase
{
    const char* name;
    int width, height;
    int expectedWidth, expectedHeight;
};

void PrintTo (const SizeCase& c, std::ostream* os) { *os << c.name; }

class EditorSizeTest : public ::testing::TestWithParam<SizeCase>
{
};

// If either side is zero or negative, both sides take the default, e.g. (0, 400) gives 597 x 573,
// not 597 x 400. Positive sides are limited to 8192 each on their own, and no minimum applies, so
// 1 x 1 stays.
TEST_P (EditorSizeTest, AppliesTheDefaultForNoSizeAndLimitsHugeOnes)
{
    const auto& c = GetParam();
    EXPECT_EQ (Editor::getSizeOrDefault (c.width, c.height), juce::Point<int> (c.expectedWidth, c.expectedHeight));
}

INSTANTIATE_TEST_SUITE_P (
    Sizes, EditorSizeTest,
    ::testing::Values (SizeCase{"zero", 0, 0, 597, 573},
                       SizeCase{"zeroWidth", 0, 400, 597, 573},
                       SizeCase{"negative", -5, -10, 597, 573},
                       SizeCase{"negativeHeight", 700, -1, 597, 573},
                       SizeCase{"onePixel", 1, 1, 1, 1},
                       SizeCase{"tiny", 20, 20, 20, 20},
                       SizeCase{"ordinary", 800, 650, 800, 650},
                       SizeCase{"largest", 8192, 8192, 8192, 8192},
                       SizeCase{"huge", 100000, 100000, 8192, 8192},
                       SizeCase{"hugeWidthOnly", 100000, 600, 8192, 600}),
    [] (const auto& row)
    { return std::string (row.param.name); });

TEST (EditorStateTest, ALoadWithoutAnEditorOnlyStoresTheSizeForTheNextOne)
{
    seedUserTutorialCache();
    Processor processor;
    // No editor exists yet, so the load only stores 800 x 650 for the editor built next.
    load (processor, stateWithEditorSize (800, 650));

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 800, 650));
}

TEST_F (EditorFixture, ALoadOffTheMessageThreadResizesLaterOnTheMessageThread)
{
    const auto state = stateWithEditorSize (800, 650);
    std::thread loader ([&]
                        { load (*processor, state); });
    // Joined before checking, so the unchanged bounds show the load did not resize on its own
    // thread.
    loader.join();

    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 597, 573)) << "not resized on the loading thread";
    // Runs the message loop until the resize posted by the load has been applied.
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return editor->getWidth() == 800; }));
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 800, 650));
}

TEST_F (EditorFixture, APostedResizeFindsAClosedEditorOrADeletedProcessorAndDoesNothing)
{
    const auto state = stateWithEditorSize (800, 650);

    std::thread ([&]
                 { load (*processor, state); })
        .join();
    // Closed before the message loop runs, so the posted resize finds no editor, while the stored
    // size still reads 800 x 650.
    editor.reset();
    runMessageLoopFor (50);
    EXPECT_EQ (processor->getEditorBounds(), juce::Rectangle<int> (0, 0, 800, 650));

    editor.reset (dynamic_cast<Editor*> (processor->createEditorIfNeeded()));
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 800, 650));

    std::thread ([&]
                 { load (*processor, stateWithEditorSize (700, 600)); })
        .join();
    // Here both the editor and the processor are gone before the loop runs; the test passes if
    // handling the posted resize neither crashes nor touches them.
    editor.reset();
    processor.reset();
    runMessageLoopFor (50);
}

TEST (EditorLookAndFeelTest, TheKitLookAndFeelIsTheDefaultWhileAnEditorExists)
{
    seedUserTutorialCache();
    // True while the kit's Roboto look-and-feel is juce's default.
    const auto isKitDefault = []
    { return dynamic_cast<kostrel::RobotoTypefaceLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()) != nullptr; };

    EXPECT_FALSE (isKitDefault());

    Processor first, second;
    auto a = std::make_unique<Editor> (first);
    EXPECT_TRUE (isKitDefault());
    auto b = std::make_unique<Editor> (second);

    // Two editors on two processors: closing the first keeps the kit default, closing the last
    // restores the previous one, and a new editor sets it again.
    a.reset();
    EXPECT_TRUE (isKitDefault()) << "another editor is still open";

    b.reset();
    EXPECT_FALSE (isKitDefault());

    auto c = std::make_unique<Editor> (first);
    EXPECT_TRUE (isKitDefault());
}

TEST (EditorFontTest, TheThinFontOfTheTutorialListResolvesToTheThinRobotoFace)
{
    seedUserTutorialCache();

    // Resolved once without the kit's look-and-feel, as anything before the first editor may.
    [[maybe_unused]] const auto before = juce::Font ("Roboto", "thin", 19.0f).getTypefacePtr();

    Processor processor;
    Editor editor (processor);
    auto& videos = findOne<TutorialVideos> (editor, {anyDepth(), ofType<TutorialVideos>()});
    // A void var as content, as the picture test also uses, before reading the list's entries.
    videos.setContent (juce::var());
    const auto links = tutorialLinksIn (videos);
    ASSERT_FALSE (links.empty());

    // A SharedResourcePointer shares one instance with every other live pointer of this type, so
    // this asks the same kit look-and-feel object for the two faces.
    const juce::SharedResourcePointer<kostrel::RobotoTypefaceLookAndFeel> lookAndFeel;
    const auto thin = lookAndFeel->getTypefaceForFont (juce::Font ("Roboto", "thin", 19.0f));
    const auto regular = lookAndFeel->getTypefaceForFont (juce::Font ("Roboto", "Regular", 19.0f));
    ASSERT_NE (thin, nullptr);
    ASSERT_NE (thin, regular);

    // The detail label, the second label of the first entry, must use the thin face even though a
    // thin Roboto font was resolved once before any editor existed.
    EXPECT_EQ (detailLabelOf (*links[0]).getFont().getTypefacePtr(), thin);
}

TEST_F (EditorFixture, TheSeededCacheFillsTheHelpPage)
{
    auto& page = part<HelpView>();
    // Waits up to 10 s, since the seeded cache answers asynchronously.
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return !tutorialLinksIn (page).empty(); },
                                      10000));
    EXPECT_EQ (tutorialLinksIn (page)[0]->getTitle(), "Cached tutorial");
}

TEST_F (EditorFixture, WritesEachPageAsAPicture)
{
    // The seeded cache answers asynchronously: once it has, its answer cannot replace the
    // content set here.
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return !tutorialLinksIn (*editor).empty(); },
                                      10000))
        << "the seeded cache never filled the help page";
    // A void var as content gives a fixed list, so the pictures do not depend on the seeded entry.
    part<TutorialVideos>().setContent (juce::var());

    const char* names[] = {"display", "colour-selector", "help", "preferences"};

    for (int page = 0; page < 4; ++page)
    {
        // Switches pages through the controller rather than the header buttons.
        editor->getController().showView (page);
        const auto image = render (*editor);
        // Two fixed probes: (5, 300) lies in the window margin and (30, 535) inside the content
        // box at the default size.
        EXPECT_EQ (image.getPixelAt (5, 300), juce::Colour (0xff212226u)) << "window background";
        EXPECT_EQ (image.getPixelAt (30, 535), juce::Colour (0xff282a2eu)) << "content box";
        savePng (image, "editor-pages", names[page]);
    }
}
} // namespace
} // namespace tova::test
