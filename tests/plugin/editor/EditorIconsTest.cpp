/*
 * Checks each embedded SVG icon document, one IconCase row per document, in three ways. First, the
 * text must be NUL-terminated at exactly its embedded size and use only CR LF line ends. Second,
 * the root svg tag must declare its pixel size as width, height and a matching viewBox, and its
 * drawing must lie inside that canvas. Third, a render must colour a chosen inside pixel in the
 * row's colour and leave a chosen outside pixel transparent. Renders go through juce's XML parser,
 * SVG drawable and the draw helper, and each one is also saved four times enlarged as a PNG.
 */
#include "tova/editor/EditorIcons.h"

#include "support/Pixels.h"

#include <EditorBinaryData.h>
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstring>

namespace tova::test
{
namespace
{
using namespace kostrel::TOVA;

// One row per icon document; text holds the address of the embedded pointer, so each test reads
// the pointer's value when it runs, not when the table is built.
struct IconCase
{
    const char* name;
    const char* const* text;
    int size; ///< bytes as embedded, without the terminating NUL
    // The size the SVG must declare, also used as the size of the rendered image.
    int width, height;
    // An ARGB value; the rendered inside pixel must match each of its red, green and blue channels
    // within 3.
    juce::uint32 colour;
    juce::Point<int> inside;  ///< a pixel the shape covers
    juce::Point<int> outside; ///< a pixel it leaves transparent
};

// Lets gtest print a row by its name instead of dumping the struct's bytes.
void PrintTo (const IconCase& c, std::ostream* os) { *os << c.name; }

class EditorIcon : public ::testing::TestWithParam<IconCase>
{
protected:
    // If parsing or SVG conversion fails, drawable stays null and nothing is drawn, so the image
    // stays transparent and the colour test fails on its inside pixel instead of crashing.
    static juce::Image renderSvg (const char* text, int width, int height)
    {
        const auto xml = juce::parseXML (juce::String::fromUTF8 (text));
        const auto drawable = xml != nullptr ? juce::Drawable::createFromSVG (*xml) : nullptr;

        return draw (
            width, height, [&] (juce::Graphics& g)
            {
                if (drawable != nullptr)
                    drawable->draw (g, 1.0f); },
            juce::Colours::transparentBlack);
    }
};

TEST_P (EditorIcon, IsNulTerminatedTextWithCrLfLineEnds)
{
    const auto& c = GetParam();
    const char* text = *c.text;

    ASSERT_NE (text, nullptr);
    // strlen equals size only when the first NUL sits exactly at size: a NUL inside the text makes
    // it shorter, and a missing terminator makes it run on.
    EXPECT_EQ ((int) std::strlen (text), c.size) << "a NUL must follow the document, and none lie inside it";

    int lineEnds = 0;

    for (const char* p = text; *p != 0; ++p)
    {
        if (*p == '\n')
        {
            ++lineEnds;
            // p > text keeps p[-1] from reading before the document's first byte.
            ASSERT_TRUE (p > text && p[-1] == '\r') << "bare LF at byte " << (p - text);
        }
        else if (*p == '\r')
        {
            // p[1] is at worst the terminating NUL, which then fails this check rather than
            // reading past the end.
            ASSERT_EQ (p[1], '\n') << "bare CR at byte " << (p - text);
        }
    }

    // More than two line ends, so a document squeezed onto one or two lines fails.
    EXPECT_GT (lineEnds, 2);
}

TEST_P (EditorIcon, DeclaresItsPixelSizeAsCanvasAndViewBox)
{
    const auto& c = GetParam();
    const auto xml = juce::parseXML (juce::String::fromUTF8 (*c.text));
    ASSERT_NE (xml, nullptr);
    ASSERT_TRUE (xml->hasTagName ("svg"));

    EXPECT_EQ (xml->getStringAttribute ("width").getIntValue(), c.width);
    EXPECT_EQ (xml->getStringAttribute ("height").getIntValue(), c.height);
    // Compared as an exact string, e.g. "0 0 27 28" for focusIconB1.
    EXPECT_EQ (xml->getStringAttribute ("viewBox"), "0 0 " + juce::String (c.width) + " " + juce::String (c.height));

    const auto drawable = juce::Drawable::createFromSVG (*xml);
    ASSERT_NE (drawable, nullptr);
    // The drawn area must fit the declared canvas, so nothing is clipped at the width and height
    // the image is rendered at.
    const auto area = drawable->getDrawableBounds();
    EXPECT_GE (area.getX(), 0.0f);
    EXPECT_GE (area.getY(), 0.0f);
    EXPECT_LE (area.getRight(), (float) c.width);
    EXPECT_LE (area.getBottom(), (float) c.height);
}

TEST_P (EditorIcon, DrawsInItsOwnColour)
{
    const auto& c = GetParam();
    const auto image = renderSvg (*c.text, c.width, c.height);
    const auto expected = juce::Colour (c.colour);

    const auto in = image.getPixelAt (c.inside.x, c.inside.y);
    // Above 150 rather than 255, so antialiased coverage still passes at the chosen pixel.
    EXPECT_GT (in.getAlpha(), 150) << "at " << c.inside.toString();
    EXPECT_NEAR (in.getRed(), expected.getRed(), 3) << in.toDisplayString (true);
    EXPECT_NEAR (in.getGreen(), expected.getGreen(), 3) << in.toDisplayString (true);
    EXPECT_NEAR (in.getBlue(), expected.getBlue(), 3) << in.toDisplayString (true);

    EXPECT_EQ (image.getPixelAt (c.outside.x, c.outside.y).getAlpha(), 0) << "at " << c.outside.toString();

    // Saved at four times the size, e.g. 108 x 32 becomes 432 x 128, so the picture is easier to
    // inspect.
    savePng (image.rescaled (c.width * 4, c.height * 4, juce::Graphics::lowResamplingQuality), "editor-icons", c.name);
}

// The name generator turns each row's name into the test's suffix, so a failure names the icon.
INSTANTIATE_TEST_SUITE_P (
    NineDocuments, EditorIcon,
    ::testing::Values (
        IconCase{"productLogo", &productLogoSvg, EditorBinaryData::productLogo_svgSize, 108, 32, 0xffd0d0d0, {10, 2}, {2, 30}},
        IconCase{"settingsIcon1", &settingsIcon1Svg, EditorBinaryData::settingsIcon1_svgSize, 27, 27, 0xffbcc8de, {13, 3}, {13, 13}},
        IconCase{"settingsIcon0", &settingsIcon0Svg, EditorBinaryData::settingsIcon0_svgSize, 27, 27, 0xff656d80, {13, 5}, {13, 13}},
        IconCase{"helpIcon1", &helpIcon1Svg, EditorBinaryData::helpIcon1_svgSize, 27, 27, 0xffbcc8de, {14, 22}, {3, 3}},
        IconCase{"helpIcon0", &helpIcon0Svg, EditorBinaryData::helpIcon0_svgSize, 27, 27, 0xff656d80, {13, 20}, {3, 3}},
        IconCase{"closeIcon", &closeIconSvg, EditorBinaryData::closeIcon_svgSize, 27, 27, 0xffccddff, {13, 13}, {13, 8}},
        IconCase{"focusIconC1", &focusIconC1Svg, EditorBinaryData::focusIconC1_svgSize, 27, 27, 0xffbcc8de, {6, 6}, {13, 13}},
        IconCase{"focusIconB1", &focusIconB1Svg, EditorBinaryData::focusIconB1_svgSize, 27, 28, 0xffccddff, {13, 14}, {1, 1}},
        IconCase{"tutorialVideoIcon", &tutorialVideoIconSvg, EditorBinaryData::tutorialVideoIcon_svgSize, 27, 27, 0xffedf3ff, {12, 13}, {5, 12}}),
    [] (const ::testing::TestParamInfo<IconCase>& param)
    { return std::string (param.param.name); });
} // namespace
} // namespace tova::test
