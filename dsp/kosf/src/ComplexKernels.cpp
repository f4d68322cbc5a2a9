// Magnitudes and phases of interleaved bins in SSE2 only, so that every processor level
// runs the same code. Four bins at a time; a short tail goes through the same kernel via
// a small padded copy, so a bin's value never depends on where it sits.

#include "ComplexKernels.h"

#include <emmintrin.h>

namespace kosf
{
namespace
{
constexpr std::int32_t binsPerStep = 4;

struct SplitBins
{
    __m128 re, im;
};

SplitBins loadBins (const float* interleaved) noexcept
{
    const auto first = _mm_loadu_ps (interleaved);      // re0 im0 re1 im1
    const auto second = _mm_loadu_ps (interleaved + 4); // re2 im2 re3 im3
    return {_mm_shuffle_ps (first, second, _MM_SHUFFLE (2, 0, 2, 0)),
            _mm_shuffle_ps (first, second, _MM_SHUFFLE (3, 1, 3, 1))};
}

__m128 magnitudeOf (SplitBins bins) noexcept
{
    return _mm_sqrt_ps (_mm_add_ps (_mm_mul_ps (bins.re, bins.re), _mm_mul_ps (bins.im, bins.im)));
}

__m128 select (__m128 mask, __m128 whenSet, __m128 whenClear) noexcept
{
    return _mm_or_ps (_mm_and_ps (mask, whenSet), _mm_andnot_ps (mask, whenClear));
}

/** atan2 with the standard library's treatment of zeros, infinities and NaN.

    The ratio of the smaller to the larger magnitude lies in [0, 1]; above tan(pi/8) it is
    moved by the identity atan(t) = pi/4 + atan((t - 1) / (t + 1)), and the remaining
    argument, below tan(pi/8), takes a degree-9 odd minimax polynomial accurate to float
    rounding. Octant and quadrant follow from the comparison of magnitudes and the signs.
*/
__m128 phaseOf (SplitBins bins) noexcept
{
    const auto signMask = _mm_set1_ps (-0.0f);
    const auto one = _mm_set1_ps (1.0f);
    const auto x = bins.re;
    const auto y = bins.im;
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
    auto angle = _mm_add_ps (offset, polynomial); // atan of the ratio, in [0, pi/4]

    angle = select (yDominates, _mm_sub_ps (_mm_set1_ps (1.57079632679489662f), angle), angle);

    // A negative real part (its sign bit, so that -0 counts) mirrors into the left half-plane.
    const auto xNegative = _mm_castsi128_ps (_mm_srai_epi32 (_mm_castps_si128 (x), 31));
    angle = select (xNegative, _mm_sub_ps (_mm_set1_ps (3.14159265358979324f), angle), angle);

    angle = _mm_or_ps (angle, _mm_and_ps (signMask, y));

    const auto eitherNaN = _mm_cmpunord_ps (x, y);
    return _mm_or_ps (angle, eitherNaN); // all bits set: a quiet NaN
}

template <typename Kernel>
void forEachFourBins (float* out, const float* interleaved, std::int32_t numBins, Kernel kernel) noexcept
{
    std::int32_t k = 0;

    for (; k + binsPerStep <= numBins; k += binsPerStep)
        _mm_storeu_ps (out + k, kernel (loadBins (interleaved + 2 * k)));

    const auto remaining = numBins - k;

    if (remaining > 0)
    {
        float bins[2 * binsPerStep] = {};
        float results[binsPerStep];

        for (std::int32_t i = 0; i < 2 * remaining; ++i)
            bins[i] = interleaved[2 * k + i];

        _mm_storeu_ps (results, kernel (loadBins (bins)));

        for (std::int32_t i = 0; i < remaining; ++i)
            out[k + i] = results[i];
    }
}
} // namespace

void interleavedMagnitudes (float* magnitudes, const float* interleaved, std::int32_t numBins) noexcept
{
    forEachFourBins (magnitudes, interleaved, numBins, magnitudeOf);
}

void interleavedPhases (float* phases, const float* interleaved, std::int32_t numBins) noexcept
{
    forEachFourBins (phases, interleaved, numBins, phaseOf);
}
} // namespace kosf
