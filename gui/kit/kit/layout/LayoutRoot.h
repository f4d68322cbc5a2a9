#pragma once

#include "kit/layout/Section.h"

namespace kostrel::Layout
{
/** Hosts a tree of sections in a plain component that always fills a parent component. The
    root section is bound to that layout component; its child "contentRoot" is the area that
    users of the root fill. Lives as a member of the component that uses it; message thread only. */
struct LayoutRoot : public juce::ComponentListener
{
    LayoutRoot();
    ~LayoutRoot() override;

    /** Puts the layout component into the parent (null detaches it), at the parent's size. */
    void setParentComponent (juce::Component* newParent);

    Section* getContentRoot();
    Section& getRootSection() { return rootSection; }
    juce::Component& getLayoutComponent() { return layoutComponent; }

    /** Empties the content root down to one section "Content" on a translucent black box. */
    void resetContent();

    /** Puts a box of that colour behind the content; a transparent colour leaves none. */
    void setContentBackground (juce::Colour colour);

    /** Detaches from the parent, resetting the content first when asked. */
    void clear (bool resetFirst);

    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

private:
    void replaceContentComponent (juce::Component* replacement);

    juce::WeakReference<juce::Component> parent;
    Section rootSection{"LayoutRoot"};
    juce::Component layoutComponent;

    JUCE_DECLARE_NON_COPYABLE (LayoutRoot)
};
} // namespace kostrel::Layout
