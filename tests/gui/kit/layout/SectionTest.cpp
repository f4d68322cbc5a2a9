/*
 * Tests a tree of layout sections: how pixel and relative limits are clamped, which setters switch
 * child following, path lookup with "..", empty segments and "*", moving sections between parents,
 * binding components, saturating border arithmetic, and whether a change between two layouts
 * reaches the next one. Most suites are parameterized: each case carries a lambda that configures
 * a fresh Section, and the fixture checks the result. The fixtures Tree, Binding and KnownLimits
 * build small trees in member initializers, which run in declaration order, so each parent exists
 * before its children are added. ReportCapture redirects std::cerr so that the messages getSection
 * writes can be compared line by line.
 */
#include "kit/layout/Section.h"
#include "kit/layout/Attribute.h"
#include "kit/layout/BasicArranger.h"
#include "kit/layout/Values.h"

#include "ReportCapture.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace kostrel::Layout;

//==============================================================================
struct WidthLimitCase
{
    // Used as the test name suffix by the instantiation's name generator, so it must be unique in
    // the suite and made only of letters, digits and underscores, as gtest requires.
    const char* name;
    // Runs on a fresh Section named "s"; calls inside it run in order, so a later setter sees what
    // an earlier one left.
    std::function<void (Section&)> setUp;
    // Expected for both currentWidth and declaredWidth, since no relative limit is applied in
    // these cases.
    PixelPair width;
    // Expected relative width as minimum and maximum; -1 in both, the constant none below, is what
    // a section with no relative width reports.
    RelativePair relative;
};

// Without this overload gtest would print a case that holds a std::function as raw bytes; the name
// is enough to identify it.
void PrintTo (const WidthLimitCase& c, std::ostream* os) { *os << c.name; }

// Empty on purpose: it only binds the parameter type to the suite.
class WidthLimits : public ::testing::TestWithParam<WidthLimitCase>
{
};

// currentWidth equals declaredWidth here because nothing applies relative limits; height is never
// touched, so it must keep the default of 0 to noMaximum.
TEST_P (WidthLimits, ClampAndKeepMinimumBelowMaximum)
{
    Section section ("s");
    GetParam().setUp (section);

    const auto& limits = section.getLimits();
    EXPECT_EQ (limits.currentWidth, GetParam().width);
    EXPECT_EQ (limits.declaredWidth, GetParam().width);
    EXPECT_EQ (limits.relativeWidth, GetParam().relative);
    EXPECT_EQ (limits.currentHeight, (PixelPair{0, noMaximum}));
}

// The relative pair expected when no relative width was set.
const RelativePair none{-1.0f, -1.0f};

// Traced cases: maximum 20 then minimum 50 raises the maximum to 50; a maximum of -5 drags the
// minimum down to -5 too; a minimum of -5 becomes 0; a width of 2000000 is capped at noMaximum; a
// relative 1.5 becomes 1; a relative -0.5 is stored as given; and setting an absolute minimum
// clears only the relative minimum to -1, leaving the relative maximum 0.5 in place. The pixel
// width stays 0 to noMaximum whenever only a relative width was set.
INSTANTIATE_TEST_SUITE_P (
    Section, WidthLimits,
    ::testing::Values (
        WidthLimitCase{"MinimumAboveMaximumRaisesIt", [] (Section& s)
                       { s.setMaximumWidth (20); s.setMinimumWidth (50); },
                       {50, 50},
                       none},
        WidthLimitCase{"NegativeMaximumPullsMinimumDown", [] (Section& s)
                       { s.setMaximumWidth (-5); },
                       {-5, -5},
                       none},
        WidthLimitCase{"NegativeMinimumIsZero", [] (Section& s)
                       { s.setMinimumWidth (-5); },
                       {0, noMaximum},
                       none},
        WidthLimitCase{"WidthAboveNoMaximumIsCapped", [] (Section& s)
                       { s.setWidth (2000000); },
                       {noMaximum, noMaximum},
                       none},
        WidthLimitCase{"RelativeAboveOneIsOne", [] (Section& s)
                       { s.setRelativeWidth (1.5f); },
                       {0, noMaximum},
                       {1.0f, 1.0f}},
        WidthLimitCase{"NegativeRelativeIsKept", [] (Section& s)
                       { s.setRelativeWidth (-0.5f); },
                       {0, noMaximum},
                       {-0.5f, -0.5f}},
        WidthLimitCase{"AbsoluteClearsRelative", [] (Section& s)
                       { s.setRelativeWidth (0.5f); s.setMinimumWidth (10); },
                       {10, noMaximum},
                       {-1.0f, 0.5f}}),
    [] (const auto& tested)
    { return std::string (tested.param.name); });

// A negative relative width is stored and reported as a limit in width only, yet applying it to a
// 100-pixel area leaves the pixel width unchanged.
TEST (SectionLimits, NegativeRelativeCountsAsSetButIsNeverApplied)
{
    Section section ("s");
    section.setRelativeWidth (-0.5f);
    EXPECT_TRUE (section.hasRelativeLimit (Dimension::width));
    EXPECT_FALSE (section.hasRelativeLimit (Dimension::height));

    // auto makes a copy, so applying relative limits here leaves the section's own stored limits
    // alone.
    auto limits = section.getLimits();
    limits.applyRelativeLimits ({0, 0, 100, 100});
    EXPECT_EQ (limits.currentWidth, (PixelPair{0, noMaximum}));
}

//==============================================================================
struct RoundingCase
{
    // Width of the area handed to applyRelativeLimits.
    int length;
    // Used as both the relative minimum and maximum, so the result is one pixel value.
    float relative;
    // Pixels after rounding: 5 x 0.5 = 2.5 gives 2, 7 x 0.5 = 3.5 gives 4, 3 x 0.5 = 1.5 gives 2,
    // and 10 x 0.34 = 3.4 gives 3.
    int expected;
};

// Prints the product being rounded rather than the raw struct.
void PrintTo (const RoundingCase& c, std::ostream* os) { *os << c.length << " x " << c.relative; }

class RelativeRounding : public ::testing::TestWithParam<RoundingCase>
{
};

// Setting both ends to the same fraction makes the minimum and maximum equal, so a wrong rounding
// shows in both; the area height of 10 plays no part.
TEST_P (RelativeRounding, HalvesGoToEven)
{
    SizeLimits limits;
    limits.setRelativeLimit (Dimension::width, Limit::minimum, GetParam().relative);
    limits.setRelativeLimit (Dimension::width, Limit::maximum, GetParam().relative);
    limits.applyRelativeLimits ({0, 0, GetParam().length, 10});
    EXPECT_EQ (limits.currentWidth, (PixelPair{GetParam().expected, GetParam().expected}));
}

// Names such as "Length5_Expected2" stay unique only while no two cases share a length and
// expected value.
INSTANTIATE_TEST_SUITE_P (SizeLimits, RelativeRounding,
                          ::testing::Values (RoundingCase{5, 0.5f, 2}, RoundingCase{7, 0.5f, 4}, RoundingCase{3, 0.5f, 2}, RoundingCase{10, 0.34f, 3}),
                          [] (const auto& tested)
                          { return "Length" + std::to_string (tested.param.length) + "_Expected" + std::to_string (tested.param.expected); });

// A zero-width area applies no relative limit, so the maximum stays open; 200 x 0.25 then gives a
// maximum of 50; resetting brings back the declared 10 to noMaximum.
TEST (SizeLimitsRelative, EmptyAreaAppliesNothingAndResetRestoresDeclared)
{
    SizeLimits limits;
    limits.setLimit (Dimension::width, Limit::minimum, 10, true);
    limits.setRelativeLimit (Dimension::width, Limit::maximum, 0.25f);

    limits.applyRelativeLimits ({0, 0, 0, 50});
    EXPECT_EQ (limits.currentWidth, (PixelPair{10, noMaximum}));

    limits.applyRelativeLimits ({0, 0, 200, 50});
    EXPECT_EQ (limits.currentWidth, (PixelPair{10, 50}));

    limits.resetRelativeLimits();
    EXPECT_EQ (limits.currentWidth, (PixelPair{10, noMaximum}));
}

//==============================================================================
struct FollowCase
{
    // Suffix for the generated test name and for PrintTo.
    const char* name;
    // The single setter under test.
    std::function<void (Section&)> set;
    // Expected child-follow state in both dimensions after the setter.
    bool follows;
};

void PrintTo (const FollowCase& c, std::ostream* os) { *os << c.name; }

class ChildFollow : public ::testing::TestWithParam<FollowCase>
{
};

// Starts from the opposite state so each setter must actually switch it; checking width and height
// together shows that one setter sets following for both dimensions, on for width setters and off
// for height and size setters.
TEST_P (ChildFollow, WidthSettersFollowOthersDoNot)
{
    Section section ("s");
    section.setChildFollow (!GetParam().follows);
    GetParam().set (section);
    EXPECT_EQ (section.getChildFollow (Dimension::width), GetParam().follows);
    EXPECT_EQ (section.getChildFollow (Dimension::height), GetParam().follows);
}

INSTANTIATE_TEST_SUITE_P (
    Section, ChildFollow,
    ::testing::Values (
        FollowCase{"Height", [] (Section& s)
                   { s.setHeight (10); },
                   false},
        FollowCase{"Width", [] (Section& s)
                   { s.setWidth (10); },
                   true},
        FollowCase{"MaximumRelativeWidth", [] (Section& s)
                   { s.setMaximumRelativeWidth (0.5f); },
                   true},
        FollowCase{"Size", [] (Section& s)
                   { s.setSize (10, 10); },
                   false},
        FollowCase{"DimensionLimitHeight", [] (Section& s)
                   { s.setDimensionLimit (Dimension::height, Limit::minimum, 3); },
                   false},
        FollowCase{"RelativeDimensionLimitWidth", [] (Section& s)
                   { s.setRelativeDimensionLimit (Dimension::width, Limit::minimum, 0.3f); },
                   true}),
    [] (const auto& tested)
    { return std::string (tested.param.name); });

//==============================================================================
/** root
    |- a
    |  `- b
    `- c
       |- x
       `- a
          `- b2 */
struct Tree : ::testing::Test
{
    // The root owns every section added below it; the raw pointers that follow do not own
    // anything.
    Section root{"root"};
    Section* a = root.addSection ("a");
    Section* b = a->addSection ("b");
    Section* c = root.addSection ("c");
    Section* x = c->addSection ("x");
    // A second section named "a", deeper and later in depth-first order than root's child "a", so
    // star searches can show which one they take.
    Section* deepA = c->addSection ("a");
    Section* b2 = deepA->addSection ("b2");
};

struct PathCase
{
    // Suffix for the generated test name.
    const char* name;
    // Path handed to findSection.
    const char* path;
    // Resolved against the test's own Tree, since each test builds a fresh tree and static
    // parameters cannot hold its addresses.
    Section* Tree::*expected; // null member: nothing found
    // Null starts the search at root.
    Section* Tree::*start = nullptr;
};

// Quotes the path so empty and slash-only paths stay visible in failure output.
void PrintTo (const PathCase& c, std::ostream* os) { *os << "'" << c.path << "'"; }

// Tree already derives from ::testing::Test, so only the parameter interface is mixed in rather
// than TestWithParam.
class FindSection : public Tree, public ::testing::WithParamInterface<PathCase>
{
};

TEST_P (FindSection, Finds)
{
    const auto& param = GetParam();
    // Turns the pointers-to-member into pointers into this test's tree.
    Section* start = param.start != nullptr ? this->*param.start : &root;
    Section* expected = param.expected != nullptr ? this->*param.expected : nullptr;
    EXPECT_EQ (start->findSection (param.path), expected);
}

INSTANTIATE_TEST_SUITE_P (
    Section, FindSection,
    ::testing::Values (
        PathCase{"Child", "a", &Tree::a},
        PathCase{"Grandchild", "a/b", &Tree::b},
        PathCase{"DoubleSlash", "a//b", &Tree::b},
        PathCase{"LeadingAndTrailingSlashes", "/a/b/", &Tree::b},
        PathCase{"ParentAtRoot", "..", nullptr},
        PathCase{"TwoParentsFromChild", "../..", nullptr, &Tree::a},
        PathCase{"ParentThenSibling", "../c/x", &Tree::x, &Tree::a},
        PathCase{"StarFirstDepthFirst", "*/x", &Tree::x},
        PathCase{"StarThenChild", "*/a/b2", nullptr},
        PathCase{"StarDeepThenChild", "*/c/a/b2", &Tree::b2},
        PathCase{"StarAlone", "*", nullptr},
        PathCase{"Unknown", "nope", nullptr},
        PathCase{"CaseSensitive", "A", nullptr}),
    [] (const auto& tested)
    { return std::string (tested.param.name); });

// An empty path or one of slashes only returns the start; "*" includes the start itself, so a
// section is found by its own name.
TEST_F (Tree, EmptyPathsAndOwnNameFindTheSectionItself)
{
    EXPECT_EQ (root.findSection (""), &root);
    EXPECT_EQ (root.findSection ("///"), &root);
    EXPECT_EQ (root.findSection ("*/root"), &root);
    EXPECT_EQ (deepA->findSection ("*/a"), deepA);
}

TEST_F (Tree, StarThenNameTakesTheFirstMatchAndLooksOnlyThere)
{
    // The first "a" in depth-first order is root's child, which has no "b2".
    EXPECT_EQ (root.findSection ("*/a/b2"), nullptr);
    // The same first "a" does have a child "b", so this search succeeds.
    EXPECT_EQ (root.findSection ("*/a/b"), b);
}

// The root's own name never appears: paths join names from its children down, and the root's path
// is empty.
TEST_F (Tree, PathsJoinNamesBelowTheRoot)
{
    EXPECT_EQ (root.getPath(), "");
    EXPECT_EQ (a->getPath(), "a");
    EXPECT_EQ (b->getPath(), "a/b");
    EXPECT_EQ (b2->getPath(), "c/a/b2");
}

TEST_F (Tree, GetSectionReportsWhatItCannotFind)
{
    // Constructed before the calls so that everything they write to std::cerr is captured; it
    // restores the stream when the test ends.
    tova::test::ReportCapture capture;
    EXPECT_EQ (root.getSection ("a/zz"), nullptr);
    EXPECT_EQ (b->getSection ("q"), nullptr);
    EXPECT_EQ (a->getSection ("b"), b);

    // Only the two misses report; the successful lookup adds no line. The miss from the root has
    // no "starting from" part, while the one from b names b's path.
    const std::vector<std::string> expected{
        "kostrel::Layout::Section: path 'a/zz' could not be found!",
        "kostrel::Layout::Section: path 'q' could not be found, starting from 'a/b'!"};
    EXPECT_EQ (capture.lines(), expected);
}

//==============================================================================
TEST_F (Tree, AddingASectionOfAnotherParentMovesIt)
{
    // Returns the section passed, detaches it from a and appends it after root's existing
    // children.
    EXPECT_EQ (root.addSection (b), b);

    EXPECT_EQ (b->getParent(), &root);
    EXPECT_TRUE (a->getChildren().isEmpty());
    EXPECT_EQ (root.getChildren(), (juce::Array<Section*>{a, c, b}));
    EXPECT_EQ (root.findSection ("b"), b);
    // Destruction deletes b once; the sanitizer build catches a double delete.
}

// Re-adding an existing child moves it to the end instead of listing it twice: {a, c} becomes {c,
// a}.
TEST_F (Tree, AddingAChildAgainKeepsItOnceAtTheEnd)
{
    root.addSection (a);
    EXPECT_EQ (root.getChildren(), (juce::Array<Section*>{c, a}));
}

// Adding root, a or b under b would make a cycle; each call returns its argument and changes no
// parent or child list.
TEST_F (Tree, AddingAnAncestorOrItselfIsRefused)
{
    EXPECT_EQ (b->addSection (&root), &root);
    EXPECT_EQ (b->addSection (a), a);
    EXPECT_EQ (b->addSection (b), b);

    EXPECT_TRUE (b->getChildren().isEmpty());
    EXPECT_EQ (a->getParent(), &root);
    EXPECT_EQ (root.getParent(), nullptr);
}

//==============================================================================
TEST (SectionLayout, CollapsedTakesNoSpaceHiddenKeepsItsPlace)
{
    Section column ("column");
    auto* first = column.addSection ("first");
    auto* second = column.addSection ("second");
    auto* third = column.addSection ("third");
    for (auto* s : {first, second, third})
        s->setHeight (10);

    juce::Component secondComponent, firstComponent;
    first->setComponent (&firstComponent);
    second->setComponent (&secondComponent);

    first->setVisibility (Visibility::hidden);
    second->setVisibility (Visibility::collapsed);
    column.setBounds ({0, 0, 50, 30});

    EXPECT_EQ (second->getSizeLimits().currentHeight, (PixelPair{0, 0}));
    EXPECT_EQ (second->getSizeLimits().currentWidth, (PixelPair{0, 0}));
    EXPECT_EQ (second->getBounds().getHeight(), 0);
    EXPECT_FALSE (secondComponent.isVisible());

    EXPECT_EQ (first->getBounds(), juce::Rectangle<int> (0, 0, 50, 10));
    EXPECT_EQ (first->getSizeLimits().currentHeight, (PixelPair{10, 10}));
    EXPECT_FALSE (firstComponent.isVisible());
    EXPECT_EQ (firstComponent.getBounds(), juce::Rectangle<int> (0, 0, 50, 10));

    EXPECT_EQ (third->getBounds().getY(), 10);
}

// BorderSize takes top, left, bottom, right, so the margin is 1, 2, 3, 4. Component: x 10 + 2 =
// 12, y 20 + 1 = 21, width 100 - 6 = 94, height 50 - 4 = 46. The padding of 5 then applies inside
// that: child at 17, 26, size 84 x 36.
TEST (SectionLayout, ComponentGetsBoundsLessMarginAndItsResizeLaysOutAgain)
{
    Section section ("s");
    auto* child = section.addSection ("child");
    section.setMargin ({1, 2, 3, 4});
    section.setPadding (juce::BorderSize<int> (5));

    juce::Component component;
    section.setComponent (&component);
    section.setBounds ({10, 20, 100, 50});

    EXPECT_EQ (component.getBounds(), juce::Rectangle<int> (12, 21, 94, 46));
    EXPECT_EQ (child->getBounds(), juce::Rectangle<int> (17, 26, 84, 36));

    // Resizing the component to 60 x 30 regrows the section by its margin to 66 x 34 at the same
    // top-left and lays the child out again at 50 x 20.
    component.setSize (60, 30);
    EXPECT_EQ (section.getBounds(), juce::Rectangle<int> (10, 20, 66, 34));
    EXPECT_EQ (child->getBounds(), juce::Rectangle<int> (17, 26, 50, 20));

    // Moving the component is not followed; only its size feeds back into the section.
    component.setTopLeftPosition (0, 0);
    EXPECT_EQ (section.getBounds(), juce::Rectangle<int> (10, 20, 66, 34));
}

// Callbacks run in ascending key order after a layout: key 1 records width 7, then key 2 records
// 2. After key 2 is removed and the section collapsed, the same 7 x 7 request gives width 0, so
// the last entry is 0.
TEST (SectionLayout, BoundsCallbacksRunInKeyOrderAfterEveryLayout)
{
    Section section ("s");
    std::vector<int> calls;
    section.addBoundsCallback (2, [&] (Section&)
                               { calls.push_back (2); });
    section.addBoundsCallback (1, [&] (Section& s)
                               { calls.push_back (s.getBounds().getWidth()); });
    section.setBounds ({0, 0, 7, 7});
    section.removeBoundsCallback (2);
    section.setVisibility (Visibility::collapsed);
    section.setBounds ({0, 0, 7, 7});
    EXPECT_EQ (calls, (std::vector<int>{7, 2, 0}));
}

//==============================================================================
/** root { a { a1 } } with components bound to a and a1 while the root has none. */
struct Binding : ::testing::Test
{
    // The root has no component until a test binds one.
    Section root{"root"};
    Section* a = root.addSection ("a");
    Section* a1 = a->addSection ("a1");
    juce::Component rootComponent, aComponent, a1Component;
};

// With no root component, binding does not reparent: a's component stays in elsewhere and a1's
// stays without a parent.
TEST_F (Binding, WithoutARootComponentComponentsStayWhereTheyAre)
{
    juce::Component elsewhere;
    elsewhere.addChildComponent (aComponent);
    a->setComponent (&aComponent);
    a1->setComponent (&a1Component);

    EXPECT_EQ (aComponent.getParentComponent(), &elsewhere);
    EXPECT_EQ (a1Component.getParentComponent(), nullptr);
    a->releaseComponent();
}

// Binding the root component adopts every bound descendant's component, and a parent section's
// component must end up at a lower child index, which JUCE draws behind, than its children's.
TEST_F (Binding, ARootComponentAdoptsTheTreeAndPutsParentsBehind)
{
    a->setComponent (&aComponent);
    a1->setComponent (&a1Component);
    // a1's component is already in front; adopting a's puts it on top, which must be undone.
    rootComponent.addChildComponent (a1Component);

    root.setComponent (&rootComponent);

    EXPECT_EQ (aComponent.getParentComponent(), &rootComponent);
    EXPECT_EQ (a1Component.getParentComponent(), &rootComponent);
    EXPECT_LT (rootComponent.getIndexOfChildComponent (&aComponent), rootComponent.getIndexOfChildComponent (&a1Component));
}

// The subtree below loose is adopted in full: a component two levels down joins the root
// component. root takes ownership of loose when it is added.
TEST_F (Binding, ASubtreeAddedToABoundRootJoinsItsComponent)
{
    root.setComponent (&rootComponent);
    auto* loose = new Section ("loose");
    auto* inner = loose->addSection ("inner");
    juce::Component innerComponent;
    inner->setComponent (&innerComponent);

    root.addSection (loose);
    EXPECT_EQ (innerComponent.getParentComponent(), &rootComponent);
}

// a1 owns its component; SafePointer becomes null once that component is deleted, which shows that
// removing a deletes the owned component of its descendant.
TEST_F (Binding, RemovingASectionDeletesOwnedComponentsAndLaysOutAgain)
{
    root.setComponent (&rootComponent);
    auto* owned = new juce::Component();
    juce::Component::SafePointer<juce::Component> watch (owned);
    a1->setComponent (owned, true);
    auto* b = root.addSection ("b");
    root.setBounds ({0, 0, 40, 40});
    // a and b split the 40-pixel height equally before removal; this is a precondition, so the
    // test stops if it fails.
    ASSERT_EQ (b->getBounds(), juce::Rectangle<int> (0, 20, 40, 20));

    root.removeSection (a);

    EXPECT_EQ (watch.getComponent(), nullptr);
    EXPECT_EQ (root.getChildren(), (juce::Array<Section*>{b}));
    // No new setBounds call is made: removal alone lays the root out again, giving b the whole 40
    // x 40.
    EXPECT_EQ (b->getBounds(), juce::Rectangle<int> (0, 0, 40, 40));
}

// Deleting an owned component from outside must unbind it and drop ownership; the layout
// afterwards runs without the deleted component.
TEST_F (Binding, AComponentDeletedElsewhereIsForgotten)
{
    auto component = std::make_unique<juce::Component>();
    a->setComponent (component.get(), true);
    component.reset();
    EXPECT_EQ (a->getComponent(), nullptr);
    EXPECT_FALSE (a->ownsItsComponent());
    root.setBounds ({0, 0, 10, 10});
}

// Binding the same owned component again returns it, and a still holds it afterwards.
TEST_F (Binding, RebindingTheSameOwnedComponentKeepsIt)
{
    auto* owned = new juce::Component();
    a->setComponent (owned, true);
    EXPECT_EQ (a->setComponent (owned, true), owned);
    EXPECT_EQ (a->getComponent(), owned);
}

//==============================================================================
TEST (SectionArithmetic, ExtremeMarginsSaturateInsteadOfOverflowing)
{
    Section section ("s");
    auto* child = section.addSection ("child");
    child->setMinimumWidth (std::numeric_limits<int>::max());
    section.setMargin (juce::BorderSize<int> (std::numeric_limits<int>::max()));
    section.setPadding (juce::BorderSize<int> (std::numeric_limits<int>::min()));

    const auto limits = section.getSizeLimits();
    EXPECT_LE (limits.currentWidth.minimum, limits.currentWidth.maximum);
    EXPECT_LE (limits.currentHeight.minimum, limits.currentHeight.maximum);

    // The x position sits 5 below INT_MAX, so adding any width or border to it overflows unless
    // the sum saturates.
    section.setBounds ({std::numeric_limits<int>::max() - 5, 0, 100, 100});
    EXPECT_GE (child->getBounds().getWidth(), 0);
    (void) section.getNaturalBounds();
}

// Width gains left + right = 2 + 4 = 6, so minimum 10 becomes 16 while noMaximum stays open;
// height gains top + bottom = 1 + 3 = 4, so 0 to 30 becomes 4 to 34, and the declared height
// changes with it.
TEST (SectionArithmetic, OrdinaryMarginsAddExactly)
{
    SizeLimits limits;
    limits.setLimit (Dimension::width, Limit::minimum, 10, true);
    limits.setLimit (Dimension::height, Limit::maximum, 30, true);
    limits.addBorder ({1, 2, 3, 4});
    EXPECT_EQ (limits.currentWidth, (PixelPair{16, noMaximum}));
    EXPECT_EQ (limits.currentHeight, (PixelPair{4, 34}));
    EXPECT_EQ (limits.declaredHeight, (PixelPair{4, 34}));
}

/** A component that will not be narrower than 30 pixels. */
struct StubbornComponent : juce::Component
{
    // Widens itself back to 30; the setSize call triggers resized again at width 30, which changes
    // nothing, so there is no loop.
    void resized() override
    {
        if (getWidth() < 30)
            setSize (30, getHeight());
    }
};

// Asked for width 10, the component settles at 30 and the section takes that width while keeping
// the requested height of 10.
TEST (SectionLayout, AComponentThatRefusesItsSizeIsFollowed)
{
    Section section ("s");
    StubbornComponent component;
    section.setComponent (&component);
    section.setBounds ({0, 0, 10, 10});
    EXPECT_EQ (section.getBounds(), juce::Rectangle<int> (0, 0, 30, 10));
}

//==============================================================================
struct BorderLimitCase
{
    // Suffix for the generated test name.
    const char* name;
    // Configures a fresh section; most cases end with giveBorders.
    std::function<void (Section&)> setUp;
    // Expected width limits including margin, and padding where children are followed.
    PixelPair width;
    // Expected height limits on the same terms.
    PixelPair height;
};

void PrintTo (const BorderLimitCase& c, std::ostream* os) { *os << c.name; }

class BorderLimits : public ::testing::TestWithParam<BorderLimitCase>
{
};

// Unlike getLimits above, getSizeLimits here reports the margin and, for followed children, their
// needs plus padding.
TEST_P (BorderLimits, MarginAlwaysPaddingOnlyAroundFollowedChildren)
{
    Section section ("s");
    GetParam().setUp (section);

    const auto limits = section.getSizeLimits();
    EXPECT_EQ (limits.currentWidth, GetParam().width);
    EXPECT_EQ (limits.currentHeight, GetParam().height);
}

/** Padding top 6, left 2, bottom 7, right 3; margin top 8, left 1, bottom 9, right 4. */
void giveBorders (Section& s)
{
    // Padding 6, 2, 7, 3 as top, left, bottom, right: 5 horizontally, 13 vertically.
    s.setPadding ({6, 2, 7, 3});
    // Margin 8, 1, 9, 4: 5 horizontally, 17 vertically.
    s.setMargin ({8, 1, 9, 4});
}

// Traced widths: 20 + margin 5 = 25; minimum 5 + 5 = 10 with an open maximum; child 30 + padding 5
// = 35, inside 0 to 50, plus 5 gives 40 to 55; child 48 + 5 = 53 is clipped to 50, plus 5 gives 55
// to 55; without following only the own 0 to 50 plus 5 remains; collapsed needs 0 in both
// dimensions.
INSTANTIATE_TEST_SUITE_P (
    SectionLimits, BorderLimits,
    ::testing::Values (
        BorderLimitCase{"MarginWidensBothLimits", [] (Section& s)
                        { s.setSize (20, 10); giveBorders (s); },
                        {25, 25},
                        {27, 27}},
        BorderLimitCase{"NoMaximumStaysOpen", [] (Section& s)
                        { s.setMinimumWidth (5); giveBorders (s); },
                        {10, noMaximum},
                        {17, noMaximum}},
        // The children's width (30 and up) and the padding stick out of the own 0 to 50: the
        // minimum follows them, the maximum stays the own one; the margin comes on top.
        BorderLimitCase{"PaddingAroundFollowedChildren", [] (Section& s)
                        { s.setMaximumWidth (50); s.addSection ("child")->setMinimumWidth (30); giveBorders (s); },
                        {40, 55},
                        {17, noMaximum}},
        BorderLimitCase{"PaddedChildrenClippedToOwnMaximum", [] (Section& s)
                        { s.setMaximumWidth (50); s.addSection ("child")->setMinimumWidth (48); giveBorders (s); },
                        {55, 55},
                        {17, noMaximum}},
        BorderLimitCase{"NotFollowingIgnoresChildrenAndPadding", [] (Section& s)
                        { s.setMaximumWidth (50); s.addSection ("child")->setMinimumWidth (48); s.setChildFollow (false); giveBorders (s); },
                        {5, 55},
                        {17, noMaximum}},
        BorderLimitCase{"CollapsedNeedsNothingNotEvenItsMargin", [] (Section& s)
                        { s.setSize (20, 10); giveBorders (s); s.setVisibility (Visibility::collapsed); },
                        {0, 0},
                        {0, 0}}),
    [] (const auto& tested)
    { return std::string (tested.param.name); });

// A section without children ignores its padding: 20 x 10 stays 20 x 10.
TEST (SectionLimits, PaddingOfALeafAddsNothing)
{
    Section section ("s");
    section.setSize (20, 10);
    section.setPadding (juce::BorderSize<int> (5));
    EXPECT_EQ (section.getSizeLimits().currentWidth, (PixelPair{20, 20}));
    EXPECT_EQ (section.getSizeLimits().currentHeight, (PixelPair{10, 10}));
}

// Padding 4 leaves x 4 and width 92. framed is 10 high plus margin 3 on top and bottom, so 16 from
// y 4; its component sits inside the margin at 7, 7, 86 x 10; plain starts at 4 + 16 = 20.
TEST (SectionLayout, AColumnMakesRoomForItsPaddingAndItsChildrensMargins)
{
    Section column ("column");
    column.setPadding (juce::BorderSize<int> (4));
    auto* framed = column.addSection ("framed");
    framed->setHeight (10);
    framed->setMargin (juce::BorderSize<int> (3));
    auto* plain = column.addSection ("plain");
    plain->setHeight (20);
    juce::Component component;
    framed->setComponent (&component);

    column.setBounds ({0, 0, 100, 100});

    EXPECT_EQ (framed->getBounds(), juce::Rectangle<int> (4, 4, 92, 16));
    EXPECT_EQ (component.getBounds(), juce::Rectangle<int> (7, 7, 86, 10));
    EXPECT_EQ (plain->getBounds(), juce::Rectangle<int> (4, 20, 92, 20));
}

//==============================================================================
BasicArranger& arrangerOf (Section* s) { return *dynamic_cast<BasicArranger*> (s->getArranger()); }

/** Applies an attribute as markup does. */
void applyAttribute (Section* s, const std::string& key, const std::string& value)
{
    // Runs the value through the same tokenize, classify and constant steps as markup, with no
    // constants defined.
    const auto values = expandConstants (classify (tokenize (value), true), {});
    getAttributeTable().at (key)->apply (*s, Token{Token::attributeName, key, 1, {}}, values);
}

/** root, a column laid out in 100 x 40:
    |- a     height 10
    |- b     maximum height 100, follows its children
    |  `- b1     maximum height 120, follows its children
    |     `- b11     minimum height 20
    `- c
    A section that follows its children takes their needs only where they stick out of its own
    limits: b11 needs 20 and more, so b1 needs 20 to 120, so b needs 20 to 100. The column
    gives a 10, b 20 and c the 10 that are left. */
struct KnownLimits : ::testing::Test
{
    // Heights before any change: a 10, b 20, c 10, per the trace above.
    Section root{"root"};
    Section* a = root.addSection ("a");
    Section* b = root.addSection ("b");
    Section* b1 = b->addSection ("b1");
    Section* b11 = b1->addSection ("b11");
    Section* c = root.addSection ("c");

    KnownLimits()
    {
        a->setHeight (10);
        b->setMaximumHeight (100);
        b1->setMaximumHeight (120);
        // Must come after setMaximumHeight: a height setter switches child following off, as the
        // ChildFollow cases show.
        for (auto* s : {b, b1})
            s->setChildFollow (true);
        b11->setMinimumHeight (20);
    }

    /** A second child of b1 that needs 5 pixels. */
    Section* addB12()
    {
        // Added after b11, so it is laid out below it in b1's column.
        auto* b12 = b1->addSection ("b12");
        b12->setMinimumHeight (5);
        return b12;
    }

    /** The heights of a, b and c after a layout of the root. */
    std::vector<int> layOut()
    {
        // Each call forces a fresh layout in a 100 x 40 area and reads back only the three
        // top-level heights.
        root.setBounds ({0, 0, 100, 40});
        return {a->getBounds().getHeight(), b->getBounds().getHeight(), c->getBounds().getHeight()};
    }
};

TEST_F (KnownLimits, TheTreeAsBuilt)
{
    EXPECT_EQ (layOut(), (std::vector<int>{10, 20, 10}));
    // b11 lies directly under a and spans the full width with b's 20 pixels.
    EXPECT_EQ (b11->getBounds(), juce::Rectangle<int> (0, 10, 100, 20));
}

using TreeChange = std::function<void (KnownLimits&)>;

struct ChangeCase
{
    const char* name;
    // Checked before calling, since calling an empty std::function throws std::bad_function_call.
    TreeChange before; // applied before the first layout; may be empty
    // The change that the second layout must take into account.
    TreeChange change; // applied between the two layouts
    // Heights of a, b and c after the second layout; they always add up to 40.
    std::vector<int> heights;
};

void PrintTo (const ChangeCase& c, std::ostream* os) { *os << c.name; }

class ChangeBetweenLayouts : public KnownLimits, public ::testing::WithParamInterface<ChangeCase>
{
};

TEST_P (ChangeBetweenLayouts, IsSeenByTheNextLayout)
{
    // Applied before the first layout, so the state it builds is already laid out once when the
    // change comes.
    if (GetParam().before)
        GetParam().before (*this);

    // The first layout leaves state behind that a change has to reach.
    const auto first = layOut();
    GetParam().change (*this);

    EXPECT_EQ (layOut(), GetParam().heights);
    // Guards the case itself: a change that leaves the layout as before would pass without testing
    // anything.
    EXPECT_NE (first, GetParam().heights) << "the case must change the layout";
}

// Traced heights: a at 15 leaves c 5; b11 at 25 or an added b12 of 5 stacked under b11 gives b 25;
// b moved to root gives b11 its 20 and b and c share the last 10 as 5 and 5; padding of 5 above
// and below b gives 30; a margin of 3 above and below b1 gives 26; a spacer of 6 placed before the
// child gives 26; two children at 20 and 5 separated by a spacer of 4 give 29; each attribute case
// expects the same heights as the setter it mirrors.
INSTANTIATE_TEST_SUITE_P (
    Section, ChangeBetweenLayouts,
    ::testing::Values (
        ChangeCase{"OwnLimits", {}, [] (KnownLimits& tree)
                   { tree.a->setHeight (15); },
                   {15, 20, 5}},
        ChangeCase{"LimitsTwoLevelsDown", {}, [] (KnownLimits& tree)
                   { tree.b11->setMinimumHeight (25); },
                   {10, 25, 5}},
        ChangeCase{"ChildAdded", {}, [] (KnownLimits& tree)
                   { tree.addB12(); },
                   {10, 25, 5}},
        ChangeCase{"ChildRemoved", [] (KnownLimits& tree)
                   { tree.addB12(); },
                   [] (KnownLimits& tree)
                   { tree.b1->removeSection (tree.b1->findSection ("b12")); },
                   {10, 20, 10}},
        ChangeCase{"ChildCollapsed", [] (KnownLimits& tree)
                   { tree.addB12(); },
                   [] (KnownLimits& tree)
                   { tree.b1->findSection ("b12")->setVisibility (Visibility::collapsed); },
                   {10, 20, 10}},
        ChangeCase{"ChildShownAgain", [] (KnownLimits& tree)
                   { tree.addB12()->setVisibility (Visibility::collapsed); },
                   [] (KnownLimits& tree)
                   { tree.b1->findSection ("b12")->setVisibility (Visibility::visible); },
                   {10, 25, 5}},
        // Collapsing b1 takes its child's needs away from b, which keeps its own 0 to 100.
        ChangeCase{"AncestorCollapsed", {}, [] (KnownLimits& tree)
                   { tree.b1->setVisibility (Visibility::collapsed); },
                   {10, 15, 15}},
        // b11 is asked while b1 is collapsed, and keeps its own visibility throughout.
        ChangeCase{"AncestorShownAgain", [] (KnownLimits& tree)
                   {
                       // Runs inside the test, so this expectation counts toward it.
                       tree.b1->setVisibility (Visibility::collapsed);
                       // A collapsed ancestor makes b11 report 0 to 0 though b11 itself never
                       // changed.
                       EXPECT_EQ (tree.b11->getSizeLimits().currentHeight, (PixelPair{0, 0})); },
                   [] (KnownLimits& tree)
                   { tree.b1->setVisibility (Visibility::visible); },
                   {10, 20, 10}},
        ChangeCase{"SectionMovedElsewhere", {}, [] (KnownLimits& tree)
                   { tree.root.addSection (tree.b11); },
                   {10, 5, 5}},
        ChangeCase{"Padding", {}, [] (KnownLimits& tree)
                   { tree.b->setPadding ({5, 0, 5, 0}); },
                   {10, 30, 0}},
        ChangeCase{"Margin", {}, [] (KnownLimits& tree)
                   { tree.b1->setMargin ({3, 0, 3, 0}); },
                   {10, 26, 4}},
        ChangeCase{"ChildFollowOff", {}, [] (KnownLimits& tree)
                   { tree.b->setChildFollow (false); },
                   {10, 15, 15}},
        ChangeCase{"ArrangerSpacerSize", [] (KnownLimits& tree)
                   { arrangerOf (tree.b1).setChildSpacerPlacement (BasicArranger::before); },
                   [] (KnownLimits& tree)
                   { arrangerOf (tree.b1).setChildSpacerSize (6, 6); },
                   {10, 26, 4}},
        ChangeCase{"ArrangerSpacerPlacement", [] (KnownLimits& tree)
                   { arrangerOf (tree.b1).setChildSpacerSize (6, 6); },
                   [] (KnownLimits& tree)
                   { arrangerOf (tree.b1).setChildSpacerPlacement (BasicArranger::before); },
                   {10, 26, 4}},
        // Side by side, b1's children need only the larger of their heights.
        ChangeCase{"ArrangerOrientation", [] (KnownLimits& tree)
                   { tree.addB12(); },
                   [] (KnownLimits& tree)
                   { arrangerOf (tree.b1).setOrientation (0); },
                   {10, 20, 10}},
        ChangeCase{"ArrangerRemoved", {}, [] (KnownLimits& tree)
                   { tree.b1->setArranger (nullptr); },
                   {10, 15, 15}},
        ChangeCase{"PaddingAttribute", {}, [] (KnownLimits& tree)
                   { applyAttribute (tree.b, "padding", "[0 5]"); },
                   {10, 30, 0}},
        ChangeCase{"MarginAttribute", {}, [] (KnownLimits& tree)
                   { applyAttribute (tree.b1, "margin", "[0 3]"); },
                   {10, 26, 4}},
        ChangeCase{"MinHeightAttribute", {}, [] (KnownLimits& tree)
                   { applyAttribute (tree.b11, "minHeight", "25"); },
                   {10, 25, 5}},
        ChangeCase{"ArrangeAttribute", [] (KnownLimits& tree)
                   { tree.addB12(); },
                   [] (KnownLimits& tree)
                   { applyAttribute (tree.b1, "arrange", "horizontal"); },
                   {10, 20, 10}},
        ChangeCase{"ChildSpacerAttributes", [] (KnownLimits& tree)
                   { tree.addB12(); },
                   [] (KnownLimits& tree)
                   { applyAttribute (tree.b1, "childSpacerSize", "4"); },
                   {10, 29, 1}},
        ChangeCase{"VisibilityAttribute", {}, [] (KnownLimits& tree)
                   { applyAttribute (tree.b1, "visibility", "collapsed"); },
                   {10, 15, 15}}),
    [] (const auto& tested)
    { return std::string (tested.param.name); });

// Binding the root component makes later resizes of that component drive the layout.
TEST_F (KnownLimits, TheBoundComponentsSizeIsSeenByTheNextLayout)
{
    juce::Component rootComponent, leafComponent;
    root.setComponent (&rootComponent);
    ASSERT_EQ (layOut(), (std::vector<int>{10, 20, 10}));

    // Binding the leaf to a section already laid out gives its component the section's bounds
    // immediately, without another layout call.
    b11->setComponent (&leafComponent);
    EXPECT_EQ (leafComponent.getBounds(), b11->getBounds());

    // 20 more pixels: b and c share them.
    rootComponent.setSize (100, 60);
    // The root grows from 40 to 60: a stays at 10 and b and c split the other 50 as 25 each.
    EXPECT_EQ (b->getBounds().getHeight(), 25);
    EXPECT_EQ (c->getBounds().getHeight(), 25);
    // The leaf's component follows b11 to its new height of 25 with no explicit layout call.
    EXPECT_EQ (leafComponent.getBounds(), juce::Rectangle<int> (0, 10, 100, 25));
}
} // namespace
