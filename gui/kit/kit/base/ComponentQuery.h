#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <typeinfo>

namespace kostrel
{
/** Selector tokens of a component query path. */
extern const juce::String anyChildSelector; ///< "*": any child
extern const juce::String anyDepthSelector; ///< "**": zero or more levels
extern const juce::String negationPrefix;   ///< "!": matches what the rest does not

/** How a selector (or a component's selector text) identifies a component. */
struct SelectorKind
{
    enum
    {
        type = 0,     ///< "[" + most derived class name + "]"
        name = 1,     ///< "{" + component name + "}"
        id = 2,       ///< the component ID as it is
        automatic = 3 ///< id if set, else name if set, else type
    };
};

/** The readable run-time name of a class, the same for a type's type information and for a
    component's dynamic type, so that both sides of a type comparison agree. */
juce::String getTypeName (const std::type_info& type);

/** The selector text of a component for a kind; kinds other than name, id and automatic
    give the type text. A null component gives an empty string. */
juce::String getComponentSelector (const juce::Component* component, int kind);

/** The kind a selector asks for: after any leading "!", "[" is a type, "{" a name,
    anything else (also nothing) an ID. */
int getSelectorKind (const juce::String& selector);

/** The ID kind when the component has an ID, else the name kind when it has a name, else
    the type kind. */
int getAutomaticSelectorKind (const juce::Component& component);

bool isNegatedSelector (const juce::String& selector);

juce::String makeTypeSelector (const juce::String& typeName);
juce::String makeTypeSelector (const std::type_info& type);
juce::String makeTypeSelector (const juce::Component& component);
juce::String makeNameSelector (const juce::String& name);
juce::String makeNameSelector (const juce::Component& component);
juce::String makeIdSelector (const juce::String& id);
juce::String makeIdSelector (const juce::Component& component);

/** The type selector of a class, e.g. makeTypeSelector<juce::DrawablePath>(). Matches only
    components whose most derived class is exactly T. */
template <typename T>
juce::String makeTypeSelector()
{
    return makeTypeSelector (typeid (T));
}

/** True when the component matches one selector. Empty selectors match nothing, "*" and "**"
    match everything, and all comparisons are exact and case-sensitive. */
bool componentMatchesSelector (const juce::String& selector, const juce::Component* component);

/** The direct children of the parent that match the selector, in child order. */
juce::Array<juce::Component*> findChildrenMatching (const juce::String& selector, const juce::Component& parent);

/** Walks the path of selectors from the start component and returns what it selects, each
    component once. "**" stands for zero or more levels; below "**" a component that matches
    the next selector is not searched further. An empty path gives the start component itself;
    a null start gives nothing. Message thread only. */
juce::Array<juce::Component*> findComponentsByPath (const juce::StringArray& path, juce::Component* start);

/** A query path held as an object. */
class ComponentQuery
{
public:
    explicit ComponentQuery (const juce::StringArray& pathToUse);

    /** The components the path selects below the start component. */
    juce::Array<juce::Component*> find (juce::Component* start) const;

    const juce::StringArray& getPath() const noexcept { return path; }

private:
    juce::StringArray path;
};
} // namespace kostrel
