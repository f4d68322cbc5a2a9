#include "kit/layout/Section.h"

#include "ReportCapture.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace kostrel::Layout;

//==============================================================================
struct WidthLimitCase
{
    const char* name;
    std::function<void (Section&)> setUp;
    PixelPair width;
    RelativePair relative;
};

void PrintTo (const WidthLimitCase& c, std::ostream* os) { *os << c.name; }

class WidthLimits : public ::testing::TestWithParam<WidthLimitCase>
{
};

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

const RelativePair none{-1.0f, -1.0f};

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

TEST (SectionLimits, NegativeRelativeCountsAsSetButIsNeverApplied)
{
    Section section ("s");
    section.setRelativeWidth (-0.5f);
    EXPECT_TRUE (section.hasRelativeLimit (Dimension::width));
    EXPECT_FALSE (section.hasRelativeLimit (Dimension::height));

    auto limits = section.getLimits();
    limits.applyRelativeLimits ({0, 0, 100, 100});
    EXPECT_EQ (limits.currentWidth, (PixelPair{0, noMaximum}));
}

//==============================================================================
struct RoundingCase
{
    int length;
    float relative;
    int expected;
};

void PrintTo (const RoundingCase& c, std::ostream* os) { *os << c.length << " x " << c.relative; }

class RelativeRounding : public ::testing::TestWithParam<RoundingCase>
{
};

TEST_P (RelativeRounding, HalvesGoToEven)
{
    SizeLimits limits;
    limits.setRelativeLimit (Dimension::width, Limit::minimum, GetParam().relative);
    limits.setRelativeLimit (Dimension::width, Limit::maximum, GetParam().relative);
    limits.applyRelativeLimits ({0, 0, GetParam().length, 10});
    EXPECT_EQ (limits.currentWidth, (PixelPair{GetParam().expected, GetParam().expected}));
}

INSTANTIATE_TEST_SUITE_P (SizeLimits, RelativeRounding,
                          ::testing::Values (RoundingCase{5, 0.5f, 2}, RoundingCase{7, 0.5f, 4}, RoundingCase{3, 0.5f, 2}, RoundingCase{10, 0.34f, 3}),
                          [] (const auto& tested)
                          { return "Length" + std::to_string (tested.param.length) + "_Expected" + std::to_string (tested.param.expected); });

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
    const char* name;
    std::function<void (Section&)> set;
    bool follows;
};

void PrintTo (const FollowCase& c, std::ostream* os) { *os << c.name; }

class ChildFollow : public ::testing::TestWithParam<FollowCase>
{
};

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
    Section root{"root"};
    Section* a = root.addSection ("a");
    Section* b = a->addSection ("b");
    Section* c = root.addSection ("c");
    Section* x = c->addSection ("x");
    Section* deepA = c->addSection ("a");
    Section* b2 = deepA->addSection ("b2");
};

struct PathCase
{
    const char* name;
    const char* path;
    Section* Tree::*expected; // null member: nothing found
    Section* Tree::*start = nullptr;
};

void PrintTo (const PathCase& c, std::ostream* os) { *os << "'" << c.path << "'"; }

class FindSection : public Tree, public ::testing::WithParamInterface<PathCase>
{
};

TEST_P (FindSection, Finds)
{
    const auto& param = GetParam();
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
    EXPECT_EQ (root.findSection ("*/a/b"), b);
}

TEST_F (Tree, PathsJoinNamesBelowTheRoot)
{
    EXPECT_EQ (root.getPath(), "");
    EXPECT_EQ (a->getPath(), "a");
    EXPECT_EQ (b->getPath(), "a/b");
    EXPECT_EQ (b2->getPath(), "c/a/b2");
}

TEST_F (Tree, GetSectionReportsWhatItCannotFind)
{
    tova::test::ReportCapture capture;
    EXPECT_EQ (root.getSection ("a/zz"), nullptr);
    EXPECT_EQ (b->getSection ("q"), nullptr);
    EXPECT_EQ (a->getSection ("b"), b);

    const std::vector<std::string> expected{
        "kostrel::Layout::Section: path 'a/zz' could not be found!",
        "kostrel::Layout::Section: path 'q' could not be found, starting from 'a/b'!"};
    EXPECT_EQ (capture.lines(), expected);
}

//==============================================================================
TEST_F (Tree, AddingASectionOfAnotherParentMovesIt)
{
    EXPECT_EQ (root.addSection (b), b);

    EXPECT_EQ (b->getParent(), &root);
    EXPECT_TRUE (a->getChildren().isEmpty());
    EXPECT_EQ (root.getChildren(), (juce::Array<Section*>{a, c, b}));
    EXPECT_EQ (root.findSection ("b"), b);
    // Destruction deletes b once; the sanitizer build catches a double delete.
}

TEST_F (Tree, AddingAChildAgainKeepsItOnceAtTheEnd)
{
    root.addSection (a);
    EXPECT_EQ (root.getChildren(), (juce::Array<Section*>{c, a}));
}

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

    component.setSize (60, 30);
    EXPECT_EQ (section.getBounds(), juce::Rectangle<int> (10, 20, 66, 34));
    EXPECT_EQ (child->getBounds(), juce::Rectangle<int> (17, 26, 50, 20));

    component.setTopLeftPosition (0, 0);
    EXPECT_EQ (section.getBounds(), juce::Rectangle<int> (10, 20, 66, 34));
}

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
    Section root{"root"};
    Section* a = root.addSection ("a");
    Section* a1 = a->addSection ("a1");
    juce::Component rootComponent, aComponent, a1Component;
};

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

TEST_F (Binding, RemovingASectionDeletesOwnedComponentsAndLaysOutAgain)
{
    root.setComponent (&rootComponent);
    auto* owned = new juce::Component();
    juce::Component::SafePointer<juce::Component> watch (owned);
    a1->setComponent (owned, true);
    auto* b = root.addSection ("b");
    root.setBounds ({0, 0, 40, 40});
    ASSERT_EQ (b->getBounds(), juce::Rectangle<int> (0, 20, 40, 20));

    root.removeSection (a);

    EXPECT_EQ (watch.getComponent(), nullptr);
    EXPECT_EQ (root.getChildren(), (juce::Array<Section*>{b}));
    EXPECT_EQ (b->getBounds(), juce::Rectangle<int> (0, 0, 40, 40));
}

TEST_F (Binding, AComponentDeletedElsewhereIsForgotten)
{
    auto component = std::make_unique<juce::Component>();
    a->setComponent (component.get(), true);
    component.reset();
    EXPECT_EQ (a->getComponent(), nullptr);
    EXPECT_FALSE (a->ownsItsComponent());
    root.setBounds ({0, 0, 10, 10});
}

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

    section.setBounds ({std::numeric_limits<int>::max() - 5, 0, 100, 100});
    EXPECT_GE (child->getBounds().getWidth(), 0);
    (void) section.getNaturalBounds();
}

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
} // namespace

namespace
{
/** A component that will not be narrower than 30 pixels. */
struct StubbornComponent : juce::Component
{
    void resized() override
    {
        if (getWidth() < 30)
            setSize (30, getHeight());
    }
};

TEST (SectionLayout, AComponentThatRefusesItsSizeIsFollowed)
{
    Section section ("s");
    StubbornComponent component;
    section.setComponent (&component);
    section.setBounds ({0, 0, 10, 10});
    EXPECT_EQ (section.getBounds(), juce::Rectangle<int> (0, 0, 30, 10));
}
} // namespace
