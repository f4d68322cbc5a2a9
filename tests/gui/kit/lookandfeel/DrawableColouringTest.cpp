/*
 * Tests three helpers that work on juce::Drawable trees: setDrawableColour, addDropShadowsToPaths,
 * and the BlurredPath component that the shadows are made of. Most tests parse a small SVG into a
 * Drawable with parseSvg, find the shapes they care about by SVG id through findById and
 * shapeWithId, and apply a helper. They then check fills, child order and bounds, or draw the
 * result into an image with the shared pixel helpers and sample single pixels. The SVG strings are
 * the fixtures: each element's id and attributes select one case, such as an unfilled outline or a
 * gradient whose stops are all transparent.
 */
#include "support/Pixels.h"

#include "kit/base/ComponentQuery.h"
#include "kit/lookandfeel/BlurredPath.h"
#include "kit/lookandfeel/DrawableColouring.h"

#include <gtest/gtest.h>

namespace
{
using tova::test::isClose;

// Returns null when the text is not well-formed XML, so createFromSVG only ever sees a parsed
// element and callers assert on null before using the result.
std::unique_ptr<juce::Drawable> parseSvg (const char* text)
{
    const auto xml = juce::parseXML (juce::String (text));
    return xml != nullptr ? juce::Drawable::createFromSVG (*xml) : nullptr;
}

// Depth-first search of the subtree below root for a component whose ID matches; root itself is
// never compared. A child's own ID is checked before its descendants, so the first match in child
// order wins. The tests rely on parsed SVG shapes carrying their id attribute as the component ID.
juce::Component* findById (juce::Component& root, const juce::String& id)
{
    for (auto* child : root.getChildren())
    {
        if (child->getComponentID() == id)
            return child;

        if (auto* found = findById (*child, id))
            return found;
    }

    return nullptr;
}

// Throws instead of returning null. A missing id, or an id on something that is not a shape, such
// as a group, then fails the test with a message naming the id rather than crashing on a null
// dereference.
juce::DrawableShape& shapeWithId (juce::Drawable& root, const juce::String& id)
{
    if (auto* shape = dynamic_cast<juce::DrawableShape*> (findById (root, id)))
        return *shape;

    throw std::runtime_error (("no shape " + id).toStdString());
}

// One element per colouring case: a plain fill, a stroke with no fill, a half-opaque fill, a
// gradient with one opaque stop, a gradient whose stops all have zero opacity, a path nested in a
// group, and a text element.
const char* const iconSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="40">
    <defs>
        <linearGradient id="oneVisible"><stop offset="0" stop-color="#ff0000" stop-opacity="0"/>
                                        <stop offset="1" stop-color="#0000ff"/></linearGradient>
        <linearGradient id="allHidden"><stop offset="0" stop-color="#ff0000" stop-opacity="0"/>
                                       <stop offset="1" stop-color="#0000ff" stop-opacity="0"/></linearGradient>
    </defs>
    <rect id="filled" x="0" y="0" width="10" height="10" fill="#ff0000"/>
    <rect id="outlined" x="20" y="0" width="10" height="10" fill="none" stroke="#0000ff" stroke-width="2"/>
    <rect id="translucent" x="40" y="0" width="10" height="10" fill="#ff0000" fill-opacity="0.5"/>
    <rect id="gradient" x="60" y="0" width="10" height="10" fill="url(#oneVisible)"/>
    <rect id="hiddenGradient" x="80" y="0" width="10" height="10" fill="url(#allHidden)"/>
    <g><path id="nested" d="M0,20 L10,20 L10,30 Z" fill="#ff0000"/></g>
    <text id="label" x="0" y="38" fill="#ff0000">T</text>
</svg>)svg";

// Recolours the whole fixture in one call and checks each shape against the visibility rule. A
// fill or stroke is replaced only when some of it can be seen, so partial opacity or a single
// opaque gradient stop is enough, while an all-transparent gradient keeps being a gradient.
TEST (SetDrawableColour, RecoloursOnlyVisibleFillsAndStrokes)
{
    auto icon = parseSvg (iconSvg);
    ASSERT_NE (icon, nullptr);
    const auto green = juce::Colour (0xff00c000);

    kostrel::setDrawableColour (icon.get(), green);

    // Both lambdas look the shape up again on every call, so each check reads the shape's state
    // after setDrawableColour has run.
    const auto fillOf = [&] (const char* id)
    { return shapeWithId (*icon, id).getFill(); };
    const auto strokeOf = [&] (const char* id)
    { return shapeWithId (*icon, id).getStrokeFill(); };

    EXPECT_EQ (fillOf ("filled"), juce::FillType (green));
    EXPECT_EQ (shapeWithId (*icon, "filled").getStrokeType().getStrokeThickness(), 0.0f) << "a shape without a stroke gets none";

    // fill="none" parses to a transparent fill, which must neither take the new colour nor turn
    // into a gradient; only the stroke changes.
    EXPECT_TRUE (fillOf ("outlined").colour.isTransparent()) << "an outlined shape stays unfilled";
    EXPECT_FALSE (fillOf ("outlined").isGradient());
    EXPECT_EQ (strokeOf ("outlined"), juce::FillType (green));

    EXPECT_EQ (fillOf ("translucent"), juce::FillType (green)) << "a translucent fill is visible";
    EXPECT_EQ (fillOf ("gradient"), juce::FillType (green)) << "one visible stop makes a gradient visible";
    EXPECT_TRUE (fillOf ("hiddenGradient").isGradient()) << "a gradient with no visible stop is left alone";
    EXPECT_EQ (fillOf ("nested"), juce::FillType (green));
}

// The text is found by its component type through findComponentsByPath with a DrawableText
// selector rather than by id, and its colour must be the same after recolouring.
TEST (SetDrawableColour, LeavesTextAlone)
{
    auto icon = parseSvg (iconSvg);
    ASSERT_NE (icon, nullptr);

    const auto texts = kostrel::findComponentsByPath ({"**", kostrel::makeTypeSelector<juce::DrawableText>()}, icon.get());
    auto* text = texts.isEmpty() ? nullptr : dynamic_cast<juce::DrawableText*> (texts.getFirst());

    ASSERT_NE (text, nullptr);
    const auto before = text->getColour();

    kostrel::setDrawableColour (icon.get(), juce::Colours::green);

    EXPECT_EQ (text->getColour(), before);
}

// Making the icon fully transparent first leaves no visible fill, so by the visibility rule the
// second, opaque call skips them all and the filled rectangle stays transparent.
TEST (SetDrawableColour, AFillMadeTransparentIsNoLongerTouched)
{
    auto icon = parseSvg (iconSvg);
    ASSERT_NE (icon, nullptr);

    kostrel::setDrawableColour (icon.get(), juce::Colours::transparentBlack);
    kostrel::setDrawableColour (icon.get(), juce::Colours::green);

    EXPECT_TRUE (shapeWithId (*icon, "filled").getFill().colour.isTransparent());
}

// The tree is built by hand instead of from SVG so that the root itself is a DrawablePath. Both
// the root's own fill and its child's must change, so recolouring starts at the root, not only at
// its descendants.
TEST (SetDrawableColour, RecoloursARootThatIsAShapeAndThePathsBelowIt)
{
    juce::DrawablePath root, child;
    root.setFill (juce::Colours::red);
    child.setFill (juce::Colours::red);
    root.addChildComponent (child);

    kostrel::setDrawableColour (&root, juce::Colours::blue);

    EXPECT_EQ (root.getFill(), juce::FillType (juce::Colours::blue));
    EXPECT_EQ (child.getFill(), juce::FillType (juce::Colours::blue));
}

// Pixel (10, 10) lies inside the filled square. (21, 10) lies on the 2-pixel outline, whose centre
// line at x = 21 makes it span 20 to 22. (30, 10) lies inside the unfilled outline and must stay
// white.
TEST (SetDrawableColour, PaintsTheIconInTheNewColour)
{
    auto icon = parseSvg (R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">
        <rect x="0" y="0" width="20" height="20" fill="#ff0000"/>
        <rect x="21" y="1" width="18" height="18" fill="none" stroke="#ff0000" stroke-width="2"/>
    </svg>)svg");
    ASSERT_NE (icon, nullptr);
    const auto teal = juce::Colour (0xff008080);

    kostrel::setDrawableColour (icon.get(), teal);
    const auto image = tova::test::draw (40, 20, [&] (juce::Graphics& g)
                                         { icon->draw (g, 1.0f); });

    EXPECT_TRUE (isClose (image.getPixelAt (10, 10), teal));
    EXPECT_TRUE (isClose (image.getPixelAt (21, 10), teal)) << "the outline";
    EXPECT_TRUE (isClose (image.getPixelAt (30, 10), juce::Colours::white)) << "the unfilled inside";
}

//==============================================================================
const char* const nestedPathsSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
    <path id="outer" d="M10,10 L30,10 L30,30 L10,30 Z"/>
    <g id="group"><path id="inner" d="M50,50 L70,50 L70,70 L50,70 Z"/></g>
</svg>)svg";

// Each shadow has zero alpha, whether from a default Colour, a hex colour with zero alpha or
// withAlpha (0), and the radii and offsets differ. None may add a child, so transparency alone
// decides. Each case parses a fresh drawable so one case cannot affect the next.
TEST (AddDropShadowsToPaths, ATransparentShadowAddsNothing)
{
    const std::vector<juce::DropShadow> transparentShadows{
        {juce::Colour(), 1, {}},
        {juce::Colour (0x00ffffff), 8, {3, 4}},
        {juce::Colours::black.withAlpha ((juce::uint8) 0), 20, {-5, 0}},
    };

    for (const auto& shadow : transparentShadows)
    {
        auto drawable = parseSvg (nestedPathsSvg);
        ASSERT_NE (drawable, nullptr);
        const auto before = drawable->getNumChildComponents();

        kostrel::addDropShadowsToPaths (drawable.get(), shadow);

        // The radius is streamed so a failure shows which of the three shadows caused it.
        EXPECT_EQ (drawable->getNumChildComponents(), before) << shadow.radius;
    }
}

// One BlurredPath is added per path, and all of them go directly under the root at indices 0 and
// 1, ahead of the outer path and the group. The group holding the nested path gets no extra child.
// Because each shadow is inserted at the front, the path reached later in the traversal has its
// shadow first.
TEST (AddDropShadowsToPaths, PutsEveryShadowBehindTheRootsChildrenLatestFirst)
{
    auto drawable = parseSvg (nestedPathsSvg);
    ASSERT_NE (drawable, nullptr);
    // Casting to a reference throws std::bad_cast if the shape is not a DrawablePath, which fails
    // the test.
    auto& outer = dynamic_cast<juce::DrawablePath&> (shapeWithId (*drawable, "outer"));
    auto& inner = dynamic_cast<juce::DrawablePath&> (shapeWithId (*drawable, "inner"));
    auto* group = inner.getParentComponent();
    const juce::DropShadow shadow (juce::Colours::black, 3, {2, 2});

    kostrel::addDropShadowsToPaths (drawable.get(), shadow);

    // Two shadows plus the two original children, the outer path and the group.
    ASSERT_EQ (drawable->getNumChildComponents(), 4);
    auto* first = dynamic_cast<kostrel::BlurredPath*> (drawable->getChildComponent (0));
    auto* second = dynamic_cast<kostrel::BlurredPath*> (drawable->getChildComponent (1));
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    // The outer path is found first, so the nested one's shadow, added later, lies behind it.
    EXPECT_EQ (first->getPath().getBounds(), inner.getPath().getBounds());
    EXPECT_EQ (second->getPath().getBounds(), outer.getPath().getBounds());
    EXPECT_TRUE (first->isVisible());
    EXPECT_EQ (drawable->getChildComponent (2), &outer);
    EXPECT_EQ (drawable->getChildComponent (3), group);
    EXPECT_EQ (group->getNumChildComponents(), 1) << "nothing is added next to the nested path";
}

// The only element is a text inside a group, so there is no path and the root keeps its single
// child, the group.
TEST (AddDropShadowsToPaths, ATreeWithoutPathsGetsNoShadow)
{
    auto drawable = parseSvg (R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">
        <g><text x="0" y="8">A</text></g></svg>)svg");
    ASSERT_NE (drawable, nullptr);

    kostrel::addDropShadowsToPaths (drawable.get(), juce::DropShadow (juce::Colours::black, 2, {}));

    EXPECT_EQ (drawable->getNumChildComponents(), 1);
}

// The white square covers x 20 to 40. Shifted 12 to the right, its shadow covers about 32 to 52
// with a blur of radius 1. So x = 46 at mid-height falls only in shadow, x = 30 is painted over by
// the path, and x = 14 and y = 14 stay clear because the offset is purely horizontal.
TEST (AddDropShadowsToPaths, TheShadowLandsUnderThePathMovedByItsOffset)
{
    auto drawable = parseSvg (R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="80" height="60">
        <path d="M20,20 L40,20 L40,40 L20,40 Z" fill="#ffffff"/></svg>)svg");
    ASSERT_NE (drawable, nullptr);

    kostrel::addDropShadowsToPaths (drawable.get(), juce::DropShadow (juce::Colours::black, 1, {12, 0}));
    const auto image = tova::test::draw (80, 60, [&] (juce::Graphics& g)
                                         { drawable->draw (g, 1.0f); });

    EXPECT_LT (tova::test::brightnessAt (image, 46, 30), 0.3f) << "right of the path, inside the offset shadow";
    EXPECT_GT (tova::test::brightnessAt (image, 30, 30), 0.99f) << "the path itself is painted over its shadow";
    EXPECT_GT (tova::test::brightnessAt (image, 14, 30), 0.99f) << "left of the path nothing is shaded";
    EXPECT_GT (tova::test::brightnessAt (image, 46, 14), 0.99f) << "above the path nothing is shaded";
}

// The root is a plain Component rather than a Drawable, so the call must add no BlurredPath
// children and leave it holding only its path.
TEST (AddDropShadowsToPaths, ARootThatCannotOwnTheShadowsGetsNone)
{
    juce::Component root;
    juce::DrawablePath path;
    path.setPath (juce::Path());
    root.addChildComponent (path);

    kostrel::addDropShadowsToPaths (&root, juce::DropShadow (juce::Colours::black, 2, {}));

    EXPECT_EQ (root.getNumChildComponents(), 1);
}

//==============================================================================
TEST (BlurredPath, MovesItsPaintedPathToTheOriginRoundingHalvesToEven)
{
    struct Case
    {
        float left, top, expectedLeft, expectedTop;
    };

    // Each case gives a rectangle's top-left corner and where getOriginPath must put it: the
    // corner minus the corner rounded to the nearest integer, with ties going to the even integer.
    // For example, 1.25 rounds to 1, leaving 0.25, and 7.75 rounds to 8, leaving -0.25. The whole
    // numbers 10 and 0 map to 0.
    const std::vector<Case> cases{
        {2.5f, 3.5f, 0.5f, -0.5f},   // 2.5 -> 2, 3.5 -> 4
        {-2.5f, -3.5f, -0.5f, 0.5f}, // -2.5 -> -2, -3.5 -> -4
        {1.25f, 7.75f, 0.25f, -0.25f},
        {10.0f, 0.0f, 0.0f, 0.0f},
    };

    for (const auto& test : cases)
    {
        juce::Path path;
        path.addRectangle (test.left, test.top, 6.0f, 4.0f);
        // getDrawableBounds and getOutlineAsPath must still report the path where it was given, so
        // only the painted copy is moved to the origin.
        const kostrel::BlurredPath blurred (path, juce::DropShadow (juce::Colours::black, 2, {}));

        EXPECT_FLOAT_EQ (blurred.getOriginPath().getBounds().getX(), test.expectedLeft) << test.left;
        EXPECT_FLOAT_EQ (blurred.getOriginPath().getBounds().getY(), test.expectedTop) << test.top;
        EXPECT_EQ (blurred.getDrawableBounds(), path.getBounds());
        EXPECT_EQ (blurred.getOutlineAsPath().getBounds(), path.getBounds());
    }
}

// The ellipse sits at half-pixel coordinates, so its origin path differs from the path itself and
// both must survive the copy. The shadow's colour, radius and offset are copied, but the component
// ID set on the original is not.
TEST (BlurredPath, ACopyKeepsThePathsAndTheShadowButNotTheComponentState)
{
    juce::Path path;
    path.addEllipse (3.5f, 4.5f, 10.0f, 8.0f);
    kostrel::BlurredPath original (path, juce::DropShadow (juce::Colours::red, 5, {1, -2}));
    original.setComponentID ("shadow");

    const auto copy = original.createCopy();
    auto* blurred = dynamic_cast<kostrel::BlurredPath*> (copy.get());

    ASSERT_NE (blurred, nullptr);
    EXPECT_EQ (blurred->getPath().getBounds(), path.getBounds());
    EXPECT_EQ (blurred->getOriginPath().getBounds(), original.getOriginPath().getBounds());
    EXPECT_EQ (blurred->getShadow().colour, juce::Colours::red);
    EXPECT_EQ (blurred->getShadow().radius, 5);
    EXPECT_EQ (blurred->getShadow().offset, juce::Point<int> (1, -2));
    EXPECT_TRUE (blurred->getComponentID().isEmpty());
}
} // namespace
