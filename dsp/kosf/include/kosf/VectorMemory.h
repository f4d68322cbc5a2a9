#pragma once

#include <cstddef>
#include <cstdint>

/** The three operations behind every block of sample storage and every object of
    the vector layer. Initialised with the platform's aligned allocation and left
    alone while the process runs (tests may swap it to observe or fail allocations).
*/
struct VectorMemoryHookSlots
{
    /** (byte count, alignment as a power of two) -> block or null. */
    void* (*allocate) (std::int32_t bytes, std::int32_t alignment);

    /** (block, byte count, alignment) -> block or null; nothing in the system calls it. */
    void* (*reallocate) (void* block, std::int32_t bytes, std::int32_t alignment);

    /** Releases a block returned by allocate or reallocate. */
    void (*free) (void* block);
};

/** The process-wide hook record. */
extern VectorMemoryHookSlots VectorMemoryHooks;

/** Returns `bytes` uninitialised bytes aligned to `alignment` (a power of two).
    Never returns null: throws std::bad_alloc when the memory cannot be had.
*/
void* allocateAligned (std::int32_t bytes, std::int32_t alignment);

/** Releases a block from allocateAligned; null is accepted and ignored. */
void freeAligned (void* block) noexcept;

/** Throws the vector layer's allocation failure: a std::bad_alloc whose text reads
    "bad allocation" whichever standard library the program is built with, so messages
    that quote it read the same everywhere.
*/
[[noreturn]] void throwBadAllocation();
