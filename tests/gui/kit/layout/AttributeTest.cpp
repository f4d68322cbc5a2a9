#include "kit/layout/Attribute.h"
#include "kit/layout/BasicArranger.h"
#include "kit/layout/Values.h"

#include "ReportCapture.h"

#include <gtest/gtest.h>

namespace
{
using namespace kostrel::Layout;
using tova::test::markupError;
using tova::test::markupWarning;
using tova::test::ReportCapture;

/** A section with a report capture, to which attributes are applied as markup would. */
struct Attributes : ::testing::Test
{
    // A fresh section named "s"; the tests that reach its arranger rely on it starting with a
    // BasicArranger.
    Section section{"s"};
    ReportCapture capture;

    void apply (const std::string& key, const std::string& value)
    {
        // An empty value gives no tokens at all, which entries report as a wrong element count; a
        // non-empty value is tokenized, classified, and expanded with no constants defined.
        const auto values = value.empty() ? std::vector<Token>{} : expandConstants (classify (tokenize (value), true), {});
        // The table is looked up with at, so the key must be one of its names.
        getAttributeTable().at (key)->apply (section, Token{Token::attributeName, key, 1, {}}, values);
    }

    // Dereferences the cast result, so it is called only while the section's arranger is a
    // BasicArranger.
    BasicArranger& arranger() { return *dynamic_cast<BasicArranger*> (section.getArranger()); }
};

TEST_F (Attributes, TheTableHoldsEveryNameOnce)
{
    const std::vector<std::string> names{"margin", "padding", "size", "minSize", "maxSize", "relativeSize", "minRelativeSize", "maxRelativeSize",
                                         "height", "minHeight", "maxHeight", "width", "minWidth", "maxWidth", "relativeHeight", "minRelativeHeight",
                                         "maxRelativeHeight", "relativeWidth", "minRelativeWidth", "maxRelativeWidth", "justification", "arrange",
                                         "childSpacerSize", "childSpacerPlacement", "visibility"};
    const auto& table = getAttributeTable();
    EXPECT_EQ (table.size(), names.size());
    for (const auto& name : names)
        EXPECT_EQ (table.count (name), 1u) << name;
}

struct BorderCase
{
    const char* value;
    juce::BorderSize<int> expected; // top, left, bottom, right
};

void PrintTo (const BorderCase& c, std::ostream* os) { *os << c.value; }

class Margins : public Attributes, public ::testing::WithParamInterface<BorderCase>
{
};

// One value sets all four sides. Two values give left and right first, then top and bottom: "[2
// 5]" becomes top 5, left 2, bottom 5, right 2. Four values go top, left, bottom, right.
TEST_P (Margins, OneTwoOrFourValues)
{
    apply ("margin", GetParam().value);
    apply ("padding", GetParam().value);
    EXPECT_EQ (section.getMargin(), GetParam().expected);
    EXPECT_EQ (section.getPadding(), GetParam().expected);
    EXPECT_TRUE (capture.lines().empty());
}

// Cases are named by their index.
INSTANTIATE_TEST_SUITE_P (Attribute, Margins,
                          ::testing::Values (BorderCase{"4", juce::BorderSize<int> (4)}, BorderCase{"[2 5]", {5, 2, 5, 2}}, BorderCase{"[1 2 3 4]", {1, 2, 3, 4}}),
                          [] (const auto& tested)
                          { return "Values" + std::to_string (tested.index); });

// Three values fit neither a single size nor a pair: the count is reported and both dimensions are
// left at 0 to 0.
TEST_F (Attributes, SizeWithThreeValuesIsReportedAndZero)
{
    apply ("size", "[1 2 3]");
    EXPECT_EQ (section.getLimits().currentWidth, (PixelPair{0, 0}));
    EXPECT_EQ (section.getLimits().currentHeight, (PixelPair{0, 0}));
    EXPECT_EQ (capture.lines(), (std::vector<std::string>{markupError (1, "invalid element count for 'size'")}));
}

// A maximum width of 100 pulls the larger minimum of 150 down to it; the height minimum of 20 is
// already below 50 and stays.
TEST_F (Attributes, MaxSizeLowersOnlyLargerMinimums)
{
    apply ("minSize", "[150 20]");
    apply ("maxSize", "[100 50]");
    EXPECT_EQ (section.getLimits().currentWidth, (PixelPair{100, 100}));
    EXPECT_EQ (section.getLimits().currentHeight, (PixelPair{20, 50}));
    EXPECT_FALSE (section.getChildFollow (Dimension::width));
}

// A minimum leaves the maximum open and a maximum leaves the minimum at 0. A relative size sets
// both ends, and a relative minimum of 1.5 is capped at 1.0 while its maximum stays unset at -1.
TEST_F (Attributes, DimensionsAndRelativeValues)
{
    apply ("minHeight", "7");
    apply ("maxWidth", "40");
    apply ("relativeHeight", "0.25");
    apply ("minRelativeWidth", "1.5");

    const auto& limits = section.getLimits();
    EXPECT_EQ (limits.currentHeight, (PixelPair{7, noMaximum}));
    EXPECT_EQ (limits.currentWidth, (PixelPair{0, 40}));
    EXPECT_EQ (limits.relativeHeight, (RelativePair{0.25f, 0.25f}));
    EXPECT_EQ (limits.relativeWidth, (RelativePair{1.0f, -1.0f}));
    EXPECT_TRUE (section.getChildFollow (Dimension::height));
}

TEST_F (Attributes, AnExpressionResultIsNotCutToItsLeadingDigit)
{
    apply ("maxWidth", "1000");
    // The result reads back in full and is then clamped to "no maximum".
    apply ("maxWidth", "<1000*1000>");
    EXPECT_EQ (section.getLimits().currentWidth.maximum, noMaximum);
    EXPECT_TRUE (capture.lines().empty());
}

// An unknown name reports and leaves the justification at 0. A two-element list reports its count,
// and the opening bracket is also reported as a value.
TEST_F (Attributes, UnknownJustificationIsReportedAndZero)
{
    apply ("justification", "middle");
    EXPECT_EQ (section.getJustification(), 0);
    apply ("justification", "centredLeft");
    EXPECT_EQ (section.getJustification(), juce::Justification::centredLeft);
    apply ("justification", "[left right]");
    EXPECT_EQ (capture.lines(), (std::vector<std::string>{markupError (1, "invalid value 'middle' for juce::Justification"), markupError (1, "invalid element count for juce::Justification"), markupError (1, "invalid value '[' for juce::Justification")}));
}

// Collapsing hides the component at once and fixes the height limits to 0 to 0.
TEST_F (Attributes, CollapsedHidesTheComponentAtOnce)
{
    juce::Component component;
    component.setVisible (true);
    section.setComponent (&component);

    apply ("visibility", "collapsed");
    EXPECT_FALSE (component.isVisible());
    EXPECT_EQ (section.getVisibility(), Visibility::collapsed);
    EXPECT_EQ (section.getSizeLimits().currentHeight, (PixelPair{0, 0}));

    // An unknown visibility name is reported but still leaves the section visible, and the
    // component is shown again.
    apply ("visibility", "shown");
    EXPECT_EQ (section.getVisibility(), Visibility::visible);
    EXPECT_TRUE (component.isVisible());
    EXPECT_EQ (capture.lines(), (std::vector<std::string>{markupError (1, "invalid value 'shown' for kostrel::Layout::Visibility")}));
}

TEST_F (Attributes, SpacerSizeAloneSetsInBetween)
{
    // A single size sets minimum and maximum alike, and the placement becomes inBetween.
    apply ("childSpacerSize", "6");
    EXPECT_EQ (arranger().getChildSpacerSize(), (PixelPair{6, 6}));
    EXPECT_EQ (arranger().getChildSpacerPlacement(), BasicArranger::inBetween);

    // With a placement already chosen, a new size keeps it. In "[4 2]" the maximum of 2 below the
    // minimum of 4 is raised to 4.
    arranger().setChildSpacerPlacement (BasicArranger::after);
    apply ("childSpacerSize", "[4 2]");
    EXPECT_EQ (arranger().getChildSpacerSize(), (PixelPair{4, 4}));
    EXPECT_EQ (arranger().getChildSpacerPlacement(), BasicArranger::after);
}

TEST_F (Attributes, SpacerPlacementNamesCombine)
{
    // "all" combines inBetween, before and after: 1 + 2 + 4 = 7.
    apply ("childSpacerPlacement", "all");
    EXPECT_EQ (arranger().getChildSpacerPlacement(), 7);
    EXPECT_TRUE (capture.lines().empty());

    // A list combines its names, before and after giving 2 + 4 = 6, while each bracket is reported
    // as an unknown value.
    apply ("childSpacerPlacement", "[before after]");
    EXPECT_EQ (arranger().getChildSpacerPlacement(), 6);
    EXPECT_EQ (capture.lines(), (std::vector<std::string>{markupError (1, "invalid value '[' for 'childSpacerPlacement'"), markupError (1, "invalid value ']' for 'childSpacerPlacement'")}));

    // Clears the earlier reports so that only the empty value's report is compared.
    capture.clear();
    // No value at all clears the placement to 0 and reports the element count.
    apply ("childSpacerPlacement", "");
    EXPECT_EQ (arranger().getChildSpacerPlacement(), 0);
    EXPECT_EQ (capture.lines(), (std::vector<std::string>{markupError (1, "invalid element count for 'childSpacerPlacement'")}));
}

TEST_F (Attributes, UnknownArrangementKeepsTheOrientation)
{
    apply ("arrange", "horizontal");
    // An unknown arrangement is reported and the orientation set by "horizontal" stays.
    apply ("arrange", "diagonal");
    EXPECT_EQ (arranger().getOrientation(), 0);
    apply ("arrange", "vertical");
    EXPECT_EQ (arranger().getOrientation(), 1);
    EXPECT_EQ (capture.lines(), (std::vector<std::string>{markupError (1, "invalid value 'diagonal' for 'arrange'")}));
}

TEST_F (Attributes, ArrangerSettingsNeedABasicArranger)
{
    // Without an arranger, each arranger setting is skipped with a warning naming the setting.
    section.setArranger (nullptr);
    apply ("arrange", "horizontal");
    apply ("childSpacerSize", "3");
    EXPECT_EQ (capture.lines(), (std::vector<std::string>{markupWarning (1, "setting 'arrange' is only supported if the Section has an arranger of type BasicArranger"), markupWarning (1, "setting 'childSpacerSize' is only supported if the Section has an arranger of type BasicArranger")}));
}

//==============================================================================
/** One attribute as written in markup, and what it gives. */
struct NamedValueCase
{
    const char* key;
    const char* value;
    // Reads back the values this case sets, in the order of expected.
    std::vector<double> (*read) (Section&);
    std::vector<double> expected;
};

void PrintTo (const NamedValueCase& c, std::ostream* os) { *os << c.key << "=" << c.value; }

// Width minimum and maximum, then height minimum and maximum.
std::vector<double> pixelLimits (Section& s)
{
    const auto& l = s.getLimits();
    return {(double) l.currentWidth.minimum, (double) l.currentWidth.maximum, (double) l.currentHeight.minimum, (double) l.currentHeight.maximum};
}

// The same order as pixelLimits, for the relative limits.
std::vector<double> relativeLimits (Section& s)
{
    const auto& l = s.getLimits();
    return {l.relativeWidth.minimum, l.relativeWidth.maximum, l.relativeHeight.minimum, l.relativeHeight.maximum};
}

// Sides in the order top, left, bottom, right, as in BorderCase.
std::vector<double> sidesOf (const juce::BorderSize<int>& b) { return {(double) b.getTop(), (double) b.getLeft(), (double) b.getBottom(), (double) b.getRight()}; }
std::vector<double> marginOf (Section& s) { return sidesOf (s.getMargin()); }
std::vector<double> paddingOf (Section& s) { return sidesOf (s.getPadding()); }
std::vector<double> justificationOf (Section& s) { return {(double) s.getJustification()}; }
std::vector<double> visibilityOf (Section& s) { return {(double) s.getVisibility()}; }

// Dereferences the cast, so these readers need the section's BasicArranger in place.
BasicArranger& basicArrangerOf (Section& s) { return *dynamic_cast<BasicArranger*> (s.getArranger()); }
std::vector<double> orientationOf (Section& s) { return {(double) basicArrangerOf (s).getOrientation()}; }
std::vector<double> placementOf (Section& s) { return {(double) basicArrangerOf (s).getChildSpacerPlacement()}; }

std::vector<double> spacersOf (Section& s)
{
    const auto& arranger = basicArrangerOf (s);
    // Spacer minimum, maximum and then the placement, so one row checks that a size also sets
    // inBetween.
    return {(double) arranger.getChildSpacerSize().minimum, (double) arranger.getChildSpacerSize().maximum, (double) arranger.getChildSpacerPlacement()};
}

class EveryName : public Attributes, public ::testing::WithParamInterface<NamedValueCase>
{
};

TEST_P (EveryName, ReadsAsTheValueItGives)
{
    // Nothing in the table gives these, so every row shows a change.
    section.setJustification (0);
    // An orientation of 2 is one that neither arrange value gives.
    basicArrangerOf (section).setOrientation (2);
    // Starts from the opposite visibility, so the "visible" row shows a change too.
    section.setVisibility (std::string (GetParam().value) == "visible" ? Visibility::hidden : Visibility::visible);

    apply (GetParam().key, GetParam().value);

    EXPECT_EQ (GetParam().read (section), GetParam().expected);
    // No valid row may report anything.
    EXPECT_EQ (capture.lines(), std::vector<std::string>{});
}

// An unset relative limit reads back as -1, and an open pixel maximum as noMaximum.
constexpr double none = -1.0;
constexpr double open = noMaximum;

// size sets both ends, min names leave the maximum open, max names leave the pixel minimum at 0,
// and relative names leave the untouched ends at -1.
INSTANTIATE_TEST_SUITE_P (
    Attribute, EveryName,
    ::testing::Values (
        NamedValueCase{"margin", "[1 2 3 4]", marginOf, {1, 2, 3, 4}},
        NamedValueCase{"padding", "[5 6]", paddingOf, {6, 5, 6, 5}},
        NamedValueCase{"size", "[30 40]", pixelLimits, {30, 30, 40, 40}},
        NamedValueCase{"minSize", "[30 40]", pixelLimits, {30, open, 40, open}},
        NamedValueCase{"maxSize", "[30 40]", pixelLimits, {0, 30, 0, 40}},
        NamedValueCase{"relativeSize", "[0.25 0.5]", relativeLimits, {0.25, 0.25, 0.5, 0.5}},
        NamedValueCase{"minRelativeSize", "[0.25 0.5]", relativeLimits, {0.25, none, 0.5, none}},
        NamedValueCase{"maxRelativeSize", "[0.25 0.5]", relativeLimits, {none, 0.25, none, 0.5}},
        NamedValueCase{"height", "7", pixelLimits, {0, open, 7, 7}},
        NamedValueCase{"minHeight", "7", pixelLimits, {0, open, 7, open}},
        NamedValueCase{"maxHeight", "7", pixelLimits, {0, open, 0, 7}},
        NamedValueCase{"width", "7", pixelLimits, {7, 7, 0, open}},
        NamedValueCase{"minWidth", "7", pixelLimits, {7, open, 0, open}},
        NamedValueCase{"maxWidth", "7", pixelLimits, {0, 7, 0, open}},
        NamedValueCase{"relativeHeight", "0.5", relativeLimits, {none, none, 0.5, 0.5}},
        NamedValueCase{"minRelativeHeight", "0.5", relativeLimits, {none, none, 0.5, none}},
        NamedValueCase{"maxRelativeHeight", "0.5", relativeLimits, {none, none, none, 0.5}},
        NamedValueCase{"relativeWidth", "0.5", relativeLimits, {0.5, 0.5, none, none}},
        NamedValueCase{"minRelativeWidth", "0.5", relativeLimits, {0.5, none, none, none}},
        NamedValueCase{"maxRelativeWidth", "0.5", relativeLimits, {none, 0.5, none, none}},
        NamedValueCase{"justification", "bottom", justificationOf, {16}},
        NamedValueCase{"justification", "bottomLeft", justificationOf, {17}},
        NamedValueCase{"justification", "bottomRight", justificationOf, {18}},
        NamedValueCase{"justification", "centred", justificationOf, {36}},
        NamedValueCase{"justification", "centredBottom", justificationOf, {20}},
        NamedValueCase{"justification", "centredLeft", justificationOf, {33}},
        NamedValueCase{"justification", "centredRight", justificationOf, {34}},
        NamedValueCase{"justification", "centredTop", justificationOf, {12}},
        NamedValueCase{"justification", "horizontallyCentred", justificationOf, {4}},
        NamedValueCase{"justification", "left", justificationOf, {1}},
        NamedValueCase{"justification", "right", justificationOf, {2}},
        NamedValueCase{"justification", "top", justificationOf, {8}},
        NamedValueCase{"justification", "topLeft", justificationOf, {9}},
        NamedValueCase{"justification", "topRight", justificationOf, {10}},
        NamedValueCase{"justification", "verticallyCentred", justificationOf, {32}},
        NamedValueCase{"visibility", "visible", visibilityOf, {0}},
        NamedValueCase{"visibility", "hidden", visibilityOf, {1}},
        NamedValueCase{"visibility", "collapsed", visibilityOf, {2}},
        NamedValueCase{"arrange", "horizontal", orientationOf, {0}},
        NamedValueCase{"arrange", "vertical", orientationOf, {1}},
        NamedValueCase{"childSpacerSize", "[2 8]", spacersOf, {2, 8, 1}},
        NamedValueCase{"childSpacerPlacement", "inBetween", placementOf, {1}},
        NamedValueCase{"childSpacerPlacement", "before", placementOf, {2}},
        NamedValueCase{"childSpacerPlacement", "after", placementOf, {4}},
        NamedValueCase{"childSpacerPlacement", "beforeAndAfter", placementOf, {6}},
        NamedValueCase{"childSpacerPlacement", "all", placementOf, {7}}),
    [] (const auto& tested)
    { return std::string (tested.param.key) + "_" + std::to_string (tested.index); });

} // namespace
