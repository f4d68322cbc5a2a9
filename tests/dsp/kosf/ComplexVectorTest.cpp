/*
 * Tests ComplexVector, a spectrum whose bins are interleaved in one float buffer: re points at
 * storage and im at storage + 1, so bin k sits at re[2k] and im[2k]. The tests cover zero-filled
 * construction and allocation counted through CountingHooks. They cover conversion to and from the
 * packed layout, non-owning sections, and magnitudes, phases and setPolar checked against scalar
 * standard-library formulas.
 */
#include "kosf/ComplexVector.h"
#include "KosfTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

using tova::test::CountingHooks;

namespace
{
// Reads with a stride of 2 because re and im point into the same interleaved buffer.
std::vector<std::pair<float, float>> binsOf (const ComplexVector& spectrum)
{
    std::vector<std::pair<float, float>> bins;

    for (std::int32_t k = 0; k < spectrum.size(); ++k)
        bins.emplace_back (spectrum.re[2 * k], spectrum.im[2 * k]);

    return bins;
}

// Writes through operator[]; the spectrum must hold at least as many bins as given.
void setBins (ComplexVector& spectrum, const std::vector<std::pair<float, float>>& bins)
{
    for (std::size_t k = 0; k < bins.size(); ++k)
    {
        spectrum[static_cast<std::int32_t> (k)].re = bins[k].first;
        spectrum[static_cast<std::int32_t> (k)].im = bins[k].second;
    }
}

/** Distance in units in the last place, for comparing against the standard library. */
double ulpDistance (float actual, double expected)
{
    // The ulp is the gap from |expected| to the next float above it, e.g. 2^-23 for an expected
    // 1.0, so an actual value one float away gives a distance of 1.
    const auto ulp = std::nextafter (static_cast<float> (std::fabs (expected)), std::numeric_limits<float>::infinity()) - static_cast<float> (std::fabs (expected));
    return std::fabs (static_cast<double> (actual) - expected) / static_cast<double> (ulp);
}

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
} // namespace

TEST (ComplexVector, NewSpectrumIsZeroedAndInterleaved)
{
    ComplexVector spectrum (4);
    ASSERT_EQ (spectrum.size(), 4);
    ASSERT_NE (spectrum.storage, nullptr);
    EXPECT_EQ (spectrum.re, spectrum.storage);
    EXPECT_EQ (spectrum.im, spectrum.storage + 1);

    for (std::int32_t i = 0; i < 8; ++i)
        EXPECT_EQ (spectrum.storage[i], 0.0f);
}

TEST (ComplexVector, ZeroBinsAllocateNothingAndANegativeCountThrows)
{
    // Counts allocations and frees, showing that neither zero bins nor the rejected -1 request
    // reach the allocator.
    CountingHooks hooks;

    {
        ComplexVector empty (0);
        EXPECT_EQ (empty.size(), 0);
        EXPECT_EQ (empty.storage, nullptr);
        EXPECT_EQ (empty.re, nullptr);
    }

    EXPECT_THROW (ComplexVector (-1), std::bad_alloc);
    EXPECT_EQ (hooks.allocations(), 0);
    EXPECT_EQ (hooks.frees(), 0);
}

TEST (ComplexVector, AllocationFailureThrowsBadAlloc)
{
    CountingHooks hooks;
    hooks.failFrom (1);
    // A failing allocation surfaces as bad_alloc and leaves no live block behind.
    EXPECT_THROW (ComplexVector (8), std::bad_alloc);
    EXPECT_EQ (hooks.liveBlocks(), 0);
}

TEST (ComplexVector, FromPackedPutsNyquistIntoTheLastBin)
{
    // Packing n bins uses 2 * (n - 1) floats: the first bin's real part, the last bin's real part,
    // then (re, im) for bins 1 to n - 2. Here 1 and 2 become bins 0 and 4 with zero imaginary
    // parts, replacing the 9s, and 3 to 8 fill bins 1 to 3.
    const float packed[] = {1, 2, 3, 4, 5, 6, 7, 8};
    ComplexVector spectrum (5);
    setBins (spectrum, {{9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}});

    spectrum.fromPacked (packed);
    const std::vector<std::pair<float, float>> expected{{1, 0}, {3, 4}, {5, 6}, {7, 8}, {2, 0}};
    EXPECT_EQ (binsOf (spectrum), expected);

    float back[8] = {};
    spectrum.toPacked (back);
    EXPECT_EQ (std::memcmp (back, packed, sizeof (packed)), 0);
}

TEST (ComplexVector, ToPackedDropsTheImaginaryPartsOfTheEndBins)
{
    ComplexVector spectrum (3);
    setBins (spectrum, {{1, 9}, {3, 4}, {2, 7}});
    // Three bins pack into four floats, dropping the end bins' imaginary parts 9 and 7. The fifth
    // float keeps its -1, so nothing is written past the packed length.
    float packed[5] = {0, 0, 0, 0, -1};
    spectrum.toPacked (packed);
    const float expected[5] = {1, 2, 3, 4, -1};
    EXPECT_EQ (std::memcmp (packed, expected, sizeof (expected)), 0);
}

TEST (ComplexVector, SectionViewsARunOfBinsAndFreesNothing)
{
    ComplexVector spectrum (6);
    setBins (spectrum, {{0, 0}, {1, -1}, {2, -2}, {3, -3}, {4, -4}, {5, -5}});
    // Created after the spectrum, so only frees made while sections exist are counted.
    CountingHooks hooks;

    {
        // The section starts at bin 2 and spans 3 bins; a null storage marks it as owning nothing.
        auto section = spectrum.section (2, 3);
        EXPECT_EQ (section.storage, nullptr);
        EXPECT_EQ (section.size(), 3);
        const std::vector<std::pair<float, float>> expected{{2, -2}, {3, -3}, {4, -4}};
        EXPECT_EQ (binsOf (section), expected);

        // Writing through a section writes the spectrum it views, also via packed layout.
        const float packed[] = {10, 30, 20, 21};
        // Section bins 0, 2 and 1 are spectrum bins 2, 4 and 3, found at re[4], re[8] and
        // re[6]/im[6].
        section.fromPacked (packed);
        EXPECT_EQ (spectrum.re[4], 10.0f);
        EXPECT_EQ (spectrum.re[6], 20.0f);
        EXPECT_EQ (spectrum.im[6], 21.0f);
        EXPECT_EQ (spectrum.re[8], 30.0f);

        ComplexVector::Section whole (spectrum);
        EXPECT_EQ (whole.size(), 6);
        EXPECT_EQ (whole.re, spectrum.re);
    }

    EXPECT_EQ (hooks.frees(), 0);
}

TEST (ComplexVector, MagnitudesAndPhasesWriteOnlyAsManyValuesAsBothSidesHold)
{
    const float sentinel = -123.0f;

    struct Case
    {
        std::int32_t bins, outputSize, written;
    };

    // written is the smaller of bins and outputSize: 5 bins into 3 slots write 3, 2 bins into 5
    // slots write 2, and an empty side writes nothing.
    for (const auto& c : {Case{5, 3, 3}, Case{2, 5, 2}, Case{0, 3, 0}, Case{4, 0, 0}})
    {
        ComplexVector spectrum (c.bins);

        for (std::int32_t k = 0; k < c.bins; ++k)
        {
            spectrum[k].re = 3.0f;
            spectrum[k].im = 4.0f;
        }

        for (const bool phases : {false, true})
        {
            Vector<float> output (c.outputSize + 1);

            for (std::int32_t i = 0; i <= c.outputSize; ++i)
                output[i] = sentinel;

            output.size = c.outputSize; // the last element guards against overruns

            if (phases)
                spectrum.phases (output);
            else
                spectrum.magnitudes (output);

            for (std::int32_t i = 0; i <= c.outputSize; ++i)
            {
                // Every bin is (3, 4), so each written slot holds magnitude 5 or phase atan2 (4,
                // 3), and the rest must keep the sentinel.
                const float expected = i >= c.written ? sentinel : (phases ? std::atan2 (4.0f, 3.0f) : 5.0f);
                EXPECT_FLOAT_EQ (output[i], expected) << c.bins << " bins into " << c.outputSize << ", element " << i;
            }

            // Restores the allocated size before the vector is destroyed.
            output.size = c.outputSize + 1;
        }
    }
}

TEST (ComplexVector, MagnitudesAndPhasesMatchTheScalarFormulas)
{
    // Every quadrant, the axes, signed zeros, infinities, NaN and extreme magnitudes, at
    // every position in a block of four so that the remainder path is covered too.
    std::vector<std::pair<float, float>> bins{
        {0.0f, 0.0f},
        {-0.0f, 0.0f},
        {0.0f, -0.0f},
        {-0.0f, -0.0f},
        {1.0f, 0.0f},
        {-1.0f, 0.0f},
        {-1.0f, -0.0f},
        {0.0f, 1.0f},
        {0.0f, -1.0f},
        {inf, 0.0f},
        {-inf, 0.0f},
        {-inf, -0.0f},
        {0.0f, inf},
        {0.0f, -inf},
        {inf, inf},
        {-inf, inf},
        {inf, -inf},
        {-inf, -inf},
        {1.0f, inf},
        {-1.0f, -inf},
        {3.0f, 4.0f},
        {-3.0f, 4.0f},
        {-3.0f, -4.0f},
        {3.0f, -4.0f},
        {1.0f, 1.0f},
        {1.0f, 0.41421354f},
        {1.0f, 0.41421357f},
        {0.41421357f, 1.0f},
        {1e-30f, 1e-38f},
        {1e-45f, 1e-45f},
        {1e30f, -2e30f},
        {1e-20f, -1.0f},
    };

    // Adds 400 bins on a spiral. The angle runs from -3.2 up to about 3.18, past -π at the start
    // and near π at the end. The radius cycles from 10^-6 to 10^6 with i % 13, so i = 0 gives
    // 10^-6 and i = 12 gives 10^6.
    for (int i = 0; i < 400; ++i)
    {
        const auto angle = -3.2 + 6.4 * i / 400.0;
        const auto radius = std::pow (10.0, -6 + i % 13);
        bins.emplace_back (static_cast<float> (radius * std::cos (angle)), static_cast<float> (radius * std::sin (angle)));
    }

    ComplexVector spectrum (static_cast<std::int32_t> (bins.size()));
    setBins (spectrum, bins);
    Vector<float> magnitudes (spectrum.size()), phases (spectrum.size());
    spectrum.magnitudes (magnitudes);
    spectrum.phases (phases);

    for (std::size_t k = 0; k < bins.size(); ++k)
    {
        const auto [re, im] = bins[k];
        const auto index = static_cast<std::int32_t> (k);
        const float expectedMagnitude = std::sqrt (re * re + im * im);
        // Magnitudes must equal the float formula bit for bit.
        EXPECT_EQ (magnitudes[index], expectedMagnitude) << "bin (" << re << ", " << im << ")";

        // Phases are judged against double atan2: NaN must stay NaN, and a zero must keep its
        // sign, so (0, -0) gives -0. Any other phase must be within 2 ulps.
        const double expectedPhase = std::atan2 (static_cast<double> (im), static_cast<double> (re));

        if (std::isnan (expectedPhase))
            EXPECT_TRUE (std::isnan (phases[index])) << "bin (" << re << ", " << im << ")";
        else if (expectedPhase == 0.0)
            EXPECT_EQ (std::signbit (phases[index]), std::signbit (expectedPhase)) << "bin (" << re << ", " << im << ")";
        else
            EXPECT_LE (ulpDistance (phases[index], expectedPhase), 2.0) << "bin (" << re << ", " << im << "): " << phases[index] << " vs " << expectedPhase;
    }

    // Any NaN part, even next to an infinite imaginary part, must give a NaN phase.
    const std::vector<std::pair<float, float>> withNaN{{notANumber, 1.0f}, {1.0f, notANumber}, {notANumber, notANumber}, {notANumber, inf}};
    ComplexVector odd (static_cast<std::int32_t> (withNaN.size()));
    setBins (odd, withNaN);
    Vector<float> oddPhases (odd.size());
    odd.phases (oddPhases);

    for (std::int32_t k = 0; k < odd.size(); ++k)
        EXPECT_TRUE (std::isnan (oddPhases[k])) << "bin " << k;
}

TEST (ComplexVector, ABinsValueDoesNotDependOnItsPosition)
{
    const std::pair<float, float> bin{-0.3f, 0.7f};

    // Every bin holds the same value for sizes 1 to 9, so bins in full blocks and in the remainder
    // must give bit-identical results.
    for (std::int32_t size = 1; size <= 9; ++size)
    {
        ComplexVector spectrum (size);

        for (std::int32_t k = 0; k < size; ++k)
        {
            spectrum[k].re = bin.first;
            spectrum[k].im = bin.second;
        }

        Vector<float> phases (size), magnitudes (size);
        spectrum.phases (phases);
        spectrum.magnitudes (magnitudes);

        for (std::int32_t k = 1; k < size; ++k)
        {
            EXPECT_EQ (phases[k], phases[0]) << "size " << size << ", bin " << k;
            EXPECT_EQ (magnitudes[k], magnitudes[0]) << "size " << size << ", bin " << k;
        }
    }
}

TEST (ComplexVector, SetPolarBuildsBinsFromMagnitudeAndPhase)
{
    ComplexVector spectrum (3);
    Vector<float> magnitudes (3), phases (3);
    const float values[3][2] = {{2.0f, 1.5707964f}, {1.0f, 3.1415927f}, {0.5f, -0.7853982f}};

    for (std::int32_t k = 0; k < 3; ++k)
    {
        magnitudes[k] = values[k][0];
        phases[k] = values[k][1];
    }

    // Each bin becomes magnitude times (cos, sin) of its phase. Magnitude 2 at a quarter turn
    // gives (0, 2), 1 at a half turn gives (-1, 0), and 0.5 at minus an eighth turn gives about
    // (0.354, -0.354), all within 1e-6.
    spectrum.setPolar (magnitudes, phases);
    EXPECT_NEAR (spectrum[0].re, 0.0f, 1e-6f);
    EXPECT_NEAR (spectrum[0].im, 2.0f, 1e-6f);
    EXPECT_NEAR (spectrum[1].re, -1.0f, 1e-6f);
    EXPECT_NEAR (spectrum[1].im, 0.0f, 1e-6f);
    EXPECT_NEAR (spectrum[2].re, 0.35355338f, 1e-6f);
    EXPECT_NEAR (spectrum[2].im, -0.35355338f, 1e-6f);
}
