#pragma once

#include <cstddef>

namespace kostrel::TOVA::test
{
/** Counts the heap allocations made on the calling thread while an instance lives.
    Only one may be alive per thread at a time. */
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter() noexcept;
    ~ScopedAllocationCounter();

    size_t getCount() const noexcept;
    size_t getBytes() const noexcept;
};
} // namespace kostrel::TOVA::test
