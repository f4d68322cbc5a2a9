// The element-wise slots the signal chain calls, in SSE2 only: the SSE2, SSE3 and SSE4.2
// levels share them (the later sets have nothing to gain on these operations), so the
// SSE2 level runs on any processor that has SSE2. Loads are unaligned because sections
// may start anywhere in their storage.

#include "CkosfFFTClasses.h"
#include "PrimitiveSets.h"

#include <cmath>
#include <cstring>
#include <emmintrin.h>

namespace kosf
{
namespace
{
constexpr std::int32_t lanes = 4;

// Processes four floats per step with unaligned loads and stores, then finishes the count % 4
// leftovers with scalarOp. For example, count 10 runs two vector steps over 0..7 and two scalar
// ones. A count below 1 does nothing.
template <typename VectorOp, typename ScalarOp>
void binaryInPlace (float* srcDst, const float* src, std::int32_t count, VectorOp vectorOp, ScalarOp scalarOp) noexcept
{
    std::int32_t i = 0;

    for (; i + lanes <= count; i += lanes)
        _mm_storeu_ps (srcDst + i, vectorOp (_mm_loadu_ps (srcDst + i), _mm_loadu_ps (src + i)));

    for (; i < count; ++i)
        srcDst[i] = scalarOp (srcDst[i], src[i]);
}

// Same split as binaryInPlace, with value broadcast to all four lanes once before the loop.
template <typename VectorOp, typename ScalarOp>
void scalarInPlace (float* srcDst, float value, std::int32_t count, VectorOp vectorOp, ScalarOp scalarOp) noexcept
{
    const auto splat = _mm_set1_ps (value);
    std::int32_t i = 0;

    for (; i + lanes <= count; i += lanes)
        _mm_storeu_ps (srcDst + i, vectorOp (_mm_loadu_ps (srcDst + i), splat));

    for (; i < count; ++i)
        srcDst[i] = scalarOp (srcDst[i], value);
}

// Four floats per store, then a scalar tail; a count below 1 writes nothing.
void zero (float* data, std::int32_t count)
{
    const auto zeros = _mm_setzero_ps();
    std::int32_t i = 0;

    for (; i + lanes <= count; i += lanes)
        _mm_storeu_ps (data + i, zeros);

    for (; i < count; ++i)
        data[i] = 0.0f;
}

void add (float* srcDst, const float* src, std::int32_t count)
{
    binaryInPlace (
        srcDst, src, count, [] (__m128 a, __m128 b)
        { return _mm_add_ps (a, b); },
        [] (float a, float b)
        { return a + b; });
}

void subtract (float* srcDst, const float* src, std::int32_t count)
{
    binaryInPlace (
        srcDst, src, count, [] (__m128 a, __m128 b)
        { return _mm_sub_ps (a, b); },
        [] (float a, float b)
        { return a - b; });
}

void multiply (float* srcDst, const float* src, std::int32_t count)
{
    binaryInPlace (
        srcDst, src, count, [] (__m128 a, __m128 b)
        { return _mm_mul_ps (a, b); },
        [] (float a, float b)
        { return a * b; });
}

void divide (float* srcDst, const float* src, std::int32_t count)
{
    binaryInPlace (
        srcDst, src, count, [] (__m128 a, __m128 b)
        { return _mm_div_ps (a, b); },
        [] (float a, float b)
        { return a / b; });
}

void addScalar (float* srcDst, float value, std::int32_t count)
{
    scalarInPlace (
        srcDst, value, count, [] (__m128 a, __m128 b)
        { return _mm_add_ps (a, b); },
        [] (float a, float b)
        { return a + b; });
}

void multiplyScalar (float* srcDst, float value, std::int32_t count)
{
    scalarInPlace (
        srcDst, value, count, [] (__m128 a, __m128 b)
        { return _mm_mul_ps (a, b); },
        [] (float a, float b)
        { return a * b; });
}

// The tail uses the scalar SSE square root, so leftovers get the same IEEE-rounded square root as
// the vector lanes.
void squareRoot (float* data, std::int32_t count)
{
    std::int32_t i = 0;

    for (; i + lanes <= count; i += lanes)
        _mm_storeu_ps (data + i, _mm_sqrt_ps (_mm_loadu_ps (data + i)));

    for (; i < count; ++i)
        _mm_store_ss (data + i, _mm_sqrt_ss (_mm_load_ss (data + i)));
}

// Squares are summed in double so that long blocks lose nothing to the accumulation.
void rms (const float* src, float* result, std::int32_t count)
{
    if (count < 1)
    {
        *result = 0.0f;
        return;
    }

    // Each conversion widens only two floats. low therefore takes the squares of lanes 0 and 1,
    // and high those of lanes 2 and 3, which movehl moves down first.
    auto low = _mm_setzero_pd();
    auto high = _mm_setzero_pd();
    std::int32_t i = 0;

    for (; i + lanes <= count; i += lanes)
    {
        const auto x = _mm_loadu_ps (src + i);
        const auto x01 = _mm_cvtps_pd (x);
        const auto x23 = _mm_cvtps_pd (_mm_movehl_ps (x, x));
        low = _mm_add_pd (low, _mm_mul_pd (x01, x01));
        high = _mm_add_pd (high, _mm_mul_pd (x23, x23));
    }

    const auto both = _mm_add_pd (low, high);
    // Adds the two accumulators, then their two halves, into one double before the scalar tail
    // continues the sum.
    double squares = _mm_cvtsd_f64 (_mm_add_sd (both, _mm_unpackhi_pd (both, both)));

    for (; i < count; ++i)
        squares += static_cast<double> (src[i]) * static_cast<double> (src[i]);

    *result = static_cast<float> (std::sqrt (squares / count));
}
} // namespace

// Replaces only these nine slots. Every other slot keeps what installGenericSlots set, because
// installSimdLevel calls that first.
void installSse2Arithmetic (VectorPrimitiveSlots& table) noexcept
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

// Returns 3, the level bestVectorLevel picks for SSE2. Storage becomes 16-byte aligned and
// transforms come from CkosfFFTSSE2.
std::int32_t setSse2VectorPrimitives()
{
    kosf::installSimdLevel<CkosfFFTSSE2> (VectorPrimitiveTable, kosf::installSse2Arithmetic, kosf::allocateFloatsAligned16);
    return 3;
}

// Same element-wise code and alignment as SSE2 with the CkosfFFTSSE3 transforms; returns 4.
std::int32_t setSse3VectorPrimitives()
{
    kosf::installSimdLevel<CkosfFFTSSE3> (VectorPrimitiveTable, kosf::installSse2Arithmetic, kosf::allocateFloatsAligned16);
    return 4;
}

std::int32_t setSse42VectorPrimitives()
{
    kosf::installSimdLevel<CkosfFFTSSE4> (VectorPrimitiveTable, kosf::installSse2Arithmetic, kosf::allocateFloatsAligned16);
    return 5;
}
