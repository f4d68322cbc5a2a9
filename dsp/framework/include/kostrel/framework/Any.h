#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <new>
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

/** An optional value whose reads report absence with kostrel::bad_optional_access, the
    framework's own error type, rather than std::bad_optional_access.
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

    A small value (one whose holder fits into inlineCapacity bytes and whose move
    constructor cannot throw) is kept inside the `any` itself, so making, copying,
    moving and assigning it allocates nothing; the audio path relies on that when it
    passes run-time parameters and reads aux outputs. Larger values live on the heap.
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

        explicit TypedValue (T&& v) noexcept (std::is_nothrow_move_constructible_v<T>)
            : Value (typeid (T))
            , value (std::move (v))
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

    /** Bytes available inside an `any` for a holder kept without allocating. */
    static constexpr std::size_t inlineCapacity = 6 * sizeof (void*);

    /** True when a T is kept inside the `any` rather than on the heap. Swapping and moving
        relocate an inline value, so its move constructor must not throw. */
    template <typename T>
    static constexpr bool isStoredInline = sizeof (TypedValue<T>) <= inlineCapacity
                                           && alignof (TypedValue<T>) <= alignof (std::max_align_t) && std::is_nothrow_move_constructible_v<T>;

    any() noexcept {}

    template <typename T, typename = std::enable_if_t<!std::is_same_v<std::decay_t<T>, any>>>
    any (const T& v)
    {
        using Held = std::decay_t<T>;

        if constexpr (isStoredInline<Held>)
        {
            holder = new (storage) TypedValue<Held> (v);
            inlineOps = &InlineOperations<Held>::table;
        }
        else
        {
            holder = new TypedValue<Held> (v);
        }
    }

    any (const any& other)
    {
        if (other.inlineOps != nullptr)
        {
            holder = other.inlineOps->copy (*other.holder, storage);
            inlineOps = other.inlineOps;
        }
        else if (other.holder != nullptr)
        {
            holder = other.holder->clone();
        }
    }

    any (any&& other) noexcept { takeFrom (other); }

    ~any() { destroyHolder(); }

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

    /** Takes ownership of a holder made elsewhere (on the heap), replacing the current one. */
    void reset (std::unique_ptr<Value> newHolder) noexcept
    {
        destroyHolder();
        holder = newHolder.release();
    }

    void swap (any& other) noexcept
    {
        if (this == &other)
            return;

        any taken (std::move (other));
        other.takeFrom (*this);
        takeFrom (taken);
    }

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
    /** How a holder kept in the storage of an `any` is copied and moved to another one. */
    struct InlineOperationTable
    {
        Value* (*copy) (const Value& source, void* target);
        Value* (*relocate) (Value& source, void* target) noexcept;
    };

    template <typename T>
    struct InlineOperations
    {
        static Value* copy (const Value& source, void* target)
        {
            return new (target) TypedValue<T> (static_cast<const TypedValue<T>&> (source).value);
        }

        static Value* relocate (Value& source, void* target) noexcept
        {
            auto& typed = static_cast<TypedValue<T>&> (source);
            auto* moved = new (target) TypedValue<T> (std::move (typed.value));
            typed.~TypedValue();
            return moved;
        }

        static constexpr InlineOperationTable table{&copy, &relocate};
    };

    /** Moves the other's holder into this empty `any`, leaving the other one empty. */
    void takeFrom (any& other) noexcept
    {
        inlineOps = other.inlineOps;
        holder = inlineOps != nullptr ? inlineOps->relocate (*other.holder, storage) : other.holder;
        other.holder = nullptr;
        other.inlineOps = nullptr;
    }

    void destroyHolder() noexcept
    {
        if (inlineOps != nullptr)
            holder->~Value();
        else
            delete holder;

        holder = nullptr;
        inlineOps = nullptr;
    }

    alignas (std::max_align_t) unsigned char storage[inlineCapacity];
    Value* holder = nullptr;
    const InlineOperationTable* inlineOps = nullptr; // null for an empty or heap holder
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
