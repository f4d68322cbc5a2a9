#pragma once

#include "Any.h"
#include "ParameterInfo.h"
#include "ParameterMap.h"
#include "Result.h"

#include <map>
#include <string>
#include <typeinfo>
#include <vector>

namespace kostrel
{

namespace Tree
{
/** A node of the algorithm tree. A node never owns or deletes its children: whoever
    creates a child owns it (as a member, an owning pointer or a wrapper's ownership flag).
*/
template <typename T>
class Node
{
public:
    Node() = default;
    virtual ~Node() = default;

    Node (const Node&) = delete;
    Node& operator= (const Node&) = delete;

    T* getParent() const noexcept { return parent; }
    const std::vector<T*>& getChildren() const noexcept { return children; }

protected:
    T* parent = nullptr;
    std::vector<T*> children;
};
} // namespace Tree

/** How a parent passes requests on to one child. */
struct LinkOptions
{
    /** Run-time parameter changes may continue to this child. */
    bool forwardRuntimeParameters = true;

    /** Aux-output requests may reach this child, and its aux outputs count as the parent's. */
    bool forwardAuxOutputs = true;
};

//==============================================================================
/** A named signal-processing node of a tree whose children it prepares, resets and
    releases with itself.

    Expected calling order: build the tree (constructors add children and declare their
    parameters) -> prepare() on the root -> any number of setParameter(), process(),
    checkAuxOutput() / computeAuxOutput() and reset() -> release() -> prepare() again or
    destruction. Nothing here locks: preparation, release, reset and parameter changes of
    a tree must not overlap its processing.

    While parameters are checked every message gains one prefix per tree level,
    describe() + ": ", outermost first.
*/
class AlgorithmBase : public Tree::Node<AlgorithmBase>
{
public:
    /** An empty instance name is replaced by the object's address in hexadecimal, so every
        instance has a distinct, non-empty name. */
    AlgorithmBase (std::string className, std::string instanceName);
    ~AlgorithmBase() override;

    const std::string& getName() const noexcept { return name; }
    const std::string& getInstanceName() const noexcept { return instanceName; }

    /** "[" + class-level name + "]" + " " + instance name. */
    std::string describe() const;

    bool isPrepared() const noexcept { return prepared; }

    //==============================================================================
    /** Checks the map against every declaration of the subtree, then prepares the children
        in order, then this algorithm. Throws AlgorithmExceptions::CannotPrepare when the check
        fails. Preparation is all-or-nothing: when a child's preparation, prepareImpl() or the
        reset after preparation throws, everything this call prepared is released again
        before the exception is passed on, so a later prepare() can succeed.
    */
    virtual void prepare (const ParameterMap& parameters, bool resetAfterPrepare);

    /** Whether prepare() would accept the map; never throws. */
    Result checkPrepare (const ParameterMap& parameters) const;

    /** Undoes preparation for the subtree; does nothing on an unprepared algorithm. */
    void release();

    /** Rebuilds the working state from the parameters of the last preparation. */
    virtual void reset();

    /** Resets the prepared part of the subtree, children first. */
    void resetRecursively();

    //==============================================================================
    /** A run-time parameter change for the subtree. Fails with "is not prepared" before
        preparation; otherwise ok when this algorithm or a child (in order, while nobody has
        accepted yet) accepted the value.
    */
    Result setParameter (const std::string& parameterName, const any& value);

    /** Whether the subtree can deliver the aux output of that name and type now; the flag
        says whether somebody answered. */
    ResultWithFlag checkAuxOutput (const std::string& outputName, const std::type_info* type) const;

    /** The aux output's value, or an empty value when nobody delivers it. */
    any computeAuxOutput (const std::string& outputName);

    /** Own aux outputs, then those of every child linked with forwardAuxOutputs. */
    std::vector<ParameterInfo> getAuxOutputs() const;

    const std::vector<ParameterInfo>& getDeclaredParameters() const noexcept { return declaredParameters; }
    const std::vector<ParameterInfo>& getRuntimeParameters() const noexcept { return runtimeParameters; }
    const ParameterMap& getPreparedParameters() const noexcept { return preparedParameters; }

    //==============================================================================
    /** Links a child. An index below 0 appends; otherwise the child is inserted at the
        index, clamped to the end of the list. Adding a linked child again only updates its
        options. */
    void addChild (AlgorithmBase* child, LinkOptions options = {}, int index = -1);

    /** Unlinks a child; its parent pointer is left as it was. */
    void removeChild (AlgorithmBase* child);

    /** The link options of a child, or nullptr when it is not linked. */
    const LinkOptions* getLinkOptions (const AlgorithmBase* child) const;

protected:
    /** Declarations; called by constructors with global descriptors that outlive the algorithm. */
    void declareParameter (const ParameterBase& descriptor);
    void declareRuntimeParameter (const ParameterBase& descriptor);
    void declareAuxOutput (const ParameterBase& descriptor);

    /** Checks every declared parameter with the scoped look-up. */
    virtual Result checkParameters (const ParameterMap& parameters) const;

    /** The child's checkPrepare() of parametersForChild(). */
    virtual Result checkChildParameters (const ParameterMap& parameters, AlgorithmBase& child) const;

    /** The child's prepare() with parametersForChild(), without reset. */
    virtual void prepareChild (const ParameterMap& parameters, AlgorithmBase& child);

    /** A copy of the map. */
    virtual ParameterMap parametersForChild (const ParameterMap& parameters, const AlgorithmBase& child) const;

    /** Builds the working state from the parameters; called after the children are prepared. */
    virtual void prepareImpl (const ParameterMap& parameters);

    /** Default: not accepted, passed on to the children (flag true). */
    virtual ResultWithFlag setParameterImpl (const std::string& parameterName, const any& value);

    /** Default: the first declared aux output (own or of a linked child) with that name and
        type is answered here from this algorithm's state; without a match the flag is false. */
    virtual ResultWithFlag checkAuxOutputImpl (const std::string& outputName, const std::type_info* type) const;

    /** Default: an empty value. */
    virtual any computeAuxOutputImpl (const std::string& outputName);

    /** Clears the working state; called by reset() and release(). */
    virtual void resetImpl();

    bool prepared = false;
    bool processed = false;

private:
    void releaseChildrenPreparedSince (const std::vector<AlgorithmBase*>& preparedBefore);

    /** The first entry of getAuxOutputs() with that name and type, or nullptr. */
    const ParameterInfo* findAuxOutput (const std::string& outputName, const std::type_info& type) const;

    std::string name;
    std::string instanceName;
    std::map<const AlgorithmBase*, LinkOptions> linkOptions;
    std::vector<ParameterInfo> declaredParameters;
    ParameterMap preparedParameters;
    std::vector<ParameterInfo> runtimeParameters;
    std::vector<ParameterInfo> auxOutputs;
};

} // namespace kostrel
