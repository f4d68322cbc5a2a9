#pragma once

#include "kosf/VectorMemory.h"
#include "kosf/VectorPrimitiveTable.h"

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace tova::test
{
/** One processor level: its number, its filler and whether this machine can run it. */
struct Level
{
    const char* name;
    std::int32_t number;
    std::int32_t (*fill)();
    std::int32_t alignment;
};

/** How gtest shows a level in test names and messages. */
inline void PrintTo (const Level& level, std::ostream* os) { *os << level.name; }

/** Every level, generic first. */
const std::vector<Level>& allLevels();

/** True when this processor can run the level's code. */
bool canRun (const Level& level);

/** gtest's parameter name for a level. */
std::string levelName (const Level& level);

/** Installs a level for one test and restores the machine's own selection afterwards. */
class ScopedLevel
{
public:
    explicit ScopedLevel (const Level& level);
    ~ScopedLevel();
};

/** Restores the machine's own selection (as at load). */
void restoreMachineSelection();

/** Replaces the memory hooks for one test: records every block and release, and can
    refuse an allocation from a given one on. Restores the previous hooks afterwards.
*/
class CountingHooks
{
public:
    CountingHooks();
    ~CountingHooks();

    /** Allocation number `n` (counted from 1) and all after it fail; 0 means none fails. */
    void failFrom (int n) { failingFrom = n; }

    int allocations() const { return allocationCount; }
    int frees() const { return static_cast<int> (freed.size()); }
    std::int32_t alignmentOf (const void* block) const;
    std::int32_t bytesOf (const void* block) const;
    int timesFreed (const void* block) const;
    int liveBlocks() const { return static_cast<int> (live.size()); }

private:
    static void* allocate (std::int32_t bytes, std::int32_t alignment);
    static void release (void* block);

    VectorMemoryHookSlots previous;
    int allocationCount = 0;
    int failingFrom = 0;
    std::map<const void*, std::pair<std::int32_t, std::int32_t>> live; // bytes, alignment
    std::map<const void*, std::pair<std::int32_t, std::int32_t>> ever;
    std::vector<const void*> freed;
};

/** Double-precision packed spectrum of x (length a power of two, at least 4):
    [X0, X(N/2), Re X1, Im X1, ...], Xk = sum of x[j] * e^(-2*pi*i*j*k/N).
*/
std::vector<double> referencePackedSpectrum (const std::vector<double>& x);

/** The same by the defining sum, O(N^2); for checking the fast reference. */
std::vector<double> directPackedSpectrum (const std::vector<double>& x);

/** Uniform noise in [-1, 1) from a fixed seed. */
std::vector<float> noise (std::size_t n, unsigned seed);
} // namespace tova::test
