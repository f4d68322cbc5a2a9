/*
 * Tests the global vector-primitive table. It checks that each level's filler sets every slot and
 * returns its level, that the slots the system calls give the generic set's results on every
 * level, how a level is selected from processor feature registers and a cap, and how the remaining
 * slots behave on the generic set. Slots are always called through the global
 * VectorPrimitiveTable, so calling a filler swaps the implementation behind the same call. Each
 * fixture restores the machine's own selection in TearDown so that a swapped table never outlives
 * its test.
 */
#include "kosf/VectorPrimitiveTable.h"
#include "CpuFeatures.h"
#include "KosfTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

using tova::test::allLevels;
using tova::test::Level;
using tova::test::ScopedLevel;

namespace
{
constexpr float pi = 3.14159265358979323846f;

// Compares the whole table byte by byte, so two tables count as the same only when every function
// pointer matches.
bool sameTable (const VectorPrimitiveSlots& a, const VectorPrimitiveSlots& b)
{
    return std::memcmp (&a, &b, sizeof (VectorPrimitiveSlots)) == 0;
}

// Runs a filler, copies the table it produced and puts the previous table back, so an expected
// table can be captured without leaving it installed.
VectorPrimitiveSlots tableOfFiller (std::int32_t (*fill)())
{
    const auto saved = VectorPrimitiveTable;
    fill();
    const auto filled = VectorPrimitiveTable;
    VectorPrimitiveTable = saved;
    return filled;
}

class LevelTest : public ::testing::TestWithParam<Level>
{
protected:
    void SetUp() override
    {
        // Only skips. Each test installs the level itself, because some tests run the generic set
        // first and the level second.
        if (!tova::test::canRun (GetParam()))
            GTEST_SKIP() << GetParam().name << " is not available on this processor";
    }

    void TearDown() override { tova::test::restoreMachineSelection(); }
};

std::string nameOf (const ::testing::TestParamInfo<Level>& info)
{
    return tova::test::levelName (info.param);
}

// The element-wise slots the system calls, each applied to (destination, source) buffers.
struct UsedSlot
{
    const char* name;
    // Each entry calls through VectorPrimitiveTable at call time, so the same entry runs whichever
    // level is installed when it is applied.
    std::function<void (float*, const float*, std::int32_t)> apply;
};

std::vector<UsedSlot> usedElementWiseSlots()
{
    return {
        {"zero", [] (float* d, const float*, std::int32_t n)
         { VectorPrimitiveTable.zero (d, n); }},
        {"add", [] (float* d, const float* s, std::int32_t n)
         { VectorPrimitiveTable.add (d, s, n); }},
        {"addScalar", [] (float* d, const float*, std::int32_t n)
         { VectorPrimitiveTable.addScalar (d, 0.375f, n); }},
        {"subtract", [] (float* d, const float* s, std::int32_t n)
         { VectorPrimitiveTable.subtract (d, s, n); }},
        {"multiply", [] (float* d, const float* s, std::int32_t n)
         { VectorPrimitiveTable.multiply (d, s, n); }},
        {"multiplyScalar", [] (float* d, const float*, std::int32_t n)
         { VectorPrimitiveTable.multiplyScalar (d, -1.75f, n); }},
        {"divide", [] (float* d, const float* s, std::int32_t n)
         { VectorPrimitiveTable.divide (d, s, n); }},
        {"sqrt", [] (float* d, const float*, std::int32_t n)
         { VectorPrimitiveTable.sqrt (d, n); }},
    };
}

// Every element-wise slot with a count, for the "count of 0 or less does nothing" rule.
std::vector<UsedSlot> allElementWiseSlots()
{
    auto slots = usedElementWiseSlots();
    // A reference to the global table, so these lambdas also see every later refill.
    auto& t = VectorPrimitiveTable;
    slots.push_back ({"maxEvery", [&t] (float* d, const float* s, std::int32_t n)
                      { t.maxEvery (d, s, n); }});
    slots.push_back ({"multiplyAccumulate", [&t] (float* d, const float* s, std::int32_t n)
                      { t.multiplyAccumulate (d, s, s, n); }});
    slots.push_back ({"abs", [&t] (float* d, const float*, std::int32_t n)
                      { t.abs (d, n); }});
    slots.push_back ({"exp", [&t] (float* d, const float*, std::int32_t n)
                      { t.exp (d, n); }});
    slots.push_back ({"logWithFloor", [&t] (float* d, const float*, std::int32_t n)
                      { t.logWithFloor (d, 0.1f, 0.5f, n); }});
    slots.push_back ({"thresholdBelow", [&t] (float* d, const float*, std::int32_t n)
                      { t.thresholdBelow (d, 10.0f, 0.0f, n); }});
    slots.push_back ({"thresholdAbove", [&t] (float* d, const float*, std::int32_t n)
                      { t.thresholdAbove (d, -10.0f, 0.0f, n); }});
    return slots;
}

std::vector<float> positiveNoise (std::size_t n, unsigned seed)
{
    auto values = tova::test::noise (n, seed);

    // Maps [-1, 1) to [0.25, 1.25), keeping the inputs of divide, sqrt and log positive and away
    // from zero.
    for (auto& value : values)
        value = std::fabs (value) + 0.25f;

    return values;
}
} // namespace

TEST_P (LevelTest, FillerReturnsItsLevelAndLeavesTheIndexSlotsAlone)
{
    // Unary + turns each captureless lambda into a plain function pointer that can be stored in a
    // slot and compared afterwards.
    auto* const sentinelTwo = +[] (std::int32_t)
    { return -7; };
    auto* const sentinelTwoPlusOne = +[] (std::int32_t)
    { return -8; };
    VectorPrimitiveTable.indexTimesTwo = sentinelTwo;
    VectorPrimitiveTable.indexTimesTwoPlusOne = sentinelTwoPlusOne;

    // The filler must return its own level number and must not overwrite the two sentinels.
    EXPECT_EQ (GetParam().fill(), GetParam().number);
    EXPECT_EQ (VectorPrimitiveTable.indexTimesTwo, sentinelTwo);
    EXPECT_EQ (VectorPrimitiveTable.indexTimesTwoPlusOne, sentinelTwoPlusOne);

    // Every other slot is filled.
    VectorPrimitiveTable.indexTimesTwo = nullptr;
    VectorPrimitiveTable.indexTimesTwoPlusOne = nullptr;
    // Walks the table as an array of pointers. Only the two exempted indices may be null, with the
    // index slots cleared just above.
    const auto* slots = reinterpret_cast<void* const*> (&VectorPrimitiveTable);

    for (std::size_t i = 0; i < sizeof (VectorPrimitiveSlots) / sizeof (void*); ++i)
        EXPECT_TRUE (slots[i] != nullptr || i == 34 || i == 35) << "slot " << i;
}

TEST_P (LevelTest, SampleStorageIsAlignedForTheLevel)
{
    // ScopedLevel installs the level and restores the machine's selection when it goes out of
    // scope.
    ScopedLevel level (GetParam());

    for (const std::int32_t count : {1, 3, 4, 1000})
    {
        auto* block = VectorPrimitiveTable.allocateFloats (count);
        EXPECT_EQ (reinterpret_cast<std::uintptr_t> (block) % static_cast<std::uintptr_t> (GetParam().alignment), 0u);
        VectorPrimitiveTable.freeFloats (&block);
        EXPECT_EQ (block, nullptr);
    }

    float* none = nullptr;
    VectorPrimitiveTable.freeFloats (&none);
    EXPECT_EQ (none, nullptr);
}

TEST_P (LevelTest, UsedSlotsAgreeWithTheGenericSet)
{
    // Odd counts and an odd offset, so that vector bodies, remainders and unaligned starts
    // all run; guard elements around the range catch writes past either end.
    const std::int32_t counts[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 1023};
    const float guard = 777.0f;
    const auto source = positiveNoise (1100, 1);
    const auto start = positiveNoise (1100, 2);

    for (const auto& slot : usedElementWiseSlots())
    {
        for (const auto count : counts)
        {
            auto expected = start;
            auto actual = start;
            // The slot works on elements 1 .. count. Element 0 and element count + 1 hold the
            // guard, so for count = 3 the guards sit at 0 and 4. Starting at element 1 also makes
            // the start of the data unaligned.
            expected[0] = expected[static_cast<std::size_t> (count) + 1] = guard;
            actual[0] = actual[static_cast<std::size_t> (count) + 1] = guard;

            // The generic result is produced first, then the level's result on an identical copy.
            // EXPECT_EQ demands identical floats, guards included.
            setGenericVectorPrimitives();
            slot.apply (expected.data() + 1, source.data() + 1, count);
            GetParam().fill();
            slot.apply (actual.data() + 1, source.data() + 1, count);

            EXPECT_EQ (actual, expected) << slot.name << " over " << count << " elements";
        }
    }

    for (const auto count : counts)
    {
        float expected = 0.0f, actual = 0.0f;
        setGenericVectorPrimitives();
        VectorPrimitiveTable.rms (source.data() + 1, &expected, count);
        GetParam().fill();
        VectorPrimitiveTable.rms (source.data() + 1, &actual, count);
        // rms is held to within 1e-6 of the generic result, relative to its size, rather than to
        // bit equality.
        EXPECT_NEAR (actual, expected, 1e-6f * expected) << "rms over " << count << " elements";
    }
}

TEST_P (LevelTest, RmsWritesItsResult)
{
    ScopedLevel level (GetParam());
    const float values[] = {3.0f, 4.0f};
    float result = -1.0f;
    VectorPrimitiveTable.rms (values, &result, 2);
    // The root of the mean of squares: sqrt((9 + 16) / 2) = sqrt(12.5).
    EXPECT_FLOAT_EQ (result, std::sqrt (12.5f));

    // The rms of nothing is 0, not the NaN of 0/0.
    VectorPrimitiveTable.rms (values, &result, 0);
    EXPECT_EQ (result, 0.0f);
}

TEST_P (LevelTest, ElementWiseSlotsDoNothingForCountsOfZeroOrLess)
{
    ScopedLevel level (GetParam());
    const auto source = positiveNoise (16, 3);

    for (const auto& slot : allElementWiseSlots())
    {
        // Zero and negative counts must leave the destination unchanged.
        for (const std::int32_t count : {0, -1, -16})
        {
            auto data = positiveNoise (16, 4);
            const auto before = data;
            slot.apply (data.data(), source.data(), count);
            EXPECT_EQ (data, before) << slot.name << " with count " << count;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (EveryLevel, LevelTest, ::testing::ValuesIn (allLevels()), nameOf);

// Selection, with processors played through their feature registers.
namespace
{
// Feature bits, with SSE3, SSE4.2, OSXSAVE and AVX in the first word of CpuFeatures and SSE2 in
// the second.
constexpr std::uint32_t sse3 = 1u << 0, sse42 = 1u << 20, osxsave = 1u << 27, avx = 1u << 28;
constexpr std::uint32_t sse2 = 1u << 26;
// All three bits of this state are needed for AVX. 0x3 and 0x4 each lack part of it, and the cases
// using them fall back to level 5.
constexpr std::uint64_t avxState = 0x7;

// A processor with every feature these tests use, so any level up to 6 can be reached by capping.
const kosf::CpuFeatures avxMachine{sse3 | sse42 | osxsave | avx, sse2, avxState};

class Selection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Forgets any earlier selection, so each test starts with an unfilled table and no level.
        vectorPrimitivesFilled = false;
        vectorPrimitiveLevel = -1;
    }

    void TearDown() override { tova::test::restoreMachineSelection(); }
};
} // namespace

TEST_F (Selection, BestLevelFollowsTheFeatureRegistersAndTheCap)
{
    struct Case
    {
        const char* machine;
        kosf::CpuFeatures features;
        std::int32_t cap, expected;
    };

    // Cap 2 lies below SSE2's level 3, so the result drops to generic 0 rather than to 2.
    const Case cases[] = {
        {"AVX", avxMachine, 6, 6},
        {"AVX, capped at SSE4.2", avxMachine, 5, 5},
        {"AVX, capped at SSE3", avxMachine, 4, 4},
        {"AVX, capped at SSE2", avxMachine, 3, 3},
        {"AVX, capped below SSE2", avxMachine, 2, 0},
        {"AVX without OS register state", {sse3 | sse42 | osxsave | avx, sse2, 0x3}, 6, 5},
        {"AVX with only the AVX state bit", {sse3 | sse42 | osxsave | avx, sse2, 0x4}, 6, 5},
        {"AVX without OSXSAVE", {sse3 | sse42 | avx, sse2, avxState}, 6, 5},
        {"OS state but no AVX", {sse3 | sse42 | osxsave, sse2, avxState}, 6, 5},
        {"SSE3 only", {sse3, sse2, 0}, 6, 4},
        {"SSE2 only", {0, sse2, 0}, 6, 3},
        {"nothing", {0, 0, 0}, 6, 0},
    };

    for (const auto& c : cases)
        EXPECT_EQ (kosf::bestVectorLevel (c.features, c.cap), c.expected) << c.machine << ", cap " << c.cap;
}

TEST_F (Selection, InstallsTheFillersTableAndRefillsOnlyForALowerCap)
{
    const auto avxTable = tableOfFiller (setAvxVectorPrimitives);
    const auto sse3Table = tableOfFiller (setSse3VectorPrimitives);
    const auto genericTable = tableOfFiller (setGenericVectorPrimitives);

    kosf::selectVectorPrimitivesFor (-1, avxMachine);
    EXPECT_TRUE (vectorPrimitivesFilled);
    EXPECT_EQ (vectorPrimitiveLevel, 6);
    EXPECT_TRUE (sameTable (VectorPrimitiveTable, avxTable));
    EXPECT_EQ (VectorPrimitiveTable.indexTimesTwo (5), 10);
    EXPECT_EQ (VectorPrimitiveTable.indexTimesTwoPlusOne (5), 11);

    // A marker in a slot shows whether a call refilled the table.
    const auto mark = []
    { VectorPrimitiveTable.noOperation = +[] {}; };
    const auto refilled = [] (const VectorPrimitiveSlots& expected)
    { return sameTable (VectorPrimitiveTable, expected); };

    // After mark, the table differs from every filler's table, so sameTable is true again only if
    // the call refilled the table.
    mark();
    kosf::selectVectorPrimitivesFor (-1, avxMachine);
    EXPECT_FALSE (refilled (avxTable)) << "a second call with no cap must change nothing";
    EXPECT_EQ (vectorPrimitiveLevel, 6);

    // A lower cap refills the table: cap 4 installs the SSE3 table and records level 4.
    kosf::selectVectorPrimitivesFor (4, avxMachine);
    EXPECT_EQ (vectorPrimitiveLevel, 4);
    EXPECT_TRUE (refilled (sse3Table));

    mark();
    kosf::selectVectorPrimitivesFor (7, avxMachine);
    EXPECT_EQ (vectorPrimitiveLevel, 4);
    EXPECT_FALSE (refilled (sse3Table)) << "a higher cap must change nothing";

    // Cap 2 has no level of its own and falls to the generic set, level 0.
    kosf::selectVectorPrimitivesFor (2, avxMachine);
    EXPECT_EQ (vectorPrimitiveLevel, 0);
    EXPECT_TRUE (refilled (genericTable));

    // A negative cap other than -1 selects again, without a cap.
    kosf::selectVectorPrimitivesFor (-2, avxMachine);
    EXPECT_EQ (vectorPrimitiveLevel, 6);
    EXPECT_TRUE (refilled (avxTable));
}

TEST_F (Selection, WithoutOsAvxStateTheSse42SetIsChosen)
{
    kosf::selectVectorPrimitivesFor (-1, {sse3 | sse42 | osxsave | avx, sse2, 0x3});
    EXPECT_EQ (vectorPrimitiveLevel, 5);
    EXPECT_TRUE (sameTable (VectorPrimitiveTable, tableOfFiller (setSse42VectorPrimitives)));
}

TEST_F (Selection, ThisMachineGetsItsBestLevel)
{
    selectVectorPrimitives (-1);
    // The machine's own selection must equal the best level for its features, capped at 6.
    EXPECT_EQ (vectorPrimitiveLevel, kosf::bestVectorLevel (kosf::readCpuFeatures(), 6));
}

// The slots the system does not call today, checked once on the generic set (the other
// levels install the same code for them).
class GenericSlots : public ::testing::Test
{
protected:
    void SetUp() override { setGenericVectorPrimitives(); }
    void TearDown() override { tova::test::restoreMachineSelection(); }
    // Refers to the global table, which SetUp fills with the generic set.
    VectorPrimitiveSlots& t = VectorPrimitiveTable;
};

TEST_F (GenericSlots, Statistics)
{
    const float values[] = {2.0f, -1.0f, 5.0f, 5.0f, -1.0f, 3.0f};
    float value = 0.0f;
    std::int32_t index = -1;

    // Ties go to the first index: 5 occurs at 2 and 3, and -1 at 1 and 4.
    t.maxWithIndex (values, &value, &index, 6);
    EXPECT_EQ (value, 5.0f);
    EXPECT_EQ (index, 2);
    t.minWithIndex (values, &value, &index, 6);
    EXPECT_EQ (value, -1.0f);
    EXPECT_EQ (index, 1);
    t.mean (values, &value, 6);
    EXPECT_FLOAT_EQ (value, 13.0f / 6.0f);
    // Sample deviation, divided by n - 1 = 5: the squared deviations from 13/6 add up to 36.8333.
    t.standardDeviation (values, &value, 6);
    EXPECT_FLOAT_EQ (value, std::sqrt (36.833333f / 5.0f));
    t.dotProduct (values, values, &value, 6);
    EXPECT_FLOAT_EQ (value, 65.0f);
}

TEST_F (GenericSlots, ElementWise)
{
    std::vector<float> data{-2.0f, 0.5f, 4.0f};
    const std::vector<float> other{1.0f, 1.0f, 5.0f};

    t.maxEvery (data.data(), other.data(), 3);
    EXPECT_EQ (data, (std::vector<float>{1.0f, 1.0f, 5.0f}));

    data = {1.0f, 2.0f, 3.0f};
    // Adds the product of the two sources to each element: 3 + 5 * 5 = 28.
    t.multiplyAccumulate (data.data(), other.data(), other.data(), 3);
    EXPECT_EQ (data, (std::vector<float>{2.0f, 3.0f, 28.0f}));

    data = {-2.0f, 0.0f, 3.0f};
    t.abs (data.data(), 3);
    EXPECT_EQ (data, (std::vector<float>{2.0f, 0.0f, 3.0f}));

    data = {0.0f, 1.0f, -1.0f};
    t.exp (data.data(), 3);
    EXPECT_FLOAT_EQ (data[1], std::exp (1.0f));

    data = {0.001f, 1.0f, std::exp (2.0f)};
    // Level 0.01 and floor 1.0: 0.001 lies below the level, and 1.0 and e^2 give their own
    // logarithms, 0 and 2.
    t.logWithFloor (data.data(), 0.01f, 1.0f, 3);
    EXPECT_EQ (data[0], 0.0f); // below the level: ln(floor)
    EXPECT_EQ (data[1], 0.0f);
    EXPECT_FLOAT_EQ (data[2], 2.0f);

    data = {-1.0f, 0.5f, 2.0f};
    // thresholdBelow replaces values under 0 with 9; thresholdAbove then replaces values over 1
    // with -9, which turns both 9 and 2 into -9.
    t.thresholdBelow (data.data(), 0.0f, 9.0f, 3);
    EXPECT_EQ (data, (std::vector<float>{9.0f, 0.5f, 2.0f}));
    t.thresholdAbove (data.data(), 1.0f, -9.0f, 3);
    EXPECT_EQ (data, (std::vector<float>{-9.0f, 0.5f, -9.0f}));

    std::vector<float> sines (3), cosines (3);
    const std::vector<float> angles{0.0f, pi / 2.0f, pi};
    t.sinCos (sines.data(), cosines.data(), angles.data(), 3);
    EXPECT_NEAR (sines[1], 1.0f, 1e-7f);
    EXPECT_NEAR (cosines[2], -1.0f, 1e-7f);
}

TEST_F (GenericSlots, PackedSpectra)
{
    // Packed spectra of N = 8: DC, Nyquist, then bins 1 .. 3.
    const std::vector<float> re{1, 2, 3, 4, 5}, im{6, 7, 8};
    std::vector<float> packed (8);
    // re holds bins 0 .. 4 and im holds bins 1 .. 3, so packed starts with DC 1 and Nyquist 5,
    // then has re/im pairs for bins 1 to 3.
    t.splitToPacked (packed.data(), re.data(), im.data(), 8);
    EXPECT_EQ (packed, (std::vector<float>{1, 5, 2, 6, 3, 7, 4, 8}));

    std::vector<float> reBack (5), imBack (3);
    t.packedToSplit (reBack.data(), imBack.data(), packed.data(), 8);
    EXPECT_EQ (reBack, re);
    EXPECT_EQ (imBack, im);

    std::vector<float> product{2, 3, 1, 2, 0, 1, 3, 0};
    const std::vector<float> factor{4, 5, 3, 4, 0, 1, 1, 1};
    // The count 4 is in pairs. The first pair, DC and Nyquist, multiplies as two reals (2 * 4, 3 *
    // 5); the other pairs multiply as complex numbers, for example (1 + 2i)(3 + 4i) = -5 + 10i.
    t.packedMultiply (product.data(), factor.data(), 4);
    EXPECT_EQ (product, (std::vector<float>{8, 15, -5, 10, -1, 0, 3, 3}));

    std::vector<float> sum{1, 1, 1, 1, 1, 1, 1, 1};
    // Adds the factor squared: (3 + 4i)^2 = -7 + 24i, and adding 1 + 1i gives -6 + 25i. The DC and
    // Nyquist slots add the real squares 16 and 25.
    t.packedMultiplyAccumulate (sum.data(), factor.data(), factor.data(), 4);
    EXPECT_EQ (sum, (std::vector<float>{17, 26, -6, 25, 0, 1, 1, 3}));

    std::vector<float> conjugated{1, 2, 3, 4, 5, 6, 7, 8};
    // Negates the imaginary slots 3, 5 and 7; slot 1 holds the real Nyquist value and stays as it
    // is.
    t.packedConjugate (conjugated.data(), 8);
    EXPECT_EQ (conjugated, (std::vector<float>{1, 2, 3, -4, 5, -6, 7, -8}));

    const std::vector<float> spectrum{-3, 7, 3, 4, 0, -2, -1, 0};
    std::vector<float> magnitudes (4), phases (4);
    // Four outputs for N = 8: |DC| = 3, then the magnitudes of bins 1 to 3; the Nyquist value 7 is
    // not among them.
    t.packedMagnitude (magnitudes.data(), spectrum.data(), 4);
    EXPECT_EQ (magnitudes, (std::vector<float>{3, 5, 2, 1}));
    // A DC value of -3 has phase pi. (0, -2) gives -pi/2, and (-1, 0) gives pi.
    t.packedPhase (phases.data(), spectrum.data(), 4);
    EXPECT_FLOAT_EQ (phases[0], pi);
    EXPECT_FLOAT_EQ (phases[1], std::atan2 (4.0f, 3.0f));
    EXPECT_FLOAT_EQ (phases[2], -pi / 2.0f);
    EXPECT_FLOAT_EQ (phases[3], pi);

    // In place: the output may be the packed array itself.
    auto inPlace = spectrum;
    t.packedMagnitude (inPlace.data(), inPlace.data(), 4);
    EXPECT_EQ (std::vector<float> (inPlace.begin(), inPlace.begin() + 4), magnitudes);

    std::vector<float> total{1, 2, 3, 4};
    // The count 2 counts complex values, so all four floats are doubled.
    t.complexAdd (total.data(), total.data(), 2);
    EXPECT_EQ (total, (std::vector<float>{2, 4, 6, 8}));
}

TEST_F (GenericSlots, WrapPhaseMapsIntoTheHalfOpenInterval)
{
    const std::vector<float> angles{-pi, pi, 0.0f, 3.0f * pi, -3.0f * pi, 7.0f, -7.0f, 100.0f, 3.15f, -3.13f};
    std::vector<float> wrapped (angles.size());
    // The target range is (-pi, pi], so -pi maps to pi, as the first two checks show.
    t.wrapPhase (wrapped.data(), angles.data(), static_cast<std::int32_t> (angles.size()));

    EXPECT_EQ (wrapped[0], pi);
    EXPECT_EQ (wrapped[1], pi);

    for (std::size_t i = 0; i < angles.size(); ++i)
    {
        EXPECT_GT (wrapped[i], -pi) << angles[i];
        EXPECT_LE (wrapped[i], pi) << angles[i];
        // The change must be a whole number of turns: 7 wraps to 7 - 2pi, exactly one turn.
        const auto turns = (static_cast<double> (angles[i]) - static_cast<double> (wrapped[i])) / (2.0 * M_PI);
        EXPECT_NEAR (turns, std::round (turns), 1e-5) << angles[i];
    }
}
