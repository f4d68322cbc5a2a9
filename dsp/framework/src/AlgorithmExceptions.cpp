/*
 * Turns type_info into the readable names used in error messages, and builds the bracketed error
 * text from a type name, a message and details.
 */
#include "kostrel/framework/AlgorithmExceptions.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace kostrel
{

namespace
{
std::string demangle (const char* mangledName)
{
    // The ABI call allocates the demangled buffer with malloc, so it is freed with std::free; on
    // any failure status the raw name is returned unchanged.
    int status = 0;
    std::unique_ptr<char, decltype (&std::free)> demangled (abi::__cxa_demangle (mangledName, nullptr, nullptr, &status),
                                                            &std::free);

    return status == 0 && demangled != nullptr ? std::string (demangled.get()) : std::string (mangledName);
}

/** Restarting from the beginning after every removal also removes an occurrence
    that an earlier removal brought together. */
void removeEveryOccurrence (std::string& text, const std::string& part)
{
    for (auto pos = text.find (part); pos != std::string::npos; pos = text.find (part))
        text.erase (pos, part.size());
}
} // namespace

std::string prettyTypeName (const std::type_info& type)
{
    auto name = demangle (type.name());

    // Example: "class kostrel::Vector<float>" loses "class " and then "kostrel::", giving
    // "Vector<float>"; spaces are removed last, so they also vanish inside template arguments.
    for (const char* part : {"struct ", "class ", "kostrel::", " "})
        removeEveryOccurrence (name, part);

    return name;
}

std::string composeErrorText (const std::string& typeName, const std::string& message, const std::string& details)
{
    std::string text;

    if (!typeName.empty())
        text += "[" + typeName + "] ";

    text += message;

    // Example: "Gain", "cannot process" and "bad size" give "[Gain] cannot process: bad size"; an
    // empty message or empty details drops the separator.
    if (!message.empty() && !details.empty())
        text += ": ";

    return text + details;
}

} // namespace kostrel
