#pragma once

// Four-lane single-precision kernels for the per-bin work of the separator. Each follows
// the standard function to within a few units in the last place, so results equal the
// plain formulas within float rounding; SSE2 is the x86-64 baseline, so no dispatch.

#include <emmintrin.h>

namespace kostrel::fastmath
{

inline __m128 select (__m128 mask, __m128 whenSet, __m128 whenClear) noexcept
{
    return _mm_or_ps (_mm_and_ps (mask, whenSet), _mm_andnot_ps (mask, whenClear));
}

/** atan2 (y, x) over the whole plane with the standard treatment of zeros, infinities and NaN.

    The ratio of the smaller to the larger magnitude lies in [0, 1]; above tan(pi/8) it is
    moved by atan(t) = pi/4 + atan((t - 1) / (t + 1)), and what remains takes a degree-9 odd
    minimax polynomial. Octant and quadrant follow from the magnitudes and the signs.
*/
inline __m128 atan2 (__m128 y, __m128 x) noexcept
{
    const auto signMask = _mm_set1_ps (-0.0f);
    const auto one = _mm_set1_ps (1.0f);
    const auto absX = _mm_andnot_ps (signMask, x);
    const auto absY = _mm_andnot_ps (signMask, y);

    const auto yDominates = _mm_cmpgt_ps (absY, absX);
    const auto numerator = select (yDominates, absX, absY);
    const auto denominator = select (yDominates, absY, absX);

    // 0/0 and inf/inf are the two ratios division gets wrong: atan2 wants 0 and pi/4.
    auto ratio = _mm_div_ps (numerator, denominator);
    ratio = select (_mm_cmpeq_ps (numerator, denominator), one, ratio);
    ratio = select (_mm_cmpeq_ps (denominator, _mm_setzero_ps()), _mm_setzero_ps(), ratio);

    const auto aboveEighth = _mm_cmpgt_ps (ratio, _mm_set1_ps (0.41421356237309503f));
    const auto reduced = select (aboveEighth, _mm_div_ps (_mm_sub_ps (ratio, one), _mm_add_ps (ratio, one)), ratio);
    const auto offset = _mm_and_ps (aboveEighth, _mm_set1_ps (0.78539816339744831f));

    const auto z = _mm_mul_ps (reduced, reduced);
    auto polynomial = _mm_set1_ps (8.05374449538e-2f);
    polynomial = _mm_sub_ps (_mm_mul_ps (polynomial, z), _mm_set1_ps (1.38776856032e-1f));
    polynomial = _mm_add_ps (_mm_mul_ps (polynomial, z), _mm_set1_ps (1.99777106478e-1f));
    polynomial = _mm_sub_ps (_mm_mul_ps (polynomial, z), _mm_set1_ps (3.33329491539e-1f));
    polynomial = _mm_add_ps (_mm_mul_ps (_mm_mul_ps (polynomial, z), reduced), reduced);
    auto angle = _mm_add_ps (offset, polynomial);

    angle = select (yDominates, _mm_sub_ps (_mm_set1_ps (1.57079632679489662f), angle), angle);

    // A set sign bit of x (so that -0 counts) mirrors into the left half-plane.
    const auto xNegative = _mm_castsi128_ps (_mm_srai_epi32 (_mm_castps_si128 (x), 31));
    angle = select (xNegative, _mm_sub_ps (_mm_set1_ps (3.14159265358979324f), angle), angle);
    angle = _mm_or_ps (angle, _mm_and_ps (signMask, y));

    return _mm_or_ps (angle, _mm_cmpunord_ps (x, y)); // NaN in, NaN out
}

/** sin (x) for |x| <= pi/2: the odd series up to x^11, whose truncation error at the ends
    stays below half a unit in the last place of 1. */
inline __m128 sinOfHalfTurn (__m128 x) noexcept
{
    const auto x2 = _mm_mul_ps (x, x);
    auto p = _mm_set1_ps (-2.5052108e-8f);
    p = _mm_add_ps (_mm_mul_ps (p, x2), _mm_set1_ps (2.7557319e-6f));
    p = _mm_add_ps (_mm_mul_ps (p, x2), _mm_set1_ps (-1.9841270e-4f));
    p = _mm_add_ps (_mm_mul_ps (p, x2), _mm_set1_ps (8.3333333e-3f));
    p = _mm_add_ps (_mm_mul_ps (p, x2), _mm_set1_ps (-1.6666667e-1f));
    return _mm_add_ps (x, _mm_mul_ps (_mm_mul_ps (x, x2), p));
}

/** 10^y for y <= 0 (dB / 20): 2^t with t = y log2(10), split into a whole power of two and
    a fraction in [-0.5, 0.5] taken by a degree-6 polynomial. Results below 2^-126 become 0. */
inline __m128 exp10OfNonPositive (__m128 y) noexcept
{
    auto t = _mm_mul_ps (y, _mm_set1_ps (3.32192809488736235f));
    t = _mm_max_ps (t, _mm_set1_ps (-127.0f));
    t = _mm_min_ps (t, _mm_set1_ps (127.0f));

    const auto whole = _mm_cvtps_epi32 (t); // nearest
    const auto fraction = _mm_sub_ps (t, _mm_cvtepi32_ps (whole));

    auto p = _mm_set1_ps (1.535336188319500e-4f);
    p = _mm_add_ps (_mm_mul_ps (p, fraction), _mm_set1_ps (1.339887440266574e-3f));
    p = _mm_add_ps (_mm_mul_ps (p, fraction), _mm_set1_ps (9.618437357674640e-3f));
    p = _mm_add_ps (_mm_mul_ps (p, fraction), _mm_set1_ps (5.550332471162809e-2f));
    p = _mm_add_ps (_mm_mul_ps (p, fraction), _mm_set1_ps (2.402264791363012e-1f));
    p = _mm_add_ps (_mm_mul_ps (p, fraction), _mm_set1_ps (6.931472028550421e-1f));
    p = _mm_add_ps (_mm_mul_ps (p, fraction), _mm_set1_ps (1.0f));

    const auto exponent = _mm_slli_epi32 (_mm_add_epi32 (whole, _mm_set1_epi32 (127)), 23);
    auto result = _mm_mul_ps (p, _mm_castsi128_ps (exponent));
    return _mm_or_ps (result, _mm_cmpunord_ps (y, y));
}

/** Runs a four-lane kernel over n elements; a short tail goes through the same kernel by a
    padded copy, so an element's value never depends on where it sits. */
template <typename Kernel>
void forEachFour (float* out, const float* a, const float* b, int n, Kernel kernel) noexcept
{
    int i = 0;

    for (; i + 4 <= n; i += 4)
        _mm_storeu_ps (out + i, kernel (_mm_loadu_ps (a + i), _mm_loadu_ps (b + i)));

    if (i < n)
    {
        alignas (16) float lastA[4] = {};
        alignas (16) float lastB[4] = {};
        alignas (16) float results[4];

        for (int k = 0; i + k < n; ++k)
        {
            lastA[k] = a[i + k];
            lastB[k] = b[i + k];
        }

        _mm_store_ps (results, kernel (_mm_load_ps (lastA), _mm_load_ps (lastB)));

        for (int k = 0; i + k < n; ++k)
            out[i + k] = results[k];
    }
}

} // namespace kostrel::fastmath
