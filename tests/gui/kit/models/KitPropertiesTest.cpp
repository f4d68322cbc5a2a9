/*
 * Checks the kit's property keys, text styles and pixel-to-millimetre conversions. The key tests
 * set and read juce::Component properties under the identifiers. The style test builds fonts from
 * two dialog styles. The conversion tests run a parameterised table of resolutions both ways, plus
 * two cases on the real desktop, which need a display.
 */
#include "kit/models/PropertyKeys.h"
#include "kit/models/ScreenUnits.h"
#include "kit/models/TextStyle.h"

#include <gtest/gtest.h>

namespace
{
using kostrel::ScreenResolution;

//==============================================================================
TEST (PropertyKeys, CopiesOfTheOnAndOffTextsFindEachOthersProperty)
{
    // Each inner list is one family. A juce::Identifier compares by its name, so a value set under
    // one member reads back under another only if all members share one name.
    const std::vector<std::vector<const juce::Identifier*>> families{
        {&kos::OnTextId, &kos::SwitchOnTextId, &kos::PushButtonOnTextId},
        {&kos::OffTextId, &kos::SwitchOffTextId, &kos::PushButtonOffTextId}};

    for (const auto& family : families)
    {
        for (const auto* setter : family)
        {
            // A new component for each setter, so a value left by an earlier setter cannot make a
            // later read pass.
            juce::Component component;
            component.getProperties().set (*setter, "text");

            for (const auto* getter : family)
                EXPECT_EQ (component.getProperties()[*getter].toString(), "text")
                    << "set under " << setter->toString() << ", read under " << getter->toString();
        }
    }

    // The two families must stay apart: setting the on text must not create the off text.
    juce::Component component;
    component.getProperties().set (kos::OnTextId, "on");
    EXPECT_FALSE (component.getProperties().contains (kos::OffTextId));
}

TEST (PropertyKeys, HaveTheirOwnNamesAsText)
{
    // The names are compared as literal strings, so renaming any of these identifiers fails here.
    EXPECT_EQ (kos::FontNameId.toString(), "kos::FontNameId");
    EXPECT_EQ (kos::FontTypefaceNameId.toString(), "kos::FontTypefaceNameId");
    EXPECT_EQ (kos::roundedOutlineCornerRadiusInPx.toString(), "kos::roundedOutlineCornerRadiusInPx");
    EXPECT_EQ (kos::ShadowWidthInPxId.toString(), "kos::ShadowWidthInPxId");
    EXPECT_EQ (kos::OnTextId.toString(), "kos::OnTextId");
    EXPECT_EQ (kos::OffTextId.toString(), "kos::OffTextId");
}

//==============================================================================
TEST (TextStyles, MakeFontsOfTheirTypefaceStyleAndHeight)
{
    // makeFont takes typeface name, style and height from the style. The title style checks all
    // three, and the message style checks only height and colour.
    const auto title = kostrel::makeFont (kostrel::dialogTitleStyle);
    EXPECT_EQ (title.getTypefaceName(), "Roboto");
    EXPECT_EQ (title.getTypefaceStyle(), "Light");
    EXPECT_FLOAT_EQ (title.getHeight(), 18.0f);

    const auto message = kostrel::makeFont (kostrel::dialogMessageStyle);
    EXPECT_FLOAT_EQ (message.getHeight(), 15.0f);
    EXPECT_EQ (kostrel::dialogMessageStyle.colour, 0xfff1f1f1u);
}

//==============================================================================
struct ConversionCase
{
    const char* name;
    ScreenResolution resolution;
    double pixels;
    double millimetres;
};

// Gives gtest the case's name to print for a parameter, instead of a dump of its bytes.
void PrintTo (const ConversionCase& c, std::ostream* os) { *os << c.name; }

class UnitConversion : public ::testing::TestWithParam<ConversionCase>
{
};

TEST_P (UnitConversion, GoesBothWays)
{
    const auto& c = GetParam();
    // The expected values are rounded to six decimals, hence a 1e-3 tolerance rather than exact
    // equality.
    EXPECT_NEAR (kostrel::pixelsToMillimetres (c.pixels, c.resolution), c.millimetres, 1.0e-3);
    EXPECT_NEAR (kostrel::millimetresToPixels (c.millimetres, c.resolution), c.pixels, 1.0e-3);
}

// Worked: at 96 dpi and scale 1, 25.4 px is 25.4 × 25.4 / 96 = 6.720417 mm. At 192 dpi and scale 2
// the scale doubles the result and the dpi halves it, giving the same value. The lambda names each
// instance after its case, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (
    ByResolution, UnitConversion,
    ::testing::Values (ConversionCase{"dpi96", {96.0, 1.0}, 25.4, 6.720417},
                       ConversionCase{"dpi96TenMillimetres", {96.0, 1.0}, 37.795276, 10.0},
                       ConversionCase{"dpi300", {300.0, 1.0}, 300.0, 25.4},
                       ConversionCase{"dpi192AtScale2", {192.0, 2.0}, 25.4, 6.720417},
                       ConversionCase{"zero", {96.0, 1.0}, 0.0, 0.0}),
    [] (const ::testing::TestParamInfo<ConversionCase>& testCase)
    { return std::string (testCase.param.name); });

TEST (UnitConversionOnTheDesktop, UsesTheResolutionOfTheDisplayAtThePoint)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr) << "the tests need a display (run them under Xvfb)";
    ASSERT_GT (display->dpi, 0.0);

    const auto where = display->totalArea.getCentre();
    // Same rule as the table: millimetres = pixels × 25.4 × scale / dpi, here with the primary
    // display's values.
    const auto expected = 100.0 * 25.4 * display->scale / display->dpi;

    EXPECT_NEAR (kostrel::pixelsToMillimetres (100.0, where), expected, 1.0e-9);
    EXPECT_NEAR (kostrel::millimetresToPixels (expected, where), 100.0, 1.0e-9);
}

TEST (UnitConversionOnTheDesktop, APointOnNoDisplayAssumes300DotsPerInch)
{
    // A point outside any display. The test expects a 300 dpi, scale 1 fallback, so 300 px is
    // exactly one inch, 25.4 mm.
    const juce::Point<int> farOff{-1000000, -1000000};

    EXPECT_DOUBLE_EQ (kostrel::pixelsToMillimetres (300.0, farOff), 25.4);
    EXPECT_DOUBLE_EQ (kostrel::millimetresToPixels (25.4, farOff), 300.0);
}
} // namespace
