/*
 * Tests kosf::rdft, a real-input FFT that transforms an array in place using caller-owned work
 * areas ip and w, against known spectra and against the defining-sum reference from the support
 * file. Direction 1 gives the forward spectrum in the packed layout [X0, X(N/2), Re X1, Im X1,
 * ...]. Direction -1 applied after it returns the input multiplied by N/2. The work areas are
 * filled by rdft on first use and reused afterwards; one test has tables built for 1024 points
 * serve a 64-point transform. The last test checks the fast double reference against the O(N^2)
 * sum.
 */
#include "PortableRealFft.h"
#include "KosfTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
/** The work areas rdft needs for n points, with the tables not yet built. */
struct WorkAreas
{
    // For n = 8, ip gets 2 + 2 = 4 entries and w gets 5 * 8 / 4 + 1 = 11, all zero.
    explicit WorkAreas (std::int32_t n)
        : ip (static_cast<std::size_t> (2 + std::sqrt (n * 0.5)), 0)
        , w (static_cast<std::size_t> (5 * n / 4 + 1), 0.0f)
    {
    }

    std::vector<std::int32_t> ip;
    std::vector<float> w;
};

// a is taken by value, so the caller's vector is left unchanged and the transformed copy is
// returned.
std::vector<float> forward (std::vector<float> a, WorkAreas& areas)
{
    kosf::rdft (static_cast<std::int32_t> (a.size()), 1, a.data(), areas.ip.data(), areas.w.data());
    return a;
}

void expectNear (const std::vector<float>& actual, const std::vector<float>& expected, float tolerance)
{
    ASSERT_EQ (actual.size(), expected.size());

    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR (actual[i], expected[i], tolerance) << "slot " << i;
}
} // namespace

TEST (PortableRealFft, KnownSpectraOfEightPoints)
{
    WorkAreas areas (8);
    expectNear (forward ({1, 0, 0, 0, 0, 0, 0, 0}, areas), {1, 1, 1, 0, 1, 0, 1, 0}, 1e-7f);

    std::vector<float> cosine (8), sine (8);

    for (int j = 0; j < 8; ++j)
    {
        // The float approximation of pi leaves a small error, so the expected spectra are held to
        // 1e-6 rather than compared exactly.
        cosine[static_cast<std::size_t> (j)] = std::cos (2.0f * 3.14159265f * static_cast<float> (j) / 8.0f);
        sine[static_cast<std::size_t> (j)] = std::sin (2.0f * 3.14159265f * static_cast<float> (j) / 8.0f);
    }

    // The standard sign: a sine at bin 1 has a negative imaginary part.
    expectNear (forward (cosine, areas), {0, 0, 4, 0, 0, 0, 0, 0}, 1e-6f);
    // A cosine at bin 1 puts N/2 = 4 in Re X1 only; the sine puts -4 in Im X1.
    expectNear (forward (sine, areas), {0, 0, 0, -4, 0, 0, 0, 0}, 1e-6f);
}

TEST (PortableRealFft, FourPointsTakeTheShortPathAndMatchTheDefinition)
{
    WorkAreas areas (4);
    const std::vector<float> x{0.5f, -2.0f, 3.0f, 1.25f};
    const auto reference = tova::test::directPackedSpectrum ({0.5, -2.0, 3.0, 1.25});
    const std::vector<float> expected (reference.begin(), reference.end());
    const auto spectrum = forward (x, areas);
    expectNear (spectrum, expected, 1e-6f);

    auto restored = spectrum;
    kosf::rdft (4, -1, restored.data(), areas.ip.data(), areas.w.data());
    // Inverse returns N/2 times the input: 2 * {0.5, -2, 3, 1.25} = {1, -4, 6, 2.5}.
    expectNear (restored, {1.0f, -4.0f, 6.0f, 2.5f}, 1e-6f);
}

TEST (PortableRealFft, InverseAfterForwardGivesHalfNTimesTheSignal)
{
    for (const std::int32_t n : {4, 8, 16, 256})
    {
        WorkAreas areas (n);
        const auto x = tova::test::noise (static_cast<std::size_t> (n), 3);
        auto a = forward (x, areas);
        kosf::rdft (n, -1, a.data(), areas.ip.data(), areas.w.data());

        for (std::size_t j = 0; j < x.size(); ++j)
            EXPECT_NEAR (a[j], x[j] * static_cast<float> (n / 2), 1e-5f * static_cast<float> (n)) << "n " << n << ", sample " << j;
    }
}

TEST (PortableRealFft, TablesBuiltForALargerSizeServeASmallerOne)
{
    WorkAreas areas (1024);
    // Builds the tables for 1024 points first; the 64-point transform below must then match the
    // reference using those same areas.
    forward (tova::test::noise (1024, 1), areas);
    const auto x = tova::test::noise (64, 2);
    const auto reference = tova::test::directPackedSpectrum (std::vector<double> (x.begin(), x.end()));
    expectNear (forward (x, areas), std::vector<float> (reference.begin(), reference.end()), 2e-5f);
}

TEST (TestReference, FastReferenceAgreesWithTheDefiningSum)
{
    for (const std::size_t n : {4u, 8u, 64u, 512u})
    {
        const auto x = tova::test::noise (n, 9);
        const std::vector<double> xd (x.begin(), x.end());
        const auto fast = tova::test::referencePackedSpectrum (xd);
        const auto direct = tova::test::directPackedSpectrum (xd);

        for (std::size_t i = 0; i < n; ++i)
            EXPECT_NEAR (fast[i], direct[i], 1e-9 * static_cast<double> (n)) << "n " << n << ", slot " << i;
    }
}
