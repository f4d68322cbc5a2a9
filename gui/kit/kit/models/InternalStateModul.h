#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace kostrel
{
/** One module of a user interface's own settings, kept in a value tree whose type names the
    module. Modules form a tree: a module reports changes up to the root (the master), which
    writes the whole tree into the user settings.

    A module attaches itself to its parent when made. When it is destroyed it hands its final
    state to the parent (if it writes its own properties) and leaves the parent; a parent
    destroyed first leaves its sub-modules without a parent. Sub-modules are not owned.
    Message thread only.
*/
class InternalStateModul
{
public:
    /** A module whose settings are the given tree; with writesOwnProperties false it
        contributes only the children of its tree and its sub-modules. */
    InternalStateModul (juce::ValueTree stateToUse, InternalStateModul* parentToUse, bool writesOwnPropertiesToUse = true);
    virtual ~InternalStateModul();

    /** Passes the report to the parent, named after this module when the name is empty. */
    virtual void stateChanged (const juce::String& name);

    /** Called by a sub-module that goes away. */
    virtual void childModulGone (InternalStateModul* child);

    /** Writes this module and its sub-modules into the target tree. */
    void writeTo (juce::ValueTree& target) const;

    /** The reverse of writeTo: takes the properties (where this module writes its own), the
        children that belong to no sub-module, and hands each sub-module its child. A source
        that is not valid changes nothing. */
    void readFrom (const juce::ValueTree& source);

    juce::String getTypeName() const;
    juce::ValueTree& getState() noexcept { return state; }
    InternalStateModul* getParent() const noexcept { return parent; }
    int getNumChildren() const noexcept { return children.size(); }
    bool getWritesOwnProperties() const noexcept { return writesOwnProperties; }

private:
    bool isTypeOfSubModule (const juce::Identifier& type) const;

    juce::ValueTree state;
    const bool writesOwnProperties;
    InternalStateModul* parent = nullptr;
    juce::Array<InternalStateModul*> children;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InternalStateModul)
};
} // namespace kostrel
