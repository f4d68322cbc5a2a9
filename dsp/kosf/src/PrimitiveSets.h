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
} // namespace kosf
