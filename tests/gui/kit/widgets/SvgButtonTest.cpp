/*
 * Tests SvgButton: how it builds a normal image and a second image from SVG text, and which of
 * them it shows for each button state and toggle state. It also checks how the button recolours
 * images from a parent's colour, puts a shadow behind them, skips text that is not SVG, and places
 * the image by its justification. Buttons are made through makeButton, which sizes them and adds
 * them to a parent, because images exist only once the button has one. The checks then read the
 * built drawables or render the button and sample pixels.
 */
#include "support/Pixels.h"

#include "kit/lookandfeel/BlurredPath.h"
#include "kit/widgets/SvgButton.h"

#include <gtest/gtest.h>

namespace
{
using kostrel::SvgButton;
using tova::test::isClose;

const juce::Colour red (0xffff0000);
const juce::Colour blue (0xff0000ff);
const juce::DropShadow noShadow (juce::Colour(), 1, {});
// A colour identifier that the tests set on parents, for the button to look up when normalColourId
// names it.
constexpr int iconColourId = 0x7001001;

const char* const redSquare = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">
    <rect x="0" y="0" width="20" height="20" fill="#ff0000"/></svg>)svg";
const char* const blueSquare = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">
    <rect x="0" y="0" width="20" height="20" fill="#0000ff"/></svg>)svg";
// A solid rectangle and a stroked frame with no fill, each with an id so shapeIn can find them.
const char* const redIconWithOutline = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">
    <rect id="solid" x="0" y="0" width="8" height="20" fill="#ff0000"/>
    <rect id="frame" x="11" y="1" width="8" height="18" fill="none" stroke="#ff0000" stroke-width="2"/></svg>)svg";

// Width, height and indent default to a 20 x 20 button with no indent, which matches the size of
// the square SVGs.
std::unique_ptr<SvgButton> makeButton (const SvgButton::Parameters& parameters, juce::Component& parent, int width = 20,
                                       int height = 20, int edgeIndent = 0)
{
    auto button = std::make_unique<SvgButton> (parameters);
    button->setEdgeIndent (edgeIndent);
    button->setSize (width, height);
    parent.addAndMakeVisible (*button); // builds the images
    return button;
}

/** The colour the button shows in its middle, on white. */
juce::Colour shownColour (SvgButton& button)
{
    const auto image = tova::test::render (button);
    return image.getPixelAt (button.getWidth() / 2, button.getHeight() / 2);
}

juce::DrawableShape* shapeIn (juce::Drawable* image, const juce::String& id)
{
    // Finds a child drawable by ID and returns it as a shape, or returns null when there is no
    // image.
    return image == nullptr ? nullptr : dynamic_cast<juce::DrawableShape*> (image->findChildWithID (id));
}

//==============================================================================
TEST (SvgButtonImages, FollowTheStateRulesOfTheSecondImage)
{
    // The second image is either absent, shown on hover, or shown when toggled on.
    enum class Second
    {
        none,
        over,
        toggled
    };

    struct Case
    {
        Second second;
        juce::Button::ButtonState state;
        bool toggledOn;
        juce::Colour expected;
    };

    using S = juce::Button::ButtonState;
    // With no second image every state shows red. An over image shows blue when hovered or
    // pressed, whatever the toggle state. A toggled image shows blue in every state while toggled
    // on and never while off.
    const std::vector<Case> cases{
        {Second::none, S::buttonNormal, false, red},
        {Second::none, S::buttonOver, false, red},
        {Second::none, S::buttonDown, false, red},
        {Second::none, S::buttonNormal, true, red},
        {Second::none, S::buttonOver, true, red},
        {Second::over, S::buttonNormal, false, red},
        {Second::over, S::buttonOver, false, blue},
        {Second::over, S::buttonDown, false, blue},
        {Second::over, S::buttonNormal, true, red},
        {Second::over, S::buttonOver, true, blue},
        {Second::toggled, S::buttonNormal, false, red},
        {Second::toggled, S::buttonOver, false, red},
        {Second::toggled, S::buttonDown, false, red},
        {Second::toggled, S::buttonNormal, true, blue},
        {Second::toggled, S::buttonOver, true, blue},
        {Second::toggled, S::buttonDown, true, blue},
    };

    for (const auto& test : cases)
    {
        // No second SVG is passed in the none case, so the button has only its normal image.
        SvgButton::Parameters parameters ("icon", redSquare, test.second == Second::none ? nullptr : blueSquare, noShadow,
                                          juce::Justification::centred);
        parameters.secondIsOverImage = test.second == Second::over;

        juce::Component parent;
        auto button = makeButton (parameters, parent);
        button->setToggleState (test.toggledOn, juce::dontSendNotification);
        button->setState (test.state);

        EXPECT_TRUE (isClose (shownColour (*button), test.expected))
            << "second " << (int) test.second << ", state " << (int) test.state << ", toggled " << test.toggledOn
            << ": " << tova::test::describe (shownColour (*button));
    }
}

TEST (SvgButtonImages, PaintNoBackgroundInEitherToggleState)
{
    juce::Component parent;
    // A button with no SVG at all: rendered over transparent black, its middle stays fully
    // transparent whether it is toggled on or off.
    auto button = makeButton (SvgButton::Parameters ("empty", nullptr, noShadow), parent);

    for (const bool on : {false, true})
    {
        button->setToggleState (on, juce::dontSendNotification);
        EXPECT_EQ (tova::test::render (*button, juce::Colours::transparentBlack).getPixelAt (10, 10).getAlpha(), 0) << on;
    }
}

TEST (SvgButtonImages, AreBuiltOnlyOnceTheButtonHasAParent)
{
    SvgButton button (SvgButton::Parameters ("icon", redSquare, noShadow));
    // Without a parent, no image has been built yet.
    EXPECT_EQ (button.getNormalImage(), nullptr);

    juce::Component parent;
    parent.addAndMakeVisible (button);
    EXPECT_NE (button.getNormalImage(), nullptr);
    parent.removeChildComponent (&button);
}

TEST (SvgButtonColours, ANegativeIdentifierKeepsTheSvgsColours)
{
    juce::Component parent;
    // The parent offers green, but default parameters leave normalColourId at -1, so the SVG's own
    // red is kept for both fill and stroke.
    parent.setColour (iconColourId, juce::Colours::green);
    auto button = makeButton (SvgButton::Parameters ("icon", redIconWithOutline, noShadow), parent);

    EXPECT_EQ (shapeIn (button->getNormalImage(), "solid")->getFill(), juce::FillType (red));
    EXPECT_EQ (shapeIn (button->getNormalImage(), "frame")->getStrokeFill(), juce::FillType (red));
}

TEST (SvgButtonColours, AnIdentifierRecoloursEveryVisibleFillAndStrokeFromTheParents)
{
    juce::Component parent;
    parent.setColour (iconColourId, juce::Colours::green);

    SvgButton::Parameters parameters ("icon", redIconWithOutline, redIconWithOutline, noShadow, juce::Justification::centred);
    parameters.normalColourId = iconColourId;
    parameters.secondColourId = -1;
    // The second image is the over image, so setting buttonOver below switches to it.
    parameters.secondIsOverImage = true;
    auto button = makeButton (parameters, parent);

    auto* normal = button->getNormalImage();
    EXPECT_EQ (shapeIn (normal, "solid")->getFill(), juce::FillType (juce::Colours::green));
    EXPECT_EQ (shapeIn (normal, "frame")->getStrokeFill(), juce::FillType (juce::Colours::green));
    // The frame's fill, declared none in the SVG, stays transparent: only visible fills and
    // strokes take the colour.
    EXPECT_TRUE (shapeIn (normal, "frame")->getFill().colour.isTransparent());

    button->setState (juce::Button::buttonOver);
    EXPECT_EQ (shapeIn (button->getCurrentImage(), "solid")->getFill(), juce::FillType (red)) << "the second keeps its colours";
}

TEST (SvgButtonColours, FollowAParentsChangeOnlyAtTheNextParentOrLookAndFeelChange)
{
    juce::Component parent;
    parent.setColour (iconColourId, juce::Colours::green);
    SvgButton::Parameters parameters ("icon", redSquare, noShadow);
    parameters.normalColourId = iconColourId;
    auto button = makeButton (parameters, parent);
    ASSERT_TRUE (isClose (shownColour (*button), juce::Colours::green));

    // Changing the parent's colour on its own does not rebuild the images.
    parent.setColour (iconColourId, juce::Colours::orange);
    EXPECT_TRUE (isClose (shownColour (*button), juce::Colours::green)) << "not at once";

    // A look-and-feel change makes the button read the parent's colour again.
    button->sendLookAndFeelChange();
    EXPECT_TRUE (isClose (shownColour (*button), juce::Colours::orange));

    juce::Component otherParent;
    otherParent.setColour (iconColourId, juce::Colours::purple);
    // Moving the button to another parent also makes it read the colour again, now from that
    // parent.
    otherParent.addAndMakeVisible (*button);
    EXPECT_TRUE (isClose (shownColour (*button), juce::Colours::purple));
}

TEST (SvgButtonShadow, IsPutBehindThePathsOfBothImagesUnlessTransparent)
{
    for (const bool visible : {false, true})
    {
        // Shadow alpha 0 counts as transparent and adds no shadow; alpha 0.5 must add one.
        SvgButton::Parameters parameters ("icon", redSquare, blueSquare,
                                          juce::DropShadow (juce::Colours::black.withAlpha (visible ? 0.5f : 0.0f), 2, {1, 1}),
                                          juce::Justification::centred);
        juce::Component parent;
        auto button = makeButton (parameters, parent);
        auto* normal = button->getNormalImage();
        // With a second image and the toggled rule, turning the toggle on changes what
        // getNormalImage returns, so both images can be inspected.
        button->setToggleState (true, juce::dontSendNotification);
        auto* toggledOn = button->getNormalImage();
        EXPECT_NE (normal, toggledOn);

        for (auto* image : {normal, toggledOn})
        {
            ASSERT_NE (image, nullptr);
            // A visible shadow is the first child of each image, so it is drawn before the image's
            // paths.
            const auto* first = image->getChildComponent (0);
            EXPECT_EQ (dynamic_cast<const kostrel::BlurredPath*> (first) != nullptr, visible) << visible;
        }
    }
}

TEST (SvgButtonParsing, SkipsATextThatIsNotAnSvgDocument)
{
    // Malformed text, well-formed XML that is not SVG, and an empty string.
    for (const char* bad : {"not xml at all <<<", "<html><body/></html>", ""})
    {
        juce::Component parent;
        SvgButton::Parameters parameters ("icon", bad, blueSquare, noShadow, juce::Justification::centred);
        parameters.secondIsOverImage = true;
        auto button = makeButton (parameters, parent);

        // The bad first text leaves no normal image, so the middle shows the white render
        // background.
        EXPECT_EQ (button->getNormalImage(), nullptr) << bad;
        EXPECT_TRUE (isClose (shownColour (*button), juce::Colours::white)) << bad;

        button->setState (juce::Button::buttonOver);
        EXPECT_TRUE (isClose (shownColour (*button), blue)) << "the good image still shows: " << bad;
    }
}

//==============================================================================
juce::String squareOfSize (float x, float y, float size)
{
    // A 100 x 100 SVG document that holds one red square; the placement checks expect the image
    // bounds to be the square's bounds, not the document's.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\"><rect x=\"" + juce::String (x) + "\" y=\"" + juce::String (y) + "\" width=\"" + juce::String (size) + "\" height=\"" + juce::String (size) + "\" fill=\"#ff0000\"/></svg>";
}

TEST (SvgButtonPlacement, MovesTheImageByTheJustificationWithoutScalingIt)
{
    struct Case
    {
        int justification, indent, width, height;
        float imageX, imageY, imageSize;
        juce::Point<float> expected;
    };

    // Traced for the square at (5, 5) of size 10 with centring: 3 + 17 - 5 = 15 and 3 + 12 - 5 =
    // 10, so the square's own bounds are centred and its offset inside the document is dropped.
    // With justification 9 the square lands at the indent, (3, 3); with 18 and size 27.5, x is 40
    // - 3 - 27.5 = 9.5.
    const std::vector<Case> cases{
        {36, 3, 40, 30, 0.0f, 0.0f, 27.0f, {6.0f, 1.0f}}, // trunc(3 + 17 - 13.5), trunc(3 + 12 - 13.5)
        {9, 3, 40, 30, 0.0f, 0.0f, 27.0f, {3.0f, 3.0f}},
        {10, 3, 40, 30, 0.0f, 0.0f, 27.0f, {10.0f, 3.0f}},
        {17, 3, 40, 30, 0.0f, 0.0f, 27.0f, {3.0f, 0.0f}},
        {18, 3, 40, 30, 0.0f, 0.0f, 27.0f, {10.0f, 0.0f}},
        {33, 3, 40, 30, 0.0f, 0.0f, 27.0f, {3.0f, 1.0f}},
        {34, 3, 40, 30, 0.0f, 0.0f, 27.0f, {10.0f, 1.0f}},
        {12, 3, 40, 30, 5.0f, 7.0f, 27.0f, {5.0f, 7.0f}}, // not in the table: where the image lies
        {0, 3, 40, 30, 5.0f, 7.0f, 27.0f, {5.0f, 7.0f}},
        {9, 3, 40, 30, 5.0f, 7.0f, 10.0f, {3.0f, 3.0f}},
        {36, 3, 40, 30, 5.0f, 5.0f, 10.0f, {15.0f, 10.0f}},
        // Negative moves are truncated toward zero: dx = trunc(3 + 12 - 20.5) = -5, not -6.
        {36, 3, 30, 30, 0.0f, 0.0f, 41.0f, {-5.0f, -5.0f}},
        // An indent beyond half the size leaves no room: trunc(8 + 0 - 13.5) = -5.
        {36, 8, 10, 10, 0.0f, 0.0f, 27.0f, {-5.0f, -5.0f}},
        // Only the centring truncates: the corners keep fractions (3 + 24 - 27.5 = -0.5).
        {18, 3, 40, 30, 0.0f, 0.0f, 27.5f, {9.5f, -0.5f}},
        {36, 3, 40, 30, 0.0f, 0.0f, 27.5f, {6.0f, 1.0f}},
    };

    for (const auto& test : cases)
    {
        const auto svg = squareOfSize (test.imageX, test.imageY, test.imageSize);
        SvgButton::Parameters parameters ("icon", svg.toRawUTF8(), noShadow);
        parameters.justification = test.justification;
        juce::Component parent;
        auto button = makeButton (parameters, parent, test.width, test.height, test.indent);

        const auto bounds = button->getImageBounds();
        EXPECT_EQ (bounds.getPosition(), test.expected) << "justification " << test.justification << ", image " << test.imageSize;
        EXPECT_FLOAT_EQ (bounds.getWidth(), test.imageSize);
        EXPECT_FLOAT_EQ (bounds.getHeight(), test.imageSize);

        // The button fits the image into that rectangle: a pure move.
        const auto transform = button->getCurrentImage()->getTransform();
        EXPECT_FLOAT_EQ (transform.mat00, 1.0f);
        EXPECT_FLOAT_EQ (transform.mat11, 1.0f);
        // The translation is the placed position minus where the square lies in the SVG: for the
        // (5, 7) square placed at (3, 3) that is (-2, -4).
        EXPECT_FLOAT_EQ (transform.mat02, test.expected.x - test.imageX);
        EXPECT_FLOAT_EQ (transform.mat12, test.expected.y - test.imageY);
    }
}

TEST (SvgButtonPlacement, TheIconLiesWhereTheCentringPutsIt)
{
    const auto svg = squareOfSize (0.0f, 0.0f, 27.0f);
    juce::Component parent;
    // A 27 x 27 square centred in a 40 x 30 button with indent 3 lands at (6, 1), so it covers
    // pixels 6 to 32 across and 1 to 27 down; each white check sits one pixel outside an edge.
    auto button = makeButton (SvgButton::Parameters ("icon", svg.toRawUTF8(), noShadow), parent, 40, 30, 3);

    const auto image = tova::test::render (*button);
    EXPECT_TRUE (isClose (image.getPixelAt (6, 1), red));
    EXPECT_TRUE (isClose (image.getPixelAt (32, 27), red));
    EXPECT_TRUE (isClose (image.getPixelAt (5, 10), juce::Colours::white));
    EXPECT_TRUE (isClose (image.getPixelAt (33, 10), juce::Colours::white));
    EXPECT_TRUE (isClose (image.getPixelAt (20, 0), juce::Colours::white));
    EXPECT_TRUE (isClose (image.getPixelAt (20, 28), juce::Colours::white));
}

TEST (SvgButtonParameters, ConvenienceRecordsUseTheSvgsColoursAndTheToggledRule)
{
    // The five-argument form takes a second SVG but leaves both colour identifiers at -1 and uses
    // the toggled rule.
    const SvgButton::Parameters two ("two", redSquare, blueSquare, noShadow, 9);
    EXPECT_EQ (two.name, "two");
    EXPECT_EQ (two.normalColourId, -1);
    EXPECT_EQ (two.secondColourId, -1);
    EXPECT_FALSE (two.secondIsOverImage);
    EXPECT_EQ (two.justification, 9);

    // The three-argument form has no second SVG and uses justification 36, the value that the
    // placement rows use for centring.
    const SvgButton::Parameters one ("one", redSquare, noShadow);
    EXPECT_EQ (one.secondSvg, nullptr);
    EXPECT_EQ (one.justification, 36);
    EXPECT_EQ (one.normalColourId, -1);
    EXPECT_FALSE (one.secondIsOverImage);
}
} // namespace
