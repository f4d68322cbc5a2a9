#pragma once

#include "kosf/VectorPrimitiveTable.h"

namespace kosf
{
/** Installs the portable implementation into every slot a filler owns (all but
    indexTimesTwo and indexTimesTwoPlusOne), with 8-byte sample storage and CkosfFFTGen.
*/
void installGenericSlots (VectorPrimitiveSlots& table) noexcept;

/** Replaces the element-wise slots the system calls with SSE2 code. */
void installSse2Arithmetic (VectorPrimitiveSlots& table) noexcept;

/** Replaces the element-wise slots the system calls with AVX code. */
void installAvxArithmetic (VectorPrimitiveSlots& table) noexcept;

float* allocateFloatsAligned8 (std::int32_t count);
float* allocateFloatsAligned16 (std::int32_t count);
float* allocateFloatsAligned32 (std::int32_t count);

/** Fills the table for a SIMD level: the portable slots, then the level's element-wise
    code, its storage alignment and its FFT class Fft.
*/
template <typename Fft>
void installSimdLevel (VectorPrimitiveSlots& table,
                       void (*installArithmetic) (VectorPrimitiveSlots&) noexcept,
                       float* (*allocateFloats) (std::int32_t count)) noexcept
{
    installGenericSlots (table);
    installArithmetic (table);
    table.allocateFloats = allocateFloats;
    table.createFft = Fft::createFft;
    table.destroyFft = Fft::destroyFft;
}
} // namespace kosf
