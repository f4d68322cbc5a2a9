/*
 * Tests DropShadowFX, which casts a shadow for an owner component by placing a separate shadow
 * window next to it. The DropShadowInParent fixture puts a sibling and then the owner into a
 * desktop window. Tests can then check the shadow window's parent, bounds and place in the child
 * order, follow it as the owner moves, hides, resizes or changes parent, and render it to sample
 * alpha values. Each test calls setOwner once the owner is placed, then reads getShadowWindow,
 * which may return null. A separate test covers an owner that is itself on the desktop.
 */
#include "support/Pixels.h"
#include "support/WidgetFixtures.h"

#include "kit/lookandfeel/DropShadowFX.h"

#include <gtest/gtest.h>

namespace
{
using kostrel::DropShadowFX;
using tova::test::DesktopWindow;

// Black shadow of radius 8 with no offset, shared by every test in this file.
const juce::DropShadow description (juce::Colours::black, 8, {});

/** A window on the (Xvfb) desktop holding the owner, with the shadow cast into the window. */
class DropShadowInParent : public ::testing::Test
{
protected:
    // With the sibling added first, the owner starts at index 1. Directly behind it then means the
    // shadow window lands between sibling and owner rather than simply at the back.
    void SetUp() override
    {
        owner.setBounds (100, 80, 120, 60);
        window.addAndMakeVisible (sibling);
        window.addAndMakeVisible (owner);
    }

    // A lower index is painted further back, so the tests' check that the shadow's index plus one
    // equals the owner's index means the shadow sits immediately behind the owner.
    int indexOf (juce::Component* child) const { return window.getIndexOfChildComponent (child); }

    // Desktop window at (50, 50), 400 by 300. The owner's bounds are relative to it.
    DesktopWindow window{{50, 50, 400, 300}};
    juce::Component sibling, owner;
};

// The owner at (100, 80), 120 by 60, gives a shadow window at (60, 40), 200 by 140, which is 40
// pixels out on every side. Neither the window nor its children may intercept clicks, so the
// shadow takes no input meant for what lies under it.
TEST_F (DropShadowInParent, ShadowWindowIsDirectlyBehindTheOwnerAndFortyPixelsLarger)
{
    DropShadowFX shadow (description);
    shadow.setOwner (&owner);

    auto* shadowWindow = shadow.getShadowWindow();
    ASSERT_NE (shadowWindow, nullptr);
    EXPECT_EQ (shadowWindow->getName(), "Shadow");
    EXPECT_EQ (shadowWindow->getParentComponent(), &window);
    EXPECT_EQ (shadowWindow->getBounds(), juce::Rectangle<int> (60, 40, 200, 140));
    EXPECT_EQ (indexOf (shadowWindow) + 1, indexOf (&owner));
    bool clicksOnWindow = true, clicksOnChildren = true;
    shadowWindow->getInterceptsMouseClicks (clicksOnWindow, clicksOnChildren);
    EXPECT_FALSE (clicksOnWindow);
    EXPECT_FALSE (clicksOnChildren);
}

// The shadow window moves by the same delta as the owner. The stacking rule must also hold after
// toBack and toFront, so the effect follows the owner's place in the child order and not just its
// position.
TEST_F (DropShadowInParent, MovingTheOwnerMovesTheWindowAlikeAndKeepsItBehind)
{
    DropShadowFX shadow (description);
    shadow.setOwner (&owner);
    auto* shadowWindow = shadow.getShadowWindow();
    ASSERT_NE (shadowWindow, nullptr);
    const auto before = shadowWindow->getBounds();

    owner.setTopLeftPosition (owner.getPosition() + juce::Point<int> (10, 5));

    EXPECT_EQ (shadowWindow->getBounds(), before.translated (10, 5));
    EXPECT_EQ (indexOf (shadowWindow) + 1, indexOf (&owner));

    owner.toBack();
    EXPECT_EQ (indexOf (shadowWindow) + 1, indexOf (&owner)) << "follows the owner to the back";
    owner.toFront (false);
    EXPECT_EQ (indexOf (shadowWindow) + 1, indexOf (&owner)) << "and to the front";
}

// The shadow window exists only while the owner is visible and has non-zero width and height. A
// zero-size or hidden owner drops it, leaving the window with just its two children. Resizing or
// showing the owner again recreates it, and a zero height alone drops it again.
TEST_F (DropShadowInParent, AnEmptyOrHiddenOwnerHasNoWindow)
{
    DropShadowFX shadow (description);
    owner.setSize (0, 0);
    shadow.setOwner (&owner);
    EXPECT_EQ (shadow.getShadowWindow(), nullptr);
    EXPECT_EQ (window.getNumChildComponents(), 2);

    owner.setSize (50, 50);
    EXPECT_NE (shadow.getShadowWindow(), nullptr);

    owner.setVisible (false);
    EXPECT_EQ (shadow.getShadowWindow(), nullptr);
    owner.setVisible (true);
    EXPECT_NE (shadow.getShadowWindow(), nullptr) << "made again";

    owner.setSize (50, 0);
    EXPECT_EQ (shadow.getShadowWindow(), nullptr);
}

// margin is the gap between the shadow window's edge and the owner's outline, so x = margin - 1 is
// the first column outside the owner. That column must carry shadow, while the corner and column 0
// stay fully transparent.
TEST_F (DropShadowInParent, PaintsASoftShadowAroundTheOwnersOutline)
{
    DropShadowFX shadow (description);
    shadow.setOwner (&owner);
    auto* shadowWindow = shadow.getShadowWindow();
    ASSERT_NE (shadowWindow, nullptr);

    const auto image = tova::test::render (*shadowWindow, juce::Colours::transparentBlack);
    const auto margin = DropShadowFX::ShadowWindow::margin;
    EXPECT_GT (image.getPixelAt (margin - 1, margin + 30).getAlpha(), 40) << "just outside the left edge";
    EXPECT_EQ (image.getPixelAt (2, 2).getAlpha(), 0) << "far outside";
    EXPECT_EQ (image.getPixelAt (0, margin + 30).getAlpha(), 0);
}

// The owner's outline lies at 40 to 160 across and 40 to 100 down in the window. A shadow
// blurred by 4 pixels, offset by nothing, is as deep on each side as on the opposite one, fades
// out over the five pixels beyond the outline and is black at alpha 0x90 under the owner.
TEST_F (DropShadowInParent, TheShadowIsBlurredByFourPixelsWithoutOffset)
{
    DropShadowFX shadow (description);
    shadow.setOwner (&owner);
    auto* shadowWindow = shadow.getShadowWindow();
    ASSERT_NE (shadowWindow, nullptr);
    const auto image = tova::test::render (*shadowWindow, juce::Colours::transparentBlack);

    EXPECT_EQ (image.getPixelAt (100, 70), juce::Colour (0x90000000)) << "under the owner";

    // Pixel d beyond each edge (d = 1 touches it from outside, d = 0 from inside).
    const auto left = [&] (int d)
    { return (int) image.getPixelAt (40 - d, 70).getAlpha(); };
    // 159 is the last column inside the 40 to 160 outline, so d = 1 gives 160, the first column
    // outside. The bottom edge uses row 99 the same way.
    const auto right = [&] (int d)
    { return (int) image.getPixelAt (159 + d, 70).getAlpha(); };
    const auto top = [&] (int d)
    { return (int) image.getPixelAt (100, 40 - d).getAlpha(); };
    const auto bottom = [&] (int d)
    { return (int) image.getPixelAt (100, 99 + d).getAlpha(); };

    // From four pixels inside the outline to eight outside, opposite edges must match within one
    // alpha step, and horizontal must match vertical. Together these rule out an offset and a blur
    // that differs by direction.
    for (auto d = -4; d <= 8; ++d)
    {
        EXPECT_NEAR (left (d), right (d), 1) << "no horizontal offset, " << d << " pixels out";
        EXPECT_NEAR (top (d), bottom (d), 1) << "no vertical offset, " << d << " pixels out";
        EXPECT_NEAR (left (d), top (d), 1) << "blurred alike both ways, " << d << " pixels out";
    }

    // Alpha must fall strictly at each step from d = -4 to d = 5, so the fade already starts
    // inside the outline.
    for (auto d = -4; d < 5; ++d)
        EXPECT_GT (left (d), left (d + 1)) << "fading outwards at " << d << " pixels out";

    EXPECT_GT (left (5), 0) << "the blur reaches five pixels out";
    EXPECT_EQ (left (6), 0) << "and no further";
    EXPECT_EQ (top (6), 0);
}

// Moving the owner into another parent must take the shadow window with it and move the listening
// too. This is checked by pushing the shadow to the front and adding a child, after which it must
// be back directly behind the owner.
TEST_F (DropShadowInParent, ReparentingMovesTheWindowAndTheListeningToTheNewParent)
{
    DropShadowFX shadow (description);
    shadow.setOwner (&owner);

    juce::Component newParent;
    newParent.setBounds (0, 0, 300, 200);
    window.addAndMakeVisible (newParent);
    newParent.addAndMakeVisible (owner);

    auto* shadowWindow = shadow.getShadowWindow();
    ASSERT_NE (shadowWindow, nullptr);
    EXPECT_EQ (shadowWindow->getParentComponent(), &newParent);
    EXPECT_EQ (newParent.getIndexOfChildComponent (shadowWindow) + 1, newParent.getIndexOfChildComponent (&owner));

    // A change among the new parent's children puts the window back behind the owner.
    shadowWindow->toFront (false);
    juce::Component late;
    newParent.addAndMakeVisible (late);
    EXPECT_EQ (newParent.getIndexOfChildComponent (shadowWindow) + 1, newParent.getIndexOfChildComponent (&owner));
    newParent.removeChildComponent (&late);

    // newParent is a local destroyed before the fixture's window and owner. It is therefore taken
    // out of the window, and its children, the owner and the shadow window, are detached from it
    // first.
    window.removeChildComponent (&newParent);
    newParent.removeAllChildren();
}

// Leaving the inner scope destroys the effect, which must remove its window, taking the count from
// three back to two. The later move and the added child must then reach no listener of the
// destroyed effect.
TEST_F (DropShadowInParent, DestroyingTheEffectRemovesTheWindowAndStopsListening)
{
    {
        DropShadowFX shadow (description);
        shadow.setOwner (&owner);
        ASSERT_EQ (window.getNumChildComponents(), 3);
    }

    EXPECT_EQ (window.getNumChildComponents(), 2);
    owner.setTopLeftPosition (5, 5); // nobody listening any more
    juce::Component late;
    window.addAndMakeVisible (late);
    window.removeChildComponent (&late);
}

// When the owner is a desktop window, the shadow gets its own peer that ignores mouse and keys, is
// marked temporary, and takes no keyboard focus. Bounds are in screen coordinates: the owner at
// (200, 150), 160 by 90, gives (160, 110), 240 by 170, again 40 out per side. A move of (10, 5)
// carries over exactly.
TEST (DropShadowOnDesktop, AnOwnerOnTheDesktopGetsAWindowThatTakesNoInput)
{
    DesktopWindow owner ({200, 150, 160, 90}, "owner");
    DropShadowFX shadow (description);
    shadow.setOwner (&owner);

    auto* shadowWindow = shadow.getShadowWindow();
    ASSERT_NE (shadowWindow, nullptr);
    ASSERT_TRUE (shadowWindow->isOnDesktop());

    auto* peer = shadowWindow->getPeer();
    ASSERT_NE (peer, nullptr);
    const auto flags = peer->getStyleFlags();
    EXPECT_NE (flags & juce::ComponentPeer::windowIgnoresMouseClicks, 0);
    EXPECT_NE (flags & juce::ComponentPeer::windowIgnoresKeyPresses, 0);
    EXPECT_NE (flags & juce::ComponentPeer::windowIsTemporary, 0);
    EXPECT_FALSE (shadowWindow->getWantsKeyboardFocus());
    EXPECT_EQ (shadowWindow->getBounds(), juce::Rectangle<int> (160, 110, 240, 170));

    owner.setTopLeftPosition (210, 155);
    EXPECT_EQ (shadowWindow->getBounds(), juce::Rectangle<int> (170, 115, 240, 170));
}
} // namespace
