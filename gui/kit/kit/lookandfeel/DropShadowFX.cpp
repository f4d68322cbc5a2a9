/*
 * Keeps a soft shadow window directly behind an owner component and in step with it. setOwner
 * listens to the owner, and attachToOwnersParent keeps a second registration on the owner's
 * current parent. Every relevant event from either one ends in updateWindow, which deletes,
 * creates or re-places the window. The window is a sibling inside the owner's parent, or its own
 * desktop window when the owner is on the desktop. It is larger than the owner by the margin on
 * every side and paints a rounded shadow at the owner's size.
 */
#include "kit/lookandfeel/DropShadowFX.h"

#include <limits>

namespace kostrel
{
namespace
{
/** The value when it fits into an int, else 0. */
int toIntOrZero (juce::int64 value)
{
    // Both limits are tested on the 64-bit value, so a coordinate pushed past the int range by the
    // margin becomes 0 instead of wrapping.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return 0;

    return (int) value;
}

// The bounds are grown in 64 bits on every side: owner bounds (10, 20, 100, 50) give (-30, -20,
// 180, 130).
juce::Rectangle<int> grownByMargin (juce::Rectangle<int> bounds)
{
    constexpr juce::int64 margin = DropShadowFX::ShadowWindow::margin;
    return {toIntOrZero (bounds.getX() - margin), toIntOrZero (bounds.getY() - margin),
            toIntOrZero (bounds.getWidth() + 2 * margin), toIntOrZero (bounds.getHeight() + 2 * margin)};
}
} // namespace

//==============================================================================
DropShadowFX::ShadowWindow::ShadowWindow (juce::Component& ownerToFollow)
    : juce::Component ("Shadow")
    , owner (&ownerToFollow)
{
}

DropShadowFX::ShadowWindow::~ShadowWindow() = default;

void DropShadowFX::ShadowWindow::paint (juce::Graphics& g)
{
    if (owner == nullptr)
        return;

    // The outline has the owner's own size. Shifting it by the margin puts it where the owner sits
    // inside this larger window and leaves the margin free for the blur.
    juce::Path outline;
    outline.addRoundedRectangle (0.0f, 0.0f, (float) owner->getWidth(), (float) owner->getHeight(), 6.0f);
    outline.applyTransform (juce::AffineTransform::translation ((float) margin, (float) margin));
    shadow.drawForPath (g, outline);
}

//==============================================================================
DropShadowFX::DropShadowFX (const juce::DropShadow& description)
    : shadowDescription (description)
{
}

DropShadowFX::~DropShadowFX()
{
    if (owner != nullptr)
        owner->removeComponentListener (this);

    // Clearing the owner first makes attachToOwnersParent stop listening to the old parent. The
    // raised flag then turns away any update that still arrives while the window is deleted.
    owner = nullptr;
    attachToOwnersParent();
    reentrant = true;
    deleteWindow();
}

void DropShadowFX::setOwner (juce::Component* newOwner)
{
    jassert (newOwner != nullptr);

    if (newOwner == owner)
        return;

    if (owner != nullptr)
        owner->removeComponentListener (this);

    owner = newOwner;
    attachToOwnersParent();

    if (owner != nullptr)
    {
        // The listener list ignores a second registration, so this adds it only once.
        owner->addComponentListener (this);
    }

    updateWindow();
}

juce::Component* DropShadowFX::getShadowWindow() const noexcept { return window.getComponent(); }

//==============================================================================
void DropShadowFX::componentMovedOrResized (juce::Component& component, bool, bool)
{
    if (&component == owner)
        updateWindow();
}

void DropShadowFX::componentBroughtToFront (juce::Component& component)
{
    if (&component == owner)
        updateWindow();
}

void DropShadowFX::componentVisibilityChanged (juce::Component& component)
{
    if (&component == owner)
        updateWindow();
}

// Heard from the owner's parent: a sibling added, removed or restacked may have moved the
// window out of its place directly behind the owner.
void DropShadowFX::componentChildrenChanged (juce::Component&) { updateWindow(); }

void DropShadowFX::componentParentHierarchyChanged (juce::Component& component)
{
    if (&component != owner)
        return;

    attachToOwnersParent();
    updateWindow();
}

//==============================================================================
void DropShadowFX::attachToOwnersParent()
{
    auto* const newParent = owner != nullptr ? owner->getParentComponent() : nullptr;

    // The listener moves only when the parent really changes, so repeated calls leave one
    // registration.
    if (newParent == ownerParent.get())
        return;

    if (auto* previous = ownerParent.get())
        previous->removeComponentListener (this);

    ownerParent = newParent;

    if (newParent != nullptr)
        newParent->addComponentListener (this);
}

void DropShadowFX::updateWindow()
{
    if (reentrant)
        return;

    // Placing or restacking the window changes the parent's children, which calls back here
    // through componentChildrenChanged. The flag, restored on return, ends that loop.
    const juce::ScopedValueSetter<bool> updating (reentrant, true);

    if (owner == nullptr)
    {
        deleteWindow();
        return;
    }

    // An owner that is hidden, or whose width or height is 0, gets no window at all.
    if (!owner->isShowing() || owner->getWidth() <= 0 || owner->getHeight() <= 0)
    {
        deleteWindow();
        return;
    }

    // A window left in the wrong kind of place, after the owner moved between a parent and the
    // desktop, is dropped and made again just below.
    if (window != nullptr && !isPlacedForOwner (*window))
        deleteWindow();

    if (window == nullptr)
        createWindow();

    if (window == nullptr)
        return;

    window->setBounds (grownByMargin (owner->getBounds()));
    window->toBehind (owner);
}

// A window made for an owner inside a parent cannot stand behind it on the desktop, nor
// the other way round: after such a move the window is made again.
bool DropShadowFX::isPlacedForOwner (const juce::Component& shadowWindow) const
{
    if (owner->isOnDesktop())
        return shadowWindow.isOnDesktop();

    return !shadowWindow.isOnDesktop() && shadowWindow.getParentComponent() == owner->getParentComponent();
}

void DropShadowFX::createWindow()
{
    auto* const newWindow = new ShadowWindow (*owner);
    window = newWindow;
    newWindow->setVisible (true);
    newWindow->setInterceptsMouseClicks (false, false);

    if (owner->isOnDesktop())
    {
        newWindow->setBounds (newWindow->getX(), newWindow->getY(), 1, 1);
        newWindow->addToDesktop (juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresMouseClicks | juce::ComponentPeer::windowIgnoresKeyPresses);
    }
    else if (auto* parent = owner->getParentComponent())
    {
        parent->addChildComponent (newWindow);
    }

    newWindow->toBehind (owner);
}

void DropShadowFX::deleteWindow()
{
    // The window is owned here only; a parent it was added to merely lists it.
    delete window.getComponent();
    window = nullptr;
}
} // namespace kostrel
