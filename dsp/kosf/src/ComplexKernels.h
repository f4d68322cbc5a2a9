#pragma once

#include <cstdint>

namespace kosf
{
/** magnitudes[k] = sqrt(re^2 + im^2) of the interleaved bin k, for k < numBins.
    Needs only SSE2 and gives the same value for a bin wherever it sits in the array.
*/
void interleavedMagnitudes (float* magnitudes, const float* interleaved, std::int32_t numBins) noexcept;

/** phases[k] = atan2(im, re) of the interleaved bin k, for k < numBins, within float
    rounding of the standard library's atan2f (signed zeros, infinities and NaN included).
    Needs only SSE2 and gives the same value for a bin wherever it sits in the array.
*/
void interleavedPhases (float* phases, const float* interleaved, std::int32_t numBins) noexcept;
} // namespace kosf
