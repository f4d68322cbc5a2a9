#pragma once

#include <string>
#include <type_traits>
#include <typeinfo>

namespace kostrel
{

/** The readable name of a type as exception texts print it: demangled, with every
    "struct ", "class ", "kostrel::" and space removed, e.g.
    "MultiMonoAlgorithmWrapper<Vector<float>,Vector<float>>". Other namespaces stay.
*/
std::string prettyTypeName (const std::type_info& type);

/** The name by which an object that raises an error is reported: the most-derived class
    for polymorphic types, the declared type otherwise, and "" for a null pointer.
*/
template <typename T>
std::string typeNameOfThrower (const T* thrower)
{
    if (thrower == nullptr)
        return {};

    if constexpr (std::is_polymorphic_v<T>)
        return prettyTypeName (typeid (*thrower));
    else
        return prettyTypeName (typeid (T));
}

inline std::string typeNameOfThrower (std::nullptr_t) { return {}; }

} // namespace kostrel
