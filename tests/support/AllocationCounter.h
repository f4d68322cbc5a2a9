#pragma once

#include <cstddef>

namespace tova::test
{
/** Counts the heap allocations made on the calling thread while an instance lives: every
    form of global operator new (plain, array, aligned, nothrow) and the vector layer's
    aligned storage.

    A program that links the counter has its global allocation functions replaced by
    counting ones, so each test program that needs it is a program of its own. Only one
    counter may be alive per thread at a time.
*/
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter() noexcept;
    ~ScopedAllocationCounter();

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;

    std::size_t getCount() const noexcept;
    std::size_t getBytes() const noexcept;
};
} // namespace tova::test
