// The element-wise slots the signal chain calls, in AVX. Only these functions carry the
// AVX target, so nothing else in the program (inline library code included) is ever
// compiled for a processor it may not run on; they are reached only through the table
// after CPUID and XGETBV have confirmed AVX.

#include "CkosfFFTClasses.h"
#include "PrimitiveSets.h"

#include <cmath>
#include <immintrin.h>

// The target attribute applies AVX code generation to each function it marks and to nothing else
// in the unit.
#define KOSF_AVX __attribute__ ((target ("avx")))

namespace kosf
{
namespace
{
// Eight floats fill one 256-bit register. Each loop below works in whole groups of eight with
// unaligned loads and stores, so pointers need no particular alignment, then finishes the rest one
// element at a time. For example, count 19 takes two vector steps for elements 0 to 15 and three
// scalar steps for 16 to 18. A count of zero or less writes nothing.
constexpr std::int32_t lanes = 8;

KOSF_AVX void zero (float* data, std::int32_t count)
{
    const auto zeros = _mm256_setzero_ps();
    std::int32_t i = 0;

    for (; i + lanes <= count; i += lanes)
        _mm256_storeu_ps (data + i, zeros);

    for (; i < count; ++i)
        data[i] = 0.0f;
}

// Works in place, giving srcDst[i] = srcDst[i] op src[i] for each i below count. The vector body
// and the scalar tail apply the same operation, so each element's result does not depend on its
// position.
#define KOSF_AVX_BINARY(name, intrinsic, op)                                       \
    KOSF_AVX void name (float* srcDst, const float* src, std::int32_t count)       \
    {                                                                              \
        std::int32_t i = 0;                                                        \
        for (; i + lanes <= count; i += lanes)                                     \
            _mm256_storeu_ps (srcDst + i, intrinsic (_mm256_loadu_ps (srcDst + i), \
                                                     _mm256_loadu_ps (src + i)));  \
        for (; i < count; ++i)                                                     \
            srcDst[i] = srcDst[i] op src[i];                                       \
    }

// Same in-place pattern with one value, broadcast to all eight lanes for the vector body and used
// directly in the tail.
#define KOSF_AVX_SCALAR(name, intrinsic, op)                                                \
    KOSF_AVX void name (float* srcDst, float value, std::int32_t count)                     \
    {                                                                                       \
        const auto splat = _mm256_set1_ps (value);                                          \
        std::int32_t i = 0;                                                                 \
        for (; i + lanes <= count; i += lanes)                                              \
            _mm256_storeu_ps (srcDst + i, intrinsic (_mm256_loadu_ps (srcDst + i), splat)); \
        for (; i < count; ++i)                                                              \
            srcDst[i] = srcDst[i] op value;                                                 \
    }

KOSF_AVX_BINARY (add, _mm256_add_ps, +)
KOSF_AVX_BINARY (subtract, _mm256_sub_ps, -)
KOSF_AVX_BINARY (multiply, _mm256_mul_ps, *)
KOSF_AVX_BINARY (divide, _mm256_div_ps, /)
KOSF_AVX_SCALAR (addScalar, _mm256_add_ps, +)
KOSF_AVX_SCALAR (multiplyScalar, _mm256_mul_ps, *)

#undef KOSF_AVX_BINARY
#undef KOSF_AVX_SCALAR

KOSF_AVX void squareRoot (float* data, std::int32_t count)
{
    std::int32_t i = 0;

    for (; i + lanes <= count; i += lanes)
        _mm256_storeu_ps (data + i, _mm256_sqrt_ps (_mm256_loadu_ps (data + i)));

    // The tail uses the single-lane SSE square root, so tail elements are rounded exactly like the
    // vector lanes.
    for (; i < count; ++i)
        _mm_store_ss (data + i, _mm_sqrt_ss (_mm_load_ss (data + i)));
}

// Squares are summed in double so that long blocks lose nothing to the accumulation.
KOSF_AVX void rms (const float* src, float* result, std::int32_t count)
{
    // An empty or negative count gives 0 instead of dividing by zero below.
    if (count < 1)
    {
        *result = 0.0f;
        return;
    }

    auto low = _mm256_setzero_pd();
    auto high = _mm256_setzero_pd();
    std::int32_t i = 0;

    for (; i + lanes <= count; i += lanes)
    {
        const auto x = _mm256_loadu_ps (src + i);
        // Lanes 0 to 3 and lanes 4 to 7 are widened to double separately, because one 256-bit
        // double register holds only four values, so two accumulators are kept.
        const auto x0123 = _mm256_cvtps_pd (_mm256_castps256_ps128 (x));
        const auto x4567 = _mm256_cvtps_pd (_mm256_extractf128_ps (x, 1));
        low = _mm256_add_pd (low, _mm256_mul_pd (x0123, x0123));
        high = _mm256_add_pd (high, _mm256_mul_pd (x4567, x4567));
    }

    // Horizontal reduction: the two accumulators are added, the 256-bit sum is folded into 128
    // bits, and its two doubles are added to one scalar before the tail's squares are added.
    const auto quad = _mm256_add_pd (low, high);
    const auto pair = _mm_add_pd (_mm256_castpd256_pd128 (quad), _mm256_extractf128_pd (quad, 1));
    double squares = _mm_cvtsd_f64 (_mm_add_sd (pair, _mm_unpackhi_pd (pair, pair)));

    for (; i < count; ++i)
        squares += static_cast<double> (src[i]) * static_cast<double> (src[i]);

    *result = static_cast<float> (std::sqrt (squares / count));
}
} // namespace

// Sets the nine arithmetic slots and leaves every other slot of the table as it was.
void installAvxArithmetic (VectorPrimitiveSlots& table) noexcept
{
    table.zero = zero;
    table.rms = rms;
    table.add = add;
    table.addScalar = addScalar;
    table.subtract = subtract;
    table.multiply = multiply;
    table.multiplyScalar = multiplyScalar;
    table.divide = divide;
    table.sqrt = squareRoot;
}
} // namespace kosf

// Hands installSimdLevel the AVX FFT class, this file's arithmetic installer and the 32-byte
// allocator for the shared table, then returns the constant 6.
std::int32_t setAvxVectorPrimitives()
{
    kosf::installSimdLevel<CkosfFFTAVX> (VectorPrimitiveTable, kosf::installAvxArithmetic, kosf::allocateFloatsAligned32);
    return 6;
}
