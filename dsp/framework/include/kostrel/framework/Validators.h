#pragma once

#include "Any.h"
#include "MultiChannelLayout.h"
#include "Result.h"

#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

namespace kostrel
{

/** How a value is written into condition texts and failure messages.

    Values the standard output stream can write are written with its default settings
    (floats with six significant digits: 0.25, 0, 1e+06; bools as 1 or 0; pointers as
    addresses); other types read "<unknown>". Specialise ValueText<T, void> for a type
    that needs its own text (a function pointer, for example, would otherwise be written
    as the bool 1).
*/
template <typename T, typename = void>
struct ValueText
{
    static std::string of (const T&) { return "<unknown>"; }
};

template <typename T>
struct ValueText<T, std::void_t<decltype (std::declval<std::ostream&>() << std::declval<const T&>())>>
{
    static std::string of (const T& value)
    {
        std::ostringstream stream;
        stream << value;
        return stream.str();
    }
};

/** A reference is written as the address of the object it refers to. */
template <typename T>
struct ValueText<ReferenceWrapper<T>>
{
    static std::string of (const ReferenceWrapper<T>& value)
    {
        std::ostringstream stream;
        stream << static_cast<const void*> (&value.get());
        return stream.str();
    }
};

//==============================================================================
/** Tests a parameter value and describes the condition it tests, so a violated
    condition can be reported as text. Owned by its parameter descriptor.
*/
template <typename T>
class Validator
{
public:
    explicit Validator (std::string condition)
        : conditionText (std::move (condition))
    {
    }
    virtual ~Validator() = default;

    Validator (const Validator&) = delete;
    Validator& operator= (const Validator&) = delete;

    virtual bool check (const T& value) const = 0;

    /** Ok when check() passes, else one message:
        "value: " + text(value) + "; violated condition: " + condition text. */
    Result validate (const T& value) const
    {
        if (check (value))
            return Result (true);

        return Result (false, "value: " + ValueText<T>::of (value) + "; violated condition: " + conditionText);
    }

    const std::string& getConditionText() const noexcept { return conditionText; }

protected:
    std::string conditionText;
};

namespace detail
{
template <typename T>
std::string conditionText (const char* op, const T& bound)
{
    std::ostringstream stream;
    stream << op << ' ' << ValueText<T>::of (bound);
    return stream.str();
}
} // namespace detail

/** Passes values > bound; condition text "> " + text(bound). */
template <typename T>
class IsGreaterThan : public Validator<T>
{
public:
    explicit IsGreaterThan (const T& lowerBound)
        : Validator<T> (detail::conditionText (">", lowerBound))
        , bound (lowerBound)
    {
    }
    bool check (const T& value) const override { return value > bound; }

private:
    T bound;
};

/** Passes values >= bound; condition text ">= " + text(bound). */
template <typename T>
class IsGreaterThanOrEqual : public Validator<T>
{
public:
    explicit IsGreaterThanOrEqual (const T& lowerBound)
        : Validator<T> (detail::conditionText (">=", lowerBound))
        , bound (lowerBound)
    {
    }
    bool check (const T& value) const override { return value >= bound; }

private:
    T bound;
};

/** Passes values == expected (for layout references: the same layout object). */
template <typename T>
class IsEqualTo : public Validator<T>
{
public:
    explicit IsEqualTo (const T& expectedValue)
        : Validator<T> (detail::conditionText ("==", expectedValue))
        , expected (expectedValue)
    {
    }
    bool check (const T& value) const override { return value == expected; }

private:
    T expected;
};

/** Passes values != excluded. */
template <typename T>
class IsNotEqualTo : public Validator<T>
{
public:
    explicit IsNotEqualTo (const T& excludedValue)
        : Validator<T> (detail::conditionText ("!=", excludedValue))
        , excluded (excludedValue)
    {
    }
    bool check (const T& value) const override { return value != excluded; }

private:
    T excluded;
};

/** Passes layouts with at least one channel. */
class IsNoEmptyChannelLayout : public Validator<ReferenceWrapper<const MultiChannelLayout>>
{
public:
    IsNoEmptyChannelLayout()
        : Validator (" is no empty channel layout")
    {
    }

    bool check (const ReferenceWrapper<const MultiChannelLayout>& layout) const override
    {
        return layout.get().getNumChannels() > 0;
    }
};

} // namespace kostrel
