#pragma once

// Users of vectors reach the table through them; including it selects the table in
// every such unit before its globals are built.
#include "kosf/VectorPrimitiveTable.h"

#include <cstddef>
#include <cstdint>

template <typename T>
class Vector;

/** A float vector: `size` elements at `data`, owned or viewed.

    An owning vector frees its storage with freeAligned when it is destroyed or
    re-pointed, so owned storage must come from allocateAligned (directly or through
    VectorPrimitiveTable.allocateFloats). Copying is not allowed (it would free twice);
    moving hands the storage over. Elements are reached directly: data[i] or v[i],
    with no bounds check. Objects created with new come from the aligned allocator.
*/
template <>
class Vector<float>
{
public:
    class Section;

    /** An empty, non-owning vector. */
    Vector() noexcept = default;

    /** n zeroed floats from VectorPrimitiveTable.allocateFloats, owned; 0 or a negative
        count gives an empty, non-owning vector. Throws std::bad_alloc, leaving the
        vector empty, when the storage cannot be had.
    */
    explicit Vector (std::int32_t numElements);

    ~Vector();

    Vector (const Vector&) = delete;
    Vector& operator= (const Vector&) = delete;
    Vector (Vector&& other) noexcept;
    Vector& operator= (Vector&& other) noexcept;

    /** Frees the current storage if owned, then views (or owns) `numElements` floats at
        `newData`. An owned block must come from allocateAligned. Allocates nothing.
    */
    void setStorage (float* newData, std::int32_t numElements, bool takeOwnership) noexcept;

    float& operator[] (std::int32_t index) const noexcept { return data[index]; }

    static void* operator new (std::size_t bytes);
    static void* operator new (std::size_t, void* where) noexcept { return where; }
    static void operator delete (void* object) noexcept;
    static void operator delete (void*, void*) noexcept {}

    std::int32_t size = 0;
    float* data = nullptr;
    bool ownsData = false;
};

/** A non-owning view of `length` consecutive elements of another vector's storage.
    It keeps no reference to that vector: the viewed storage must outlive the section.
    Making or copying one allocates and copies no samples.
*/
class Vector<float>::Section : public Vector<float>
{
public:
    /** An empty view. */
    Section() noexcept = default;

    /** Views baseData[offset .. offset + length). Nothing is checked. */
    Section (float* baseData, std::int32_t offset, std::int32_t length) noexcept;

    Section (const Section& other) noexcept;
    Section& operator= (const Section& other) noexcept;

    virtual ~Section();
};
