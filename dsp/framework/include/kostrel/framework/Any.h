#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace kostrel
{

/** Thrown when a type-erased value is read as a type it does not hold, or when it is empty. */
class bad_any_cast : public std::exception
{
public:
    const char* what() const noexcept override;
};

/** Thrown when an optional value that is absent is read. */
class bad_optional_access : public std::exception
{
public:
    const char* what() const noexcept override;
};

/** An optional value whose reads report absence with kostrel::bad_optional_access, so
    the framework's own error type reaches callers of the specifications.
*/
template <typename T>
class optional
{
public:
    optional() noexcept = default;
    optional (std::nullopt_t) noexcept {}
    optional (const T& v)
        : stored (v)
    {
    }
    optional (const std::optional<T>& v)
        : stored (v)
    {
    }

    optional& operator= (std::nullopt_t) noexcept
    {
        stored.reset();
        return *this;
    }

    optional& operator= (const T& v)
    {
        stored = v;
        return *this;
    }

    bool has_value() const noexcept { return stored.has_value(); }
    explicit operator bool() const noexcept { return stored.has_value(); }

    /** The value; throws kostrel::bad_optional_access when absent. */
    const T& value() const
    {
        if (!stored.has_value())
            throw bad_optional_access();

        return *stored;
    }

    T& value()
    {
        if (!stored.has_value())
            throw bad_optional_access();

        return *stored;
    }

    /** Checked like value(). */
    const T& operator*() const { return value(); }
    T& operator*() { return value(); }

    T value_or (const T& fallback) const { return stored.value_or (fallback); }

    void reset() noexcept { stored.reset(); }

    bool operator== (const optional& other) const { return stored == other.stored; }
    bool operator!= (const optional& other) const { return stored != other.stored; }

private:
    std::optional<T> stored;
};

//==============================================================================
/** An owning holder of one value of any copyable type, with its exact type recorded.

    Parameters, run-time parameter changes and aux outputs travel as `any`. A typed
    read succeeds only for exactly the held type (no conversions), and two holders
    compare equal only when they hold the same type and equal values, so the held
    type must provide operator==.
*/
class any
{
public:
    /** The polymorphic holder of a value. */
    class Value
    {
    public:
        explicit Value (const std::type_info& heldType) noexcept
            : type (&heldType)
        {
        }
        virtual ~Value() = default;

        /** A new heap copy of this holder. */
        virtual Value* clone() const = 0;

        /** True only for a holder of the same type whose value compares equal. */
        virtual bool equals (const Value& other) const = 0;

        const std::type_info& getType() const noexcept { return *type; }

    protected:
        Value (const Value&) = default;
        Value& operator= (const Value&) = default;

    private:
        const std::type_info* type;
    };

    /** The holder of one value of type T. */
    template <typename T>
    class TypedValue : public Value
    {
    public:
        explicit TypedValue (const T& v)
            : Value (typeid (T))
            , value (v)
        {
        }

        Value* clone() const override { return new TypedValue (value); }

        bool equals (const Value& other) const override
        {
            if (other.getType() != typeid (T))
                return false;

            return static_cast<const TypedValue&> (other).value == value;
        }

        T value;
    };

    any() noexcept = default;

    template <typename T, typename = std::enable_if_t<!std::is_same_v<std::decay_t<T>, any>>>
    any (const T& v)
        : holder (new TypedValue<std::decay_t<T>> (v))
    {
    }

    any (const any& other)
        : holder (other.holder != nullptr ? other.holder->clone() : nullptr)
    {
    }
    any (any&& other) noexcept
        : holder (std::move (other.holder))
    {
    }

    /** The new value is cloned before the old one goes, so self-assignment and a
        clone that throws leave this value intact. */
    any& operator= (const any& other)
    {
        any copy (other);
        swap (copy);
        return *this;
    }

    any& operator= (any&& other) noexcept
    {
        any taken (std::move (other));
        swap (taken);
        return *this;
    }

    template <typename T, typename = std::enable_if_t<!std::is_same_v<std::decay_t<T>, any>>>
    any& operator= (const T& v)
    {
        any copy (v);
        swap (copy);
        return *this;
    }

    /** Takes ownership of a holder made elsewhere, replacing the current one. */
    void reset (std::unique_ptr<Value> newHolder) noexcept { holder = std::move (newHolder); }

    void swap (any& other) noexcept { holder.swap (other.holder); }

    bool hasValue() const noexcept { return holder != nullptr; }

    /** The held type, or typeid (void) for an empty value. */
    const std::type_info& type() const noexcept { return holder != nullptr ? holder->getType() : typeid (void); }

    /** The held value; throws bad_any_cast unless exactly a T is held. */
    template <typename T>
    const T& get() const
    {
        if (const auto* typed = getIf<T>())
            return *typed;

        throw bad_any_cast();
    }

    template <typename T>
    T& get()
    {
        return const_cast<T&> (std::as_const (*this).template get<T>());
    }

    /** The held value, or nullptr unless exactly a T is held. */
    template <typename T>
    const T* getIf() const noexcept
    {
        if (holder == nullptr || holder->getType() != typeid (T))
            return nullptr;

        return &static_cast<const TypedValue<T>&> (*holder).value;
    }

    /** Equal when both are empty, or when both hold equal values of the same type. */
    bool operator== (const any& other) const
    {
        if (holder == nullptr || other.holder == nullptr)
            return holder == other.holder;

        return holder->equals (*other.holder);
    }

    bool operator!= (const any& other) const { return !operator== (other); }

private:
    std::unique_ptr<Value> holder;
};

/** A non-owning reference that can travel as a value, e.g. a channel layout inside
    a parameter map. Two wrappers are equal only when they refer to the same object.
*/
template <typename T>
class ReferenceWrapper
{
public:
    ReferenceWrapper (T& object) noexcept
        : pointer (&object)
    {
    }

    operator T&() const noexcept { return *pointer; }
    T& get() const noexcept { return *pointer; }

    bool operator== (const ReferenceWrapper& other) const noexcept { return pointer == other.pointer; }
    bool operator!= (const ReferenceWrapper& other) const noexcept { return pointer != other.pointer; }

private:
    T* pointer;
};

} // namespace kostrel
