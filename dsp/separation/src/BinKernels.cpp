/*
 * Compiles the separator's per-bin kernels twice from one source: each of the sse2 and avx
 * namespaces first defines the same vocabulary (the vector type V, its lane count, loads,
 * arithmetic, compares, mask selection and a few shuffles) and then includes BinKernels.inl, whose
 * kernels are written in those terms. The free functions at the end pick one of the two builds on
 * each call from the vector layer's level, so callers see one interface on either processor.
 */
#include "BinKernels.h"

#include "kosf/VectorPrimitiveTable.h"

#include <immintrin.h>

namespace kostrel::binkernels
{

namespace sse2
{
using V = __m128;
// Floats per V: four in a 128-bit register.
constexpr int lanes = 4;

inline V set1 (float value) noexcept { return _mm_set1_ps (value); }
inline V load (const float* data) noexcept { return _mm_loadu_ps (data); }
inline void store (float* data, V value) noexcept { _mm_storeu_ps (data, value); }
inline V add (V a, V b) noexcept { return _mm_add_ps (a, b); }
inline V sub (V a, V b) noexcept { return _mm_sub_ps (a, b); }
inline V mul (V a, V b) noexcept { return _mm_mul_ps (a, b); }
inline V div (V a, V b) noexcept { return _mm_div_ps (a, b); }
inline V squareRoot (V a) noexcept { return _mm_sqrt_ps (a); }
inline V minimum (V a, V b) noexcept { return _mm_min_ps (a, b); }
inline V maximum (V a, V b) noexcept { return _mm_max_ps (a, b); }
inline V bitAnd (V a, V b) noexcept { return _mm_and_ps (a, b); }
inline V bitOr (V a, V b) noexcept { return _mm_or_ps (a, b); }
inline V andNot (V mask, V b) noexcept { return _mm_andnot_ps (mask, b); }
inline V greater (V a, V b) noexcept { return _mm_cmpgt_ps (a, b); }
inline V greaterOrEqual (V a, V b) noexcept { return _mm_cmpge_ps (a, b); }
inline V less (V a, V b) noexcept { return _mm_cmplt_ps (a, b); }
inline V equalTo (V a, V b) noexcept { return _mm_cmpeq_ps (a, b); }
inline V unordered (V a, V b) noexcept { return _mm_cmpunord_ps (a, b); }
// A bitwise blend, exact for masks whose lanes are all ones or all zeros, as the compares above
// give: whenSet where the mask is set, whenClear elsewhere.
inline V select (V mask, V whenSet, V whenClear) noexcept { return _mm_or_ps (_mm_and_ps (mask, whenSet), _mm_andnot_ps (mask, whenClear)); }

inline V selectBySign (V signSource, V whenNegative, V otherwise) noexcept
{
    // An arithmetic shift by 31 copies the sign bit into every bit of the lane, so any negative
    // value, -0.0 included, gives an all-ones mask: -2.5 takes whenNegative, +0.0 takes otherwise.
    return select (_mm_castsi128_ps (_mm_srai_epi32 (_mm_castps_si128 (signSource), 31)), whenNegative, otherwise);
}

// Rounds t to an integer n and gives n as a float and 2^n, made by writing n + 127 into the
// exponent field at bit 23: t = 2.6 gives n = 3 and the bits of 8.0f. The pattern is 2^n only
// while n + 127 lies between 1 and 254.
inline void splitPowerOfTwo (V t, V& whole, V& powerOfTwo) noexcept
{
    const auto rounded = _mm_cvtps_epi32 (t); // nearest
    whole = _mm_cvtepi32_ps (rounded);
    powerOfTwo = _mm_castsi128_ps (_mm_slli_epi32 (_mm_add_epi32 (rounded, _mm_set1_epi32 (127)), 23));
}

inline void duplicateEach (V values, V& first, V& second) noexcept
{
    // a b c d becomes a a b b and c c d d: one value for the real and the imaginary part of each
    // interleaved complex bin.
    first = _mm_unpacklo_ps (values, values);
    second = _mm_unpackhi_ps (values, values);
}

/** re^2 + im^2 of the interleaved bins in two vectors, in bin order. */
inline V squaresOf (V first, V second) noexcept
{
    // first holds re0 im0 re1 im1 and second re2 im2 re3 im3; the even positions give re0 to re3,
    // the odd ones im0 to im3.
    const auto re = _mm_shuffle_ps (first, second, _MM_SHUFFLE (2, 0, 2, 0));
    const auto im = _mm_shuffle_ps (first, second, _MM_SHUFFLE (3, 1, 3, 1));
    return _mm_add_ps (_mm_mul_ps (re, re), _mm_mul_ps (im, im));
}

#include "BinKernels.inl"
} // namespace sse2

// Everything of the AVX set is compiled for AVX and reached only when the vector layer has
// confirmed AVX through CPUID and XGETBV.
#pragma GCC push_options
#pragma GCC target("avx")

namespace avx
{
using V = __m256;
// Floats per V: eight in a 256-bit register.
constexpr int lanes = 8;

inline V set1 (float value) noexcept { return _mm256_set1_ps (value); }
inline V load (const float* data) noexcept { return _mm256_loadu_ps (data); }
inline void store (float* data, V value) noexcept { _mm256_storeu_ps (data, value); }
inline V add (V a, V b) noexcept { return _mm256_add_ps (a, b); }
inline V sub (V a, V b) noexcept { return _mm256_sub_ps (a, b); }
inline V mul (V a, V b) noexcept { return _mm256_mul_ps (a, b); }
inline V div (V a, V b) noexcept { return _mm256_div_ps (a, b); }
inline V squareRoot (V a) noexcept { return _mm256_sqrt_ps (a); }
inline V minimum (V a, V b) noexcept { return _mm256_min_ps (a, b); }
inline V maximum (V a, V b) noexcept { return _mm256_max_ps (a, b); }
inline V bitAnd (V a, V b) noexcept { return _mm256_and_ps (a, b); }
inline V bitOr (V a, V b) noexcept { return _mm256_or_ps (a, b); }
inline V andNot (V mask, V b) noexcept { return _mm256_andnot_ps (mask, b); }
// The ordered, quiet predicates make these compares false when either operand is NaN, as the SSE
// compares are, and _CMP_UNORD_Q true, so both builds choose the same lanes.
inline V greater (V a, V b) noexcept { return _mm256_cmp_ps (a, b, _CMP_GT_OQ); }
inline V greaterOrEqual (V a, V b) noexcept { return _mm256_cmp_ps (a, b, _CMP_GE_OQ); }
inline V less (V a, V b) noexcept { return _mm256_cmp_ps (a, b, _CMP_LT_OQ); }
inline V equalTo (V a, V b) noexcept { return _mm256_cmp_ps (a, b, _CMP_EQ_OQ); }
inline V unordered (V a, V b) noexcept { return _mm256_cmp_ps (a, b, _CMP_UNORD_Q); }
// Plain bit operations: GCC rewrites a blend into a generic conditional that it can only
// carry out lane by lane without AVX2.
inline V select (V mask, V whenSet, V whenClear) noexcept { return _mm256_or_ps (_mm256_and_ps (mask, whenSet), _mm256_andnot_ps (mask, whenClear)); }

inline V selectBySign (V signSource, V whenNegative, V otherwise) noexcept
{
    // The sign bit alone on 1.0 gives -1 or +1, which compares like the sign (-0 included).
    const auto signedOne = _mm256_or_ps (_mm256_and_ps (signSource, _mm256_set1_ps (-0.0f)), _mm256_set1_ps (1.0f));
    // signedOne is never NaN, so a NaN with its sign bit set also picks whenNegative, as the shift
    // does in the SSE2 build.
    return select (_mm256_cmp_ps (signedOne, _mm256_setzero_ps(), _CMP_LT_OQ), whenNegative, otherwise);
}

inline void splitPowerOfTwo (V t, V& whole, V& powerOfTwo) noexcept
{
    // AVX has no 256-bit integer arithmetic: the exponent is built in two halves.
    const auto rounded = _mm256_cvtps_epi32 (t); // nearest
    whole = _mm256_cvtepi32_ps (rounded);
    const auto bias = _mm_set1_epi32 (127);
    const auto low = _mm_slli_epi32 (_mm_add_epi32 (_mm256_castsi256_si128 (rounded), bias), 23);
    const auto high = _mm_slli_epi32 (_mm_add_epi32 (_mm256_extractf128_si256 (rounded, 1), bias), 23);
    // The halves are rejoined with lanes 0 to 3 from low and 4 to 7 from high, the same exponent
    // build as SSE2 in each lane.
    powerOfTwo = _mm256_castsi256_ps (_mm256_insertf128_si256 (_mm256_castsi128_si256 (low), high, 1));
}

inline void duplicateEach (V values, V& first, V& second) noexcept
{
    const auto low = _mm256_unpacklo_ps (values, values);  // 0 0 1 1 | 4 4 5 5
    const auto high = _mm256_unpackhi_ps (values, values); // 2 2 3 3 | 6 6 7 7
    // Unpacking works within each 128-bit half, so the halves are recombined: 0x20 joins the low
    // halves into 0 0 1 1 2 2 3 3, 0x31 the high halves into 4 4 5 5 6 6 7 7.
    first = _mm256_permute2f128_ps (low, high, 0x20);
    second = _mm256_permute2f128_ps (low, high, 0x31);
}

/** re^2 + im^2 of the interleaved bins in two vectors, in bin order. */
inline V squaresOf (V first, V second) noexcept
{
    // Bins 0-3 and 4-7 regrouped by 128-bit halves, so the in-lane shuffles keep the order.
    const auto low = _mm256_permute2f128_ps (first, second, 0x20);  // bins 0 1 | 4 5
    const auto high = _mm256_permute2f128_ps (first, second, 0x31); // bins 2 3 | 6 7
    // After the regrouping, even positions of each half give re0 re1 re2 re3 | re4 re5 re6 re7,
    // odd positions the matching imaginary parts.
    const auto re = _mm256_shuffle_ps (low, high, _MM_SHUFFLE (2, 0, 2, 0));
    const auto im = _mm256_shuffle_ps (low, high, _MM_SHUFFLE (3, 1, 3, 1));
    return _mm256_add_ps (_mm256_mul_ps (re, re), _mm256_mul_ps (im, im));
}

#include "BinKernels.inl"
} // namespace avx

#pragma GCC pop_options

namespace
{
// Read on every call rather than once, so each dispatch follows the level the vector layer holds
// at that moment.
bool useAvx() noexcept { return vectorPrimitiveLevel >= 6; }
} // namespace

// Each entry point passes its arguments unchanged to one build.
void azimuths (const float* left, const float* right, float* out, int count) noexcept
{
    if (useAvx())
        avx::azimuths (left, right, out, count);
    else
        sse2::azimuths (left, right, out, count);
}

void squaredMagnitudes (const float* bins, float* squares, int numBins) noexcept
{
    if (useAvx())
        avx::squaredMagnitudes (bins, squares, numBins);
    else
        sse2::squaredMagnitudes (bins, squares, numBins);
}

void analyseBins (const float* leftSquares, const float* rightSquares, float* azimuthValues, float* amplitudeValues, int numBins) noexcept
{
    if (useAvx())
        avx::analyseBins (leftSquares, rightSquares, azimuthValues, amplitudeValues, numBins);
    else
        sse2::analyseBins (leftSquares, rightSquares, azimuthValues, amplitudeValues, numBins);
}

void amplitudes (const float* left, const float* right, float* out, int count) noexcept
{
    if (useAvx())
        avx::amplitudes (left, right, out, count);
    else
        sse2::amplitudes (left, right, out, count);
}

void selectionGains (const GainCurveShape& shape, const float* azimuthValues, float* gains, int count) noexcept
{
    if (useAvx())
        avx::selectionGains (shape, azimuthValues, gains, count);
    else
        sse2::selectionGains (shape, azimuthValues, gains, count);
}

void scaleBins (const float* in, float* out, const float* gains, int numBins) noexcept
{
    if (useAvx())
        avx::scaleBins (in, out, gains, numBins);
    else
        sse2::scaleBins (in, out, gains, numBins);
}

} // namespace kostrel::binkernels
