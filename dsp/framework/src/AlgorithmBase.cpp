/*
 * Implements the tree of algorithms: each node keeps its ordered children, the link options for
 * each child and a parent pointer, checks a parameter map over the whole subtree, and prepares its
 * children before itself. prepare() runs checkPrepare() first, then prepares children through the
 * overridable prepareChild() and parametersForChild(), and on failure releases only what that call
 * prepared. Runtime parameters and aux outputs pass down to children whose link options allow
 * forwarding, and the first child that accepts or answers wins. The prepared and processed flags
 * gate setParameter(), the aux output checks and release().
 */
#include "kostrel/framework/AlgorithmBase.h"

#include "kostrel/framework/AlgorithmExceptions.h"

#include <algorithm>
#include <exception>
#include <sstream>

namespace kostrel
{

namespace
{
// Writes the pointer as the standard stream does; the text names instances that were given no name
// of their own.
std::string addressAsText (const void* address)
{
    std::ostringstream stream;
    stream << address;
    return stream.str();
}

bool contains (const std::vector<AlgorithmBase*>& list, const AlgorithmBase* item)
{
    return std::find (list.begin(), list.end(), item) != list.end();
}
} // namespace

// An empty instance name is replaced by this object's address, so two unnamed instances of one
// class still read differently in messages.
AlgorithmBase::AlgorithmBase (std::string className, std::string nameOfInstance)
    : name (std::move (className))
    , instanceName (nameOfInstance.empty() ? addressAsText (this) : std::move (nameOfInstance))
{
}

AlgorithmBase::~AlgorithmBase() = default;

std::string AlgorithmBase::describe() const
{
    // Example: class name "Gain" and instance name "left" give "[Gain] left"; checkPrepare()
    // passes this text as the prefix for every message from the subtree.
    auto text = "[" + name + "]";

    if (!instanceName.empty())
        text += " " + instanceName;

    return text;
}

//==============================================================================
void AlgorithmBase::addChild (AlgorithmBase* child, LinkOptions options, int index)
{
    // A null child is ignored without an error.
    if (child == nullptr)
        return;

    // Options and the parent pointer are updated even when the child is already linked, so a
    // second addChild() call for a linked child only changes its options.
    linkOptions[child] = options;
    child->parent = this;

    // A child linked twice would be prepared twice and fail with "was already prepared".
    if (contains (children, child))
        return;

    // A negative index or an empty list appends; a larger index is clamped to the list size, so
    // index 5 with two children inserts at position 2, the end.
    if (index < 0 || children.empty())
        children.push_back (child);
    else
        children.insert (children.begin() + std::min<std::ptrdiff_t> (index, static_cast<std::ptrdiff_t> (children.size())), child);
}

void AlgorithmBase::removeChild (AlgorithmBase* child)
{
    // The child's parent pointer is left as it is; removing a pointer that was never added does
    // nothing.
    linkOptions.erase (child);

    const auto found = std::find (children.begin(), children.end(), child);

    if (found != children.end())
        children.erase (found);
}

// Returns null for a pointer that is not linked, and the forwarding loops below treat that as no
// forwarding.
const LinkOptions* AlgorithmBase::getLinkOptions (const AlgorithmBase* child) const
{
    const auto found = linkOptions.find (child);
    return found != linkOptions.end() ? &found->second : nullptr;
}

// Each descriptor is paired with this algorithm as its owner; the order of declaration is the
// order of checking and of getAuxOutputs().
void AlgorithmBase::declareParameter (const ParameterBase& descriptor) { declaredParameters.emplace_back (descriptor, this); }
void AlgorithmBase::declareRuntimeParameter (const ParameterBase& descriptor) { runtimeParameters.emplace_back (descriptor, this); }
void AlgorithmBase::declareAuxOutput (const ParameterBase& descriptor) { auxOutputs.emplace_back (descriptor, this); }

//==============================================================================
Result AlgorithmBase::checkPrepare (const ParameterMap& parameters) const
{
    // A second prepare without release() is refused, and so is a subtree in which any child is
    // still prepared, because each child's checkPrepare() runs this same test.
    if (prepared)
        return Result (false, "was already prepared");

    try
    {
        // Own parameters come first, then each child with the map that parametersForChild() makes
        // for it; all of it is collected into one result before the prefix is added.
        auto subtree = checkParameters (parameters);

        for (auto* child : children)
            subtree.merge (checkChildParameters (parameters, *child));

        Result result (true);
        result.mergeWithPrefix (describe(), subtree);
        return result;
    }
    catch (const std::exception& e)
    {
        // A check that throws becomes a failed result, so prepare() reports it as CannotPrepare
        // like any other violation.
        return Result (false, e.what());
    }
    catch (...)
    {
        return Result (false, "unknown exception");
    }
}

Result AlgorithmBase::checkParameters (const ParameterMap& parameters) const
{
    Result result (true);

    for (const auto& declared : declaredParameters)
    {
        // A value that is present is checked by its descriptor; a missing optional parameter is
        // not an error.
        const auto found = findParameter (parameters, declared.getName(), this);

        if (found != parameters.end())
            result.merge (declared.checkValue (&found->second));
        else if (declared.isRequired())
            result.addError ("Missing required parameter: " + declared.getName());
    }

    return result;
}

Result AlgorithmBase::checkChildParameters (const ParameterMap& parameters, AlgorithmBase& child) const
{
    return child.checkPrepare (parametersForChild (parameters, child));
}

void AlgorithmBase::prepareChild (const ParameterMap& parameters, AlgorithmBase& child)
{
    // Children are prepared without their own reset; prepare() on the top node resets the whole
    // tree afterwards when asked to.
    child.prepare (parametersForChild (parameters, child), false);
}

ParameterMap AlgorithmBase::parametersForChild (const ParameterMap& parameters, const AlgorithmBase&) const
{
    return parameters;
}

void AlgorithmBase::prepareImpl (const ParameterMap&) {}

void AlgorithmBase::prepare (const ParameterMap& parameters, bool resetAfterPrepare)
{
    // Nothing is changed when the subtree check fails, and the exception carries the full result
    // text.
    const auto check = checkPrepare (parameters);

    if (!check.isOk())
        throw AlgorithmExceptions::CannotPrepare (this, check.toString());

    // Children that were prepared before this call are remembered, so a failure below releases
    // only those this call prepared.
    std::vector<AlgorithmBase*> preparedBefore;

    for (auto* child : children)
        if (child->isPrepared())
            preparedBefore.push_back (child);

    try
    {
        // Copied: a prepareChild() override may change the list of children.
        const auto childrenToPrepare = children;

        for (auto* child : childrenToPrepare)
            prepareChild (parameters, *child);

        // prepareImpl() runs after all children are prepared, so it can rely on them; the
        // parameters are stored for reset().
        prepareImpl (parameters);
        preparedParameters = parameters;
        prepared = true;

        // Children are reset depth first before this node's own reset(); resetRecursively() skips
        // any child that is not prepared.
        if (resetAfterPrepare)
        {
            for (auto* child : children)
                child->resetRecursively();

            reset();
        }
    }
    catch (...)
    {
        // A failure during the reset stage finds this node prepared and releases the whole
        // subtree; an earlier failure releases only the children this call prepared. The exception
        // is rethrown in both cases.
        if (prepared)
            release();
        else
            releaseChildrenPreparedSince (preparedBefore);

        throw;
    }
}

void AlgorithmBase::releaseChildrenPreparedSince (const std::vector<AlgorithmBase*>& preparedBefore)
{
    for (auto* child : children)
    {
        // Children that were prepared before this call keep their state.
        if (!child->isPrepared() || contains (preparedBefore, child))
            continue;

        try
        {
            child->release();
        }
        catch (...)
        {
            // The original failure is the one to report.
        }
    }
}

void AlgorithmBase::release()
{
    // Releasing an unprepared node does nothing, which also stops the recursion at unprepared
    // children.
    if (!prepared)
        return;

    // The flags are cleared before the children are released, and resetImpl() runs last, after the
    // whole subtree is released.
    prepared = false;
    processed = false;
    preparedParameters.clear();

    for (auto* child : children)
        child->release();

    resetImpl();
}

void AlgorithmBase::reset()
{
    // Copied before resetImpl() so that prepareImpl() gets the parameters of the last prepare even
    // if resetImpl() changes the stored map. reset() itself does not test the prepared flag.
    const auto parameters = preparedParameters;
    resetImpl();
    prepareImpl (parameters);
}

void AlgorithmBase::resetImpl() {}

void AlgorithmBase::resetRecursively()
{
    // Unprepared nodes are skipped along with their subtrees; otherwise children are reset before
    // their parent.
    if (!prepared)
        return;

    for (auto* child : children)
        child->resetRecursively();

    reset();
}

//==============================================================================
Result AlgorithmBase::setParameter (const std::string& parameterName, const any& value)
{
    // Runtime parameters are accepted only between prepare() and release().
    if (!prepared)
        return Result (false, "is not prepared");

    auto own = setParameterImpl (parameterName, value);

    // A cleared flag makes this node's own result final, and no child is asked.
    if (!own.flag)
        return own.result;

    // Children are asked in order only while no one has accepted yet, and only those linked with
    // forwardRuntimeParameters; the first child that accepts ends the loop. The returned result
    // carries no message.
    bool accepted = own.result.isOk();

    for (auto* child : children)
    {
        if (accepted)
            break;

        const auto* options = getLinkOptions (child);

        if (options != nullptr && options->forwardRuntimeParameters)
            accepted = child->setParameter (parameterName, value).isOk();
    }

    return Result (accepted);
}

ResultWithFlag AlgorithmBase::setParameterImpl (const std::string&, const any&)
{
    return ResultWithFlag (true);
}

//==============================================================================
std::vector<ParameterInfo> AlgorithmBase::getAuxOutputs() const
{
    // This node's own outputs come first, then those of each child linked with forwardAuxOutputs,
    // recursively and in child order.
    auto outputs = auxOutputs;

    for (const auto* child : children)
    {
        const auto* options = getLinkOptions (child);

        if (options != nullptr && options->forwardAuxOutputs)
        {
            const auto childOutputs = child->getAuxOutputs();
            outputs.insert (outputs.end(), childOutputs.begin(), childOutputs.end());
        }
    }

    return outputs;
}

const ParameterInfo* AlgorithmBase::findAuxOutput (const std::string& outputName, const std::type_info& type) const
{
    // Walks the outputs in the order of getAuxOutputs() without building that list: the
    // audio thread asks for aux outputs and must not allocate.
    for (const auto& output : auxOutputs)
        if (output.getType() != nullptr && *output.getType() == type && output.getName() == outputName)
            return &output;

    // Children are searched in the same order and under the same forwarding rule as
    // getAuxOutputs(); an output without a type never matches.
    for (const auto* child : children)
    {
        const auto* options = getLinkOptions (child);

        if (options == nullptr || !options->forwardAuxOutputs)
            continue;

        if (const auto* found = child->findAuxOutput (outputName, type))
            return found;
    }

    return nullptr;
}

ResultWithFlag AlgorithmBase::checkAuxOutputImpl (const std::string& outputName, const std::type_info* type) const
{
    // A match means this node supplies the output, so its answer is final: Ok only when it is
    // prepared and the processed flag is set.
    if (type != nullptr && findAuxOutput (outputName, *type) != nullptr)
    {
        if (!prepared)
            return {Result (false, "was not prepared"), true};

        if (processed)
            return {Result (true), true};

        return {Result (false, "process() was not called yet"), true};
    }

    return {Result (false, "requested aux output is not supported"), false};
}

ResultWithFlag AlgorithmBase::checkAuxOutput (const std::string& outputName, const std::type_info* type) const
{
    // The answer comes from the first node with its flag set, searching depth first, this node
    // before its forwarded children.
    auto own = checkAuxOutputImpl (outputName, type);

    if (own.flag)
        return own;

    for (const auto* child : children)
    {
        const auto* options = getLinkOptions (child);

        if (options == nullptr || !options->forwardAuxOutputs)
            continue;

        auto answer = child->checkAuxOutput (outputName, type);

        if (answer.flag)
            return answer;
    }

    return {Result (false, "requested aux output is not supported"), false};
}

any AlgorithmBase::computeAuxOutputImpl (const std::string&) { return {}; }

any AlgorithmBase::computeAuxOutput (const std::string& outputName)
{
    // The first non-empty value wins, taken from this node before its forwarded children, in child
    // order.
    auto value = computeAuxOutputImpl (outputName);

    if (value.hasValue())
        return value;

    for (auto* child : children)
    {
        const auto* options = getLinkOptions (child);

        if (options == nullptr || !options->forwardAuxOutputs)
            continue;

        auto childValue = child->computeAuxOutput (outputName);

        if (childValue.hasValue())
            return childValue;
    }

    return {};
}

} // namespace kostrel
