/*
 * Allocation for the vector layer goes through a table of hooks that can be replaced. By default
 * the hooks use posix_memalign and free. allocateAligned turns a null from the hook into a thrown
 * std::bad_alloc subclass, and freeAligned skips null, so callers never check either case.
 */
#include "kosf/VectorMemory.h"

#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>

namespace
{
std::size_t platformAlignment (std::int32_t alignment) noexcept
{
    // posix_memalign wants at least pointer alignment; smaller requests are met by it anyway.
    const auto requested = static_cast<std::size_t> (alignment < 1 ? 1 : alignment);
    // With 8-byte pointers, a requested alignment of 0 or 4 becomes 8.
    return requested < sizeof (void*) ? sizeof (void*) : requested;
}

void* platformAllocate (std::int32_t bytes, std::int32_t alignment)
{
    // A negative size yields null, which allocateAligned reports by throwing.
    if (bytes < 0)
        return nullptr;

    void* block = nullptr;
    // A zero-byte request still yields a distinct block, as the aligned allocators we replace do.
    const auto size = static_cast<std::size_t> (bytes > 0 ? bytes : 1);

    if (posix_memalign (&block, platformAlignment (alignment), size) != 0)
        return nullptr;

    return block;
}

void* platformReallocate (void* block, std::int32_t bytes, std::int32_t alignment)
{
    if (block == nullptr)
        return platformAllocate (bytes, alignment);

    auto* moved = platformAllocate (bytes, alignment);

    // When allocation fails, the old block stays valid and untouched.
    if (moved == nullptr)
        return nullptr;

    // The usable size can exceed what was first requested, so the copy is limited to the smaller
    // of the two sizes, which keeps it inside both blocks.
    const auto oldSize = malloc_usable_size (block);
    const auto newSize = static_cast<std::size_t> (bytes);
    std::memcpy (moved, block, oldSize < newSize ? oldSize : newSize);
    std::free (block);
    return moved;
}

void platformFree (void* block)
{
    std::free (block);
}

class BadAllocation : public std::bad_alloc
{
public:
    const char* what() const noexcept override { return "bad allocation"; }
};
} // namespace

// Every allocation and free in this file goes through these slots.
VectorMemoryHookSlots VectorMemoryHooks{platformAllocate, platformReallocate, platformFree};

void* allocateAligned (std::int32_t bytes, std::int32_t alignment)
{
    auto* block = VectorMemoryHooks.allocate (bytes, alignment);

    if (block == nullptr)
        throwBadAllocation();

    return block;
}

void throwBadAllocation()
{
    throw BadAllocation();
}

void freeAligned (void* block) noexcept
{
    if (block != nullptr)
        VectorMemoryHooks.free (block);
}
