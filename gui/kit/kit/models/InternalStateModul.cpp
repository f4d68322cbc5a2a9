/*
 * Modules form a tree that mirrors nested ValueTrees. Each module registers with its parent and
 * forwards change reports upward. In writeTo and readFrom it handles its own properties and plain
 * children, and passes each child tree whose type matches a sub-module to that sub-module. When a
 * sub-module is destroyed before its parent, the parent folds the sub-module's data into its own
 * state, so those values are not lost.
 */
#include "kit/models/InternalStateModul.h"

namespace kostrel
{
InternalStateModul::InternalStateModul (juce::ValueTree stateToUse, InternalStateModul* parentToUse,
                                        bool writesOwnPropertiesToUse)
    : state (std::move (stateToUse))
    , writesOwnProperties (writesOwnPropertiesToUse)
    , parent (parentToUse)
{
    if (parent != nullptr)
        parent->children.add (this);
}

InternalStateModul::~InternalStateModul()
{
    if (parent != nullptr)
        parent->childModulGone (this);

    // Sub-modules that outlive this module must not report to it any more.
    for (auto* child : children)
        child->parent = nullptr;
}

void InternalStateModul::stateChanged (const juce::String& name)
{
    // An empty name becomes this module's type, so an unnamed report from a module of type "Mixer"
    // reaches the parent as "Mixer"; a non-empty name passes up unchanged.
    if (parent != nullptr)
        parent->stateChanged (name.isEmpty() ? getTypeName() : name);
}

void InternalStateModul::childModulGone (InternalStateModul* child)
{
    if (child == nullptr)
        return;

    child->parent = nullptr;
    children.removeFirstMatchingValue (child);

    if (child->writesOwnProperties && state.isValid() && child->state.isValid())
    {
        // The child has already been removed from children, so its type no longer counts as a
        // sub-module, and readFrom keeps this stored copy as a plain child.
        auto target = state.getOrCreateChildWithName (child->state.getType(), nullptr);
        child->writeTo (target);
    }
}

void InternalStateModul::writeTo (juce::ValueTree& target) const
{
    if (!target.isValid())
        return;

    if (writesOwnProperties && target != state)
    {
        if (!state.isValid())
            target.removeAllProperties (nullptr);
        else
            target.copyPropertiesFrom (state, nullptr);
    }

    // A fixed count: the target may be this very tree.
    const auto numOwnChildren = state.getNumChildren();

    for (int i = 0; i < numOwnChildren; ++i)
        target.appendChild (state.getChild (i).createCopy(), nullptr);

    for (auto* child : children)
    {
        if (!child->state.isValid())
            continue;

        // Sub-modules that share a type all write into the same child tree.
        auto childTarget = target.getOrCreateChildWithName (child->state.getType(), nullptr);
        child->writeTo (childTarget);
    }
}

void InternalStateModul::readFrom (const juce::ValueTree& source)
{
    if (!source.isValid() || !state.isValid())
        return;

    if (writesOwnProperties)
        state.copyPropertiesFrom (source, nullptr);

    state.removeAllChildren (nullptr);

    for (const auto& child : source)
        if (!isTypeOfSubModule (child.getType()))
            state.appendChild (child.createCopy(), nullptr);

    // Each sub-module reads the source child of its own type; a missing child gives an invalid
    // tree, which readFrom ignores, so that sub-module stays unchanged.
    for (auto* child : children)
        if (child->state.isValid())
            child->readFrom (source.getChildWithName (child->state.getType()));
}

juce::String InternalStateModul::getTypeName() const
{
    return state.getType().toString();
}

bool InternalStateModul::isTypeOfSubModule (const juce::Identifier& type) const
{
    for (auto* child : children)
        if (child->state.isValid() && child->state.getType() == type)
            return true;

    return false;
}
} // namespace kostrel
