/*
 * Tests how Section::addMarkup turns text into a child tree. It covers names and nesting from
 * braces, attributes that apply to the last named section, constants and expressions, and the
 * warnings and errors reported through ReportCapture. The fixture counts the section's layouts
 * through a bounds callback, so tests can check both how often adding markup lays out and the
 * bounds that result. Later tests cover malformed UTF-8, numbers too large for int and 300 nested
 * levels.
 */
#include "kit/layout/BasicArranger.h"
#include "kit/layout/Section.h"

#include "ReportCapture.h"

#include <gtest/gtest.h>

namespace
{
using namespace kostrel::Layout;
using tova::test::markupError;
using tova::test::markupWarning;
using tova::test::ReportCapture;

// Lists paths depth first: each child's path comes before the paths of all its descendants.
juce::StringArray pathsBelow (Section& section)
{
    juce::StringArray paths;
    for (auto* child : section.getChildren())
    {
        paths.add (child->getPath());
        paths.addArray (pathsBelow (*child));
    }
    return paths;
}

/** A section that counts its layouts, with a report capture. */
struct Markup : ::testing::Test
{
    Section section{"s"};
    ReportCapture capture;
    int layouts = 0;

    void SetUp() override
    {
        section.addBoundsCallback (0, [this] (Section&)
                                   { ++layouts; });
    }
};

TEST_F (Markup, KitMarkupBuildsTheTreeAndLaysItOutAtItsNaturalSize)
{
    // buttonHeight comes from the constants map, so Actions gets a fixed height of 21.
    section.addMarkup ("Items margin=[3 1 2 1], Actions height=buttonHeight arrange=horizontal { Add, Delete }", {{"buttonHeight", "21"}});

    EXPECT_TRUE (capture.lines().empty());
    EXPECT_EQ (pathsBelow (section), (juce::StringArray{"Items", "Actions", "Actions/Add", "Actions/Delete"}));
    EXPECT_EQ (layouts, 1);
    // Adding markup lays out once, but an unsized section keeps empty bounds.
    EXPECT_EQ (section.getBounds(), juce::Rectangle<int>());

    auto* items = section.findSection ("Items");
    auto* actions = section.findSection ("Actions");
    EXPECT_EQ (items->getMargin(), juce::BorderSize<int> (3, 1, 2, 1));
    EXPECT_EQ (actions->getLimits().currentHeight, (PixelPair{21, 21}));
    EXPECT_EQ (dynamic_cast<BasicArranger*> (actions->getArranger())->getOrientation(), 0);

    section.setBounds ({0, 0, 100, 60});
    // Actions keeps its fixed 21, so Items takes the remaining 60 - 21 = 39 from the top. Add and
    // Delete split the 100-pixel row into halves of 50.
    EXPECT_EQ (items->getBounds(), juce::Rectangle<int> (0, 0, 100, 39));
    EXPECT_EQ (actions->getBounds(), juce::Rectangle<int> (0, 39, 100, 21));
    EXPECT_EQ (section.findSection ("Actions/Add")->getBounds(), juce::Rectangle<int> (0, 39, 50, 21));
    EXPECT_EQ (section.findSection ("Actions/Delete")->getBounds(), juce::Rectangle<int> (50, 39, 50, 21));
}

TEST_F (Markup, EmptyMarkupChangesNothing)
{
    // Neither whitespace nor an empty string creates a section or triggers a layout.
    section.addMarkup (std::string (" \n\t "));
    section.addMarkup (juce::String());
    EXPECT_EQ (layouts, 0);
    EXPECT_TRUE (section.getChildren().isEmpty());
}

TEST_F (Markup, UnknownAttributeIsSkippedWithItsValue)
{
    // The unknown attribute's list value [1 2] is skipped with it, so size=4 still applies and
    // fixes the width at 4.
    section.addMarkup ("A colour=[1 2] size=4");
    EXPECT_EQ (capture.lines(), (std::vector<std::string>{markupWarning (1, "unknown attribute 'colour'")}));
    EXPECT_EQ (section.findSection ("A")->getLimits().currentWidth, (PixelPair{4, 4}));
}

TEST_F (Markup, AnAttributeBeforeAnySectionIsReportedAndSkipped)
{
    // Both the stray '=' and a margin that comes before any section name are reported, and neither
    // the parent nor A gets a margin.
    section.addMarkup ("= x margin=3, A");
    EXPECT_EQ (capture.lines(), (std::vector<std::string>{markupError (1, "unexpected '='"), markupError (1, "attribute 'margin' has no section to apply to")}));
    EXPECT_EQ (section.getMargin(), juce::BorderSize<int>());
    EXPECT_EQ (section.findSection ("A")->getMargin(), juce::BorderSize<int>());
}

TEST_F (Markup, AttributesBelongToTheLastNamedSection)
{
    // width=5 after the closing brace is not applied to B, whose width stays 0 to no maximum. C's
    // height is the expression h * 2 = 20.
    section.addMarkup ("A { B } width=5, C height=<h * 2>", {{"h", "10"}});
    EXPECT_EQ (section.findSection ("A/B")->getLimits().currentWidth, (PixelPair{0, noMaximum}));
    EXPECT_EQ (section.findSection ("C")->getLimits().currentHeight, (PixelPair{20, 20}));
}

TEST_F (Markup, NestingFollowsTheBraces)
{
    section.addMarkup ("A { B { C }, D }, E");
    EXPECT_EQ (pathsBelow (section), (juce::StringArray{"A", "A/B", "A/B/C", "A/D", "E"}));
}

TEST_F (Markup, MarkupAddedToASizedSectionLaysItOutOnceWithEveryChildThenAtItsNaturalSize)
{
    // 200 rows, each 10 high, for a natural height of 2000.
    std::string markup = "Row height=10";
    for (int row = 1; row < 200; ++row)
        markup += ", Row height=10";

    section.setBounds ({0, 0, 100, 300});
    layouts = 0;
    section.addMarkup (markup);

    // Not once per row: n rows would cost n layouts of n rows.
    EXPECT_EQ (layouts, 2);
    ASSERT_EQ (section.getChildren().size(), 200);
    // The second layout is at the natural size: width 100 is kept and the height grows to 200 *
    // 10.
    EXPECT_EQ (section.getBounds(), juce::Rectangle<int> (0, 0, 100, 2000));
    for (int row = 0; row < 200; ++row)
        EXPECT_EQ (section.getChildren()[row]->getBounds(), juce::Rectangle<int> (0, 10 * row, 100, 10)) << "row " << row;
}

TEST_F (Markup, MarkupLeftOpenInASizedSectionLaysItOutWithItsNewChildren)
{
    section.setBounds ({0, 0, 100, 300});
    layouts = 0;
    // B's brace is never closed, which leaves one layout at the existing 300 height; B is as tall
    // as its one child C.
    section.addMarkup ("A height=10, B { C height=20");

    EXPECT_EQ (layouts, 1);
    EXPECT_EQ (section.getBounds(), juce::Rectangle<int> (0, 0, 100, 300));
    EXPECT_EQ (section.findSection ("A")->getBounds().getWidth(), 100);
    EXPECT_EQ (section.findSection ("B")->getBounds(), juce::Rectangle<int> (0, 10, 100, 20));
    EXPECT_EQ (section.findSection ("B/C")->getBounds(), juce::Rectangle<int> (0, 10, 100, 20));
}

TEST_F (Markup, AnExtraClosingBraceMovesToTheParent)
{
    Section root ("root");
    auto* inner = root.addSection ("inner");
    {
        ReportCapture quiet;
        // The stray '}' in inner's markup moves up to root, so B becomes root's child. The section
        // with no parent still receives C.
        inner->addMarkup ("A }, B");
        section.addMarkup ("} { C }");
    }
    EXPECT_EQ (pathsBelow (root), (juce::StringArray{"inner", "inner/A", "B"}));
    EXPECT_EQ (pathsBelow (section), (juce::StringArray{"C"}));
}

TEST_F (Markup, NamesAreUtf8)
{
    // A name given as UTF-8 bytes is found again by the same bytes.
    section.addMarkup (juce::String (juce::CharPointer_UTF8 ("Gr\xc3\xb6\xc3\x9f"
                                                             "e")));
    EXPECT_NE (section.findSection (juce::String (juce::CharPointer_UTF8 ("Gr\xc3\xb6\xc3\x9f"
                                                                          "e"))),
               nullptr);
}
} // namespace

namespace
{
TEST_F (Markup, MalformedBytesBecomeReplacementCharacters)
{
    // The invalid byte in the name is expected to become the replacement character. The expression
    // under the unknown attribute h is skipped with it and gives only the one warning.
    section.addMarkup (std::string ("N\xffme, E h=<\xc3\x28>"));
    ASSERT_EQ (section.getChildren().size(), 2);
    EXPECT_EQ (section.getChildren()[0]->getName(), juce::String (juce::CharPointer_UTF8 ("N\xef\xbf\xbdme")));
    EXPECT_EQ (capture.lines(), (std::vector<std::string>{markupWarning (1, "unknown attribute 'h'")}));
}
} // namespace

namespace
{
TEST_F (Markup, NumbersTooLargeForIntSaturateTheLayout)
{
    // Values beyond int range are expected to saturate: A's top margin becomes int's maximum,
    // limits keep minimum <= maximum, and widths stay non-negative.
    section.addMarkup ("A margin=99999999999 padding=-99999999999 { B minSize=99999999999, C minWidth=99999999999 margin=[1 -99999999999] }");
    section.setBounds ({0, 0, 320, 240});

    for (auto* s : {section.findSection ("A"), section.findSection ("A/B"), section.findSection ("A/C")})
    {
        const auto limits = s->getSizeLimits();
        EXPECT_LE (limits.currentWidth.minimum, limits.currentWidth.maximum);
        EXPECT_LE (limits.currentHeight.minimum, limits.currentHeight.maximum);
        EXPECT_GE (s->getBounds().getWidth(), 0);
    }
    EXPECT_EQ (section.findSection ("A")->getMargin().getTop(), std::numeric_limits<int>::max());
}
} // namespace

namespace
{
TEST_F (Markup, DeepNestingIsLaidOutThroughout)
{
    std::string markup;
    // Each of the 300 levels adds a margin of 1 on every side, so Leaf sits at (300, 300) with a
    // width and height of 1000 - 2 * 300 = 400.
    for (int level = 0; level < 300; ++level)
        markup += "S" + std::to_string (level) + " margin=1 { ";
    markup += "Leaf minSize=[2 3]";
    markup += std::string (300, '}');

    section.addMarkup (markup);
    section.setBounds ({0, 0, 1000, 1000});

    auto* leaf = section.findSection ("*/Leaf");
    ASSERT_NE (leaf, nullptr);
    EXPECT_EQ (leaf->getBounds(), juce::Rectangle<int> (300, 300, 400, 400));
    EXPECT_TRUE (capture.lines().empty());
}
} // namespace
