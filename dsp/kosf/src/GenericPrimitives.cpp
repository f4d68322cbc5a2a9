// The portable implementation of every slot: plain loops the compiler may vectorise with
// baseline instructions, and the standard maths library.

#include "CkosfFFTClasses.h"
#include "PrimitiveSets.h"
#include "kosf/VectorMemory.h"

#include <cmath>
#include <cstring>
#include <new>

namespace kosf
{
namespace
{
constexpr float pi = 3.14159265358979323846f;
constexpr float twoPi = 2.0f * pi;

// Rejects negative counts and counts whose byte size would not fit an int32 by throwing, as
// exhausted memory would. 0x1fffffff * 4 is 2147483644, still below 2^31.
float* allocateFloatsWith (std::int32_t count, std::int32_t alignment)
{
    // Sizes beyond 32-bit byte counts are as unobtainable as exhausted memory.
    if (count < 0 || count > 0x1fffffff)
        throwBadAllocation();

    return static_cast<float*> (allocateAligned (count * static_cast<std::int32_t> (sizeof (float)), alignment));
}

// Frees through freeAligned and nulls the caller's pointer, so a second call on the same variable
// does nothing. The pointer-to-pointer itself must not be null.
void freeFloats (float** data)
{
    if (*data != nullptr)
    {
        freeAligned (*data);
        *data = nullptr;
    }
}

void zero (float* data, std::int32_t count)
{
    if (count > 0)
        std::memset (data, 0, sizeof (float) * static_cast<std::size_t> (count));
}

// Only a strictly greater element replaces best, so ties keep the first index. With count < 1
// neither output is written.
void maxWithIndex (const float* src, float* maxValue, std::int32_t* index, std::int32_t count)
{
    if (count < 1)
        return;

    std::int32_t best = 0;

    for (std::int32_t i = 1; i < count; ++i)
        if (src[i] > src[best])
            best = i;

    *maxValue = src[best];
    *index = best;
}

// Mirror of maxWithIndex: ties keep the first index of the smallest value, and count < 1 leaves
// the outputs untouched.
void minWithIndex (const float* src, float* minValue, std::int32_t* index, std::int32_t count)
{
    if (count < 1)
        return;

    std::int32_t best = 0;

    for (std::int32_t i = 1; i < count; ++i)
        if (src[i] < src[best])
            best = i;

    *minValue = src[best];
    *index = best;
}

// Accumulates in double so long float blocks lose less to rounding. mean and standardDeviation
// both build on it.
double sum (const float* src, std::int32_t count)
{
    double total = 0.0;

    for (std::int32_t i = 0; i < count; ++i)
        total += static_cast<double> (src[i]);

    return total;
}

// The statistics of nothing are 0 rather than the NaN of a division by zero.
void mean (const float* src, float* result, std::int32_t count)
{
    *result = count < 1 ? 0.0f : static_cast<float> (sum (src, count) / count);
}

// Sample standard deviation with divisor count - 1, in two passes: the mean first, then the
// squared deviations. For example, {1, 3} has mean 2 and squares 2, giving sqrt(2 / 1) ≈ 1.414.
// Fewer than two values give 0.
void standardDeviation (const float* src, float* result, std::int32_t count)
{
    if (count < 2)
    {
        *result = 0.0f;
        return;
    }

    const auto average = sum (src, count) / count;
    double squares = 0.0;

    for (std::int32_t i = 0; i < count; ++i)
    {
        const auto deviation = static_cast<double> (src[i]) - average;
        squares += deviation * deviation;
    }

    *result = static_cast<float> (std::sqrt (squares / (count - 1)));
}

// Square root of the mean square, summed in double. count < 1 gives 0 rather than dividing by
// zero.
void rms (const float* src, float* result, std::int32_t count)
{
    if (count < 1)
    {
        *result = 0.0f;
        return;
    }

    double squares = 0.0;

    for (std::int32_t i = 0; i < count; ++i)
        squares += static_cast<double> (src[i]) * static_cast<double> (src[i]);

    *result = static_cast<float> (std::sqrt (squares / count));
}

// When either value is NaN the comparison is false and srcDst[i] is kept.
void maxEvery (float* srcDst, const float* src, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i)
        srcDst[i] = srcDst[i] < src[i] ? src[i] : srcDst[i];
}

void add (float* srcDst, const float* src, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i)
        srcDst[i] += src[i];
}

void addScalar (float* srcDst, float value, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i)
        srcDst[i] += value;
}

void subtract (float* srcDst, const float* src, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i)
        srcDst[i] -= src[i];
}

void multiply (float* srcDst, const float* src, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i)
        srcDst[i] *= src[i];
}

void multiplyScalar (float* srcDst, float value, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i)
        srcDst[i] *= value;
}

// Divisors are not checked: zero divisors give infinities or NaN by IEEE rules.
void divide (float* srcDst, const float* src, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i)
        srcDst[i] /= src[i];
}

void multiplyAccumulate (float* srcDst, const float* a, const float* b, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i)
        srcDst[i] += a[i] * b[i];
}

void absolute (float* data, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i)
        data[i] = std::fabs (data[i]);
}

void exponential (float* data, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i)
        data[i] = std::exp (data[i]);
}

void squareRoot (float* data, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i)
        data[i] = std::sqrt (data[i]);
}

// Values below level are swapped for floorValue before the log. With a positive floorValue, zeros
// and negatives therefore never reach std::log.
void logWithFloor (float* data, float level, float floorValue, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i)
        data[i] = std::log (data[i] < level ? floorValue : data[i]);
}

// Products are summed in double and rounded to float once at the end.
void dotProduct (const float* a, const float* b, float* result, std::int32_t count)
{
    double total = 0.0;

    for (std::int32_t i = 0; i < count; ++i)
        total += static_cast<double> (a[i]) * static_cast<double> (b[i]);

    *result = static_cast<float> (total);
}

// Only values strictly below level are replaced; values equal to level are kept.
void thresholdBelow (float* data, float level, float value, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i)
        if (data[i] < level)
            data[i] = value;
}

// Only values strictly above level are replaced.
void thresholdAbove (float* data, float level, float value, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i)
        if (data[i] > level)
            data[i] = value;
}

// Interleaves split halves into the packed layout. Slot 0 holds bin 0, slot 1 the real top bin
// (index half), then re/im pairs for bins 1 to half-1. im starts at bin 1, so im[k-1] is bin k.
// For example, fftSize 8 gives re0, re4, re1, im[0], re2, im[1], re3, im[2].
void splitToPacked (float* packed, const float* re, const float* im, std::int32_t fftSize)
{
    if (fftSize < 2)
        return;

    const auto half = fftSize / 2;
    packed[0] = re[0];
    packed[1] = re[half];

    for (std::int32_t k = 1; k < half; ++k)
    {
        packed[2 * k] = re[k];
        packed[2 * k + 1] = im[k - 1];
    }
}

// Exact inverse of splitToPacked with the same layout. fftSize below 2 leaves both outputs
// unchanged.
void packedToSplit (float* re, float* im, const float* packed, std::int32_t fftSize)
{
    if (fftSize < 2)
        return;

    const auto half = fftSize / 2;
    re[0] = packed[0];
    re[half] = packed[1];

    for (std::int32_t k = 1; k < half; ++k)
    {
        re[k] = packed[2 * k];
        im[k - 1] = packed[2 * k + 1];
    }
}

// Interleaved complex addition is plain addition over 2 * numComplex floats, so it calls whichever
// add the table currently holds.
void complexAdd (float* srcDst, const float* src, std::int32_t numComplex)
{
    if (numComplex > 0)
        VectorPrimitiveTable.add (srcDst, src, 2 * numComplex);
}

// Pair 0 holds two real values (bin 0 and the top bin), so each is multiplied on its own rather
// than as one complex number. The later pairs get a full complex product.
void packedMultiply (float* srcDst, const float* src, std::int32_t numPairs)
{
    if (numPairs < 1)
        return;

    srcDst[0] *= src[0];
    srcDst[1] *= src[1];

    for (std::int32_t k = 1; k < numPairs; ++k)
    {
        const auto r = srcDst[2 * k] * src[2 * k] - srcDst[2 * k + 1] * src[2 * k + 1];
        const auto i = srcDst[2 * k] * src[2 * k + 1] + srcDst[2 * k + 1] * src[2 * k];
        srcDst[2 * k] = r;
        srcDst[2 * k + 1] = i;
    }
}

void noOperation() {}

// Phase k is written only after pair k is read, and pair k lies at or after index k,
// so the output may be the packed array itself.
void packedPhase (float* phases, const float* packed, std::int32_t numPairs)
{
    if (numPairs < 1)
        return;

    // Computes phases from bin 1 upward. Phase 0 is then set to pi whatever pair 0 holds.
    for (std::int32_t k = 1; k < numPairs; ++k)
        phases[k] = std::atan2 (packed[2 * k + 1], packed[2 * k]);

    phases[0] = pi;
}

// Accumulates the complex product a * b into srcDst. The two real values of pair 0 are multiplied
// separately.
void packedMultiplyAccumulate (float* srcDst, const float* a, const float* b, std::int32_t numPairs)
{
    if (numPairs < 1)
        return;

    srcDst[0] += a[0] * b[0];
    srcDst[1] += a[1] * b[1];

    for (std::int32_t k = 1; k < numPairs; ++k)
    {
        srcDst[2 * k] += a[2 * k] * b[2 * k] - a[2 * k + 1] * b[2 * k + 1];
        srcDst[2 * k + 1] += a[2 * k] * b[2 * k + 1] + a[2 * k + 1] * b[2 * k];
    }
}

// magnitudes[0] is |bin 0| only; the top bin in packed[1] gets no magnitude. magnitudes[k] is
// written after packed[2k] and packed[2k+1] are read, so the output may alias the input.
void packedMagnitude (float* magnitudes, const float* packed, std::int32_t numPairs)
{
    if (numPairs < 1)
        return;

    magnitudes[0] = std::fabs (packed[0]);

    for (std::int32_t k = 1; k < numPairs; ++k)
        magnitudes[k] = std::sqrt (packed[2 * k] * packed[2 * k] + packed[2 * k + 1] * packed[2 * k + 1]);
}

// Negates the imaginary parts of bins 1 to fftSize/2 - 1 and leaves the two real values of pair 0
// alone. fftSize below 4 changes nothing.
void packedConjugate (float* packed, std::int32_t fftSize)
{
    for (std::int32_t k = 1; k < fftSize / 2; ++k)
        packed[2 * k + 1] = -packed[2 * k + 1];
}

// Dividing rather than multiplying by 1/(2 pi) keeps whole turns exact, so pi stays pi.
void wrapPhase (float* dst, const float* src, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i)
    {
        // With t = x + pi, floor(-t / 2pi) counts the whole turns to remove, which puts the result
        // in (-pi, pi]. For example, x = 4 gives t ≈ 7.14 and floor(-1.137) = -2, so the result ≈
        // -12.57 + 7.14 + 3.14 ≈ -2.28, which is 4 - 2pi.
        const auto t = src[i] + pi;
        dst[i] = std::floor (-t / twoPi) * twoPi + t + pi;
    }
}

void sinCos (float* sinValues, float* cosValues, const float* angles, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i)
    {
        const auto angle = angles[i];
        sinValues[i] = std::sin (angle);
        cosValues[i] = std::cos (angle);
    }
}
} // namespace

float* allocateFloatsAligned8 (std::int32_t count)
{
    return allocateFloatsWith (count, 8);
}

float* allocateFloatsAligned16 (std::int32_t count)
{
    return allocateFloatsWith (count, 16);
}

float* allocateFloatsAligned32 (std::int32_t count)
{
    return allocateFloatsWith (count, 32);
}

// installSimdLevel calls this before a level's own code. Any slot a level does not replace
// therefore keeps the portable version set here, including 8-byte storage until the level
// overrides allocateFloats.
void installGenericSlots (VectorPrimitiveSlots& table) noexcept
{
    table.allocateFloats = allocateFloatsAligned8;
    table.freeFloats = freeFloats;
    table.zero = zero;
    table.maxWithIndex = maxWithIndex;
    table.minWithIndex = minWithIndex;
    table.mean = mean;
    table.standardDeviation = standardDeviation;
    table.rms = rms;
    table.maxEvery = maxEvery;
    table.add = add;
    table.addScalar = addScalar;
    table.subtract = subtract;
    table.multiply = multiply;
    table.multiplyScalar = multiplyScalar;
    table.divide = divide;
    table.multiplyAccumulate = multiplyAccumulate;
    table.abs = absolute;
    table.exp = exponential;
    table.sqrt = squareRoot;
    table.logWithFloor = logWithFloor;
    table.dotProduct = dotProduct;
    table.thresholdBelow = thresholdBelow;
    table.thresholdAbove = thresholdAbove;
    table.splitToPacked = splitToPacked;
    table.packedToSplit = packedToSplit;
    table.complexAdd = complexAdd;
    table.packedMultiply = packedMultiply;
    table.noOperation = noOperation;
    table.packedPhase = packedPhase;
    table.packedMultiplyAccumulate = packedMultiplyAccumulate;
    table.packedMagnitude = packedMagnitude;
    table.packedConjugate = packedConjugate;
    table.wrapPhase = wrapPhase;
    table.sinCos = sinCos;
    // This level's transforms come from CkosfFFTGen; installSimdLevel replaces these two slots
    // with the level's own class.
    table.createFft = CkosfFFTGen::createFft;
    table.destroyFft = CkosfFFTGen::destroyFft;
}
} // namespace kosf

// Returns 0, the level bestVectorLevel falls back to when no SIMD set qualifies.
std::int32_t setGenericVectorPrimitives()
{
    kosf::installGenericSlots (VectorPrimitiveTable);
    return 0;
}
