#pragma once

#include "kit/layout/ArrangerBase.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kostrel::Layout
{
/** A named rectangle in a tree of sections, the kit's unit of layout. A section may carry one
    component, a margin, a padding, size limits and an arranger that places its child sections.
    Setting the bounds of a section lays out its whole subtree: the bound component gets the
    bounds less the margin, the arranger the area less margin and padding.

    A section owns its children and its arranger; it deletes its bound component only when told
    to take ownership of it. Components are not nested like the sections: when the tree's root
    has a component, every component bound in the tree is made a direct child of it.

    A section keeps its size limits once computed, and its effective visibility, until something
    they depend on changes, so that a layout costs in proportion to the number of sections.
    Every change therefore goes through the section (or its arranger's setters), never around it.
    Message thread only. */
class Section : public juce::ComponentListener
{
public:
    using BoundsCallback = std::function<void (Section&)>;

    explicit Section (const juce::String& name);
    ~Section() override;

    const juce::String& getName() const { return name; }
    Section* getParent() const { return parent; }
    juce::Array<Section*> getChildren() const;

    ArrangerBase* getArranger() const { return arranger.get(); }
    /** Replaces (and deletes) the arranger; null leaves the children where they are. */
    void setArranger (std::unique_ptr<ArrangerBase> newArranger);

    int getJustification() const { return justification; }
    void setJustification (int flags) { justification = flags; }

    const juce::BorderSize<int>& getMargin() const { return margin; }
    void setMargin (const juce::BorderSize<int>& newMargin);
    const juce::BorderSize<int>& getPadding() const { return padding; }
    void setPadding (const juce::BorderSize<int>& newPadding);

    juce::Rectangle<int> getBounds() const { return bounds; }

    /** The section's own limits, as set; getSizeLimits gives what it needs in a layout. */
    const SizeLimits& getLimits() const { return limits; }

    /** Replaces the own limits as they stand (no clamping, the child-follow flags unchanged);
        arrangers use it to apply and take back relative limits. */
    void setLimits (const SizeLimits& newLimits);

    //==============================================================================
    /** Creates a child with that name as the last child. */
    Section* addSection (const juce::String& childName);

    /** Makes the section the last child, taking ownership, and lays out again when this section
        has a size. A section that belongs to another parent (or already to this one) is taken
        out of that list first. This section or one of its ancestors is refused: returned
        unchanged, nothing added. */
    Section* addSection (Section* child);

    /** Deletes a child with its subtree and lays out again when this section has a size. */
    void removeSection (Section* child);

    /** Deletes all children, the last first, without a new layout. */
    void removeAllSections();

    /** findSection, logging a path that finds nothing. */
    Section* getSection (const juce::String& path);

    /** Looks a slash-separated path of names up below this section: ".." is the parent, "*"
        followed by a name the first section of that name at any depth. Empty finds this section. */
    Section* findSection (const juce::String& path);

    /** The names from the root's child down to this section, joined by "/"; empty for a root. */
    juce::String getPath() const;

    //==============================================================================
    /** Binds a component (or none) and returns it; the previous one is let go and deleted only
        when the section owned it. */
    juce::Component* setComponent (juce::Component* newComponent, bool takeOwnership);
    juce::Component* setComponent (juce::Component* newComponent) { return setComponent (newComponent, false); }
    juce::Component* getComponent() const { return component.get(); }
    bool ownsItsComponent() const { return ownsComponent; }

    /** Lets the bound component go without deleting it: it leaves its parent component and the
        section forgets it and any ownership. */
    juce::Component* releaseComponent();

    //==============================================================================
    /** Lays out the section and its subtree in r (which includes the margin). */
    void setBounds (juce::Rectangle<int> r);

    /** Lays out again at the bound component's bounds, or at the natural size. */
    void updateLayout();

    /** What the section needs in its parent's layout, margin included. Computed once and kept
        until the section, a section below it or its visibility changes. */
    SizeLimits getSizeLimits();

    juce::Rectangle<int> getNaturalBounds();
    juce::Rectangle<int> getNaturalBoundsAtPosition();

    //==============================================================================
    void setVisibility (Visibility newVisibility);
    /** The effective visibility: the first non-zero one from here up the tree. */
    Visibility getVisibility() const { return effectiveVisibility; }
    bool isVisible() const { return getVisibility() == Visibility::visible; }

    //==============================================================================
    void setSize (int w, int h);
    void setMinimumSize (int w, int h);
    void setMaximumSize (int w, int h);
    void setRelativeSize (float w, float h);
    void setMinimumRelativeSize (float w, float h);
    void setMaximumRelativeSize (float w, float h);
    void setLimit (Limit limit, int w, int h);
    void setRelativeLimit (Limit limit, float w, float h);

    void setHeight (int h);
    void setMinimumHeight (int h);
    void setMaximumHeight (int h);
    void setRelativeHeight (float h);
    void setMinimumRelativeHeight (float h);
    void setMaximumRelativeHeight (float h);

    void setWidth (int w);
    void setMinimumWidth (int w);
    void setMaximumWidth (int w);
    void setRelativeWidth (float w);
    void setMinimumRelativeWidth (float w);
    void setMaximumRelativeWidth (float w);

    void setDimensionLimit (Dimension dimension, Limit limit, int value);
    void setRelativeDimensionLimit (Dimension dimension, Limit limit, float value);

    /** Whether the limits in a dimension take the children's needs into account. */
    void setChildFollow (bool follow, Dimension dimension);
    void setChildFollow (bool follow);
    bool getChildFollow (Dimension dimension) const { return dimension == Dimension::width ? widthFollowsChildren : heightFollowsChildren; }

    bool hasRelativeLimit (Dimension dimension) const { return limits.hasRelativeLimit (dimension); }

    //==============================================================================
    /** Called with the section after every setBounds, in ascending key order; a key in use is replaced. */
    void addBoundsCallback (int key, BoundsCallback callback);
    void removeBoundsCallback (int key);

    //==============================================================================
    /** Adds the sections and attributes written in layout markup as children of this section,
        then lays it out at its natural size. Problems are reported and skipped, never thrown. */
    void addMarkup (const std::string& markup, const std::map<std::string, std::string>& constants = {});
    void addMarkup (const juce::String& markup, const std::map<std::string, std::string>& constants = {});
    void addMarkup (const char* markup, const std::map<std::string, std::string>& constants = {}) { addMarkup (std::string (markup), constants); }

    //==============================================================================
    void componentMovedOrResized (juce::Component& movedComponent, bool wasMoved, bool wasResized) override;
    void componentParentHierarchyChanged (juce::Component& changedComponent) override;
    void componentBeingDeleted (juce::Component& deletedComponent) override;

private:
    friend class ArrangerBase;

    static void adoptSubtree (Section* section, Section* newParent);
    static juce::Array<juce::Component*> orderComponents (Section* section);
    static void updateComponentVisibility (Section* section);
    /** Takes the effective visibility from the parent; true when it changed. */
    static bool inheritVisibility (Section* section);
    /** inheritVisibility down the subtree, as far as anything changes. */
    static void refreshVisibility (Section* section);

    /** Forgets the size limits of this section and of every ancestor that was computed from them. */
    void sizeLimitsChanged();
    SizeLimits computeSizeLimits();

    // Kept out of setBounds, which stays on the stack while the subtree lays out: a deep tree
    // must not run out of stack.
    [[gnu::noinline]] void placeComponent (juce::Rectangle<int> inner, Visibility effective);
    [[gnu::noinline]] void runBoundsCallbacks();

    Section* getRoot();
    bool isSelfOrAncestorOf (const Section* other) const;
    void detachFromParent();
    void layOutAgainIfSized();
    void stopListening();
    void setFollowFlags (bool follow);

    juce::String name;
    SizeLimits limits;
    juce::BorderSize<int> padding;
    juce::BorderSize<int> margin;
    juce::Rectangle<int> bounds;
    std::unique_ptr<ArrangerBase> arranger;
    int justification = juce::Justification::centred;
    bool widthFollowsChildren = true;
    bool heightFollowsChildren = true;
    Visibility visibility = Visibility::visible;
    Section* parent = nullptr;
    juce::OwnedArray<Section> children;
    juce::WeakReference<juce::Component> component;
    bool ownsComponent = false;
    std::map<int, BoundsCallback> boundsCallbacks;

    // The effective visibility is kept up to date as the tree or a visibility changes. The size
    // limits are kept while valid: a section whose limits are known implies known limits for
    // every section they were computed from, so forgetting can stop at the first unknown one.
    Visibility effectiveVisibility = Visibility::visible;
    SizeLimits knownSizeLimits;
    bool sizeLimitsKnown = false;

    // The component reports the bounds the layout is giving it; that echo would only repeat the
    // layout in progress (and double the work at every level of a tree of components).
    bool isSettingBounds = false;
    juce::Rectangle<int> componentBoundsBeingSet;

    // While addMarkup builds sections, a sized section that gains a child is listed here instead
    // of being laid out again at once (markup of n siblings would cost n layouts); addMarkup lays
    // each one out once at its end. Sections live on the message thread only.
    inline static std::vector<Section*>* layoutsAwaitingMarkup = nullptr;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Section)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Section)
};
} // namespace kostrel::Layout
