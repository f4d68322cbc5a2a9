/*
 * Implements the generic and SSE2 levels' transform on top of kosf::rdft, which works in place on
 * one array of fftSize floats with its helper tables ip and w. init allocates the window and both
 * tables, leaving the tables for rdft to fill. forward transforms directly in the caller's out
 * array. inverse works through the work buffer and rescales the result. initTransform and
 * freeTransform have nothing to do here. Creation and destruction go through the shared
 * createFftOf and destroyFftOf templates with the concrete class.
 */
#include "CkosfFFTClasses.h"
#include "FftFactory.h"
#include "PortableRealFft.h"
#include "kosf/VectorMemory.h"
#include "kosf/VectorPrimitiveTable.h"

#include <cmath>
#include <cstring>

CkosfFFTGen::CkosfFFTGen (std::int32_t blockSizeToUse, std::int32_t fftSizeToUse, std::int32_t windowTypeToUse) noexcept
    : windowType (windowTypeToUse)
{
    blockSize = blockSizeToUse;
    fftSize = fftSizeToUse;
    statusWord = 0;
}

CkosfFFTGen::~CkosfFFTGen()
{
    VectorPrimitiveTable.freeFloats (&work);
    freeAligned (ip);
    freeAligned (w);
    ip = nullptr;
    w = nullptr;
}

void CkosfFFTGen::init()
{
    const auto n = fftSize;
    window = VectorPrimitiveTable.allocateFloats (blockSize);
    // A window type without a shape leaves the window as allocated: silent, not garbage.
    VectorPrimitiveTable.zero (window, blockSize);

    // Table sizes grow with fftSize n. ip gets 2 + floor(sqrt(n / 2)) ints, so n 1024 gives 2 + 22
    // = 24. w gets 5n/4 + 1 floats, so n 1024 gives 1281.
    const auto ipEntries = 2 + static_cast<std::int32_t> (std::floor (std::sqrt (static_cast<double> (n) * 0.5)));
    ip = static_cast<std::int32_t*> (allocateAligned (ipEntries * static_cast<std::int32_t> (sizeof (std::int32_t)), 8));
    ip[0] = 0; // the tables are built by the first transform
    ip[1] = 0;

    const auto wEntries = (5 * n) / 4 + 1;
    w = static_cast<float*> (allocateAligned (wEntries * static_cast<std::int32_t> (sizeof (float)), 8));
    // work is a scratch array of fftSize floats for the inverse, since rdft overwrites the array
    // it transforms.
    work = static_cast<float*> (allocateAligned (n * static_cast<std::int32_t> (sizeof (float)), 8));

    makeWindow (windowType);
}

std::int32_t CkosfFFTGen::initTransform()
{
    return 0;
}

void CkosfFFTGen::freeTransform() {}

// out must hold fftSize floats. The block is copied (skipped when out and in are the same),
// zero-padded up to fftSize, windowed unless rectangular, and then transformed in place.
void CkosfFFTGen::forward (float* out, const float* in)
{
    if (out != in)
        std::memcpy (out, in, sizeof (float) * static_cast<std::size_t> (blockSize));

    if (fftSize > blockSize)
        std::memset (out + blockSize, 0, sizeof (float) * static_cast<std::size_t> (fftSize - blockSize));

    if (windowType != windowRectangular)
        VectorPrimitiveTable.multiply (out, window, blockSize);

    kosf::rdft (fftSize, 1, out, ip, w);
}

void CkosfFFTGen::inverse (float* out, const float* in)
{
    // Copying into work leaves the caller's spectrum untouched and lets out hold only blockSize
    // floats.
    std::memcpy (work, in, sizeof (float) * static_cast<std::size_t> (fftSize));
    kosf::rdft (fftSize, -1, work, ip, w);
    std::memcpy (out, work, sizeof (float) * static_cast<std::size_t> (blockSize));
    // The portable inverse yields N/2 times the signal; every level's inverse yields N times.
    VectorPrimitiveTable.multiplyScalar (out, 2.0f, blockSize);
}

std::int32_t CkosfFFTGen::createFft (CkosfFFT_If** object, std::int32_t requestedBlockSize, std::int32_t zeroPad, std::int32_t requestedWindowType)
{
    return kosf::createFftOf<CkosfFFTGen> (object, requestedBlockSize, zeroPad, requestedWindowType);
}

std::int32_t CkosfFFTGen::destroyFft (CkosfFFT_If** object)
{
    return kosf::destroyFftOf<CkosfFFTGen> (object);
}

CkosfFFTSSE2::~CkosfFFTSSE2() = default;

std::int32_t CkosfFFTSSE2::createFft (CkosfFFT_If** object, std::int32_t requestedBlockSize, std::int32_t zeroPad, std::int32_t requestedWindowType)
{
    return kosf::createFftOf<CkosfFFTSSE2> (object, requestedBlockSize, zeroPad, requestedWindowType);
}

std::int32_t CkosfFFTSSE2::destroyFft (CkosfFFT_If** object)
{
    return kosf::destroyFftOf<CkosfFFTSSE2> (object);
}
