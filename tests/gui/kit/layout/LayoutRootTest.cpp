/*
 * Tests LayoutRoot, LayoutDebugOverlay and Area. LayoutRoot puts a layout component over a parent
 * and keeps a content section on it; LayoutDebugOverlay paints section outlines and a description
 * over a target; Area converts screen areas into a component's space. The Root fixture attaches a
 * LayoutRoot to a 200x100 parent named "Panel" and samples the centre pixel of a render. The
 * Overlay fixture lays out a three-section tree and pins the mouse. Lifetime tests delete a parent
 * or a tree before the object that refers to it.
 */
#include "kit/layout/LayoutRoot.h"
#include "kit/layout/Area.h"
#include "kit/layout/LayoutDebugOverlay.h"
#include "kit/widgets/ColoredBox.h"

#include "ReportCapture.h"
#include "support/MessageLoop.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

namespace
{
using namespace kostrel::Layout;

struct Root : ::testing::Test
{
    juce::Component parent;
    LayoutRoot root;

    void SetUp() override
    {
        parent.setName ("Panel");
        parent.setSize (200, 100);
        // The parent is sized first; the first test expects the layout component and content root
        // to match its 200x100 bounds right after this call.
        root.setParentComponent (&parent);
    }

    juce::Colour contentPixel()
    {
        // (100, 50) is the centre of the 200x100 layout, inside the content section, so the pixel
        // shows the content background.
        return tova::test::render (root.getLayoutComponent()).getPixelAt (100, 50);
    }
};

TEST_F (Root, LayoutComponentFillsTheParent)
{
    auto& layout = root.getLayoutComponent();
    EXPECT_EQ (layout.getParentComponent(), &parent);
    EXPECT_EQ (layout.getName(), "Panel::LayoutComponent");
    EXPECT_TRUE (layout.isVisible());
    EXPECT_EQ (layout.getBounds(), juce::Rectangle<int> (0, 0, 200, 100));
    EXPECT_EQ (root.getContentRoot()->getBounds(), juce::Rectangle<int> (0, 0, 200, 100));
}

TEST_F (Root, AParentResizeResizesTheLayoutAMoveDoesNot)
{
    // After a resize to 300x150 both the layout component and the content root follow the new
    // size.
    parent.setSize (300, 150);
    EXPECT_EQ (root.getLayoutComponent().getBounds(), juce::Rectangle<int> (0, 0, 300, 150));
    EXPECT_EQ (root.getContentRoot()->getBounds(), juce::Rectangle<int> (0, 0, 300, 150));

    // Bounds set by hand survive a move of the parent, so only a size change makes the layout
    // refit.
    root.getLayoutComponent().setBounds (5, 5, 10, 10);
    parent.setTopLeftPosition (40, 40);
    EXPECT_EQ (root.getLayoutComponent().getBounds(), juce::Rectangle<int> (5, 5, 10, 10));
}

TEST_F (Root, ResetContentPutsOneSectionOnATranslucentBox)
{
    // The two old sections show that resetContent replaces existing content rather than adding to
    // it.
    root.getContentRoot()->addMarkup ("Old, Older");
    root.resetContent();

    auto* content = root.getContentRoot();
    EXPECT_EQ (content->getChildren().size(), 1);
    EXPECT_NE (content->findSection ("Content"), nullptr);
    EXPECT_FALSE (content->getChildFollow (Dimension::width));
    EXPECT_NE (dynamic_cast<kostrel::ColoredBox*> (content->getComponent()), nullptr);
    EXPECT_TRUE (content->ownsItsComponent());

    // A one-pixel resize makes the layout refit, as the resize test shows, before the pixel is
    // sampled.
    parent.setSize (200, 101);
    // Black at alpha 178, about 70 percent, over the white that an empty render shows.
    const auto expected = juce::Colours::white.overlaidWith (juce::Colours::black.withAlpha ((juce::uint8) 178));
    EXPECT_TRUE (tova::test::isClose (contentPixel(), expected)) << tova::test::describe (contentPixel());
}

TEST_F (Root, TransparentBackgroundLeavesNoComponent)
{
    root.setContentBackground (juce::Colours::red);
    parent.setSize (200, 101);
    EXPECT_TRUE (tova::test::isClose (contentPixel(), juce::Colours::red));

    root.setContentBackground (juce::Colours::transparentBlack);
    // With a transparent background the content root keeps no component, and the sample shows
    // plain white.
    EXPECT_EQ (root.getContentRoot()->getComponent(), nullptr);
    EXPECT_TRUE (tova::test::isClose (contentPixel(), juce::Colours::white));
}

TEST_F (Root, AContentComponentBoundFromOutsideIsLetGoNotDeleted)
{
    juce::Component ours;
    // ours lives on the stack; the test expects a new background to detach it from any parent
    // without deleting it, which for a stack object would crash at scope end.
    root.getContentRoot()->setComponent (&ours);
    root.setContentBackground (juce::Colours::green);
    EXPECT_EQ (ours.getParentComponent(), nullptr);
    root.resetContent();
}

TEST_F (Root, ClearDetaches)
{
    // After clear (true) the layout component is off the parent, and a parent resize leaves its
    // width at 200.
    root.clear (true);
    EXPECT_EQ (root.getLayoutComponent().getParentComponent(), nullptr);
    EXPECT_EQ (parent.getNumChildComponents(), 0);
    parent.setSize (50, 50);
    EXPECT_EQ (root.getLayoutComponent().getWidth(), 200);
}

TEST_F (Root, AMissingContentRootIsLoggedAndLeftAlone)
{
    // Removing every section also removes the content root. Each of the next two calls is then
    // expected to log one identical line and do nothing else.
    root.getRootSection().removeAllSections();
    tova::test::ReportCapture capture;
    root.resetContent();
    root.setContentBackground (juce::Colours::red);
    EXPECT_EQ (capture.lines(), (std::vector<std::string> (2, "kostrel::Layout::Section: path 'contentRoot' could not be found!")));
}

// The parent is destroyed while root still refers to it; the test expects setParentComponent
// (nullptr) afterwards to complete without touching it.
TEST (LayoutRootLifetime, AParentDeletedFirstIsForgotten)
{
    LayoutRoot root;
    {
        juce::Component parent;
        root.setParentComponent (&parent);
    }
    root.setParentComponent (nullptr);
}

//==============================================================================
/** An overlay whose mouse position the test sets. */
class PinnedMouseOverlay : public LayoutDebugOverlay
{
public:
    using LayoutDebugOverlay::LayoutDebugOverlay;
    // Returned by the override below, so the hovered section depends on the test rather than on
    // the real pointer.
    juce::Point<int> mouse;

protected:
    juce::Point<int> getMouseScreenPosition() const override { return mouse; }
};

/** root (0, 0, 100, 80) with a padding of 10 around its children a (10, 10, 80, 30) above
    b (10, 40, 80, 30); the mouse is in a. */
struct Overlay : ::testing::Test
{
    Section root{"root"};
    Section* a = root.addSection ("a");
    Section* b = root.addSection ("b");
    juce::Component target;
    // Members are built in declaration order, so root, a, b and target all exist before the
    // overlay is given pointers to root and target.
    PinnedMouseOverlay overlay{&root, &target};

    void SetUp() override
    {
        target.setSize (100, 80);
        overlay.setBounds (0, 0, 100, 80);
        // A padding of 10 leaves an 80x60 inner area for the two children, which split it into
        // rows y 10 to 40 for a and y 40 to 70 for b.
        root.setPadding (juce::BorderSize<int> (10));
        root.setBounds ({0, 0, 100, 80});
        // (50, 30) lies inside a and root but not b.
        overlay.mouse = {50, 30};
        overlay.getEnableButton().setToggleState (true, juce::dontSendNotification);
    }

    juce::Image paint()
    {
        return tova::test::draw (100, 80, [this] (juce::Graphics& g)
                                 { overlay.paint (g); });
    }

    // A white pixel means the overlay drew nothing there.
    static bool isBlank (const juce::Image& image, int x, int y) { return tova::test::isClose (image.getPixelAt (x, y), juce::Colours::white); }
};

TEST_F (Overlay, DrawsNothingWhileSwitchedOff)
{
    overlay.getEnableButton().setToggleState (false, juce::dontSendNotification);
    const auto image = paint();
    // Sampling every third pixel in each direction is enough to catch any outline or text box.
    for (int y = 0; y < 80; y += 3)
        for (int x = 0; x < 100; x += 3)
            ASSERT_TRUE (isBlank (image, x, y)) << x << ", " << y;
}

TEST_F (Overlay, OutlinesSectionsAndThickensTheHoveredOne)
{
    const auto image = paint();

    tova::test::savePng (image, {}, "layout-overlay");

    // Hovered sections (root and a) are outlined 3 pixels thick, the others 1 pixel.
    EXPECT_FALSE (isBlank (image, 2, 50));  // root's left edge
    // a's bottom edge is at y 40, so its 3-pixel outline covers rows 37 to 39; b's 1-pixel outline
    // at y 70 covers only row 69. Rows 36 and 68 must therefore stay white.
    EXPECT_FALSE (isBlank (image, 50, 37)); // a's bottom edge
    EXPECT_FALSE (isBlank (image, 50, 69)); // b's bottom edge
    EXPECT_TRUE (isBlank (image, 50, 68));
    EXPECT_TRUE (isBlank (image, 50, 36));

    // Counts pixels with brightness below 0.7 in a 60x20 band above the mouse; more than 200 of
    // those 1200 pixels means a text box was drawn.
    int dark = 0;
    for (int y = 5; y < 25; ++y)
        for (int x = 20; x < 80; ++x)
            dark += tova::test::brightnessAt (image, x, y) < 0.7f ? 1 : 0;
    EXPECT_GT (dark, 200) << "the text box above the mouse";
}

TEST_F (Overlay, HiddenSectionsAreNotDrawn)
{
    // With b hidden, neither its top at y 40 nor its bottom row 69 is drawn; a's outline ends at
    // row 39.
    b->setVisibility (Visibility::hidden);
    const auto image = paint();
    EXPECT_TRUE (isBlank (image, 50, 40));
    EXPECT_TRUE (isBlank (image, 50, 69));
}

TEST_F (Overlay, DescriptionWritesNoMaximumAsTilde)
{
    // A height of 40 sets both its minimum and maximum, while the width keeps no maximum, written
    // "~". The bounds part still shows the laid-out 80x30.
    a->setHeight (40);
    EXPECT_EQ (LayoutDebugOverlay::describeSection (*a), (juce::StringArray{"a", "10, 10, 80, 30 | min 0, 0, 0, 40 | max 0, 0, ~, 40"}));
}

TEST_F (Overlay, FollowsTheTargetSize)
{
    target.setSize (30, 20);
    // The overlay follows the target's size asynchronously, so the test runs the message loop
    // until the width changes.
    ASSERT_TRUE (tova::test::runMessageLoopUntil ([this]
                                                  { return overlay.getWidth() == 30; }))
        << "the overlay kept its width: " << overlay.getBounds().toString();
    EXPECT_EQ (overlay.getBounds(), juce::Rectangle<int> (0, 0, 30, 20));
}

TEST (OverlayLifetime, ATreeDeletedBeforeTheOverlayIsNoLongerDrawn)
{
    auto tree = std::make_unique<Section> ("root");
    tree->addSection ("a");
    tree->addSection ("b");
    tree->setBounds ({0, 0, 100, 80});

    juce::Component target;
    target.setSize (100, 80);
    PinnedMouseOverlay overlay{tree.get(), &target};
    overlay.setBounds (0, 0, 100, 80);
    overlay.mouse = {50, 30};
    overlay.getEnableButton().setToggleState (true, juce::dontSendNotification);

    const auto paint = [&overlay]
    {
        return tova::test::draw (100, 80, [&overlay] (juce::Graphics& g)
                                 { overlay.paint (g); });
    };
    // Counts every pixel that is not white, so any drawn outline or text gives a non-zero result.
    const auto countMarked = [] (const juce::Image& image)
    {
        int marked = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                marked += tova::test::isClose (image.getPixelAt (x, y), juce::Colours::white) ? 0 : 1;
        return marked;
    };

    ASSERT_GT (countMarked (paint()), 0);

    // Deletes the sections while the overlay still holds a pointer to the root; the next paint is
    // expected to mark nothing.
    tree.reset();
    EXPECT_EQ (countMarked (paint()), 0);
}

//==============================================================================
TEST (Area, ScreenAreasConvertIntoTheComponent)
{
    // top sits at (5, 5) and child at (10, 20) inside it, so the child's origin on screen is (15,
    // 25), and screen (30, 40) becomes local (15, 15). A local area comes back unchanged, as does
    // a screen area given no component.
    juce::Component top, child;
    top.setBounds (5, 5, 100, 100);
    child.setBounds (10, 20, 50, 50);
    top.addChildComponent (child);

    EXPECT_EQ ((Area{{30, 40, 10, 10}, Area::screen}.getLocalArea (&child)), juce::Rectangle<int> (15, 15, 10, 10));
    EXPECT_EQ ((Area{{30, 40, 10, 10}, Area::local}.getLocalArea (&child)), juce::Rectangle<int> (30, 40, 10, 10));
    EXPECT_EQ ((Area{{30, 40, 10, 10}, Area::screen}.getLocalArea (nullptr)), juce::Rectangle<int> (30, 40, 10, 10));
}
} // namespace
