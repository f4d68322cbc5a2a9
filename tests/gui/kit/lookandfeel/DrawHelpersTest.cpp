/*
 * Exercises DrawHelpers, which holds a stack of configurations, each with an enabled and a
 * disabled State of fill, shade and outline colours plus corner, shade and outline sizes. push
 * copies the top entry and pop removes it but never the base, while ScopedConfiguration pushes a
 * copy for the length of a scope. createShape and drawShape read the chosen state, squaring
 * corners and dropping shades along edges flagged as connected. The static helpers are checked by
 * rendering through tova::test::draw and sampling pixels, so each expectation is a colour, alpha
 * or brightness at a chosen point.
 */
#include "support/Pixels.h"

#include "kit/lookandfeel/DrawHelpers.h"

#include <gtest/gtest.h>

namespace
{
using kostrel::DrawHelpers;
using tova::test::brightnessAt;
using tova::test::isClose;

// Edge flags taken from juce::Button's connected-edge bits; the shape and shade tests combine them
// with '|'.
constexpr int left = juce::Button::ConnectedOnLeft;
constexpr int right = juce::Button::ConnectedOnRight;
constexpr int top = juce::Button::ConnectedOnTop;
constexpr int bottom = juce::Button::ConnectedOnBottom;

// Black shades and distinct outline colours let a pixel tell which colour was picked, and an
// outline thickness of 0 keeps the outline off unless a test sets it; corners are 8 and shades 6.
DrawHelpers::State makeState (juce::Colour fill)
{
    DrawHelpers::State state;
    state.fill = fill;
    state.topShade = juce::Colours::black;
    state.sideShade = juce::Colours::black;
    state.outline = juce::Colours::red;
    state.outlineHighlighted = juce::Colours::green;
    state.outlineToggled = juce::Colours::blue;
    state.cornerSize = 8.0f;
    state.shadeSize = 6.0f;
    state.outlineThickness = 0.0f;
    return state;
}

DrawHelpers::Configuration makeConfiguration()
{
    // The enabled state fills white and the disabled one grey, so the fill shows which state a
    // drawing used.
    return {makeState (juce::Colours::white), makeState (juce::Colours::grey)};
}

//==============================================================================
TEST (DrawHelpersStack, NeverEmptiesAndPopsOnlyWhatWasPushed)
{
    DrawHelpers helpers (makeConfiguration());

    // Popping more than was pushed leaves the base configuration in place.
    helpers.pop();
    helpers.pop();
    EXPECT_EQ (helpers.getConfiguration().enabled.fill, juce::Colours::white) << "the base stays";

    // After push, edits through getConfiguration change the pushed copy, which getState reads
    // while it is on top; pop then brings back the untouched base.
    helpers.push();
    helpers.getConfiguration().enabled.fill = juce::Colours::red;
    EXPECT_EQ (helpers.getState (true).fill, juce::Colours::red);

    helpers.pop();
    EXPECT_EQ (helpers.getState (true).fill, juce::Colours::white);
    EXPECT_EQ (helpers.getState (false).fill, juce::Colours::grey);
}

TEST (DrawHelpersStack, AScopeEditsACopyAndRestoresThePreviousConfiguration)
{
    DrawHelpers helpers (makeConfiguration());

    {
        DrawHelpers::ScopedConfiguration outer (helpers);
        // The scope's own getConfiguration edits the copy it pushed, and the helpers see the
        // change at once.
        outer.getConfiguration().enabled.fill = juce::Colours::red;
        EXPECT_EQ (helpers.getState (true).fill, juce::Colours::red);

        {
            DrawHelpers::ScopedConfiguration inner (helpers);
            EXPECT_EQ (inner.getConfiguration().enabled.fill, juce::Colours::red) << "a scope starts from the current one";
            // This change to the disabled corner size is undone when the inner scope ends, so the
            // disabled state reads 8 again afterwards.
            inner.getConfiguration().disabled.cornerSize = 1.0f;
            inner.getConfiguration().enabled.fill = juce::Colours::blue;
            EXPECT_EQ (helpers.getState (true).fill, juce::Colours::blue);
        }

        EXPECT_EQ (helpers.getState (true).fill, juce::Colours::red);
        EXPECT_EQ (helpers.getState (false).cornerSize, 8.0f);
    }

    EXPECT_EQ (helpers.getState (true).fill, juce::Colours::white);
}

TEST (DrawHelpersStack, AScopeEndingOnTheBaseRemovesNothing)
{
    DrawHelpers helpers (makeConfiguration());
    // Held in a unique_ptr so the scope can be ended at a chosen point after the stray pop.
    auto scope = std::make_unique<DrawHelpers::ScopedConfiguration> (helpers);
    scope->getConfiguration().enabled.fill = juce::Colours::red;
    helpers.pop(); // someone else popped the scope's configuration

    // The scope ends with only the base left on the stack; the base survives, so the fill stays
    // white.
    scope.reset();

    EXPECT_EQ (helpers.getState (true).fill, juce::Colours::white);
}

//==============================================================================
TEST (DrawHelpersShape, RoundsOnlyCornersWhoseEdgesAreBothFree)
{
    DrawHelpers helpers (makeConfiguration());
    // Each sample point lies half a pixel inside a corner, where the 8-unit rounding cuts the
    // shape away, so it is inside only when that corner is square. A connected edge squares both
    // of its corners, so top | bottom or left | right squares all four.
    const juce::Rectangle<float> area (0.0f, 0.0f, 40.0f, 30.0f);

    struct Case
    {
        int flags;
        bool squareTopLeft, squareTopRight, squareBottomLeft, squareBottomRight;
    };

    const std::vector<Case> cases{
        {0, false, false, false, false},
        {left, true, false, true, false},
        {right, false, true, false, true},
        {top, true, true, false, false},
        {bottom, false, false, true, true},
        {left | right, true, true, true, true},
        {top | bottom, true, true, true, true},
        {left | top, true, true, true, false},
    };

    for (const auto& test : cases)
    {
        // The third argument picks the enabled state.
        const auto shape = helpers.createShape (area, test.flags, true);
        EXPECT_EQ (shape.contains (0.5f, 0.5f), test.squareTopLeft) << test.flags;
        EXPECT_EQ (shape.contains (39.5f, 0.5f), test.squareTopRight) << test.flags;
        EXPECT_EQ (shape.contains (0.5f, 29.5f), test.squareBottomLeft) << test.flags;
        EXPECT_EQ (shape.contains (39.5f, 29.5f), test.squareBottomRight) << test.flags;
    }
}

TEST (DrawHelpersShape, CornerSizeComesFromTheChosenState)
{
    auto configuration = makeConfiguration();
    configuration.disabled.cornerSize = 0.0f;
    DrawHelpers helpers (configuration);
    const juce::Rectangle<float> area (0.0f, 0.0f, 40.0f, 30.0f);

    // Enabled keeps corner size 8 and cuts the corner pixel away; disabled has corner size 0 and
    // keeps it.
    EXPECT_FALSE (helpers.createShape (area, 0, true).contains (0.5f, 0.5f));
    EXPECT_TRUE (helpers.createShape (area, 0, false).contains (0.5f, 0.5f));
}

TEST (DrawHelpersShape, ShadesTopAndSidesButNeverTheBottomOrAConnectedEdge)
{
    struct Case
    {
        int flags;
        bool topShade, leftShade, rightShade;
    };

    const std::vector<Case> cases{
        {0, true, true, true},
        {top, false, true, true},
        {left | right, true, false, false},
        {bottom, true, true, true},
        {left, true, false, true},
    };

    for (const auto& test : cases)
    {
        // Each case gets fresh helpers. Samples sit in the middle of each edge, and a pixel more
        // than 0.5 darker than the white centre counts as shaded. A flag removes its own edge's
        // shade, and a bottom flag changes nothing because the bottom is never shaded.
        DrawHelpers helpers (makeConfiguration());
        const auto image = tova::test::draw (
            40, 40, [&] (juce::Graphics& g)
            { helpers.drawShape (g, {0.0f, 0.0f, 40.0f, 40.0f}, false, false, test.flags); },
            juce::Colours::transparentWhite);

        const auto centre = brightnessAt (image, 20, 20);
        EXPECT_FLOAT_EQ (centre, 1.0f) << test.flags;
        EXPECT_EQ (brightnessAt (image, 20, 0) < centre - 0.5f, test.topShade) << "top, flags " << test.flags;
        EXPECT_EQ (brightnessAt (image, 0, 20) < centre - 0.5f, test.leftShade) << "left, flags " << test.flags;
        EXPECT_EQ (brightnessAt (image, 39, 20) < centre - 0.5f, test.rightShade) << "right, flags " << test.flags;
        EXPECT_FLOAT_EQ (brightnessAt (image, 20, 39), centre) << "no bottom shade, flags " << test.flags;
    }
}

TEST (DrawHelpersShape, LeftAndRightConnectedDrawsFourSquareCorners)
{
    DrawHelpers helpers (makeConfiguration());
    const auto image = tova::test::draw (
        40, 40, [&] (juce::Graphics& g)
        { helpers.drawShape (g, {0.0f, 0.0f, 40.0f, 40.0f}, false, false, left | right); },
        juce::Colours::transparentWhite);

    // JUCE's rasteriser leaves the last column of a filled rectangle at alpha 253.
    for (auto [x, y] : {std::pair{0, 0}, {39, 0}, {0, 39}, {39, 39}})
        EXPECT_GT (image.getPixelAt (x, y).getAlpha(), 250) << x << "," << y;

    // With no flags the bottom-left corner is rounded, so its corner pixel stays fully
    // transparent.
    const auto rounded = tova::test::draw (
        40, 40, [&] (juce::Graphics& g)
        { helpers.drawShape (g, {0.0f, 0.0f, 40.0f, 40.0f}, false, false, 0); },
        juce::Colours::transparentWhite);
    EXPECT_EQ (rounded.getPixelAt (0, 39).getAlpha(), 0);
}

TEST (DrawHelpersShape, OutlineFollowsToggledThenHighlightedInTheChosenState)
{
    auto configuration = makeConfiguration();
    // An outline thickness of 1 with no corners and no shades leaves the edge pixels showing only
    // the outline colour.
    configuration.enabled.outlineThickness = 1.0f;
    configuration.disabled.outlineThickness = 1.0f;
    configuration.disabled.outline = juce::Colours::yellow;
    configuration.enabled.cornerSize = 0.0f;
    configuration.disabled.cornerSize = 0.0f;
    configuration.enabled.shadeSize = 0.0f;
    configuration.disabled.shadeSize = 0.0f;
    DrawHelpers helpers (configuration);

    struct Case
    {
        bool toggled, highlighted, enabled;
        juce::Colour expected;
    };

    // Toggled beats highlighted, either beats the plain outline, and a disabled draw uses the
    // disabled state's yellow outline with its grey fill.
    const std::vector<Case> cases{
        {false, false, true, juce::Colours::red},
        {false, true, true, juce::Colours::green},
        {true, false, true, juce::Colours::blue},
        {true, true, true, juce::Colours::blue},
        {false, false, false, juce::Colours::yellow},
    };

    for (const auto& test : cases)
    {
        // The chosen colour is checked directly, then at the left and right edges of a drawn
        // shape, with the centre showing the state's fill.
        EXPECT_EQ (helpers.getOutlineColour (test.toggled, test.highlighted, test.enabled), test.expected);

        const auto image = tova::test::draw (20, 20, [&] (juce::Graphics& g)
                                             { helpers.drawShape (g, {0.0f, 0.0f, 20.0f, 20.0f}, test.toggled,
                                                                  test.highlighted, test.enabled, top | left | right); });
        EXPECT_TRUE (isClose (image.getPixelAt (0, 10), test.expected)) << tova::test::describe (image.getPixelAt (0, 10));
        EXPECT_TRUE (isClose (image.getPixelAt (19, 10), test.expected));
        EXPECT_TRUE (isClose (image.getPixelAt (10, 10), test.enabled ? juce::Colours::white : juce::Colours::grey));
    }
}

//==============================================================================
TEST (DrawBox, AnEmptyRectangleDrawsNothing)
{
    // A zero width and a negative height both count as empty.
    for (auto area : {juce::Rectangle<float> (5.0f, 5.0f, 0.0f, 10.0f), juce::Rectangle<float> (5.0f, 5.0f, 10.0f, -1.0f)})
    {
        const auto image = tova::test::draw (
            20, 20, [&] (juce::Graphics& g)
            { DrawHelpers::drawBox (g, area, 2.0f, 1.0f, juce::Colours::red, juce::Colours::blue,
                                    3.0f, juce::Colours::black); },
            juce::Colours::transparentWhite);
        EXPECT_TRUE (image.getPixelAt (5, 5).isTransparent());
        EXPECT_TRUE (image.getPixelAt (10, 10).isTransparent());
    }
}

TEST (DrawBox, DrawsTheOutlineOnlyWhenItDiffersFromTheFill)
{
    // The edge pixel at x 0 shows the outline colour whether it matches the fill or not.
    const auto boxWithOutline = [] (juce::Colour outline)
    {
        return tova::test::draw (
            20, 20, [&] (juce::Graphics& g)
            { DrawHelpers::drawBox (g, {0.0f, 0.0f, 20.0f, 20.0f}, 0.0f, 2.0f, juce::Colours::red,
                                    outline, 0.0f, juce::Colours::black); },
            juce::Colours::transparentWhite);
    };

    EXPECT_TRUE (isClose (boxWithOutline (juce::Colours::red).getPixelAt (0, 10), juce::Colours::red));
    EXPECT_TRUE (isClose (boxWithOutline (juce::Colours::blue).getPixelAt (0, 10), juce::Colours::blue));

    // A half-transparent outline painted over the same half-transparent fill would make the edge
    // more opaque than the centre, so equal pixels show the outline was skipped.
    const auto translucentRed = juce::Colours::red.withAlpha (0.5f);
    const auto sameColourTwice = tova::test::draw (
        20, 20, [&] (juce::Graphics& g)
        { DrawHelpers::drawBox (g, {0.0f, 0.0f, 20.0f, 20.0f}, 0.0f, 2.0f, translucentRed,
                                translucentRed, 0.0f, juce::Colours::black); },
        juce::Colours::transparentWhite);
    EXPECT_EQ (sameColourTwice.getPixelAt (0, 10), sameColourTwice.getPixelAt (10, 10)) << "no outline painted over the fill";
}

TEST (DrawBox, ShadesTheTopAtFullAndTheSidesAtHalfStrength)
{
    const auto image = tova::test::draw (40, 40, [] (juce::Graphics& g)
                                         { DrawHelpers::drawBox (g, {0.0f, 0.0f, 40.0f, 40.0f}, 0.0f, 0.0f, juce::Colours::white,
                                                                 juce::Colours::white, 8.0f, juce::Colours::black); });

    // Sampled in the middle of each edge: the top band reaches near black, the side bands are
    // about half as dark, and the bottom has no band.
    const auto centre = brightnessAt (image, 20, 20);
    const auto topBand = brightnessAt (image, 20, 0);
    const auto leftBand = brightnessAt (image, 0, 20);
    const auto rightBand = brightnessAt (image, 39, 20);

    EXPECT_FLOAT_EQ (centre, 1.0f);
    EXPECT_LT (topBand, 0.1f);
    EXPECT_NEAR (leftBand, 0.5f, 0.08f);
    EXPECT_NEAR (rightBand, leftBand, 0.05f);
    EXPECT_FLOAT_EQ (brightnessAt (image, 20, 39), centre) << "no bottom band";
}

TEST (DrawBox, ATransparentFillLeavesTheBackground)
{
    const auto image = tova::test::draw (20, 20, [] (juce::Graphics& g)
                                         { DrawHelpers::drawBox (g, {0.0f, 0.0f, 20.0f, 20.0f}, 0.0f, 1.0f, juce::Colours::transparentBlack,
                                                                 juce::Colours::blue, 0.0f, juce::Colours::black); });

    // The default white background of tova::test::draw shows through the transparent fill, while
    // the outline still paints the edge blue.
    EXPECT_TRUE (isClose (image.getPixelAt (10, 10), juce::Colours::white));
    EXPECT_TRUE (isClose (image.getPixelAt (0, 10), juce::Colours::blue));
}

//==============================================================================
TEST (CreateTextPath, ReducesATextThatIsTooWideToTheAreasWidth)
{
    const juce::Font font (30.0f);
    // Measured in a very large area with no flags to get the text's own size; the target area is
    // then half that width.
    const auto natural = DrawHelpers::createTextPath ("Kostrel", font, {0.0f, 0.0f, 1000.0f, 1000.0f}, 0).getBounds();
    const juce::Rectangle<float> area (10.0f, 20.0f, natural.getWidth() / 2.0f, 200.0f);

    const auto fitted = DrawHelpers::createTextPath ("Kostrel", font, area, 0).getBounds();

    // The path is scaled uniformly to the area's width, so its height halves too.
    EXPECT_NEAR (fitted.getWidth(), area.getWidth(), 1.0e-3f);
    EXPECT_NEAR (fitted.getHeight(), natural.getHeight() / 2.0f, 1.0e-3f) << "keeps its proportions";
}

TEST (CreateTextPath, ReducesATextThatIsTooTallToTheAreasHeight)
{
    const juce::Font font (40.0f);
    const juce::Rectangle<float> area (0.0f, 0.0f, 1000.0f, 10.0f);

    // 'Hg' spans from ascender to descender, and at size 40 it is taller than the 10-unit area, so
    // it is scaled down to exactly that height.
    const auto fitted = DrawHelpers::createTextPath ("Hg", font, area, 0).getBounds();

    EXPECT_NEAR (fitted.getHeight(), 10.0f, 1.0e-3f);
}

TEST (CreateTextPath, PlacesTheTextByTheJustificationFlags)
{
    const juce::Font font (20.0f);
    const juce::Rectangle<float> area (100.0f, 50.0f, 300.0f, 80.0f);

    struct Case
    {
        int flags;
        juce::String horizontal, vertical;
    };

    const std::vector<Case> cases{
        {juce::Justification::topLeft, "left", "top"},
        {juce::Justification::bottomRight, "right", "bottom"},
        {juce::Justification::centred, "centre", "centre"},
        {juce::Justification::centredLeft, "left", "centre"},
        {juce::Justification::centredTop, "centre", "top"},
        {0, "centre", "centre"},
    };

    for (const auto& test : cases)
    {
        // For each flag, the offset is measured between the matching edges or centres of text and
        // area; flags of 0 centre on both axes.
        const auto bounds = DrawHelpers::createTextPath ("Text", font, area, test.flags).getBounds();
        const auto x = test.horizontal == "left"    ? bounds.getX() - area.getX()
                       : test.horizontal == "right" ? bounds.getRight() - area.getRight()
                                                    : bounds.getCentreX() - area.getCentreX();
        const auto y = test.vertical == "top"      ? bounds.getY() - area.getY()
                       : test.vertical == "bottom" ? bounds.getBottom() - area.getBottom()
                                                   : bounds.getCentreY() - area.getCentreY();
        EXPECT_NEAR (x, 0.0f, 1.0e-3f) << test.flags;
        EXPECT_NEAR (y, 0.0f, 1.0e-3f) << test.flags;
        EXPECT_LT (bounds.getWidth(), area.getWidth()) << "a text that fits is not enlarged";
    }
}

//==============================================================================
juce::Image whiteSquare (int width, int height)
{
    // An opaque white ARGB software image, used as a mask that the current colour fills.
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    image.clear (image.getBounds(), juce::Colours::white);
    return image;
}

TEST (DrawImageHalved, ReducesByPowersOfTwoAndCentres)
{
    struct Case
    {
        int imageWidth, imageHeight;
        juce::Rectangle<int> area, expected;
    };

    // Trace: a 64 by 64 image in a 20 by 20 area halves to 32 and then 16, which fits, and is
    // centred with an offset of (20 - 16) / 2 = 2. The 64 by 16 image halves once to 32 by 8 and
    // is centred at (40 - 32) / 2 = 4 and (40 - 8) / 2 = 16. A 40 by 40 image already fits and is
    // drawn as it is.
    const std::vector<Case> cases{
        {64, 64, {0, 0, 20, 20}, {2, 2, 16, 16}},
        {64, 64, {10, 10, 20, 20}, {12, 12, 16, 16}},
        {16, 16, {0, 0, 40, 40}, {12, 12, 16, 16}}, // never enlarged
        {64, 16, {0, 0, 40, 40}, {4, 16, 32, 8}},
        {40, 40, {0, 0, 40, 40}, {0, 0, 40, 40}},
    };

    for (const auto& test : cases)
    {
        const auto image = tova::test::draw (
            60, 60, [&] (juce::Graphics& g)
            {
                                                 g.setColour (juce::Colours::red);
                                                 DrawHelpers::drawImageHalved (g, whiteSquare (test.imageWidth, test.imageHeight), test.area); },
            juce::Colours::transparentWhite);

        const auto& r = test.expected;
        // A pixel counts as drawn when its alpha exceeds 200; the first and last pixels of the
        // expected rectangle must be drawn, and the pixels just past each edge must not.
        const auto inside = [&] (int x, int y)
        { return image.getPixelAt (x, y).getAlpha() > 200; };
        EXPECT_TRUE (inside (r.getX(), r.getY())) << r.toString();
        EXPECT_TRUE (inside (r.getRight() - 1, r.getBottom() - 1)) << r.toString();
        EXPECT_FALSE (inside (r.getX() - 1, r.getCentreY())) << r.toString();
        EXPECT_FALSE (inside (r.getRight(), r.getCentreY())) << r.toString();
        EXPECT_FALSE (inside (r.getCentreX(), r.getY() - 1)) << r.toString();
        EXPECT_FALSE (inside (r.getCentreX(), r.getBottom())) << r.toString();
        EXPECT_TRUE (isClose (image.getPixelAt (r.getCentreX(), r.getCentreY()), juce::Colours::red)) << "drawn in the current colour";
    }
}

TEST (DrawImageHalved, AnEmptyAreaDrawsNothingAndReturns)
{
    // A zero width and a negative size are both empty, so the image stays transparent.
    for (auto area : {juce::Rectangle<int> (5, 5, 0, 10), juce::Rectangle<int> (5, 5, -4, -4)})
    {
        const auto image = tova::test::draw (
            20, 20, [&] (juce::Graphics& g)
            {
                                                 g.setColour (juce::Colours::red);
                                                 DrawHelpers::drawImageHalved (g, whiteSquare (8, 8), area); },
            juce::Colours::transparentWhite);
        EXPECT_TRUE (image.getPixelAt (5, 5).isTransparent());
    }
}

TEST (DrawImageWithin, DrawsTheImageAsAMaskInTheCurrentColour)
{
    auto mask = juce::Image (juce::Image::ARGB, 10, 10, true, juce::SoftwareImageType());
    mask.clear ({0, 0, 5, 10}, juce::Colours::white); // left half opaque, right half clear

    const auto image = tova::test::draw (20, 20, [&] (juce::Graphics& g)
                                         {
                                             g.setColour (juce::Colours::blue);
                                             DrawHelpers::drawImageWithin (g, mask, { 0, 0, 20, 20 }, juce::RectanglePlacement::stretchToFit); });

    // Stretched to 20 by 20, the opaque left half paints blue and the clear right half leaves the
    // white background.
    EXPECT_TRUE (isClose (image.getPixelAt (4, 10), juce::Colours::blue));
    EXPECT_TRUE (isClose (image.getPixelAt (15, 10), juce::Colours::white));
}

//==============================================================================
TEST (DrawArrow, PointsUpOrDownCentredInTheArea)
{
    for (const bool down : {false, true})
    {
        // After the colour come a scale of 1 and a height-to-width ratio of 0.707, matching the
        // 100 by 70.7 triangle; down swaps apex and base.
        const auto image = tova::test::draw (100, 100, [&] (juce::Graphics& g)
                                             { DrawHelpers::drawArrow (g, {0.0f, 0.0f, 100.0f, 100.0f}, juce::Colours::black, 1.0f, 0.707f, down); });

        // The triangle is 100 wide and 70.7 high, centred vertically: from y 14.65 to 85.35.
        const auto apexY = down ? 83 : 17;
        const auto baseY = down ? 17 : 83;
        // The centre column is dark near the apex, and a point 40 to the side is light there but
        // dark at the base row; points above and below the triangle stay light.
        EXPECT_LT (brightnessAt (image, 50, apexY), 0.1f) << down;
        EXPECT_GT (brightnessAt (image, 10, apexY), 0.9f) << "narrow at the apex " << down;
        EXPECT_LT (brightnessAt (image, 10, baseY), 0.1f) << "wide at the base " << down;
        EXPECT_GT (brightnessAt (image, 50, 10), 0.9f);
        EXPECT_GT (brightnessAt (image, 50, 90), 0.9f);
    }
}

TEST (DrawArrow, ScalesAboutItsCentre)
{
    const auto image = tova::test::draw (100, 100, [] (juce::Graphics& g)
                                         { DrawHelpers::drawArrow (g, {0.0f, 0.0f, 100.0f, 100.0f}, juce::Colours::black, 0.4f, 0.707f, false); });

    // 40 wide and 28.3 high about (50, 50): the base runs from x 30 to 70 at y 64.1.
    EXPECT_LT (brightnessAt (image, 50, 55), 0.1f);
    // x 32 lies just inside the base end at 30 and x 27 just outside; y 67 is below the base, and
    // y 33 is above the apex at 50 - 14.15 = 35.85.
    EXPECT_LT (brightnessAt (image, 32, 63), 0.5f);
    EXPECT_GT (brightnessAt (image, 27, 63), 0.9f);
    EXPECT_GT (brightnessAt (image, 50, 67), 0.9f);
    EXPECT_GT (brightnessAt (image, 50, 33), 0.9f);
}

//==============================================================================
juce::Path square (float x, float y, float size)
{
    juce::Path path;
    path.addRectangle (x, y, size, size);
    return path;
}

juce::Image innerShadowOnWhite (const juce::Path& shape, juce::DropShadow shadow)
{
    // Draws only the inner shadow of a shape onto a 60 by 60 image with draw's default white
    // background.
    return tova::test::draw (60, 60, [&] (juce::Graphics& g)
                             { DrawHelpers::drawInnerShadow (g, shape, shadow); });
}

TEST (DrawInnerShadow, ADownwardOffsetDarkensTheTopInsideMoreThanTheBottom)
{
    // A black shadow of radius 3 moved down by 3. The square spans 10 to 50, so row 10 is its top
    // inner edge and row 49 its bottom one.
    const auto image = innerShadowOnWhite (square (10.0f, 10.0f, 40.0f), {juce::Colours::black, 3, {0, 3}});

    const auto topRow = brightnessAt (image, 30, 10);
    const auto bottomRow = brightnessAt (image, 30, 49);

    EXPECT_LT (topRow, 0.5f);
    EXPECT_GT (bottomRow, topRow + 0.3f);
    EXPECT_FLOAT_EQ (brightnessAt (image, 30, 30), 1.0f) << "the middle stays untouched";
}

TEST (DrawInnerShadow, WithoutOffsetDarkensEveryEdgeEvenly)
{
    // With no offset, the four inner edges darken to within 0.02 of each other.
    const auto image = innerShadowOnWhite (square (10.0f, 10.0f, 40.0f), {juce::Colours::black, 3, {}});

    const auto topEdge = brightnessAt (image, 30, 10);
    EXPECT_LT (topEdge, 0.9f);
    EXPECT_NEAR (brightnessAt (image, 30, 49), topEdge, 0.02f);
    EXPECT_NEAR (brightnessAt (image, 10, 30), topEdge, 0.02f);
    EXPECT_NEAR (brightnessAt (image, 49, 30), topEdge, 0.02f);
    EXPECT_FLOAT_EQ (brightnessAt (image, 30, 30), 1.0f);
}

TEST (DrawInnerShadow, DrawsNothingOutsideTheShapeAndRestoresTheClip)
{
    const auto image = tova::test::draw (60, 60, [] (juce::Graphics& g)
                                         {
                                             // The red square drawn after the shadow lies outside
                                             // the shape, so it appears only if drawInnerShadow
                                             // gave the caller's clip back.
                                             DrawHelpers::drawInnerShadow (g, square (10.0f, 10.0f, 40.0f), { juce::Colours::black, 3, { 0, 3 } });
                                             g.setColour (juce::Colours::red);
                                             g.fillRect (0, 55, 5, 5); });

    // Points 5 units outside each side of the square stay pure white.
    for (auto [x, y] : {std::pair{5, 30}, {30, 5}, {30, 55}, {55, 30}})
        EXPECT_FLOAT_EQ (brightnessAt (image, x, y), 1.0f) << x << "," << y;

    EXPECT_TRUE (isClose (image.getPixelAt (2, 57), juce::Colours::red)) << "the clip is the caller's again";
}

TEST (DrawInnerShadow, AnEmptyPathDrawsNothing)
{
    const auto image = innerShadowOnWhite (juce::Path(), {juce::Colours::black, 3, {0, 3}});

    // Samples every third pixel; all of them stay white.
    for (int y = 0; y < 60; y += 3)
        for (int x = 0; x < 60; x += 3)
            ASSERT_FLOAT_EQ (brightnessAt (image, x, y), 1.0f) << x << "," << y;
}
} // namespace
