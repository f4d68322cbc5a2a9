// Replaces the global allocation functions of this test program so that allocations on
// a thread can be counted.
#include "AllocationCounter.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace
{
// Per thread, so allocations on other threads, such as readers or the test framework, never reach
// the counts of the thread under test.
thread_local bool counting = false;
thread_local size_t allocations = 0;
thread_local size_t allocatedBytes = 0;

void note (std::size_t size) noexcept
{
    if (counting)
    {
        ++allocations;
        allocatedBytes += size;
    }
}

void* allocate (std::size_t size)
{
    note (size);

    // A zero-byte request still gets a distinct non-null block, as operator new requires. Failure
    // throws instead of returning null.
    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    note (size);
    void* p = nullptr;

    // posix_memalign needs an alignment that is a multiple of sizeof(void*), so smaller requested
    // alignments are raised to it.
    if (posix_memalign (&p, std::max (static_cast<std::size_t> (alignment), sizeof (void*)), size == 0 ? 1 : size) != 0)
        throw std::bad_alloc();

    return p;
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }

// The nothrow forms are counted too, and they return null on failure instead of throwing.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    note (size);
    return std::malloc (size == 0 ? 1 : size);
}

void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    note (size);
    return std::malloc (size == 0 ? 1 : size);
}

// Every delete form frees with std::free, to match the malloc and posix_memalign calls above.
// Frees are not counted.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

namespace kostrel::TOVA::test
{
// Resets this thread's totals before counting starts, so an instance reports only what happens
// during its own lifetime.
ScopedAllocationCounter::ScopedAllocationCounter() noexcept
{
    allocations = 0;
    allocatedBytes = 0;
    counting = true;
}

// Only switches counting off. The totals stay until the next instance resets them.
ScopedAllocationCounter::~ScopedAllocationCounter() { counting = false; }

size_t ScopedAllocationCounter::getCount() const noexcept { return allocations; }
size_t ScopedAllocationCounter::getBytes() const noexcept { return allocatedBytes; }
} // namespace kostrel::TOVA::test
