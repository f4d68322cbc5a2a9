/*
 * Checks how BasicArranger splits a section's length among its children, spacers and relative
 * limits, where it places a child inside its cell, and how it measures natural bounds. The Stack
 * fixture gives one parent section whose arranger is driven directly. Its helpers add children
 * limited along the arranger's axis and read back their heights. Parameterised suites cover pixel
 * distribution and justification. A single-pixel reference model is compared with the arranger
 * over random limits, so any change to the distribution order shows up as a mismatch.
 */
#include "kit/layout/BasicArranger.h"
#include "kit/layout/Section.h"

#include <gtest/gtest.h>

namespace
{
using namespace kostrel::Layout;

/** A section whose arranger is reached directly, with helpers for its children. */
struct Stack : ::testing::Test
{
    Section parent{"parent"};

    // Dereferences without a null check, so every test using this fixture relies on the parent's
    // default arranger being a BasicArranger.
    BasicArranger& arranger() { return *dynamic_cast<BasicArranger*> (parent.getArranger()); }

    Section* addChild (int minimumLength, int maximumLength = noMaximum)
    {
        auto* child = parent.addSection ("c" + juce::String (parent.getChildren().size()));
        // Orientation 0 lays children out in a row, so limits go on width; any other value stacks
        // them and limits go on height.
        const auto along = arranger().getOrientation() == 0 ? Dimension::width : Dimension::height;
        child->setDimensionLimit (along, Limit::minimum, minimumLength);
        child->setDimensionLimit (along, Limit::maximum, maximumLength);
        return child;
    }

    // The heights are read in child order, which is the index order the distribution cases and the
    // reference model use.
    std::vector<int> heights()
    {
        std::vector<int> result;
        for (auto* child : parent.getChildren())
            result.push_back (child->getBounds().getHeight());
        return result;
    }
};

struct DistributionCase
{
    const char* name;
    std::vector<int> minimums;
    std::vector<int> maximums;
    int length;
    std::vector<int> expected;
};

// Lets gtest show the case name instead of raw bytes when a parameterised case fails.
void PrintTo (const DistributionCase& c, std::ostream* os) { *os << c.name; }

class Distribution : public Stack, public ::testing::WithParamInterface<DistributionCase>
{
};

TEST_P (Distribution, HandsOutPixelsEvenly)
{
    const auto& param = GetParam();
    // An empty maximums list means every child is unbounded; otherwise it must be as long as
    // minimums.
    for (size_t i = 0; i < param.minimums.size(); ++i)
        addChild (param.minimums[i], param.maximums.empty() ? noMaximum : param.maximums[i]);

    // The width of 20 does not matter, because these children stack vertically and only their
    // heights are compared.
    parent.setBounds ({0, 0, 20, param.length});
    EXPECT_EQ (heights(), param.expected);
}

INSTANTIATE_TEST_SUITE_P (
    BasicArranger, Distribution,
    ::testing::Values (
        // The second waits at its minimum while it is the larger; then they take turns.
        DistributionCase{"LargerMinimumWaits", {10, 50}, {}, 110, {55, 55}},
        DistributionCase{"LargerMinimumWaitsUntilFull", {10, 50}, {}, 100, {50, 50}},
        DistributionCase{"SparePixelGoesToIndexOne", {0, 0}, {}, 11, {5, 6}},
        DistributionCase{"MaximumZeroStaysEmpty", {0, 0, 0}, {noMaximum, 0, noMaximum}, 30, {15, 0, 15}},
        DistributionCase{"MaximumsStopGrowth", {0, 0}, {10, noMaximum}, 60, {10, 50}},
        DistributionCase{"TooLittleGivesMinimums", {30, 40}, {}, 50, {30, 40}},
        DistributionCase{"OneChildTakesAll", {5}, {}, 42, {42}}),
    [] (const auto& tested)
    { return std::string (tested.param.name); });

//==============================================================================
TEST_F (Stack, InBetweenSpacersStandBeforeEveryChildButACollapsedOne)
{
    // Equal minimum and maximum make each spacer exactly 5 pixels.
    arranger().setChildSpacerSize (5, 5);
    arranger().setChildSpacerPlacement (BasicArranger::inBetween);
    auto* first = addChild (10, 10);
    auto* second = addChild (10, 10);
    auto* third = addChild (10, 10);
    first->setVisibility (Visibility::collapsed);

    parent.setBounds ({0, 0, 20, 100});

    // The collapsed first child takes no room and gets no spacer, so the second starts after one
    // spacer, at 5; the third is at 5 + 10 + 5 = 20.
    EXPECT_EQ (second->getBounds().getY(), 5);
    EXPECT_EQ (third->getBounds().getY(), 20);
    // Only two spacers and two children are counted: 5 + 10 + 5 + 10 = 30.
    EXPECT_EQ (arranger().getSizeLimits (parent.getChildren()).currentHeight, (PixelPair{30, 30}));
}

TEST_F (Stack, AllSpacersAroundOneChild)
{
    arranger().setChildSpacerSize (5, 5);
    arranger().setChildSpacerPlacement (BasicArranger::all);
    auto* only = addChild (10, 10);

    parent.setBounds ({0, 0, 20, 100});

    // With every spacer placement there is one spacer on each side, so the child starts at 5 and
    // the whole is 5 + 10 + 5 = 20.
    EXPECT_EQ (only->getBounds().getY(), 5);
    EXPECT_EQ (arranger().getSizeLimits (parent.getChildren()).currentHeight, (PixelPair{20, 20}));
    EXPECT_EQ (arranger().getNaturalBounds (parent.getChildren()), juce::Rectangle<int> (0, 0, 20, 20));
}

TEST_F (Stack, SpacersGrowLikeChildrenUpToTheirMaximum)
{
    arranger().setChildSpacerSize (0, 4);
    arranger().setChildSpacerPlacement (BasicArranger::beforeAndAfter);
    auto* only = addChild (0);

    parent.setBounds ({0, 0, 20, 30});
    // Spacers grow alongside the child but stop at 4 each, so the child gets 30 - 4 - 4 = 22 and
    // starts at 4.
    EXPECT_EQ (only->getBounds(), juce::Rectangle<int> (0, 4, 20, 22));
}

//==============================================================================
class RelativeMode : public ::testing::TestWithParam<std::pair<int, int>>
{
};

TEST_P (RelativeMode, RelativeLengthComesFromTheAreaOrWhatIsLeft)
{
    Section row ("row");
    auto& arranger = *dynamic_cast<BasicArranger*> (row.getArranger());
    arranger.setOrientation (0);
    // Mode 0 takes the relative length from the whole 300-pixel area; mode 1 takes it from the 200
    // left after the fixed child.
    arranger.setRelativeMode (GetParam().first);

    auto* fixed = row.addSection ("fixed");
    fixed->setWidth (100);
    auto* relative = row.addSection ("relative");
    relative->setMinimumRelativeWidth (1.0f);

    row.setBounds ({0, 0, 300, 10});

    EXPECT_EQ (fixed->getBounds().getWidth(), 100);
    EXPECT_EQ (relative->getBounds().getWidth(), GetParam().second);
    // The declared limits are in force again for the next arrangement.
    EXPECT_EQ (relative->getLimits().currentWidth, (PixelPair{0, noMaximum}));
}

INSTANTIATE_TEST_SUITE_P (BasicArranger, RelativeMode, ::testing::Values (std::make_pair (0, 300), std::make_pair (1, 200)),
                          [] (const auto& tested)
                          { return "Mode" + std::to_string (tested.param.first); });

TEST (BasicArranger, RelativeMaximumLimitsAChildOnlyDuringTheArrangement)
{
    Section row ("row");
    dynamic_cast<BasicArranger*> (row.getArranger())->setOrientation (0);
    auto* half = row.addSection ("half");
    // Half of the 200-pixel row caps this child at 100, and the rest goes to the unbounded
    // sibling.
    half->setMaximumRelativeWidth (0.5f);
    auto* rest = row.addSection ("rest");

    row.setBounds ({0, 0, 200, 10});

    EXPECT_EQ (half->getBounds().getWidth(), 100);
    EXPECT_EQ (rest->getBounds().getWidth(), 100);
    // The relative maximum is turned into pixels only while arranging, so the stored limits are
    // unbounded again afterwards.
    EXPECT_EQ (half->getLimits().currentWidth, (PixelPair{0, noMaximum}));
}

//==============================================================================
struct PlacementCase
{
    const char* name;
    int justification;
    juce::Rectangle<int> expected;
};

void PrintTo (const PlacementCase& c, std::ostream* os) { *os << c.name; }

class Placement : public ::testing::TestWithParam<PlacementCase>
{
};

TEST_P (Placement, ChildSitsInItsCellByItsJustification)
{
    Section row ("row");
    dynamic_cast<BasicArranger*> (row.getArranger())->setOrientation (0);
    auto* child = row.addSection ("child");
    child->setSize (10, 10);
    // The filler sibling keeps the row from handing its spare width to this child, so the cell
    // stays 10 wide.
    child->setJustification (GetParam().justification);
    row.addSection ("filler");

    // The cell is as wide as the child and as high as the row.
    row.setBounds ({100, 200, 40, 30});
    // The vertical offset inside the 30-high cell is 0, (30 - 10) / 2 = 10 or 30 - 10 = 20, for
    // top, centred or bottom.
    EXPECT_EQ (child->getBounds(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P (
    BasicArranger, Placement,
    ::testing::Values (PlacementCase{"Centred", juce::Justification::centred, {100, 210, 10, 10}},
                       PlacementCase{"TopLeft", juce::Justification::topLeft, {100, 200, 10, 10}},
                       PlacementCase{"BottomRight", juce::Justification::bottomRight, {100, 220, 10, 10}},
                       PlacementCase{"CentredTop", juce::Justification::centredTop, {100, 200, 10, 10}},
                       PlacementCase{"None", 0, {100, 200, 10, 10}}),
    [] (const auto& tested)
    { return std::string (tested.param.name); });

TEST (BasicArranger, ColumnCellsAreAsWideAsTheArea)
{
    Section column ("column");
    auto* right = column.addSection ("right");
    right->setSize (10, 10);
    // In a column each cell is the full 40 wide, so right justification puts x at 100 + 40 - 10 =
    // 130.
    right->setJustification (juce::Justification::right);
    auto* centred = column.addSection ("centred");
    centred->setSize (10, 10);

    column.setBounds ({100, 200, 40, 30});
    EXPECT_EQ (right->getBounds(), juce::Rectangle<int> (130, 200, 10, 10));
    // With no justification set, the child is centred across the cell: 100 + (40 - 10) / 2 = 115.
    // It sits below the first child, at y 210.
    EXPECT_EQ (centred->getBounds(), juce::Rectangle<int> (115, 210, 10, 10));
}

TEST (BasicArranger, NegativeCentringOffsetIsCutTowardZero)
{
    Section column ("column");
    auto* wide = column.addSection ("wide");
    wide->setWidth (31);

    column.setBounds ({0, 0, 20, 10});
    // (20 - 31) / 2 is -5.5: -5, not -6.
    EXPECT_EQ (wide->getBounds().getX(), -5);
    EXPECT_EQ (wide->getBounds().getWidth(), 31);
}

TEST (BasicArranger, NaturalBoundsStackCurrentSizesAndSkipEmptyOnes)
{
    Section row ("row");
    dynamic_cast<BasicArranger*> (row.getArranger())->setOrientation (0);
    auto* a = row.addSection ("a");
    auto* empty = row.addSection ("empty");
    auto* b = row.addSection ("b");
    a->setBounds ({50, 50, 10, 20});
    empty->setBounds ({0, 0, 0, 30});
    b->setBounds ({0, 0, 5, 40});

    // Widths add along the row (10 + 0 + 5) and the height is the tallest child's. The zero-width
    // child's height does not count, and the result starts at the origin wherever the children
    // were.
    EXPECT_EQ (row.getArranger()->getNaturalBounds (row.getChildren()), juce::Rectangle<int> (0, 0, 15, 40));
}
} // namespace

namespace
{
/** The distribution as written out step by step: one pixel per step, cyclic from index 1, an
    entry at a non-zero minimum waiting while strictly the largest. */
std::vector<int> distributeOnePixelAtATime (std::vector<int> size, const std::vector<int>& maximum, int target)
{
    const auto minimum = size;
    const size_t n = size.size();
    std::vector<bool> active (n, true);
    size_t activeCount = n;
    long sum = 0;
    for (auto s : size)
        sum += s;

    // Starting i at n makes the first step land on index 1 whenever there are at least two
    // entries.
    for (size_t i = n; sum < target && activeCount > 0;)
    {
        // Only one entry can be strictly the largest, so when two or more are active some other
        // entry advances. The loop ends once the target is reached or every entry has stopped at
        // its maximum.
        i = (i + 1) % n;
        if (!active[i])
            continue;

        bool strictlyLargest = true;
        for (size_t k = 0; k < n; ++k)
            strictlyLargest = strictlyLargest && (k == i || size[k] < size[i]);

        // Example with minimums {10, 50}: index 1 waits at 50 until index 0 catches up to 50, and
        // after that the two take turns.
        if (minimum[i] >= 1 && minimum[i] == size[i] && activeCount >= 2 && strictlyLargest)
            continue;

        if (size[i] < maximum[i])
        {
            ++size[i];
            ++sum;
        }
        else
        {
            active[i] = false;
            --activeCount;
        }
    }

    return size;
}

TEST_F (Stack, WholeRoundsGiveTheSameSizesAsSinglePixels)
{
    // A fixed seed keeps the 400 random layouts the same on every run, so any failing trial can be
    // reproduced.
    juce::Random random (7);

    for (int trial = 0; trial < 400; ++trial)
    {
        parent.removeAllSections();
        const int n = 1 + random.nextInt (6);
        std::vector<int> minimums, maximums;

        for (int k = 0; k < n; ++k)
        {
            // A quarter of the children have no minimum, which exercises the rule that only an
            // entry with a non-zero minimum waits.
            minimums.push_back (random.nextInt (4) == 0 ? 0 : random.nextInt (80));
            maximums.push_back (random.nextInt (3) == 0 ? noMaximum : minimums.back() + random.nextInt (120));
            addChild (minimums.back(), maximums.back());
        }

        const int length = random.nextInt (600);
        parent.setBounds ({0, 0, 20, length});

        long sumOfMinimums = 0, sumOfMaximums = 0;
        for (int k = 0; k < n; ++k)
        {
            sumOfMinimums += minimums[(size_t) k];
            sumOfMaximums += maximums[(size_t) k];
        }
        // When the length is below the summed minimums, every child keeps its minimum. Otherwise
        // the sizes fill the length, but never past the summed maximums or noMaximum.
        const int target = length < sumOfMinimums ? (int) sumOfMinimums : (int) std::min<long> (length, std::min<long> (sumOfMaximums, noMaximum));

        ASSERT_EQ (heights(), distributeOnePixelAtATime (minimums, maximums, target)) << "trial " << trial;
    }
}

TEST_F (Stack, TheLongestLengthMatchesSinglePixelsToo)
{
    addChild (0);
    addChild (30);
    addChild (5, 7);

    // The largest int length checks that the arranger's whole rounds keep to the same order as
    // single pixels at the top of the range.
    parent.setBounds ({0, 0, 20, std::numeric_limits<int>::max()});
    EXPECT_EQ (heights(), distributeOnePixelAtATime ({0, 30, 5}, {noMaximum, noMaximum, 7}, noMaximum));
}
} // namespace
