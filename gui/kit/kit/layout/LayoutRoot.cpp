/*
 * Binds the root section to a plain layout component and keeps that component filling whichever
 * parent it is given, by listening to the parent's resizes. The content helpers swap the component
 * bound to the "contentRoot" child, deleting the old one only when the section owned it.
 */
#include "kit/layout/LayoutRoot.h"

#include "kit/widgets/ColoredBox.h"

namespace kostrel::Layout
{
LayoutRoot::LayoutRoot()
{
    rootSection.setComponent (&layoutComponent);
    rootSection.addSection ("contentRoot");
}

LayoutRoot::~LayoutRoot()
{
    // Detaching here removes the listener and the child component from a still-living parent
    // before the members are destroyed.
    setParentComponent (nullptr);
}

void LayoutRoot::setParentComponent (juce::Component* newParent)
{
    // The weak reference is empty if the old parent was already deleted; then there is nothing to
    // undo.
    if (auto* old = parent.get())
    {
        old->removeChildComponent (&layoutComponent);
        old->removeComponentListener (this);
    }

    parent = newParent;

    if (newParent != nullptr)
    {
        layoutComponent.setVisible (true);
        newParent->addAndMakeVisible (layoutComponent);
        newParent->addComponentListener (this);
        layoutComponent.setName (newParent->getName() + "::LayoutComponent");
        // Only the first size is set here; later parent resizes arrive through
        // componentMovedOrResized.
        layoutComponent.setBounds (newParent->getLocalBounds());
    }
}

Section* LayoutRoot::getContentRoot()
{
    return rootSection.getSection ("contentRoot");
}

void LayoutRoot::replaceContentComponent (juce::Component* replacement)
{
    auto* content = getContentRoot();
    if (content == nullptr)
    {
        // Without a content root nothing takes the replacement, so it is deleted here; the call
        // takes the replacement in every case.
        delete replacement;
        return;
    }

    // Only a component the section owned is ours to delete; one bound from outside is let go.
    const bool ownedOld = content->ownsItsComponent();
    auto* old = content->releaseComponent();

    if (replacement != nullptr)
        content->setComponent (replacement, true);

    if (ownedOld)
        delete old;
}

void LayoutRoot::resetContent()
{
    auto* content = getContentRoot();
    if (content == nullptr)
        return;

    content->removeAllSections();
    // The content root then keeps its own limits instead of following its children.
    content->setChildFollow (false);
    content->addSection ("Content");

    replaceContentComponent (new ColoredBox (juce::Colours::black.withAlpha ((juce::uint8) 178)));
}

void LayoutRoot::setContentBackground (juce::Colour colour)
{
    // A colour with zero alpha removes the old box and puts none in its place.
    replaceContentComponent (colour.getAlpha() != 0 ? new ColoredBox (colour) : nullptr);
}

void LayoutRoot::clear (bool resetFirst)
{
    if (resetFirst)
        resetContent();

    setParentComponent (nullptr);
}

void LayoutRoot::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    // Moves alone are ignored: the layout component sits at 0, 0 inside the parent.
    if (wasResized && &component == parent.get())
        layoutComponent.setBounds (0, 0, component.getWidth(), component.getHeight());
}
} // namespace kostrel::Layout
