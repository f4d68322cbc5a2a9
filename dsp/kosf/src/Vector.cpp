/*
 * A float buffer that either owns its storage or only points into storage owned by someone else,
 * with ownsData recording which. The constructor allocates through the primitive table and zeroes
 * the samples. The destructor and setStorage free only owned storage. Moves hand over the pointer,
 * size and ownership and leave the source empty. A Section is a non-owning view of part of another
 * buffer.
 */
#include "kosf/Vector.h"

#include "kosf/VectorMemory.h"
#include "kosf/VectorPrimitiveTable.h"

#include <new>
#include <utility>

Vector<float>::Vector (std::int32_t numElements)
{
    if (numElements <= 0)
        return;

    auto* storage = VectorPrimitiveTable.allocateFloats (numElements);

    // Throwing before any member is set leaves the vector empty, so its destructor frees nothing.
    if (storage == nullptr)
        throwBadAllocation();

    // Size is set only once the storage exists, so a failed allocation leaves an empty vector.
    ownsData = true;
    data = storage;
    size = numElements;
    VectorPrimitiveTable.zero (data, size);
}

Vector<float>::~Vector()
{
    if (data != nullptr && ownsData)
        freeAligned (data);

    size = 0;
    data = nullptr;
    ownsData = false;
}

Vector<float>::Vector (Vector&& other) noexcept
    : size (std::exchange (other.size, 0))
    , data (std::exchange (other.data, nullptr))
    , ownsData (std::exchange (other.ownsData, false))
{
}

Vector<float>& Vector<float>::operator= (Vector&& other) noexcept
{
    if (this != &other)
    {
        const auto otherSize = std::exchange (other.size, 0);
        auto* otherData = std::exchange (other.data, nullptr);
        const auto otherOwns = std::exchange (other.ownsData, false);
        setStorage (otherData, otherSize, otherOwns);
    }

    return *this;
}

void Vector<float>::setStorage (float* newData, std::int32_t numElements, bool takeOwnership) noexcept
{
    // The data != newData test stops a reassignment of the same block from freeing it and then
    // keeping the freed pointer.
    if (data != nullptr && ownsData && data != newData)
        freeAligned (data);

    data = newData;
    ownsData = takeOwnership;
    size = numElements;
}

void* Vector<float>::operator new (std::size_t bytes)
{
    // Heap-allocated vectors go through the same hookable allocator as sample storage, so operator
    // delete must free through it too.
    return allocateAligned (static_cast<std::int32_t> (bytes), 8);
}

void Vector<float>::operator delete (void* object) noexcept
{
    freeAligned (object);
}

Vector<float>::Section::Section (float* baseData, std::int32_t offset, std::int32_t length) noexcept
{
    // For example, offset 4 and length 8 view elements 4 to 11 of baseData, which must stay alive
    // as long as the view.
    data = baseData + offset;
    size = length;
}

Vector<float>::Section::Section (const Section& other) noexcept
    : Vector()
{
    data = other.data;
    size = other.size;
}

Vector<float>::Section& Vector<float>::Section::operator= (const Section& other) noexcept
{
    // A non-owning takeover: this section never frees what it points at.
    if (this != &other)
        setStorage (other.data, other.size, false);

    return *this;
}

Vector<float>::Section::~Section() = default;
