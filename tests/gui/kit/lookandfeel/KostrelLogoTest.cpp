/*
 * Checks the embedded logo document, the KostrelLogo component built from it, and the ColoredBox
 * widget. The first test pins the parts of the SVG that the drawable relies on: its size, the ids
 * and classes of its two paths, and the style and filter definitions. The logo tests use two
 * distinct colours, so that each recoloured path, each fitted transform and each rendered pixel
 * shows which part it came from. The ColoredBox tests render a lone box and check that its own
 * colour wins, and that without one the look-and-feel's colour is used and the parent's is not.
 */
#include "support/Pixels.h"

#include "kit/lookandfeel/KostrelLogo.h"
#include "kit/widgets/ColoredBox.h"

#include <gtest/gtest.h>

namespace
{
using tova::test::isClose;

const juce::Colour bubblesColour (0xff10a0f0);
const juce::Colour wordMarkColour (0xffc02020);

TEST (KostrelLogoDocument, HasTheStructureThatTheLogoReliesOn)
{
    // The logo is stored as UTF-8 text; if it is not well-formed XML, parsing gives null and the
    // ASSERT ends the test.
    const auto svg = juce::parseXML (juce::String::fromUTF8 (kostrel::kostrelLogoSvg));
    ASSERT_NE (svg, nullptr);

    EXPECT_TRUE (svg->hasTagName ("svg"));
    EXPECT_EQ (svg->getStringAttribute ("width"), "800");
    EXPECT_EQ (svg->getStringAttribute ("height"), "800");
    EXPECT_EQ (svg->getStringAttribute ("viewBox"), "0 0 800 800");

    juce::StringArray pathIds, pathClasses;
    for (auto* child : svg->getChildWithTagNameIterator ("path"))
    {
        pathIds.add (child->getStringAttribute ("id"));
        pathClasses.add (child->getStringAttribute ("class"));
    }
    // StringArray equality compares element by element, so this also fixes the order: the word
    // mark path comes before the bubbles path.
    EXPECT_EQ (pathIds, juce::StringArray ({"kostrel", "bubbles"}));
    EXPECT_EQ (pathClasses, juce::StringArray ({"cls-1", "cls-2"}));

    auto* defs = svg->getChildByName ("defs");
    ASSERT_NE (defs, nullptr);
    ASSERT_NE (defs->getChildByName ("style"), nullptr);
    const auto style = defs->getChildByName ("style")->getAllSubText();
    // Only substrings are checked, so the style sheet may be reformatted as long as each listed
    // class, colour and filter reference still appears.
    EXPECT_TRUE (style.contains (".cls-1") && style.contains ("#2d4559") && style.contains ("url(#filter)"));
    EXPECT_TRUE (style.contains (".cls-2") && style.contains ("#ff6201"));
    EXPECT_TRUE (style.contains ("evenodd"));
    ASSERT_NE (defs->getChildByAttribute ("id", "filter"), nullptr);
    EXPECT_NE (defs->getChildByAttribute ("id", "filter")->getChildByName ("feFlood"), nullptr);
}

TEST (KostrelLogo, RecoloursTheWordMarkAndTheBubbles)
{
    const auto logo = kostrel::KostrelLogo::createLogoDrawable (bubblesColour, wordMarkColour);
    ASSERT_NE (logo, nullptr);

    // The paths are looked up by the ids the first test pins; a null result means the child is
    // missing or is not a shape.
    auto* word = dynamic_cast<juce::DrawableShape*> (logo->findChildWithID ("kostrel"));
    auto* bubbles = dynamic_cast<juce::DrawableShape*> (logo->findChildWithID ("bubbles"));
    ASSERT_NE (word, nullptr);
    ASSERT_NE (bubbles, nullptr);

    EXPECT_EQ (word->getFill(), juce::FillType (wordMarkColour));
    EXPECT_EQ (bubbles->getFill(), juce::FillType (bubblesColour));
}

TEST (KostrelLogo, FitsTheWholeDocumentIntoItsBoundsCentred)
{
    struct Case
    {
        int width, height;
        juce::Point<float> topLeft, bottomRight;
    };

    // The document is 800 by 800, so it is scaled by the smaller of the two ratios and centred
    // along the other axis. For 300 by 100 the scale is 100 / 800 = 1/8, which gives 100 pixels of
    // content centred in 300, so x runs from 100 to 200.
    const std::vector<Case> cases{
        {300, 100, {100.0f, 0.0f}, {200.0f, 100.0f}}, // scaled by 1/8
        {100, 300, {0.0f, 100.0f}, {100.0f, 200.0f}},
        {1600, 800, {400.0f, 0.0f}, {1200.0f, 800.0f}},
        {1600, 1600, {0.0f, 0.0f}, {1600.0f, 1600.0f}}, // also scaled up
    };

    for (const auto& test : cases)
    {
        kostrel::KostrelLogo component (bubblesColour, wordMarkColour);
        component.setSize (test.width, test.height);

        auto* logo = component.getLogo();
        ASSERT_NE (logo, nullptr);
        EXPECT_EQ (logo->getParentComponent(), &component);
        EXPECT_TRUE (logo->isVisible());

        // Mapping the document's corners (0, 0) and (800, 800) checks scale and offset together.
        const auto transform = logo->getTransform();
        EXPECT_EQ (juce::Point<float> (0.0f, 0.0f).transformedBy (transform), test.topLeft) << test.width << "x" << test.height;
        EXPECT_EQ (juce::Point<float> (800.0f, 800.0f).transformedBy (transform), test.bottomRight) << test.width << "x" << test.height;
    }
}

TEST (KostrelLogo, EmptyBoundsLeaveTheTransformUnchanged)
{
    kostrel::KostrelLogo component (bubblesColour, wordMarkColour);
    component.setSize (300, 100);
    // This is the transform for a valid size; each bounds below is zero wide or zero high, and the
    // test expects the transform kept rather than refitted to nothing.
    const auto fitted = component.getLogo()->getTransform();

    for (auto bounds : {juce::Rectangle<int> (0, 0, 0, 0), juce::Rectangle<int> (10, 10, 0, 50), juce::Rectangle<int> (0, 0, 40, 0)})
    {
        component.setBounds (bounds);
        EXPECT_EQ (component.getLogo()->getTransform(), fitted) << bounds.toString();
    }
}

TEST (KostrelLogo, PaintsTheBubblesAndTheWordMarkWhereTheDocumentHasThem)
{
    kostrel::KostrelLogo component (bubblesColour, wordMarkColour);
    component.setSize (400, 400); // half size
    // Halving moves the ring's centre to (75, 215) and its radii to 17 and 10.5. So (61, 215), 14
    // from the centre, lies on the ring, and (75, 215) lies in its hole. The letter's x of 644 to
    // 660 becomes 322 to 330, which contains 326.
    const auto image = tova::test::render (component);

    // The largest ring: centre (150, 430), radii 34 and 21; the last letter: x 644 to 660.
    EXPECT_TRUE (isClose (image.getPixelAt (61, 215), bubblesColour)) << tova::test::describe (image.getPixelAt (61, 215));
    EXPECT_TRUE (isClose (image.getPixelAt (75, 215), juce::Colours::white)) << "the hole of the ring";
    EXPECT_TRUE (isClose (image.getPixelAt (326, 200), wordMarkColour)) << tova::test::describe (image.getPixelAt (326, 200));
    // Corners away from the artwork must stay the background white.
    EXPECT_TRUE (isClose (image.getPixelAt (20, 20), juce::Colours::white));
    EXPECT_TRUE (isClose (image.getPixelAt (380, 380), juce::Colours::white));
}

//==============================================================================
TEST (ColoredBox, PaintsItsOwnColourEverywhere)
{
    // The colour given to the constructor must fill every corner and the centre. A later setColour
    // on the same id must show on the next render.
    kostrel::ColoredBox box (juce::Colour (0xff336699));
    box.setSize (30, 20);

    auto image = tova::test::render (box);
    for (auto [x, y] : {std::pair{0, 0}, {29, 19}, {15, 10}})
        EXPECT_EQ (image.getPixelAt (x, y), juce::Colour (0xff336699));

    box.setColour (kostrel::ColoredBox::backgroundColourId, juce::Colours::orange);
    image = tova::test::render (box);
    EXPECT_EQ (image.getPixelAt (15, 10), juce::Colours::orange);
}

TEST (ColoredBox, WithoutItsOwnColourPaintsTheLookAndFeelsNotTheParents)
{
    juce::LookAndFeel_V4 lookAndFeel;
    lookAndFeel.setColour (kostrel::ColoredBox::backgroundColourId, juce::Colours::darkgreen);

    juce::Component parent;
    parent.setLookAndFeel (&lookAndFeel);
    // The parent sets red for the same id; the box must not take it. The parent's look-and-feel,
    // reached because the box has none of its own, supplies darkgreen.
    parent.setColour (kostrel::ColoredBox::backgroundColourId, juce::Colours::red);

    kostrel::ColoredBox box (juce::Colours::blue);
    parent.addAndMakeVisible (box);
    box.setSize (10, 10);
    // Removing the colour drops the constructor's blue, so the box has no colour of its own left.
    box.removeColour (kostrel::ColoredBox::backgroundColourId);

    EXPECT_EQ (tova::test::render (box).getPixelAt (5, 5), juce::Colours::darkgreen);

    // Unlinks the box and the look-and-feel before the locals are destroyed, so neither the parent
    // nor the look-and-feel is still linked to an object that is gone.
    parent.removeChildComponent (&box);
    parent.setLookAndFeel (nullptr);
}
} // namespace
