#pragma once

#include <cstdint>

namespace kosf
{
/** The processor feature registers that decide the vector level. */
struct CpuFeatures
{
    std::uint32_t leaf1Ecx = 0;     // CPUID leaf 1, ECX
    std::uint32_t leaf1Edx = 0;     // CPUID leaf 1, EDX
    std::uint64_t enabledState = 0; // XGETBV register 0, or 0 when the OS offers no XGETBV
};

/** Reads this processor's registers. */
CpuFeatures readCpuFeatures() noexcept;

/** The best level (0, 3, 4, 5 or 6) that `features` allow, not above `cap` (0 .. 6). */
std::int32_t bestVectorLevel (const CpuFeatures& features, std::int32_t cap) noexcept;

/** Selection as selectVectorPrimitives does it, for given registers (lets tests play
    processors that are not this one).
*/
void selectVectorPrimitivesFor (std::int32_t maxLevel, const CpuFeatures& features);
} // namespace kosf
