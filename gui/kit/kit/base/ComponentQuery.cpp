/*
 * Implements a small selector language for finding components in a tree. A selector names a
 * component by type, name or ID, and may be negated. Matching builds the component's own selector
 * text of the same kind and compares it with the selector as a whole string. A path of selectors
 * walks down from a start component, with "**" standing for any number of levels, and the
 * components where the path is used up are collected.
 */
#include "kit/base/ComponentQuery.h"

#if defined(__GNUG__)
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#endif

namespace kostrel
{
const juce::String anyChildSelector ("*");
const juce::String anyDepthSelector ("**");
const juce::String negationPrefix ("!");

juce::String getTypeName (const std::type_info& type)
{
#if defined(__GNUG__)
    // The ABI's mangled names are stable but unreadable; selectors are also written by hand.
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, which the deleter frees with std::free.
    std::unique_ptr<char, void (*) (void*)> demangled (abi::__cxa_demangle (type.name(), nullptr, nullptr, &status),
                                                       std::free);

    // If demangling fails, the raw name from type_info is used.
    if (status == 0 && demangled != nullptr)
        return juce::String (demangled.get());
#endif
    return juce::String (type.name());
}

juce::String makeTypeSelector (const juce::String& typeName) { return "[" + typeName + "]"; }
juce::String makeTypeSelector (const std::type_info& type) { return makeTypeSelector (getTypeName (type)); }
juce::String makeTypeSelector (const juce::Component& component) { return makeTypeSelector (typeid (component)); }
juce::String makeNameSelector (const juce::String& name) { return "{" + name + "}"; }
juce::String makeNameSelector (const juce::Component& component) { return makeNameSelector (component.getName()); }
// An ID selector is the bare ID with no brackets; an ID starting with "[" or "{" would be read as
// another kind by getSelectorKind.
juce::String makeIdSelector (const juce::String& id) { return id; }
juce::String makeIdSelector (const juce::Component& component) { return component.getComponentID(); }

int getAutomaticSelectorKind (const juce::Component& component)
{
    if (component.getComponentID().isNotEmpty())
        return SelectorKind::id;

    if (component.getName().isNotEmpty())
        return SelectorKind::name;

    return SelectorKind::type;
}

juce::String getComponentSelector (const juce::Component* component, int kind)
{
    if (component == nullptr)
        return {};

    // The automatic kind is resolved first, so the switch only sees a concrete kind.
    if (kind == SelectorKind::automatic)
        kind = getAutomaticSelectorKind (*component);

    switch (kind)
    {
        case SelectorKind::name:
            return makeNameSelector (*component);
        case SelectorKind::id:
            return makeIdSelector (*component);
        // Type and any unknown kind both end up here.
        default:
            return makeTypeSelector (*component);
    }
}

static juce::String withoutNegation (const juce::String& selector)
{
    auto start = selector.getCharPointer();

    // Every leading '!' is removed, so "!!{a}" compares against "{a}".
    while (*start == '!')
        ++start;

    return juce::String (start);
}

int getSelectorKind (const juce::String& selector)
{
    const auto rest = withoutNegation (selector);

    if (rest.startsWithChar ('['))
        return SelectorKind::type;

    if (rest.startsWithChar ('{'))
        return SelectorKind::name;

    return SelectorKind::id;
}

bool isNegatedSelector (const juce::String& selector) { return selector.startsWith (negationPrefix); }

bool componentMatchesSelector (const juce::String& selector, const juce::Component* component)
{
    if (component == nullptr || selector.isEmpty())
        return false;

    // The wildcards are tested before any kind is worked out, so they match every component.
    if (selector == anyChildSelector || selector == anyDepthSelector)
        return true;

    const auto kind = getSelectorKind (selector);

    // The kind comes from the text after the '!'. For example, "![Slider]" matches each component
    // whose type selector differs from "[Slider]".
    if (isNegatedSelector (selector))
        return getComponentSelector (component, kind) != withoutNegation (selector);

    // The whole text is compared, so a component named "ok" matches "{ok}" but not "{OK}" or "ok".
    return getComponentSelector (component, kind) == selector;
}

juce::Array<juce::Component*> findChildrenMatching (const juce::String& selector, const juce::Component& parent)
{
    juce::Array<juce::Component*> result;

    for (auto* child : parent.getChildren())
        if (componentMatchesSelector (selector, child))
            result.add (child);

    return result;
}

static void walkPath (const juce::StringArray& path, int first, juce::Component& start, juce::Array<juce::Component*>& result)
{
    // With the path used up, the component reached is a result; an empty path therefore yields the
    // start itself.
    if (first >= path.size())
    {
        result.add (&start);
        return;
    }

    const auto& selector = path[first];
    auto matches = findChildrenMatching (selector, start);

    // An ordinary selector descends into each matching child with the next selector.
    if (selector != anyDepthSelector)
    {
        for (auto* match : matches)
            walkPath (path, first + 1, *match, result);

        return;
    }

    // When "**" is last, all children are results and each is searched again with "**", which
    // collects descendants at every depth.
    if (first + 1 == path.size())
    {
        result.addArray (matches);

        for (auto* child : matches)
            walkPath (path, first, *child, result);

        return;
    }

    // Children matching the selector after "**" continue with the rest of the path.
    const auto hits = findChildrenMatching (path[first + 1], start);
    // Hits are removed so they are not searched again at any depth.
    matches.removeValuesIn (hits);

    for (auto* hit : hits)
        walkPath (path, first + 2, *hit, result);

    // Below a hit the search stops; the other children are searched at any depth again.
    for (auto* other : matches)
        walkPath (path, first, *other, result);
}

juce::Array<juce::Component*> findComponentsByPath (const juce::StringArray& path, juce::Component* start)
{
    juce::Array<juce::Component*> result;

    // A null start leaves the result empty.
    if (start != nullptr)
        walkPath (path, 0, *start, result);

    return result;
}

ComponentQuery::ComponentQuery (const juce::StringArray& pathToUse)
    : path (pathToUse)
{
}

juce::Array<juce::Component*> ComponentQuery::find (juce::Component* start) const
{
    return findComponentsByPath (path, start);
}
} // namespace kostrel
