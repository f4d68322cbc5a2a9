/*
 * Looks up a parameter by name, trying a key scoped to one algorithm instance, then a key scoped
 * to the algorithm's class name, then the bare name. It also holds the single channel-layout
 * parameter descriptor and out-of-line helpers that throw parameter errors.
 */
#include "kostrel/framework/Parameter.h"

#include "kostrel/framework/AlgorithmBase.h"
#include "kostrel/framework/AlgorithmExceptions.h"

namespace kostrel
{

std::string instanceKey (const AlgorithmBase& algorithm, const std::string& parameterName)
{
    return algorithm.getInstanceName() + parameterScopeSeparator + parameterName;
}

std::string classKey (const AlgorithmBase& algorithm, const std::string& parameterName)
{
    return algorithm.getName() + parameterScopeSeparator + parameterName;
}

ParameterMap::const_iterator findScopedParameter (const ParameterMap& map, const std::string& name, const AlgorithmBase* algorithm)
{
    // Without an algorithm no scoped key can be formed, so findParameter() falls back to the bare
    // name alone.
    if (algorithm == nullptr)
        return map.end();

    const auto byInstance = map.find (instanceKey (*algorithm, name));

    if (byInstance != map.end())
        return byInstance;

    return map.find (classKey (*algorithm, name));
}

ParameterMap::const_iterator findParameter (const ParameterMap& map, const std::string& name, const AlgorithmBase* algorithm)
{
    const auto scoped = findScopedParameter (map, name, algorithm);
    // An entry under the plain name applies to any algorithm that has neither an instance-scoped
    // nor a class-scoped entry, so it acts as a default.
    return scoped != map.end() ? scoped : map.find (name);
}

namespace detail
{
void throwMissingRequiredParameter (const AlgorithmBase* algorithm, const std::string& name)
{
    throw AlgorithmExceptions::MissingRequiredParameter (algorithm, name);
}

void throwInvalidParameterValue (const AlgorithmBase* algorithm, const std::string& name, const std::string& text)
{
    throw AlgorithmExceptions::InvalidParameterValue (algorithm, name, text);
}
} // namespace detail

namespace
{
// Built while the library loads, like the other descriptors; the accessor also
// builds it when another file's static initialisation asks first.
[[maybe_unused]] const ChannelLayoutParameter& builtAtLoad = channelLayoutParameter();
} // namespace

const ChannelLayoutParameter& channelLayoutParameter()
{
    // A function-local static is built on the first call, and every later call returns that same
    // object.
    static const ChannelLayoutParameter descriptor;
    return descriptor;
}

} // namespace kostrel
