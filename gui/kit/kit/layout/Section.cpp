/*
 * Sections form an owning tree: each section deletes its children and, when asked, its bound
 * component. All components of a tree are placed as direct children of the root section's
 * component. Size limits are cached per section and forgotten upward through sizeLimitsChanged,
 * and getSizeLimits recomputes them on demand from the section's own limits, its children (via the
 * arranger), its padding and its margin. setBounds stores the section's rectangle, places the
 * component inside the margin and hands the area inside the padding to the arranger, which sizes
 * the children in turn. Visibility is inherited as an effective value, and a listener on the bound
 * component feeds outside resizes back into the layout.
 */
#include "kit/layout/Section.h"

#include "kit/layout/BasicArranger.h"

#include <algorithm>

namespace kostrel::Layout
{
namespace
{
// Lets computeSizeLimits treat width and height in one loop.
constexpr Dimension bothDimensions[] = {Dimension::width, Dimension::height};

/** r less a border, formed wide; a border wider than r leaves an empty rectangle. */
juce::Rectangle<int> shrunkBy (juce::Rectangle<int> r, const juce::BorderSize<int>& border)
{
    const auto x = clampToInt ((std::int64_t) r.getX() + border.getLeft());
    const auto y = clampToInt ((std::int64_t) r.getY() + border.getTop());
    const auto w = clampToInt ((std::int64_t) r.getWidth() - border.getLeft() - border.getRight());
    const auto h = clampToInt ((std::int64_t) r.getHeight() - border.getTop() - border.getBottom());
    // The floor at zero keeps an oversized border from giving a negative size: a width of 10 with
    // borders of 4 and 8 gives 0.
    return {x, y, std::max (w, 0), std::max (h, 0)};
}

/** r widened by a border, formed wide. */
juce::Rectangle<int> grownBy (juce::Rectangle<int> r, const juce::BorderSize<int>& border)
{
    const auto x = clampToInt ((std::int64_t) r.getX() - border.getLeft());
    const auto y = clampToInt ((std::int64_t) r.getY() - border.getTop());
    const auto w = clampToInt ((std::int64_t) r.getWidth() + border.getLeft() + border.getRight());
    const auto h = clampToInt ((std::int64_t) r.getHeight() + border.getTop() + border.getBottom());
    return {x, y, w, h};
}

// Both ends go into 0 to noMaximum, then the minimum is lowered to the maximum: {50, 20} becomes
// {20, 20}.
PixelPair clampedToPixelRange (PixelPair pair)
{
    pair.minimum = juce::jlimit (0, noMaximum, pair.minimum);
    pair.maximum = juce::jlimit (0, noMaximum, pair.maximum);
    pair.minimum = std::min (pair.minimum, pair.maximum);
    return pair;
}

bool contains (PixelPair outer, PixelPair inner)
{
    return outer.minimum <= inner.minimum && inner.maximum <= outer.maximum;
}

juce::String joinedFrom (const juce::StringArray& tokens, int start)
{
    // Rebuilds the rest of a path from token start on, for handing it to the next section down.
    return tokens.joinIntoString ("/", start);
}
} // namespace

void ArrangerBase::settingsChanged()
{
    // The owner link is set by the Section constructor and by setArranger; without it a settings
    // change reaches no section.
    if (owner != nullptr)
        owner->sizeLimitsChanged();
}

Section::Section (const juce::String& sectionName)
    : name (sectionName)
    , arranger (std::make_unique<BasicArranger>())
{
    arranger->owner = this;
}

Section::~Section()
{
    // Weak holders (the debug overlay) see the section gone before its subtree is torn down.
    masterReference.clear();

    // Listening stops first, so removing or deleting the component does not call back into this
    // half-destroyed section.
    if (auto* bound = component.get())
    {
        stopListening();

        if (auto* owner = bound->getParentComponent())
            owner->removeChildComponent (bound);

        // A component bound without ownership is only taken out of its parent, never deleted.
        if (ownsComponent)
            delete bound;
    }

    component = nullptr;
    boundsCallbacks.clear();
    // Children go before the detach; detachFromParent only unlinks this section from its parent's
    // list without deleting it.
    removeAllSections();
    detachFromParent();
    arranger.reset();
}

juce::Array<Section*> Section::getChildren() const
{
    juce::Array<Section*> list;
    for (auto* child : children)
        list.add (child);
    return list;
}

void Section::setArranger (std::unique_ptr<ArrangerBase> newArranger)
{
    // A null arranger is allowed: setBounds then arranges nothing, and the limits and natural size
    // ignore the children.
    arranger = std::move (newArranger);
    if (arranger != nullptr)
        arranger->owner = this;
    sizeLimitsChanged();
}

void Section::setMargin (const juce::BorderSize<int>& newMargin)
{
    margin = newMargin;
    sizeLimitsChanged();
}

void Section::setPadding (const juce::BorderSize<int>& newPadding)
{
    padding = newPadding;
    sizeLimitsChanged();
}

void Section::setLimits (const SizeLimits& newLimits)
{
    // Equal limits skip the upward invalidation.
    if (newLimits == limits)
        return;

    limits = newLimits;
    sizeLimitsChanged();
}

void Section::sizeLimitsChanged()
{
    // The walk stops at the first section already marked unknown; it counts on the sections above
    // such a section being unknown already.
    for (auto* s = this; s != nullptr && s->sizeLimitsKnown; s = s->parent)
        s->sizeLimitsKnown = false;
}

//==============================================================================
Section* Section::addSection (const juce::String& childName)
{
    return addSection (new Section (childName));
}

Section* Section::addSection (Section* child)
{
    // A null section, or this section or one of its ancestors, is returned without being added,
    // which keeps the tree free of cycles.
    if (child == nullptr || child->isSelfOrAncestorOf (this))
        return child;

    // A section lives in one children list only; otherwise it would be deleted twice.
    child->detachFromParent();

    // Sets the parent, the effective visibility and the component attachment for the whole moved
    // subtree.
    adoptSubtree (child, this);
    children.add (child);
    sizeLimitsChanged();
    layOutAgainIfSized();
    return child;
}

void Section::removeSection (Section* child)
{
    const int index = children.indexOf (child);
    if (index < 0)
        return;

    // Only a component that currently has a parent component is removed from it.
    if (auto* bound = child->getComponent())
        if (auto* owner = bound->getParentComponent())
            owner->removeChildComponent (bound);

    children.remove (index, false);
    // With its parent cleared, the child's destructor does not try to remove itself from this list
    // again.
    child->parent = nullptr;
    delete child;

    sizeLimitsChanged();
    layOutAgainIfSized();
}

void Section::removeAllSections()
{
    while (!children.isEmpty())
    {
        // Taken from the end, one at a time, each unlinked before deletion so its destructor
        // leaves this list alone.
        auto* child = children.removeAndReturn (children.size() - 1);
        child->parent = nullptr;
        delete child;
    }

    sizeLimitsChanged();
}

void Section::detachFromParent()
{
    if (parent != nullptr)
    {
        parent->children.removeObject (this, false);
        parent->sizeLimitsChanged();
    }

    parent = nullptr;
}

void Section::layOutAgainIfSized()
{
    // A section with no area has not been laid out yet, or is collapsed, so there is nothing to
    // redo.
    if (bounds.getWidth() <= 0 || bounds.getHeight() <= 0)
        return;

    // While layoutsAwaitingMarkup points to a list, layout is deferred: this section is queued
    // once, duplicates are skipped, and nothing is laid out here.
    if (auto* awaiting = layoutsAwaitingMarkup)
    {
        if (std::find (awaiting->begin(), awaiting->end(), this) == awaiting->end())
            awaiting->push_back (this);
        return;
    }

    // Reapplying the current bounds reruns the arranger over the changed children.
    setBounds (bounds);
}

bool Section::isSelfOrAncestorOf (const Section* other) const
{
    // A section without children is nobody's ancestor; markup adds only such sections, and
    // the walk up would make building a deep tree cost the square of its depth.
    if (children.isEmpty())
        return other == this;

    // Walks up from other to the root, looking for this section.
    for (auto* s = other; s != nullptr; s = s->parent)
        if (s == this)
            return true;

    return false;
}

Section* Section::getRoot()
{
    auto* root = this;
    while (root->parent != nullptr)
        root = root->parent;
    return root;
}

//==============================================================================
Section* Section::getSection (const juce::String& path)
{
    if (auto* found = findSection (path))
        return found;

    // A failed lookup is only logged to the debug output; callers get null.
    juce::String message = "kostrel::Layout::Section: path '" + path + "' could not be found";
    if (parent != nullptr)
        message << ", starting from '" << getPath() << "'";
    juce::Logger::outputDebugString (message + "!");
    return nullptr;
}

Section* Section::findSection (const juce::String& path)
{
    // Leading and trailing slashes are ignored, so "", "/" and "//" all resolve to this section.
    const auto trimmed = path.trimCharactersAtStart ("/").trimCharactersAtEnd ("/");
    const auto tokens = juce::StringArray::fromTokens (trimmed, "/", "");

    if (tokens.isEmpty())
        return this;

    if (tokens.size() == 2 && tokens[0] == "*" && tokens[1] == name)
        return this;

    // ".." continues from the parent; at the root it finds nothing.
    if (tokens[0] == "..")
        return parent != nullptr ? parent->findSection (joinedFrom (tokens, 1)) : nullptr;

    if (tokens[0] == "*")
    {
        const auto wanted = tokens[1];

        for (auto* child : children)
        {
            if (child->name == wanted)
                return child->findSection (joinedFrom (tokens, 2));

            if (auto* found = child->findSection (trimmed))
                return found;
        }

        return nullptr;
    }

    // With several children of one name, only the first is reachable by path.
    for (auto* child : children)
        if (child->name == tokens[0])
            return child->findSection (joinedFrom (tokens, 1));

    return nullptr;
}

juce::String Section::getPath() const
{
    // The root has an empty path, so a child "contentRoot" of the root with a child "Content"
    // gives "contentRoot/Content".
    if (parent == nullptr)
        return {};

    const auto above = parent->getPath();
    return above.isEmpty() ? name : above + "/" + name;
}

//==============================================================================
juce::Component* Section::setComponent (juce::Component* newComponent, bool takeOwnership)
{
    // The old ownership is read before releaseComponent clears it.
    const bool ownedOld = ownsComponent;
    auto* old = releaseComponent();

    component = newComponent;

    if (newComponent != nullptr)
    {
        // The new component takes the current bounds less the margin at once, before any new
        // layout.
        newComponent->setBounds (shrunkBy (bounds, margin));
        newComponent->addComponentListener (this);
        // Attaches the component under the root section's component; a section without a parent
        // attaches nothing.
        adoptSubtree (this, parent);
        ownsComponent = takeOwnership;
        // Moves this component behind the components of its own subtree.
        orderComponents (this);
    }

    // Rebinding the same component does not delete it.
    if (ownedOld && old != newComponent)
        delete old;

    return newComponent;
}

juce::Component* Section::releaseComponent()
{
    auto* old = component.get();

    if (old != nullptr)
    {
        stopListening();

        if (auto* owner = old->getParentComponent())
            owner->removeChildComponent (old);
    }

    component = nullptr;
    ownsComponent = false;
    // The caller gets the pointer and decides whether to delete it.
    return old;
}

void Section::stopListening()
{
    if (auto* bound = component.get())
        bound->removeComponentListener (this);
}

void Section::adoptSubtree (Section* section, Section* newParent)
{
    section->parent = newParent;
    inheritVisibility (section);

    auto* bound = section->component.get();
    if (bound != nullptr && newParent != nullptr)
    {
        // Every bound component of a tree becomes a direct child of the root section's component;
        // nesting exists only among sections.
        auto* rootComponent = newParent->getRoot()->component.get();

        // The same component bound twice in a tree, or bound above its own root, must not
        // become its own child.
        const bool canAdopt = rootComponent != nullptr && rootComponent != bound && !bound->isParentOf (rootComponent);

        // A component already under the root component is left in place, keeping its z-order.
        if (canAdopt && bound->getParentComponent() != rootComponent)
        {
            bound->setVisible (true);
            rootComponent->addChildComponent (bound, -1);
        }
    }

    for (auto* child : section->children)
        adoptSubtree (child, section);
}

// For a section with a component, it returns just that component. For one without, it returns the
// lists of its children, so each call yields the topmost bound components of a subtree.
juce::Array<juce::Component*> Section::orderComponents (Section* section)
{
    juce::Array<juce::Component*> collected;
    for (auto* child : section->children)
        collected.addArray (orderComponents (child));

    auto* own = section->component.get();
    if (own == nullptr)
        return collected;

    if (!collected.isEmpty())
    {
        const auto indexInParent = [] (juce::Component* c)
        {
            auto* owner = c->getParentComponent();
            return owner != nullptr ? owner->getIndexOfChildComponent (c) : -1;
        };

        // Sorted by index in their parent, so the first entry is the lowest in z-order. Putting
        // this component behind it places the section below everything its subtree shows.
        std::stable_sort (collected.begin(), collected.end(), [&] (juce::Component* a, juce::Component* b)
                          { return indexInParent (a) < indexInParent (b); });

        auto* first = collected.getFirst();
        if (first != own && first->getParentComponent() == own->getParentComponent())
            own->toBehind (first);
    }

    juce::Array<juce::Component*> result;
    result.add (own);
    return result;
}

//==============================================================================
void Section::setBounds (juce::Rectangle<int> r)
{
    const auto effective = getVisibility();

    // A collapsed section keeps its position with size zero, places no component and arranges no
    // children, but its callbacks still run.
    if (effective == Visibility::collapsed)
    {
        bounds = {r.getX(), r.getY(), 0, 0};
    }
    else
    {
        bounds = r;
        const auto inner = shrunkBy (r, margin);
        placeComponent (inner, effective);

        // Padding applies only when there are children; a childless section hands the arranger the
        // area inside its margin.
        if (arranger != nullptr)
            arranger->arrange (getChildren(), children.isEmpty() ? inner : shrunkBy (inner, padding));
    }

    // Callbacks run after the whole subtree is laid out, so they see the children's final bounds.
    runBoundsCallbacks();
}

void Section::placeComponent (juce::Rectangle<int> inner, Visibility effective)
{
    auto* bound = component.get();
    if (bound == nullptr)
        return;

    // These let componentMovedOrResized recognise the resize this call causes and not feed it back
    // into setBounds. The setter restores the flag on return.
    const juce::ScopedValueSetter<bool> settingBounds (isSettingBounds, true);
    componentBoundsBeingSet = inner;
    // A hidden section keeps its component bound but invisible.
    bound->setVisible (effective == Visibility::visible);

    if (bound->getBounds() != inner)
        bound->setBounds (inner);
}

void Section::runBoundsCallbacks()
{
    // A callback may change the callbacks; run over a copy.
    const auto callbacks = boundsCallbacks;
    for (const auto& entry : callbacks)
        entry.second (*this);
}

void Section::updateLayout()
{
    if (auto* bound = component.get())
        setBounds (grownBy (bound->getBounds(), margin));
    else
        setBounds (getNaturalBoundsAtPosition());
}

SizeLimits Section::getSizeLimits()
{
    if (!sizeLimitsKnown)
    {
        // Computed only when a limit, child, border or visibility change has cleared the flag.
        knownSizeLimits = computeSizeLimits();
        sizeLimitsKnown = true;
    }

    return knownSizeLimits;
}

SizeLimits Section::computeSizeLimits()
{
    if (getVisibility() == Visibility::collapsed)
        return SizeLimits::collapsed();

    // Starts from the section's own limits; the children count only if a follow flag is set and
    // there are an arranger and children.
    auto result = limits;

    if ((widthFollowsChildren || heightFollowsChildren) && arranger != nullptr && !children.isEmpty())
    {
        auto needed = arranger->getSizeLimits (getChildren());
        // The children's needs are measured outside the padding, the same way the arranger's area
        // is.
        needed.addBorder (padding);

        for (auto dimension : bothDimensions)
        {
            auto& pair = result.current (dimension);

            if (!getChildFollow (dimension))
            {
                // A dimension that does not follow its children uses its own range clamped to
                // pixels, recorded as declared, with the relative part reset.
                pair = clampedToPixelRange (limits.current (dimension));
                result.declared (dimension) = pair;
                result.resetRelative (dimension);
            }
            else if (!contains (pair, needed.current (dimension)))
            {
                const auto childPair = needed.current (dimension);
                pair.maximum = std::min (pair.maximum, childPair.maximum);
                pair.minimum = std::min (std::max (pair.minimum, childPair.minimum), pair.maximum);
            }
        }
    }

    // The margin comes last, so the limits cover the section's whole rectangle.
    result.addBorder (margin);
    return result;
}

juce::Rectangle<int> Section::getNaturalBounds()
{
    // Without children the natural size is the current size.
    juce::Rectangle<int> natural (0, 0, bounds.getWidth(), bounds.getHeight());

    if (arranger != nullptr && !children.isEmpty())
        natural = grownBy (arranger->getNaturalBounds (getChildren()), margin);

    // Example: an arranger natural width of 100, a margin of 2 and a padding of 3 give 100 + 4 + 6
    // = 110.
    if (!children.isEmpty())
        natural = grownBy (natural, padding);

    return natural;
}

juce::Rectangle<int> Section::getNaturalBoundsAtPosition()
{
    return getNaturalBounds().withPosition (bounds.getPosition());
}

//==============================================================================
void Section::setVisibility (Visibility newVisibility)
{
    if (newVisibility == visibility)
        return;

    visibility = newVisibility;
    // Recomputes the effective visibility down the subtree, stopping where nothing changes.
    refreshVisibility (this);

    // A collapsed child needs no space, so the parent's limits and those above must be recomputed.
    if (parent != nullptr)
        parent->sizeLimitsChanged();

    // Components of the whole subtree follow, whether or not their effective value changed.
    updateComponentVisibility (this);
}

bool Section::inheritVisibility (Section* section)
{
    const auto* above = section->parent;
    // A section that is not visible itself keeps its own value; a visible one takes the parent's
    // effective value. Example: a visible child of a collapsed parent becomes collapsed.
    const auto effective = section->visibility != Visibility::visible || above == nullptr ? section->visibility : above->effectiveVisibility;

    if (effective == section->effectiveVisibility)
        return false;

    // A collapsed section needs no space, and its parent places no spacer before it; the
    // caller forgets the limits of the sections above.
    section->effectiveVisibility = effective;
    section->sizeLimitsKnown = false;
    return true;
}

void Section::refreshVisibility (Section* section)
{
    if (inheritVisibility (section))
        for (auto* child : section->children)
            refreshVisibility (child);
}

void Section::updateComponentVisibility (Section* section)
{
    if (auto* bound = section->component.get())
        bound->setVisible (section->isVisible());

    for (auto* child : section->children)
        updateComponentVisibility (child);
}

//==============================================================================
void Section::setSize (int w, int h)
{
    for (auto limit : {Limit::minimum, Limit::maximum})
    {
        limits.setLimit (Dimension::width, limit, w, true);
        limits.setLimit (Dimension::height, limit, h, true);
    }
    // Fixed sizes switch off following the children in both dimensions.
    setFollowFlags (false);
}

void Section::setMinimumSize (int w, int h) { setLimit (Limit::minimum, w, h); }
void Section::setMaximumSize (int w, int h) { setLimit (Limit::maximum, w, h); }

void Section::setLimit (Limit limit, int w, int h)
{
    limits.setLimit (Dimension::width, limit, w, true);
    limits.setLimit (Dimension::height, limit, h, true);
    setFollowFlags (false);
}

void Section::setRelativeSize (float w, float h)
{
    setRelativeLimit (Limit::minimum, w, h);
    setRelativeLimit (Limit::maximum, w, h);
}

void Section::setMinimumRelativeSize (float w, float h) { setRelativeLimit (Limit::minimum, w, h); }
void Section::setMaximumRelativeSize (float w, float h) { setRelativeLimit (Limit::maximum, w, h); }

void Section::setRelativeLimit (Limit limit, float w, float h)
{
    limits.setRelativeLimit (Dimension::width, limit, w);
    limits.setRelativeLimit (Dimension::height, limit, h);
    setFollowFlags (false);
}

void Section::setHeight (int h)
{
    setDimensionLimit (Dimension::height, Limit::minimum, h);
    setDimensionLimit (Dimension::height, Limit::maximum, h);
}

void Section::setMinimumHeight (int h) { setDimensionLimit (Dimension::height, Limit::minimum, h); }
void Section::setMaximumHeight (int h) { setDimensionLimit (Dimension::height, Limit::maximum, h); }

void Section::setRelativeHeight (float h)
{
    setRelativeDimensionLimit (Dimension::height, Limit::minimum, h);
    setRelativeDimensionLimit (Dimension::height, Limit::maximum, h);
}

void Section::setMinimumRelativeHeight (float h) { setRelativeDimensionLimit (Dimension::height, Limit::minimum, h); }
void Section::setMaximumRelativeHeight (float h) { setRelativeDimensionLimit (Dimension::height, Limit::maximum, h); }

void Section::setWidth (int w)
{
    setDimensionLimit (Dimension::width, Limit::minimum, w);
    setDimensionLimit (Dimension::width, Limit::maximum, w);
}

void Section::setMinimumWidth (int w) { setDimensionLimit (Dimension::width, Limit::minimum, w); }
void Section::setMaximumWidth (int w) { setDimensionLimit (Dimension::width, Limit::maximum, w); }

void Section::setRelativeWidth (float w)
{
    setRelativeDimensionLimit (Dimension::width, Limit::minimum, w);
    setRelativeDimensionLimit (Dimension::width, Limit::maximum, w);
}

void Section::setMinimumRelativeWidth (float w) { setRelativeDimensionLimit (Dimension::width, Limit::minimum, w); }
void Section::setMaximumRelativeWidth (float w) { setRelativeDimensionLimit (Dimension::width, Limit::maximum, w); }

void Section::setDimensionLimit (Dimension dimension, Limit limit, int value)
{
    limits.setLimit (dimension, limit, value, true);
    setFollowFlags (dimension == Dimension::width);
}

void Section::setRelativeDimensionLimit (Dimension dimension, Limit limit, float value)
{
    limits.setRelativeLimit (dimension, limit, value);
    setFollowFlags (dimension == Dimension::width);
}

void Section::setFollowFlags (bool follow)
{
    // Sets both dimensions at once; setChildFollow with a dimension sets only one.
    widthFollowsChildren = heightFollowsChildren = follow;

    // Every limit setter ends here.
    sizeLimitsChanged();
}

void Section::setChildFollow (bool follow, Dimension dimension)
{
    (dimension == Dimension::width ? widthFollowsChildren : heightFollowsChildren) = follow;
    sizeLimitsChanged();
}

void Section::setChildFollow (bool follow) { setFollowFlags (follow); }

//==============================================================================
void Section::addBoundsCallback (int key, BoundsCallback callback)
{
    // A callback added under an existing key replaces the earlier one.
    boundsCallbacks[key] = std::move (callback);
}

void Section::removeBoundsCallback (int key)
{
    boundsCallbacks.erase (key);
}

//==============================================================================
void Section::componentMovedOrResized (juce::Component& movedComponent, bool, bool wasResized)
{
    // A resize to the exact bounds placeComponent is setting is its own echo, not an outside
    // change.
    const bool isEcho = isSettingBounds && movedComponent.getBounds() == componentBoundsBeingSet;

    if (wasResized && !isEcho && &movedComponent == component.get())
        setBounds (grownBy (movedComponent.getBounds(), margin));
}

void Section::componentParentHierarchyChanged (juce::Component& changedComponent)
{
    // Whenever the component gets a new parent, its visibility is reset to the section's,
    // overriding whatever the new parent set.
    if (&changedComponent == component.get() && changedComponent.getParentComponent() != nullptr)
        changedComponent.setVisible (isVisible());
}

void Section::componentBeingDeleted (juce::Component& deletedComponent)
{
    if (&deletedComponent == component.get())
    {
        deletedComponent.removeComponentListener (this);
        // Dropping ownership keeps the destructor and releaseComponent from deleting the component
        // a second time.
        ownsComponent = false;
    }
}
} // namespace kostrel::Layout
