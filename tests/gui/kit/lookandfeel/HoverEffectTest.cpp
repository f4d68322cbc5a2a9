#include "support/Pixels.h"
#include "support/WidgetFixtures.h"

#include "kit/lookandfeel/HoverAndDisableStateEffectSetter.h"

#include <gtest/gtest.h>

namespace
{
using kostrel::HoverAndDisableStateEffectSetter;
using kostrel::installHoverAndDisableStateEffect;

/** Fills itself in opaque red. */
struct RedBox : juce::Component
{
    explicit RedBox (bool opaque) { setOpaque (opaque); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::red); }
};

/** The alpha the component shows at its centre when drawn on transparent black. */
int renderedAlpha (juce::Component& component)
{
    const auto image = tova::test::render (component, juce::Colours::transparentBlack);
    return image.getPixelAt (component.getWidth() / 2, component.getHeight() / 2).getAlpha();
}

class HoverEffect : public ::testing::TestWithParam<bool>
{
};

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

    auto* setter = dynamic_cast<HoverAndDisableStateEffectSetter*> (
        child.getProperties()[HoverAndDisableStateEffectSetter::propertyKey].getObject());
    ASSERT_NE (setter, nullptr);

    parent.setEnabled (false);
    setter->mouseEnter (tova::test::makeMouseEvent (child));
    EXPECT_NEAR (renderedAlpha (child), 0.5 * 255, 2.0);

    setter->mouseExit (tova::test::makeMouseEvent (child));
    EXPECT_NEAR (renderedAlpha (child), 0.5 * 255, 2.0) << "still dimmed after the mouse left";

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

    box.getProperties().clear();

    EXPECT_EQ (box.getComponentEffect(), nullptr);
    EXPECT_EQ (renderedAlpha (box), 255);

    box.setEnabled (true); // no setter listens any more
    box.setEnabled (false);
    EXPECT_EQ (box.getComponentEffect(), nullptr);
}

TEST (HoverEffectInstall, RemovingOnlyTheEffectPropertyKeepsItAliveForTheSetter)
{
    RedBox box (false);
    box.setSize (20, 20);
    installHoverAndDisableStateEffect (box, 0.7f);
    box.setEnabled (false);

    box.getProperties().remove (kostrel::HoverImageEffect::propertyKey);

    EXPECT_NEAR (renderedAlpha (box), 0.7 * 255, 2.0);
}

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
} // namespace
