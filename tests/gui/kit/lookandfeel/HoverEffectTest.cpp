/*
 * Tests installHoverAndDisableStateEffect, which keeps a setter object and an image effect in a
 * component's properties and makes the component paint at reduced opacity while it is disabled or
 * the mouse is over it or one of its children. RedBox fills itself with one colour, so a single
 * sampled pixel's alpha shows the opacity, and renderedAlpha reads that alpha at the centre. Tests
 * drive the setter through enable changes, mouse events and direct calls. They also check what
 * happens when the properties holding the setter or effect are cleared, or when the setter
 * outlives its component. HoverLook renders a box with a child for each combination of hover and
 * disabled state.
 */
#include "support/MouseOver.h"
#include "support/Pixels.h"
#include "support/WidgetFixtures.h"

#include "kit/lookandfeel/HoverAndDisableStateEffectSetter.h"

#include <gtest/gtest.h>

namespace
{
using kostrel::HoverAndDisableStateEffectSetter;
using kostrel::installHoverAndDisableStateEffect;

/** Fills itself in one opaque colour. */
struct RedBox : juce::Component
{
    // The flag goes to setOpaque, so the effect can be checked both on components that declare
    // themselves opaque and on ones that do not.
    explicit RedBox (bool opaque, juce::Colour colourToFill = juce::Colours::red)
        : colour (colourToFill)
    {
        setOpaque (opaque);
    }

    // fillAll covers the whole bounds, so every pixel has full alpha before any effect is applied.
    void paint (juce::Graphics& g) override { g.fillAll (colour); }

    const juce::Colour colour;
};

/** The alpha the component shows at its centre when drawn on transparent black. */
int renderedAlpha (juce::Component& component)
{
    const auto image = tova::test::render (component, juce::Colours::transparentBlack);
    return image.getPixelAt (component.getWidth() / 2, component.getHeight() / 2).getAlpha();
}

// Parameterised on the opaque flag; the two instances are named opaque and transparent.
class HoverEffect : public ::testing::TestWithParam<bool>
{
};

// Enabled, the box renders at alpha 255. Disabled, it renders at 0.7 times 255, about 178, within
// 2. Enabled again, the effect is taken off the component altogether rather than being set to full
// opacity.
TEST_P (HoverEffect, DimsADisabledComponentToTheFactorAndRestoresIt)
{
    RedBox box (GetParam());
    box.setSize (20, 20);
    installHoverAndDisableStateEffect (box, 0.7f);
    EXPECT_EQ (renderedAlpha (box), 255);

    box.setEnabled (false);
    EXPECT_NEAR (renderedAlpha (box), 0.7 * 255, 2.0);

    box.setEnabled (true);
    EXPECT_EQ (box.getComponentEffect(), nullptr);
    EXPECT_EQ (renderedAlpha (box), 255);
}

INSTANTIATE_TEST_SUITE_P (Components, HoverEffect, ::testing::Bool(),
                          [] (const auto& paramInfo)
                          { return std::string (paramInfo.param ? "opaque" : "transparent"); });

// A second install with 0.2 must not replace the first, so the disabled box still dims to 0.7 of
// 255.
TEST (HoverEffectInstall, ASecondInstallationKeepsTheFirstFactor)
{
    RedBox box (false);
    box.setSize (20, 20);
    installHoverAndDisableStateEffect (box, 0.7f);
    installHoverAndDisableStateEffect (box, 0.2f);

    box.setEnabled (false);
    EXPECT_NEAR (renderedAlpha (box), 0.7 * 255, 2.0);
}

// Disabling a parent tells only the parent; the child's setter sees it at its next mouse event.
TEST (HoverEffectInstall, AChildOfADisabledParentStaysDimmedWhenTheMouseLeaves)
{
    juce::Component parent;
    RedBox child (false);
    parent.setSize (40, 40);
    child.setBounds (10, 10, 20, 20);
    parent.addAndMakeVisible (child);
    installHoverAndDisableStateEffect (child, 0.5f);

    // The setter is kept as a reference-counted object under its propertyKey, so it is read back
    // from the property's value and cast.
    auto* setter = dynamic_cast<HoverAndDisableStateEffectSetter*> (
        child.getProperties()[HoverAndDisableStateEffectSetter::propertyKey].getObject());
    ASSERT_NE (setter, nullptr);

    parent.setEnabled (false);
    setter->mouseEnter (tova::test::makeMouseEvent (child));
    EXPECT_NEAR (renderedAlpha (child), 0.5 * 255, 2.0);

    // The child still counts as disabled through its parent, so the mouse leaving does not undim
    // it.
    setter->mouseExit (tova::test::makeMouseEvent (child));
    EXPECT_NEAR (renderedAlpha (child), 0.5 * 255, 2.0) << "still dimmed after the mouse left";

    // With the parent enabled again, the next exit finds the child neither hovered nor disabled
    // and restores alpha 255.
    parent.setEnabled (true);
    setter->mouseExit (tova::test::makeMouseEvent (child));
    EXPECT_EQ (renderedAlpha (child), 255);
    parent.removeAllChildren();
}

// The effect lives in the component's properties; clearing them while dimmed used to free
// the effect the component still painted with.
TEST (HoverEffectInstall, ClearingThePropertiesWhileDimmedTakesTheEffectOff)
{
    RedBox box (false);
    box.setSize (20, 20);
    installHoverAndDisableStateEffect (box, 0.7f);
    box.setEnabled (false);
    ASSERT_NE (box.getComponentEffect(), nullptr);

    // Clearing the properties drops both the setter and the effect. The component's effect pointer
    // must be reset with them, and later enable changes must not install an effect again.
    box.getProperties().clear();

    EXPECT_EQ (box.getComponentEffect(), nullptr);
    EXPECT_EQ (renderedAlpha (box), 255);

    box.setEnabled (true); // no setter listens any more
    box.setEnabled (false);
    EXPECT_EQ (box.getComponentEffect(), nullptr);
}

// Only the effect's entry is removed and the setter stays. The disabled box must keep painting at
// 0.7, so the effect must still be alive.
TEST (HoverEffectInstall, RemovingOnlyTheEffectPropertyKeepsItAliveForTheSetter)
{
    RedBox box (false);
    box.setSize (20, 20);
    installHoverAndDisableStateEffect (box, 0.7f);
    box.setEnabled (false);

    box.getProperties().remove (kostrel::HoverImageEffect::propertyKey);

    EXPECT_NEAR (renderedAlpha (box), 0.7 * 255, 2.0);
}

// The outer pointer keeps the setter alive after the box and its properties are destroyed.
// update() must then do nothing, and setting the pointer to null releases the setter.
TEST (HoverEffectInstall, ASetterOutlivingItsComponentDoesNothing)
{
    juce::ReferenceCountedObjectPtr<HoverAndDisableStateEffectSetter> setter;

    {
        RedBox box (false);
        installHoverAndDisableStateEffect (box, 0.7f);
        box.setEnabled (false);
        setter = dynamic_cast<HoverAndDisableStateEffectSetter*> (
            box.getProperties()[HoverAndDisableStateEffectSetter::propertyKey].getObject());
    }

    ASSERT_NE (setter, nullptr);
    setter->update();
    setter = nullptr;
}

//==============================================================================
enum class Mouse
{
    // Where placeMouse puts the mouse; for away it places none.
    away,
    besideTheBox,
    overTheBox,
    overAChild
};

// One row of the HoverLook table: where the mouse is, whether the box is disabled, and the opacity
// every pixel of the box should be drawn at.
struct LookCase
{
    const char* name;
    Mouse mouse;
    bool disabled;
    float opacity;
};

// Lets gtest name a case by its name in failure output instead of printing its raw bytes.
void PrintTo (const LookCase& c, std::ostream* os) { *os << c.name; }

/** A red box with a blue child in a window on the desktop, dimmed to 0.6 while hovered or
    disabled. */
class HoverLook : public ::testing::TestWithParam<LookCase>
{
protected:
    // The child covers box pixels 40 to 50 across and 10 to 20 down, so box pixel (45, 15) renders
    // blue and (5, 5) red.
    void SetUp() override
    {
        box.setBounds (10, 10, 60, 40);
        child.setBounds (40, 10, 10, 10);
        box.addAndMakeVisible (child);
        window.addAndMakeVisible (box);
        installHoverAndDisableStateEffect (box, 0.6f);
    }

    // Detaches child and box before the members are destroyed in reverse order: child, then box,
    // then window.
    void TearDown() override
    {
        box.removeAllChildren();
        window.removeAllChildren();
    }

    juce::Image renderBox() { return tova::test::render (box, juce::Colours::transparentBlack); }

    // The returned object is kept for the stretch in which the mouse should stay in place, and the
    // point is in the target's coordinates. Window point (100, 40) lies right of the box, which
    // spans 10 to 70 across. For away, an empty pointer is returned.
    std::unique_ptr<tova::test::ScopedMouseOver> placeMouse (Mouse mouse)
    {
        switch (mouse)
        {
            case Mouse::besideTheBox:
                return std::make_unique<tova::test::ScopedMouseOver> (window, juce::Point<int> (100, 40));
            case Mouse::overTheBox:
                return std::make_unique<tova::test::ScopedMouseOver> (box, juce::Point<int> (10, 20));
            case Mouse::overAChild:
                return std::make_unique<tova::test::ScopedMouseOver> (child, juce::Point<int> (5, 5));
            case Mouse::away:
                break;
        }

        return {};
    }

    tova::test::DesktopWindow window{{10, 10, 120, 80}};
    RedBox box{false};
    RedBox child{false, juce::Colours::blue};
};

// Every pixel of the hovered or disabled render must equal the plain render scaled by the case's
// opacity, so the red box and the blue child dim alike. Once the mouse object is gone and the box
// is enabled, the image must match the first render exactly.
TEST_P (HoverLook, DrawsAtTheFactorsOpacityWhileHoveredOrDisabledAndAsBeforeOnceLeft)
{
    const auto& param = GetParam();
    const auto normal = renderBox();
    ASSERT_EQ (normal.getPixelAt (5, 5), juce::Colours::red);
    ASSERT_EQ (normal.getPixelAt (45, 15), juce::Colours::blue);

    {
        const auto mouse = placeMouse (param.mouse);
        box.setEnabled (!param.disabled);

        const auto look = renderBox();

        for (auto y = 0; y < box.getHeight(); ++y)
        {
            for (auto x = 0; x < box.getWidth(); ++x)
            {
                const auto before = normal.getPixelAt (x, y);
                // The expected alpha is the case's opacity times the pixel's own alpha; for an
                // opaque pixel at 0.6 that is about 153.
                const auto expected = before.withAlpha (param.opacity * before.getFloatAlpha());
                ASSERT_TRUE (tova::test::isClose (look.getPixelAt (x, y), expected))
                    << "at " << x << ", " << y << ": " << tova::test::describe (look.getPixelAt (x, y));
            }
        }
    }

    box.setEnabled (true);
    const auto after = renderBox();

    for (auto y = 0; y < box.getHeight(); ++y)
        for (auto x = 0; x < box.getWidth(); ++x)
            ASSERT_EQ (after.getPixelAt (x, y), normal.getPixelAt (x, y)) << "once left, at " << x << ", " << y;
}

// mouseBesideIt shows that a mouse in the window but outside the box leaves full opacity.
// childHovered shows that hovering the child counts as hovering the box.
INSTANTIATE_TEST_SUITE_P (States, HoverLook,
                          ::testing::Values (LookCase{"normal", Mouse::away, false, 1.0f},
                                             LookCase{"mouseBesideIt", Mouse::besideTheBox, false, 1.0f},
                                             LookCase{"hovered", Mouse::overTheBox, false, 0.6f},
                                             LookCase{"childHovered", Mouse::overAChild, false, 0.6f},
                                             LookCase{"disabled", Mouse::away, true, 0.6f},
                                             LookCase{"disabledAndHovered", Mouse::overTheBox, true, 0.6f}),
                          [] (const auto& paramInfo)
                          { return std::string (paramInfo.param.name); });

// Moving from a child to its parent leaves the child but not the component: it stays dimmed.
TEST_F (HoverLook, StaysDimmedWhileTheMouseMovesFromAChildToTheComponent)
{
    // At box point (10, 20), pixel (5, 5) must still have alpha about 153. Moving out to window
    // point (100, 40) brings it back to 255.
    tova::test::ScopedMouseOver mouse (child, {5, 5});
    mouse.moveTo (box, {10, 20});
    EXPECT_NEAR (renderBox().getPixelAt (5, 5).getAlpha(), 0.6 * 255, 2.0);

    mouse.moveTo (window, {100, 40});
    EXPECT_EQ (renderBox().getPixelAt (5, 5).getAlpha(), 255);
}

// Painted inside its parent, a component that is itself half transparent dims to half the factor.
TEST_F (HoverLook, AComponentsOwnAlphaMultipliesTheFactor)
{
    // The box's own alpha of 0.5 times the effect's 0.6 gives 0.3, so the expected pixel is red at
    // alpha 0.3 over white.
    box.setAlpha (0.5f);
    box.setEnabled (false);

    const auto image = tova::test::render (window);
    const auto pixel = image.getPixelAt (15, 15); // the box's (5, 5)
    const auto expected = juce::Colours::white.overlaidWith (juce::Colours::red.withAlpha (0.5f * 0.6f));
    EXPECT_TRUE (tova::test::isClose (pixel, expected)) << tova::test::describe (pixel);
}
} // namespace
