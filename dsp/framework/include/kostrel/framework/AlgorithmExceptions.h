#pragma once

#include "TypeName.h"

#include <stdexcept>
#include <string>

namespace kostrel
{

/** "[" + type name + "] " + message + ": " + details, each part only when present. */
std::string composeErrorText (const std::string& typeName, const std::string& message, const std::string& details);

/** The framework's error types. Every text names the class of the object that raised the
    error (when one is given), the kind of error and the details.
*/
namespace AlgorithmExceptions
{

/** Base of all framework errors; what() returns the composed text. */
class Error : public std::runtime_error
{
public:
    template <typename Thrower>
    Error (const Thrower* thrower, const std::string& message, const std::string& details)
        : std::runtime_error (composeErrorText (typeNameOfThrower (thrower), message, details))
    {
    }

    Error (std::nullptr_t, const std::string& message, const std::string& details)
        : std::runtime_error (composeErrorText ({}, message, details))
    {
    }
};

/** Preparation refused, e.g. because the parameter check of the tree failed. */
class CannotPrepare : public Error
{
public:
    static constexpr const char* message = "Cannot prepare instance";

    template <typename Thrower>
    CannotPrepare (const Thrower* thrower, const std::string& details)
        : Error (thrower, message, details)
    {
    }

    CannotPrepare (std::nullptr_t, const std::string& details)
        : Error (nullptr, message, details)
    {
    }
};

/** process() refused, e.g. because the buffers do not meet the specifications. */
class CannotProcess : public Error
{
public:
    static constexpr const char* message = "Instance cannot process";

    template <typename Thrower>
    CannotProcess (const Thrower* thrower, const std::string& details)
        : Error (thrower, message, details)
    {
    }

    CannotProcess (std::nullptr_t, const std::string& details)
        : Error (nullptr, message, details)
    {
    }
};

/** An aux output was requested that cannot be delivered now. */
class CannotComputeAuxOutput : public Error
{
public:
    static constexpr const char* message = "Instance cannot compute aux output";

    template <typename Thrower>
    CannotComputeAuxOutput (const Thrower* thrower, const std::string& details)
        : Error (thrower, message, details)
    {
    }

    CannotComputeAuxOutput (std::nullptr_t, const std::string& details)
        : Error (nullptr, message, details)
    {
    }
};

/** A bad argument; may be raised without a thrower, e.g. "channel index out of bounds". */
class InvalidArgument : public Error
{
public:
    static constexpr const char* message = "Invalid argument(s) given";

    template <typename Thrower>
    InvalidArgument (const Thrower* thrower, const std::string& details)
        : Error (thrower, message, details)
    {
    }

    InvalidArgument (std::nullptr_t, const std::string& details)
        : Error (nullptr, message, details)
    {
    }
    explicit InvalidArgument (const std::string& details)
        : Error (nullptr, message, details)
    {
    }
};

/** An operation called in a state that does not allow it; may be raised without a thrower. */
class InvalidState : public Error
{
public:
    static constexpr const char* message = "Instance is in an invalid state";

    template <typename Thrower>
    InvalidState (const Thrower* thrower, const std::string& details)
        : Error (thrower, message, details)
    {
    }

    InvalidState (std::nullptr_t, const std::string& details)
        : Error (nullptr, message, details)
    {
    }
    explicit InvalidState (const std::string& details)
        : Error (nullptr, message, details)
    {
    }
};

/** A required parameter is absent; the details are the parameter's name. */
class MissingRequiredParameter : public Error
{
public:
    static constexpr const char* message = "Missing required parameter";

    template <typename Thrower>
    MissingRequiredParameter (const Thrower* thrower, const std::string& parameterName)
        : Error (thrower, message, parameterName)
    {
    }

    MissingRequiredParameter (std::nullptr_t, const std::string& parameterName)
        : Error (nullptr, message, parameterName)
    {
    }
};

/** A parameter value that fails its validator; details "key: " + name + "; " + validation text. */
class InvalidParameterValue : public Error
{
public:
    static constexpr const char* message = "Invalid parameter value";

    template <typename Thrower>
    InvalidParameterValue (const Thrower* thrower, const std::string& parameterName, const std::string& validationText)
        : Error (thrower, message, "key: " + parameterName + "; " + validationText)
    {
    }

    InvalidParameterValue (std::nullptr_t, const std::string& parameterName, const std::string& validationText)
        : Error (nullptr, message, "key: " + parameterName + "; " + validationText)
    {
    }
};

} // namespace AlgorithmExceptions
} // namespace kostrel
