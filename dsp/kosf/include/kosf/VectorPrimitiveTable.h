#pragma once

#include <cstdint>

class CkosfFFT_If;

/** Status codes of the vector layer. */
enum KosfStatus : std::int32_t
{
    kosfStatusOk = 0,
    kosfStatusInitFailed = 1000001,
    kosfStatusInvalidArgument = 5000003
};

/** The float-vector operations, sample storage and FFT objects of one processor level.

    Counts are element counts; 0 or less makes every element-wise slot do nothing.
    "Packed" means the real-FFT layout of CkosfFFT_If: DC, Nyquist, then re/im of
    bins 1 .. N/2 - 1. Sources come before the out argument only where marked.
*/
struct VectorPrimitiveSlots
{
    float* (*allocateFloats) (std::int32_t count); // aligned for the level; std::bad_alloc on failure
    void (*freeFloats) (float** data);             // frees and nulls the pointer
    void (*zero) (float* data, std::int32_t count);
    void (*maxWithIndex) (const float* src, float* maxValue, std::int32_t* index, std::int32_t count);
    void (*minWithIndex) (const float* src, float* minValue, std::int32_t* index, std::int32_t count);
    void (*mean) (const float* src, float* result, std::int32_t count);
    void (*standardDeviation) (const float* src, float* result, std::int32_t count);
    void (*rms) (const float* src, float* result, std::int32_t count);
    void (*maxEvery) (float* srcDst, const float* src, std::int32_t count);
    void (*add) (float* srcDst, const float* src, std::int32_t count);
    void (*addScalar) (float* srcDst, float value, std::int32_t count);
    void (*subtract) (float* srcDst, const float* src, std::int32_t count);
    void (*multiply) (float* srcDst, const float* src, std::int32_t count);
    void (*multiplyScalar) (float* srcDst, float value, std::int32_t count);
    void (*divide) (float* srcDst, const float* src, std::int32_t count);
    void (*multiplyAccumulate) (float* srcDst, const float* a, const float* b, std::int32_t count);
    void (*abs) (float* data, std::int32_t count);
    void (*exp) (float* data, std::int32_t count);
    void (*sqrt) (float* data, std::int32_t count);
    void (*logWithFloor) (float* data, float level, float floor, std::int32_t count);
    void (*dotProduct) (const float* a, const float* b, float* result, std::int32_t count);
    void (*thresholdBelow) (float* data, float level, float value, std::int32_t count);
    void (*thresholdAbove) (float* data, float level, float value, std::int32_t count);
    void (*splitToPacked) (float* packed, const float* re, const float* im, std::int32_t fftSize);
    void (*packedToSplit) (float* re, float* im, const float* packed, std::int32_t fftSize);
    void (*complexAdd) (float* srcDst, const float* src, std::int32_t numComplex);
    void (*packedMultiply) (float* srcDst, const float* src, std::int32_t numPairs);
    void (*noOperation)();
    void (*packedPhase) (float* phases, const float* packed, std::int32_t numPairs);
    void (*packedMultiplyAccumulate) (float* srcDst, const float* a, const float* b, std::int32_t numPairs);
    void (*packedMagnitude) (float* magnitudes, const float* packed, std::int32_t numPairs);
    void (*packedConjugate) (float* packed, std::int32_t fftSize);
    void (*wrapPhase) (float* dst, const float* src, std::int32_t count);
    void (*sinCos) (float* sinValues, float* cosValues, const float* angles, std::int32_t count);
    std::int32_t (*indexTimesTwo) (std::int32_t index);
    std::int32_t (*indexTimesTwoPlusOne) (std::int32_t index);

    /** Creates the level's FFT object (see CkosfFFT_If); returns a KosfStatus. */
    std::int32_t (*createFft) (CkosfFFT_If** object, std::int32_t blockSize, std::int32_t zeroPad, std::int32_t windowType);

    /** Destroys an object of the level's own FFT class and nulls the pointer; returns a KosfStatus. */
    std::int32_t (*destroyFft) (CkosfFFT_If** object);
};

/** The process-wide table; read-only once selected. */
extern VectorPrimitiveSlots VectorPrimitiveTable;

/** True once the table has been filled. */
extern bool vectorPrimitivesFilled;

/** The level installed last: -1 before the first selection, then 0 (generic), 3 (SSE2),
    4 (SSE3), 5 (SSE4.2) or 6 (AVX).
*/
extern std::int32_t vectorPrimitiveLevel;

/** Fills the table for the best level this processor offers, not above maxLevel
    (negative: no cap). A later call changes nothing unless it asks for a lower cap than
    the level in force. Not thread-safe: meant for static initialisation.
*/
void selectVectorPrimitives (std::int32_t maxLevel);

/** The level fillers: each overwrites every slot but indexTimesTwo and
    indexTimesTwoPlusOne, and returns its level number.
*/
std::int32_t setGenericVectorPrimitives();
std::int32_t setSse2VectorPrimitives();
std::int32_t setSse3VectorPrimitives();
std::int32_t setSse42VectorPrimitives();
std::int32_t setAvxVectorPrimitives();

namespace
{
// Every translation unit that reaches the table selects it during its own static
// initialisation, so the table is filled before any global object can use it, whichever
// unit the runtime initialises first. Only the first call does any work.
[[maybe_unused]] const bool vectorPrimitivesSelectedHere = (selectVectorPrimitives (-1), true);
} // namespace
