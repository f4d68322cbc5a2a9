/*
 * Reads CPUID leaf 1 and, when the OS-save flag is set, the enabled-state register, then maps
 * those registers to a vector level. readCpuFeatures fills a CpuFeatures value that
 * bestVectorLevel inspects, so tests can hand bestVectorLevel registers of another processor. AVX
 * counts only when the processor reports it, the OS-save flag is set and both bits of
 * sseAndAvxState are set in the enabled-state word.
 */
#include "CpuFeatures.h"

#if !(defined(__x86_64__) || defined(__i386__))
#error "The vector layer chooses among x86 instruction sets; this processor is not supported."
#endif

#include <cpuid.h>

namespace kosf
{
namespace
{
constexpr std::uint32_t ecxSse3 = 1u << 0;
constexpr std::uint32_t ecxSse42 = 1u << 20;
constexpr std::uint32_t ecxOsXsave = 1u << 27;
constexpr std::uint32_t ecxAvx = 1u << 28;
constexpr std::uint32_t edxSse2 = 1u << 26;
constexpr std::uint64_t sseAndAvxState = 0x6;

// Joins EDX (high half) and EAX (low half) of the register read with ECX = 0 into one 64-bit word.
std::uint64_t readEnabledState() noexcept
{
    std::uint32_t low = 0, high = 0;
    // Encoded as bytes so no file needs -mxsave; only reached when OSXSAVE says it exists.
    __asm__ volatile(".byte 0x0f, 0x01, 0xd0"
                     : "=a"(low), "=d"(high)
                     : "c"(0));
    return (static_cast<std::uint64_t> (high) << 32) | low;
}
} // namespace

CpuFeatures readCpuFeatures() noexcept
{
    CpuFeatures features;
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;

    // A zero return means leaf 1 cannot be read. The registers then stay all zero, and
    // bestVectorLevel returns 0 for them.
    if (__get_cpuid (1, &eax, &ebx, &ecx, &edx) == 0)
        return features;

    features.leaf1Ecx = ecx;
    features.leaf1Edx = edx;

    // Without the OS-save flag the read is skipped and enabledState stays 0, which rules out AVX.
    if ((ecx & ecxOsXsave) != 0)
        features.enabledState = readEnabledState();

    return features;
}

std::int32_t bestVectorLevel (const CpuFeatures& features, std::int32_t cap) noexcept
{
    const auto ecx = features.leaf1Ecx;
    const bool avxUsable = (ecx & ecxAvx) != 0 && (ecx & ecxOsXsave) != 0 && (features.enabledState & sseAndAvxState) == sseAndAvxState;

    // Levels are tried from the highest down, and the first one allowed by both the registers and
    // cap wins. For example, a processor with SSE4.2 and SSE3 under cap 4 gets 4. Any cap below 3
    // gives 0, and levels 1 and 2 are never returned.
    if (avxUsable && cap >= 6)
        return 6;

    if ((ecx & ecxSse42) != 0 && cap >= 5)
        return 5;

    if ((ecx & ecxSse3) != 0 && cap >= 4)
        return 4;

    if ((features.leaf1Edx & edxSse2) != 0 && cap >= 3)
        return 3;

    return 0;
}
} // namespace kosf
