#pragma once

#include "kosf/CkosfFFT.h"
#include "kosf/VectorMemory.h"
#include "kosf/VectorPrimitiveTable.h"

#include <cstdint>
#include <new>
#include <typeinfo>

namespace kosf
{
/** The smallest power of two not below n (1 for n <= 1). */
std::int32_t nextPowerOfTwo (std::int32_t n) noexcept;

/** The largest transform whose buffers the 32-bit byte counts of the allocator can describe. */
constexpr std::int64_t maxFftSize = std::int64_t{1} << 28;

/** True when createFft accepts these sizes. */
inline bool areValidFftSizes (std::int32_t blockSize, std::int32_t zeroPad) noexcept
{
    return zeroPad >= 1 && blockSize >= 1 && blockSize % 4 == 0 && zeroPad == nextPowerOfTwo (zeroPad) && blockSize == nextPowerOfTwo (blockSize);
}

/** createFft as every level does it, for the level's class Fft. */
template <typename Fft>
std::int32_t createFftOf (CkosfFFT_If** object, std::int32_t blockSize, std::int32_t zeroPad, std::int32_t windowType)
{
    *object = nullptr;

    if (!areValidFftSizes (blockSize, zeroPad))
        return kosfStatusInvalidArgument;

    const auto fftSize = std::int64_t{blockSize} * zeroPad;

    if (fftSize > maxFftSize)
        throwBadAllocation();

    Fft* fft = nullptr;

    try
    {
        fft = new Fft (blockSize, static_cast<std::int32_t> (fftSize), windowType);
        fft->init();
    }
    catch (const std::bad_alloc&)
    {
        delete fft;
        throw;
    }

    // A transform that could not be set up is never handed out (nor leaked).
    if (fft->statusWord != 0)
    {
        delete fft;
        return kosfStatusInitFailed;
    }

    *object = fft;
    return kosfStatusOk;
}

/** destroyFft as every level does it: only objects whose dynamic type is exactly Fft. */
template <typename Fft>
std::int32_t destroyFftOf (CkosfFFT_If** object)
{
    if (object == nullptr || *object == nullptr || typeid (**object) != typeid (Fft))
        return kosfStatusInvalidArgument;

    delete *object;
    *object = nullptr;
    return kosfStatusOk;
}
} // namespace kosf
