#pragma once

#include "Any.h"

#include <map>
#include <string>

namespace kostrel
{

class AlgorithmBase;

/** The parameters an algorithm tree is prepared from. Each map owns its values; copying
    a map clones them.

    A key addresses one instance (instance name + "::" + parameter name), every instance
    of one class (class-level name + "::" + parameter name) or every reader (the plain
    parameter name), so one map can give different parts of a tree different values.
*/
using ParameterMap = std::map<std::string, any>;

/** The separator between a scope and a parameter name in scoped keys. */
inline constexpr const char* parameterScopeSeparator = "::";

/** instance name + "::" + parameter name */
std::string instanceKey (const AlgorithmBase& algorithm, const std::string& parameterName);

/** class-level name + "::" + parameter name */
std::string classKey (const AlgorithmBase& algorithm, const std::string& parameterName);

/** The first present key of: the instance key, the class key, the plain name. Without an
    algorithm only the plain name is considered. Returns map.end() when nothing is found.
    The first present key wins even when its value has a type nobody expects.
*/
ParameterMap::const_iterator findParameter (const ParameterMap& map, const std::string& name, const AlgorithmBase* algorithm);

/** Like findParameter() for the instance and class keys only. */
ParameterMap::const_iterator findScopedParameter (const ParameterMap& map, const std::string& name, const AlgorithmBase* algorithm);

/** Like findParameter(), except that the plain key counts only when it holds exactly a T,
    so one plain name can carry a value for readers of one type without disturbing
    readers of another. Scoped keys count whatever their value's type.
*/
template <typename T>
ParameterMap::const_iterator findTypedParameter (const ParameterMap& map, const std::string& name, const AlgorithmBase* algorithm)
{
    const auto scoped = findScopedParameter (map, name, algorithm);

    if (scoped != map.end())
        return scoped;

    const auto plain = map.find (name);

    if (plain != map.end() && plain->second.type() == typeid (T))
        return plain;

    return map.end();
}

} // namespace kostrel
