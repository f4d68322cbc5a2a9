/*
 * Tests the FFT objects that the installed vector-primitive table creates and destroys, for every
 * processor level this machine can run. The parameterised fixtures skip levels the processor
 * lacks, install the level's table with its filler before each test and restore the machine's own
 * selection afterwards, because createFft and destroyFft always go through the global table.
 * Forward spectra are compared with the double-precision reference from the support file in the
 * packed layout [X0, X(N/2), Re X1, Im X1, ...]. Inverse results are checked against N times the
 * input, since the inverse does not divide by N. Further tests cover windows, zero padding,
 * in-place and unaligned buffers, refused arguments, allocation failure, cross-level destruction
 * and threads.
 */
#include "CkosfFFTClasses.h"
#include "KosfTestSupport.h"
#include "kosf/CkosfFFT.h"
#include "kosf/Vector.h"
#include "kosf/VectorPrimitiveTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <thread>
#include <tuple>
#include <vector>

using tova::test::allLevels;
using tova::test::Level;

namespace
{
/** Owns an FFT object made through the installed level's table. */
struct Fft
{
    // Stays null when creation is refused, so the destructor then makes no destroyFft call.
    CkosfFFT_If* object = nullptr;

    // Creates through whichever table is installed at this moment, so a level must be filled
    // before an Fft is constructed. A refused create is reported here but does not stop the test,
    // which checks object itself where it matters.
    Fft (std::int32_t blockSize, std::int32_t zeroPad, std::int32_t windowType)
    {
        const auto status = VectorPrimitiveTable.createFft (&object, blockSize, zeroPad, windowType);
        EXPECT_EQ (status, kosfStatusOk);
    }

    // Destroys through the table installed at destruction time.
    // DestroyAcceptsOnlyObjectsOfItsOwnLevel shows that another level's table refuses the object,
    // so the installed level must not change while an Fft is alive.
    ~Fft()
    {
        if (object != nullptr)
        {
            EXPECT_EQ (VectorPrimitiveTable.destroyFft (&object), kosfStatusOk);
        }
    }

    CkosfFFT_If* operator->() const { return object; }
};

std::vector<double> toDouble (const std::vector<float>& values)
{
    return {values.begin(), values.end()};
}

// Euclidean norm accumulated in double, so that the spectrum tolerance scales with the signal's
// energy.
double norm (const std::vector<float>& values)
{
    double sum = 0.0;

    for (const auto value : values)
        sum += static_cast<double> (value) * static_cast<double> (value);

    return std::sqrt (sum);
}

/** Largest error of a float spectrum against the reference, in units of the rounding a
    float transform of this size and signal may accumulate (eps * log2 N * ||x||).
*/
double spectrumError (const float* actual, const std::vector<double>& reference, const std::vector<float>& signal)
{
    const auto n = reference.size();
    // Worked example: for N = 1024 and a signal of norm 10 the unit is 1.2e-7 * 10 * 10 = 1.2e-5,
    // so a slot off by more than that pushes the result past the callers' limit of 1.
    const auto scale = 1.2e-7 * std::log2 (static_cast<double> (n)) * norm (signal);
    double worst = 0.0;

    // Only the first N slots are read, so a longer output buffer, such as one with a guard element
    // after N, does not affect the result.
    for (std::size_t i = 0; i < n; ++i)
        worst = std::fmax (worst, std::fabs (static_cast<double> (actual[i]) - reference[i]) / scale);

    return worst;
}

// Returns the smallest order with 2^order >= n: the exact log2 for powers of two, 3 for n = 6, and
// 0 for n <= 1.
std::int32_t log2Of (std::int32_t n)
{
    std::int32_t order = 0;

    while ((1 << order) < n)
        ++order;

    return order;
}

// --- Every level against the double-precision reference, N = 4 .. 32768 ---------------

class FftAccuracy : public ::testing::TestWithParam<std::tuple<Level, std::int32_t>>
{
protected:
    // Skips before filling, so the code of a level this processor lacks is never installed or run.
    void SetUp() override
    {
        if (!tova::test::canRun (std::get<0> (GetParam())))
            GTEST_SKIP() << "level not available on this processor";

        std::get<0> (GetParam()).fill();
    }

    // Puts the machine's own table back so that later tests do not inherit the level under test.
    void TearDown() override { tova::test::restoreMachineSelection(); }
};

TEST_P (FftAccuracy, ForwardMatchesTheReferenceAndInverseRestoresNTimesTheSignal)
{
    const auto n = std::get<1> (GetParam());
    // Seeding with n gives each size its own fixed signal, so a failing case reproduces exactly.
    const auto signal = tova::test::noise (static_cast<std::size_t> (n), static_cast<unsigned> (n));
    const auto reference = tova::test::referencePackedSpectrum (toDouble (signal));

    Fft fft (n, 1, CkosfFFT_If::windowRectangular);
    ASSERT_NE (fft.object, nullptr);
    // fftSize is blockSize times the zero-pad factor, here n * 1.
    EXPECT_EQ (fft->fftSize, n);
    EXPECT_EQ (fft->order(), log2Of (n));

    Vector<float> input (n), spectrum (n), restored (n);
    std::copy (signal.begin(), signal.end(), input.data);

    fft->forward (spectrum.data, input.data);
    EXPECT_LT (spectrumError (spectrum.data, reference, signal), 1.0);

    // Same object again: tables built lazily on the first transform must not change the result.
    Vector<float> again (n);
    fft->forward (again.data, input.data);
    // Compared bit for bit rather than within a tolerance: the first and second runs on one object
    // must be identical.
    EXPECT_TRUE (std::equal (again.data, again.data + n, spectrum.data));

    // The inverse takes the packed spectrum and returns the signal multiplied by N, hence the
    // division in the loop below.
    fft->inverse (restored.data, spectrum.data);
    double worst = 0.0;

    for (std::int32_t j = 0; j < n; ++j)
        worst = std::fmax (worst, std::fabs (static_cast<double> (restored[j]) / n - static_cast<double> (signal[static_cast<std::size_t> (j)])));

    // The limit grows with the number of passes: for N = 4096 it is 2e-7 * 12 = 2.4e-6.
    EXPECT_LT (worst, 2e-7 * log2Of (n)) << "inverse(forward(x)) / N differs from x";
}

std::vector<std::tuple<Level, std::int32_t>> levelsAndSizes()
{
    std::vector<std::tuple<Level, std::int32_t>> cases;

    // Pairs each level with every power of two from 4 to 32768, 14 sizes per level. Pairs for
    // levels this processor lacks are kept and then skipped in SetUp, so they appear as skipped
    // rather than vanishing from the list.
    for (const auto& level : allLevels())
        for (std::int32_t n = 4; n <= 32768; n *= 2)
            cases.emplace_back (level, n);

    return cases;
}

std::string levelAndSizeName (const ::testing::TestParamInfo<std::tuple<Level, std::int32_t>>& info)
{
    // Produces names such as SSE2_1024, so a single level and size can be picked out by the test
    // filter.
    return std::string (std::get<0> (info.param).name) + "_" + std::to_string (std::get<1> (info.param));
}

INSTANTIATE_TEST_SUITE_P (EveryLevelAndSize, FftAccuracy, ::testing::ValuesIn (levelsAndSizes()), levelAndSizeName);

// --- Per-level behaviour --------------------------------------------------------------

class FftLevel : public ::testing::TestWithParam<Level>
{
protected:
    void SetUp() override
    {
        // Skips before filling, as in FftAccuracy; the tests below rely on the level already being
        // installed.
        if (!tova::test::canRun (GetParam()))
            GTEST_SKIP() << GetParam().name << " is not available on this processor";

        GetParam().fill();
    }

    void TearDown() override { tova::test::restoreMachineSelection(); }
};

TEST_P (FftLevel, UnitImpulseHasAFlatRealSpectrum)
{
    Fft fft (8, 1, CkosfFFT_If::windowRectangular);
    const float impulse[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    float spectrum[8];
    fft->forward (spectrum, impulse);
    // Slot 0 is X0 and slot 1 is X(N/2). An impulse has every bin equal to 1 with no imaginary
    // part, so the real slots hold 1 and the imaginary slots hold 0.
    const float expected[8] = {1, 1, 1, 0, 1, 0, 1, 0};

    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR (spectrum[i], expected[i], 1e-7f) << "slot " << i;
}

TEST_P (FftLevel, ZeroPaddingTransformsTheWholeSizeAndReturnsTheBlock)
{
    constexpr std::int32_t blockSize = 1024, n = 2048;
    const float guard = 555.0f;
    const auto signal = tova::test::noise (blockSize, 11);
    auto padded = toDouble (signal);
    padded.resize (n, 0.0);

    // With a zero-pad factor of 2, fftSize is 1024 * 2 = 2048 while blockSize stays 1024. Forward
    // reads 1024 samples and transforms them followed by 1024 zeros, matching padded above.
    Fft fft (blockSize, 2, CkosfFFT_If::windowRectangular);
    ASSERT_EQ (fft->fftSize, n);
    ASSERT_EQ (fft->blockSize, blockSize);

    // One extra element holding the guard value shows any write beyond N floats.
    std::vector<float> spectrum (n + 1, guard);
    fft->forward (spectrum.data(), signal.data());
    // The error unit uses the unpadded signal's norm, which equals the padded one because the pad
    // is all zeros.
    EXPECT_LT (spectrumError (spectrum.data(), tova::test::referencePackedSpectrum (padded), signal), 1.0);
    EXPECT_EQ (spectrum[n], guard) << "forward wrote past N floats";

    std::vector<float> restored (blockSize + 1, guard);
    // The inverse writes back only blockSize samples, which are still scaled by the full size
    // 2048, as the division in the loop below shows.
    fft->inverse (restored.data(), spectrum.data());
    EXPECT_EQ (restored[blockSize], guard) << "inverse wrote past the block";

    for (std::int32_t j = 0; j < blockSize; ++j)
        ASSERT_NEAR (restored[static_cast<std::size_t> (j)] / n, signal[static_cast<std::size_t> (j)], 3e-6f) << "sample " << j;
}

TEST_P (FftLevel, AnyWindowButRectangularIsAppliedBeforeTheTransform)
{
    constexpr std::int32_t n = 64;
    const auto signal = tova::test::noise (n, 5);

    // The expected spectrum multiplies the signal by the object's own window table. This checks
    // only that each window is applied before the transform, not the shape of the window, which
    // FftWindows checks.
    for (std::int32_t type = 1; type <= 6; ++type)
    {
        Fft fft (n, 1, type);
        std::vector<float> windowed (n);

        for (std::int32_t i = 0; i < n; ++i)
            windowed[static_cast<std::size_t> (i)] = signal[static_cast<std::size_t> (i)] * fft->window[i];

        std::vector<float> spectrum (n);
        fft->forward (spectrum.data(), signal.data());
        EXPECT_LT (spectrumError (spectrum.data(), tova::test::referencePackedSpectrum (toDouble (windowed)), signal), 1.0) << "window type " << type;
    }
}

TEST_P (FftLevel, ZeroWindowSilencesUntilAWindowIsSet)
{
    constexpr std::int32_t n = 32;
    const auto signal = tova::test::noise (n, 6);
    // windowZero must give an all-zero spectrum. The output is prefilled with 1 so that any slot
    // forward leaves untouched would show.
    Fft fft (n, 1, CkosfFFT_If::windowZero);
    std::vector<float> spectrum (n, 1.0f);

    fft->forward (spectrum.data(), signal.data());
    EXPECT_EQ (spectrum, std::vector<float> (n, 0.0f));

    const auto coefficients = tova::test::noise (n, 7);
    // Installs caller coefficients, n of them, which later forward calls multiply into the input.
    fft->setWindow (coefficients.data());
    std::vector<float> windowed (n);

    for (std::size_t i = 0; i < windowed.size(); ++i)
        windowed[i] = signal[i] * coefficients[i];

    fft->forward (spectrum.data(), signal.data());
    EXPECT_LT (spectrumError (spectrum.data(), tova::test::referencePackedSpectrum (toDouble (windowed)), signal), 1.0);

    // A null window goes back to silence, not to a rectangular window.
    fft->setWindow (nullptr);
    fft->forward (spectrum.data(), signal.data());
    EXPECT_EQ (spectrum, std::vector<float> (n, 0.0f));
}

TEST_P (FftLevel, AWindowTypeWithoutAShapeGivesSilenceNotGarbage)
{
    constexpr std::int32_t n = 16;
    const auto signal = tova::test::noise (n, 9);

    // Types above the defined range and negative types must still create an object, but it
    // transforms to silence.
    for (const std::int32_t type : {8, 99, -1})
    {
        Fft fft (n, 1, type);
        std::vector<float> spectrum (n, 1.0f);
        fft->forward (spectrum.data(), signal.data());
        EXPECT_EQ (spectrum, std::vector<float> (n, 0.0f)) << "window type " << type;
    }
}

TEST_P (FftLevel, WorksInPlaceOnUnalignedBuffersAndKeepsTheInverseInput)
{
    constexpr std::int32_t n = 256;
    const auto signal = tova::test::noise (n, 8);
    const auto reference = tova::test::referencePackedSpectrum (toDouble (signal));
    Fft fft (n, 1, CkosfFFT_If::windowRectangular);

    for (const std::size_t offset : {0u, 1u, 3u})
    {
        // Same array in and out, at an offset that breaks every SIMD alignment.
        std::vector<float> buffer (n + offset);
        std::copy (signal.begin(), signal.end(), buffer.begin() + static_cast<std::ptrdiff_t> (offset));
        float* data = buffer.data() + offset;
        fft->forward (data, data);
        EXPECT_LT (spectrumError (data, reference, signal), 1.0) << "offset " << offset;

        // Copied before the out-of-place inverse so that any write into that inverse's input can
        // be detected.
        const std::vector<float> spectrum (data, data + n);
        std::vector<float> restored (n + offset);
        fft->inverse (restored.data() + offset, data);
        EXPECT_TRUE (std::equal (spectrum.begin(), spectrum.end(), data)) << "inverse changed its input";

        // The in-place inverse must equal the out-of-place result exactly, which the loop below
        // checks float for float.
        fft->inverse (data, data);

        for (std::int32_t j = 0; j < n; ++j)
        {
            // restored holds N times the signal, so it is divided by n before being compared with
            // the input.
            ASSERT_NEAR (restored[offset + static_cast<std::size_t> (j)] / n, signal[static_cast<std::size_t> (j)], 2e-6f) << "offset " << offset;
            ASSERT_EQ (data[j], restored[offset + static_cast<std::size_t> (j)]) << "in-place inverse, offset " << offset;
        }
    }
}

TEST_P (FftLevel, CreateRefusesInvalidSizes)
{
    struct Case
    {
        std::int32_t blockSize, zeroPad;
    };

    // Refused cases include block sizes that are not powers of two (6, 12), sizes below 4,
    // zero-pad factors of 0, 3 and -2, and a block of 1, even though 1 * 4 equals the smallest
    // size that is accepted.
    for (const auto& c : {Case{6, 1}, Case{2, 1}, Case{0, 1}, Case{-4, 1}, Case{12, 1},
                          Case{8, 0}, Case{8, 3}, Case{8, -2}, Case{1, 4}})
    {
        // A non-null dummy value, so the check below proves that a refused create writes null
        // rather than leaving the pointer as it was.
        auto* object = reinterpret_cast<CkosfFFT_If*> (this);
        EXPECT_EQ (VectorPrimitiveTable.createFft (&object, c.blockSize, c.zeroPad, 0), kosfStatusInvalidArgument)
            << "blockSize " << c.blockSize << ", zeroPad " << c.zeroPad;
        EXPECT_EQ (object, nullptr);
    }
}

TEST_P (FftLevel, SmallestSizeSucceeds)
{
    CkosfFFT_If* object = nullptr;
    ASSERT_EQ (VectorPrimitiveTable.createFft (&object, 4, 1, 0), kosfStatusOk);
    ASSERT_NE (object, nullptr);
    EXPECT_EQ (object->fftSize, 4);
    // The smallest accepted object must start with statusWord at 0.
    EXPECT_EQ (object->statusWord, 0);
    EXPECT_EQ (VectorPrimitiveTable.destroyFft (&object), kosfStatusOk);
    EXPECT_EQ (object, nullptr);
}

TEST_P (FftLevel, EveryFailedAllocationDuringCreateThrowsAndLeaksNothing)
{
    // Fails allocation 1, then allocations 2 onwards, and so on. The loop ends at the first
    // failing number above the count creation needs, where creation succeeds.
    for (int failing = 1;; ++failing)
    {
        tova::test::CountingHooks hooks;
        hooks.failFrom (failing);
        // Non-null dummy value, so the catch block can check that a failed create reset the
        // pointer.
        auto* object = reinterpret_cast<CkosfFFT_If*> (this);

        try
        {
            // A refused allocation under these hooks is expected to surface as std::bad_alloc out
            // of createFft, not as a status code.
            const auto status = VectorPrimitiveTable.createFft (&object, 64, 2, CkosfFFT_If::windowHann);
            ASSERT_EQ (status, kosfStatusOk);
            // Success with failing = 1 or 2 would mean creation made fewer than two allocations.
            ASSERT_GT (failing, 2) << "creation needs the object and at least one buffer";
            EXPECT_EQ (VectorPrimitiveTable.destroyFft (&object), kosfStatusOk);
            // After destroy, every block taken during creation must have been released.
            EXPECT_EQ (hooks.liveBlocks(), 0);
            break;
        }
        catch (const std::bad_alloc&)
        {
            EXPECT_EQ (object, nullptr) << "allocation " << failing;
            EXPECT_EQ (hooks.liveBlocks(), 0) << "allocation " << failing << " failed and left blocks behind";
        }
    }
}

TEST_P (FftLevel, ObjectsAreAllocatedByTheAlignedAllocator)
{
    tova::test::CountingHooks hooks;
    CkosfFFT_If* object = nullptr;
    ASSERT_EQ (VectorPrimitiveTable.createFft (&object, 16, 1, 0), kosfStatusOk);
    // The object itself is recorded with alignment 8, while its window uses the level's own
    // alignment, for example 32 for AVX according to allLevels.
    EXPECT_EQ (hooks.alignmentOf (object), 8);
    EXPECT_EQ (hooks.alignmentOf (object->window), GetParam().alignment);
    VectorPrimitiveTable.destroyFft (&object);
    EXPECT_EQ (hooks.liveBlocks(), 0);
}

std::string levelParamName (const ::testing::TestParamInfo<Level>& info)
{
    return tova::test::levelName (info.param);
}

INSTANTIATE_TEST_SUITE_P (EveryLevel, FftLevel, ::testing::ValuesIn (allLevels()), levelParamName);

// --- Across levels ----------------------------------------------------------------------

class FftAcrossLevels : public ::testing::Test
{
protected:
    void TearDown() override { tova::test::restoreMachineSelection(); }
};

TEST_F (FftAcrossLevels, DestroyAcceptsOnlyObjectsOfItsOwnLevel)
{
    std::vector<const Level*> levels;

    // Only levels this machine can run take part, both as makers and as destroyers.
    for (const auto& level : allLevels())
        if (tova::test::canRun (level))
            levels.push_back (&level);

    for (const auto* maker : levels)
    {
        maker->fill();
        CkosfFFT_If* object = nullptr;
        ASSERT_EQ (VectorPrimitiveTable.createFft (&object, 8, 1, 0), kosfStatusOk);

        for (const auto* destroyer : levels)
        {
            if (destroyer == maker)
                continue;

            // With another level's table installed, destroyFft must refuse an object that a
            // different level made.
            destroyer->fill();
            // A copy of the pointer is passed, so the object is not lost even if a refusal were to
            // null it.
            auto* pointer = object;
            EXPECT_EQ (VectorPrimitiveTable.destroyFft (&pointer), kosfStatusInvalidArgument) << maker->name << " object, " << destroyer->name << " table";
            // A refusal must leave the caller's pointer unchanged.
            EXPECT_EQ (pointer, object);
        }

        // Still intact after the refusals.
        const float impulse[8] = {1, 0, 0, 0, 0, 0, 0, 0};
        float spectrum[8];
        // After the refusals the object must still transform: slot 1, X(N/2) of an impulse, must
        // still be 1.
        object->forward (spectrum, impulse);
        EXPECT_NEAR (spectrum[1], 1.0f, 1e-7f);

        // The maker's own table has to be installed again before its object can be destroyed.
        maker->fill();
        EXPECT_EQ (VectorPrimitiveTable.destroyFft (&object), kosfStatusOk);
        EXPECT_EQ (object, nullptr);

        // Both a null object and a null address are refused.
        CkosfFFT_If* none = nullptr;
        EXPECT_EQ (VectorPrimitiveTable.destroyFft (&none), kosfStatusInvalidArgument);
        EXPECT_EQ (VectorPrimitiveTable.destroyFft (nullptr), kosfStatusInvalidArgument);
    }
}

TEST_F (FftAcrossLevels, EveryLevelGivesTheSameSpectrumAndRoundTrip)
{
    constexpr std::int32_t blockSize = 512;
    // blockSize 512 with a zero-pad factor of 2 gives N = 1024, the length of each spectrum.
    const auto signal = tova::test::noise (blockSize, 21);
    std::vector<std::vector<float>> spectra;

    for (const auto& level : allLevels())
    {
        if (!tova::test::canRun (level))
            continue;

        level.fill();
        // Each Fft is destroyed at the end of its iteration, while its own level is still
        // installed.
        Fft fft (blockSize, 2, CkosfFFT_If::windowBlackman);
        std::vector<float> spectrum (2 * blockSize);
        fft->forward (spectrum.data(), signal.data());
        spectra.push_back (spectrum);
    }

    // Entry 0 comes from Generic, which allLevels lists first and canRun always accepts. Every
    // other level is compared with it, within 2e-5.
    for (std::size_t level = 1; level < spectra.size(); ++level)
        for (std::size_t i = 0; i < spectra[0].size(); ++i)
            ASSERT_NEAR (spectra[level][i], spectra[0][i], 2e-5f) << "level " << level << ", slot " << i;
}

TEST (FftWindows, ShapesFollowTheirDefinitions)
{
    struct Case
    {
        std::int32_t type, n;
        std::function<double (int, int)> coefficient;
    };

    const auto triangle = [] (int i, int n)
    {
        // Worked example for n = 8: h = 3.5. At i = 0, k = 0 and the coefficient is 1 - 3.5 / 3.5
        // = 0. At i = 3 and at i = 4, k = 3 and the coefficient is 1 - 0.5 / 3.5 ≈ 0.857, so the
        // shape is symmetric.
        const auto h = (n - 1) * 0.5;
        const auto k = i < n / 2 ? i : n - 1 - i;
        return 1.0 - (h - k) / h;
    };

    // Expected coefficients by window type. Type 2 appears twice, so that N = 4 is also checked
    // with its divisor written out as 5.
    const Case cases[] = {
        {0, 8, [] (int, int)
         { return 1.0; }},
        {1, 8, [] (int i, int n)
         { return std::sin (M_PI * (i + 1) / (n + 1)); }},
        {2, 4, [] (int i, int)
         { return (1.0 - std::cos (2.0 * M_PI * (i + 1) / 5.0)) / 2.0; }},
        {2, 8, [] (int i, int n)
         { return (1.0 - std::cos (2.0 * M_PI * (i + 1) / (n + 1))) * 0.5; }},
        {3, 8, [] (int i, int n)
         { return 0.54 - 0.46 * std::cos (2.0 * M_PI * i / (n - 1)); }},
        {4, 8, [] (int i, int n)
         { return 0.42 - 0.5 * std::cos (2.0 * M_PI * i / (n - 1)) + 0.08 * std::cos (4.0 * M_PI * i / (n - 1)); }},
        {5, 8, triangle},
        {6, 8, [triangle] (int i, int n)
         { return triangle (i, n) * triangle (i, n); }},
        {7, 8, [] (int, int)
         { return 0.0; }},
    };

    // Windows are checked on the generic table only.
    setGenericVectorPrimitives();

    for (const auto& c : cases)
    {
        Fft fft (c.n, 1, c.type);

        for (int i = 0; i < c.n; ++i)
            EXPECT_NEAR (fft->window[i], c.coefficient (i, c.n), 1e-6) << "type " << c.type << ", n " << c.n << ", i " << i;
    }

    tova::test::restoreMachineSelection();
}

TEST (FftConcurrency, ObjectsMayBeCreatedAndDestroyedOnSeveralThreadsAtOnce)
{
    // The transforms share one planner; its lock must keep parallel preparation safe.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;

    for (int t = 0; t < 4; ++t)
    {
        // Each thread calls the SSE3 class directly instead of the global table, so no thread
        // changes the installed table.
        threads.emplace_back ([t, &failures]
                              {
            for (int round = 0; round < 20; ++round)
            {
                // Sizes cycle through 64, 128, 256, 512 and 1024, so the threads prepare different
                // sizes at the same time.
                const std::int32_t n = 64 << ((t + round) % 5);
                CkosfFFT_If* object = nullptr;

                if (CkosfFFTSSE3::createFft (&object, n, 1, 0) != kosfStatusOk)
                {
                    // Failures are counted in an atomic and checked once after all threads have
                    // been joined, instead of being asserted inside a thread.
                    ++failures;
                    continue;
                }

                std::vector<float> signal (static_cast<std::size_t> (n), 0.0f), spectrum (static_cast<std::size_t> (n));
                // An impulse at sample 1 comes back as n after a forward and an inverse transform,
                // because the inverse scales by N.
                signal[1] = 1.0f;
                object->forward (spectrum.data(), signal.data());
                object->inverse (signal.data(), spectrum.data());

                if (std::fabs (signal[1] - static_cast<float> (n)) > 1e-3f)
                    ++failures;

                if (CkosfFFTSSE3::destroyFft (&object) != kosfStatusOk)
                    ++failures;
            } });
    }

    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (failures.load(), 0);
}
} // namespace
