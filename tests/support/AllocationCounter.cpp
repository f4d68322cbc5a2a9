// Replaces the program's global allocation functions, and wraps the vector layer's
// allocator, so that allocations on a thread can be counted.
#include "AllocationCounter.h"

#include "kosf/VectorMemory.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace
{
// These totals are per thread. counting is true only while a ScopedAllocationCounter lives on this
// thread, so other threads and other times leave them untouched.
thread_local bool counting = false;
thread_local std::size_t allocations = 0;
thread_local std::size_t allocatedBytes = 0;

// Records the requested size, not the 1 byte used for a zero-size request.
void note (std::size_t size) noexcept
{
    if (counting)
    {
        ++allocations;
        allocatedBytes += size;
    }
}

void* allocateOrNull (std::size_t size) noexcept
{
    note (size);
    // malloc(0) may return null; asking for 1 byte gives a zero-size new a distinct non-null
    // block.
    return std::malloc (size == 0 ? 1 : size);
}

void* allocateAlignedOrNull (std::size_t size, std::align_val_t alignment) noexcept
{
    note (size);
    void* block = nullptr;
    // posix_memalign needs an alignment that is a multiple of sizeof(void*), so smaller alignments
    // are raised to it, for example 4 to 8 on a 64-bit system.
    const auto align = std::max (static_cast<std::size_t> (alignment), sizeof (void*));
    // posix_memalign returns 0 on success and an error code otherwise.
    return posix_memalign (&block, align, size == 0 ? 1 : size) == 0 ? block : nullptr;
}

// Turns a null result into std::bad_alloc for the throwing forms; the nothrow forms return the
// helper's result directly.
template <typename Allocation>
void* orThrow (Allocation* block)
{
    if (block == nullptr)
        throw std::bad_alloc();

    return block;
}

/** The vector layer's allocator as the process started with it, wrapped once (before main)
    so that its blocks count too. Tests that swap the hook to observe or fail allocations
    still see this wrapper as the original. */
struct VectorMemoryCounting
{
    // The lambda captures nothing, so it converts to the hook's function-pointer type. It reaches
    // the saved pointer through the static instance instead.
    VectorMemoryCounting() noexcept
        : platformAllocate (VectorMemoryHooks.allocate)
    {
        instance = this;
        VectorMemoryHooks.allocate = [] (std::int32_t bytes, std::int32_t alignment) -> void*
        {
            // A non-positive byte count is recorded as 0 bytes, but still as one allocation.
            note (bytes > 0 ? (std::size_t) bytes : 0);
            return instance->platformAllocate (bytes, alignment);
        };
    }

    void* (*platformAllocate) (std::int32_t, std::int32_t);
    static inline VectorMemoryCounting* instance = nullptr;
};

const VectorMemoryCounting vectorMemoryCounting;
} // namespace

// The allocation is noted before malloc, so even a failed request is counted.
void* operator new (std::size_t size) { return orThrow (allocateOrNull (size)); }
void* operator new[] (std::size_t size) { return orThrow (allocateOrNull (size)); }
void* operator new (std::size_t size, std::align_val_t alignment) { return orThrow (allocateAlignedOrNull (size, alignment)); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return orThrow (allocateAlignedOrNull (size, alignment)); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull (size); }
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateAlignedOrNull (size, alignment);
}
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateAlignedOrNull (size, alignment);
}

// Every block comes from malloc or posix_memalign, and std::free releases both, so each delete
// form ignores its size and alignment.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }

namespace tova::test
{
// The totals are reset before counting starts. A second counter on the same thread would reset the
// first one's totals, and either destructor stops counting for both.
ScopedAllocationCounter::ScopedAllocationCounter() noexcept
{
    allocations = 0;
    allocatedBytes = 0;
    counting = true;
}

// The totals are left as they are, so they keep the last counts after counting stops.
ScopedAllocationCounter::~ScopedAllocationCounter() { counting = false; }

std::size_t ScopedAllocationCounter::getCount() const noexcept { return allocations; }
std::size_t ScopedAllocationCounter::getBytes() const noexcept { return allocatedBytes; }
} // namespace tova::test
