#pragma once

#include "Any.h"
#include "MultiChannelLayout.h"
#include "ParameterMap.h"
#include "Result.h"
#include "TypeName.h"
#include "Validators.h"

#include <memory>
#include <string>
#include <typeinfo>

namespace kostrel
{

class AlgorithmBase;

/** Names one value an algorithm reads from its ParameterMap and fixes its type.

    Descriptors are global constants, one per parameter of each algorithm class;
    algorithms declare the ones they read, and the framework checks a whole map against
    the declarations before preparing.
*/
class ParameterBase
{
public:
    /** type may be null for an entry that must match no request. */
    ParameterBase (std::string parameterName, const std::type_info* valueType)
        : name (std::move (parameterName))
        , type (valueType)
    {
    }

    virtual ~ParameterBase() = default;

    /** True when the parameter has no default. */
    virtual bool isRequired() const = 0;

    /** The validator's condition, or "" without one. */
    virtual std::string getConditionText() const = 0;

    /** The type test ("invalid type: <held>; expected: <declared>", with "void" for an empty
        or missing value), then the validator. */
    virtual Result checkValue (const any* value) const = 0;

    const std::string& getName() const noexcept { return name; }
    const std::type_info* getType() const noexcept { return type; }

protected:
    ParameterBase (const ParameterBase&) = default;
    ParameterBase& operator= (const ParameterBase&) = default;

private:
    std::string name;
    const std::type_info* type;
};

namespace detail
{
[[noreturn]] void throwMissingRequiredParameter (const AlgorithmBase* algorithm, const std::string& name);
[[noreturn]] void throwInvalidParameterValue (const AlgorithmBase* algorithm, const std::string& name, const std::string& text);
} // namespace detail

/** A descriptor of a value of type T, with an optional default and an optional validator. */
template <typename T>
class TypedParameterBase : public ParameterBase
{
public:
    using ValueType = T;

    TypedParameterBase (const TypedParameterBase&) = delete;
    TypedParameterBase& operator= (const TypedParameterBase&) = delete;

    bool isRequired() const override { return defaultValue == nullptr; }

    std::string getConditionText() const override { return validator != nullptr ? validator->getConditionText() : std::string(); }

    Result checkValue (const any* value) const override
    {
        const auto& heldType = value != nullptr ? value->type() : typeid (void);

        if (heldType != typeid (T))
            return Result (false, "invalid type: " + prettyTypeName (heldType) + "; expected: " + prettyTypeName (typeid (T)));

        if (validator == nullptr)
            return Result (true);

        return validator->validate (value->template get<T>());
    }

    const T* getDefaultValue() const noexcept { return defaultValue.get(); }
    const Validator<T>* getValidator() const noexcept { return validator.get(); }

    /** The standard typed read: the value found by findTypedParameter(), else the default.
        Throws AlgorithmExceptions::MissingRequiredParameter when there is neither,
        kostrel::bad_any_cast when a scoped key holds another type, and
        AlgorithmExceptions::InvalidParameterValue when the validator rejects the value
        (a default included). algorithm may be null: then only the plain key counts.
    */
    T get (const ParameterMap& map, const AlgorithmBase* algorithm) const
    {
        const auto entry = findTypedParameter<T> (map, getName(), algorithm);

        if (entry == map.end() && defaultValue == nullptr)
            detail::throwMissingRequiredParameter (algorithm, getName());

        T value = entry != map.end() ? entry->second.template get<T>() : *defaultValue;

        if (validator != nullptr)
        {
            const auto result = validator->validate (value);

            if (!result.isOk())
                detail::throwInvalidParameterValue (algorithm, getName(), result.toString());
        }

        return value;
    }

    /** The presence-and-value check: "Missing required parameter: <name>" without entry and
        default; otherwise the validator's result (the type of a scoped entry is only tested
        when a validator reads it, which throws kostrel::bad_any_cast).
    */
    Result check (const ParameterMap& map, const AlgorithmBase* algorithm) const
    {
        const auto entry = findTypedParameter<T> (map, getName(), algorithm);

        if (entry == map.end() && defaultValue == nullptr)
            return Result (false, "Missing required parameter: " + getName());

        if (validator == nullptr)
            return Result (true);

        return validator->validate (entry != map.end() ? entry->second.template get<T>() : *defaultValue);
    }

protected:
    TypedParameterBase (std::string parameterName, std::unique_ptr<T> defaultValueToUse, std::unique_ptr<Validator<T>> validatorToUse)
        : ParameterBase (std::move (parameterName), &typeid (T))
        , defaultValue (std::move (defaultValueToUse))
        , validator (std::move (validatorToUse))
    {
    }

private:
    std::unique_ptr<T> defaultValue;
    std::unique_ptr<Validator<T>> validator;
};

/** A required parameter: no default. */
template <typename T>
class Parameter : public TypedParameterBase<T>
{
public:
    explicit Parameter (std::string parameterName, std::unique_ptr<Validator<T>> validatorToUse = nullptr)
        : TypedParameterBase<T> (std::move (parameterName), nullptr, std::move (validatorToUse))
    {
    }
};

/** An optional parameter: its default is used when the map has no value for it. */
template <typename T>
class OptionalParameter : public TypedParameterBase<T>
{
public:
    OptionalParameter (std::string parameterName, const T& defaultValueToUse, std::unique_ptr<Validator<T>> validatorToUse = nullptr)
        : TypedParameterBase<T> (std::move (parameterName), std::make_unique<T> (defaultValueToUse), std::move (validatorToUse))
    {
    }
};

/** Stores value under the algorithm's instance key for the descriptor's name, replacing
    a value already stored there. */
template <typename T>
void setScopedParameter (ParameterMap& map, const TypedParameterBase<T>& descriptor, const T& value, const AlgorithmBase& algorithm)
{
    map.insert_or_assign (instanceKey (algorithm, descriptor.getName()), any (value));
}

//==============================================================================
/** The value type of every "channelLayout" parameter. */
using ChannelLayoutRef = ReferenceWrapper<const MultiChannelLayout>;

/** A required "channelLayout" descriptor without validator. Classes that read a layout
    under that name build their own descriptor with this. */
class ChannelLayoutParameter : public Parameter<ChannelLayoutRef>
{
public:
    ChannelLayoutParameter()
        : Parameter ("channelLayout")
    {
    }
};

/** The framework's own "channelLayout" descriptor (the per-channel wrapper declares it). */
const ChannelLayoutParameter& channelLayoutParameter();

} // namespace kostrel
