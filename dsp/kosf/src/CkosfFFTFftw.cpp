#include "CkosfFFTClasses.h"
#include "FftFactory.h"
#include "kosf/VectorMemory.h"
#include "kosf/VectorPrimitiveTable.h"

#include <cstring>
#include <fftw3.h>
#include <mutex>

namespace
{
/** FFTW's planner keeps process-wide state and is not thread-safe: every plan creation
    and destruction of ours goes through this one lock. Executing a plan needs none.

    The host may load other code that plans with the same shared FFTW library on its own
    threads, which our lock cannot see; FFTW is asked once to serialise its planner for
    every caller in the process.
*/
std::mutex& plannerMutex()
{
    static std::mutex mutex;
    static const bool plannerIsThreadSafe = []
    { fftwf_make_planner_thread_safe(); return true; }();
    (void) plannerIsThreadSafe;
    return mutex;
}

// Chosen by measurement on an AVX-512 Xeon, r2c + c2r for N = 2048 / 8192 / 32768:
// FFTW_ESTIMATE plans both in 2-4 ms and round-trips in 4.8 / 23 / 121 us; FFTW_MEASURE
// round-trips in 3.6 / 16 / 82 us but spends 0.3 / 0.5 / 1.0 s planning the first object
// of a size (and still 0.1-0.5 s with its search narrowed; a planner time limit only buys
// estimate-quality plans). A second of stalled prepare is worth far more than the few tens
// of microseconds per hop that measuring would save, so plans are estimated.
constexpr unsigned plannerFlags = FFTW_ESTIMATE;

fftwf_complex* asComplex (float* data) noexcept
{
    return reinterpret_cast<fftwf_complex*> (data);
}

std::size_t bytesOf (std::int32_t floats) noexcept
{
    return sizeof (float) * static_cast<std::size_t> (floats);
}
} // namespace

CkosfFFTFftw::CkosfFFTFftw (std::int32_t blockSizeToUse, std::int32_t fftSizeToUse, std::int32_t windowTypeToUse) noexcept
    : windowType (windowTypeToUse)
{
    blockSize = blockSizeToUse;
    fftSize = fftSizeToUse;
    statusWord = 0;
}

CkosfFFTFftw::~CkosfFFTFftw()
{
    freeTransform();
    VectorPrimitiveTable.freeFloats (&transformBuffer);
    VectorPrimitiveTable.freeFloats (&spectrumBuffer);
}

void CkosfFFTFftw::init()
{
    window = VectorPrimitiveTable.allocateFloats (blockSize);
    // A window type without a shape leaves the window as allocated: silent, not garbage.
    VectorPrimitiveTable.zero (window, blockSize);
    transformBuffer = VectorPrimitiveTable.allocateFloats (fftSize);
    spectrumBuffer = VectorPrimitiveTable.allocateFloats (fftSize + 2);
    makeWindow (windowType);
    statusWord |= initTransform();
    VectorPrimitiveTable.zero (transformBuffer, fftSize);
    VectorPrimitiveTable.zero (spectrumBuffer, fftSize + 2);
}

std::int32_t CkosfFFTFftw::initTransform()
{
    const std::lock_guard<std::mutex> lock (plannerMutex());

    // A measuring planner would write to the arrays it is given; init clears them afterwards.
    forwardPlan = fftwf_plan_dft_r2c_1d (fftSize, transformBuffer, asComplex (spectrumBuffer),
                                         plannerFlags | FFTW_PRESERVE_INPUT);
    inversePlan = fftwf_plan_dft_c2r_1d (fftSize, asComplex (spectrumBuffer), transformBuffer,
                                         plannerFlags | FFTW_DESTROY_INPUT);

    return forwardPlan != nullptr && inversePlan != nullptr ? 0 : kosfStatusInitFailed;
}

void CkosfFFTFftw::freeTransform()
{
    if (forwardPlan == nullptr && inversePlan == nullptr)
        return;

    const std::lock_guard<std::mutex> lock (plannerMutex());

    if (forwardPlan != nullptr)
        fftwf_destroy_plan (forwardPlan);

    if (inversePlan != nullptr)
        fftwf_destroy_plan (inversePlan);

    forwardPlan = nullptr;
    inversePlan = nullptr;
}

void CkosfFFTFftw::forward (float* out, const float* in)
{
    const bool transformInputAsItIs = blockSize == fftSize && windowType == windowRectangular && fftwf_alignment_of (const_cast<float*> (in)) == fftwf_alignment_of (transformBuffer);

    if (transformInputAsItIs)
    {
        // The forward plan preserves its input, so the caller's block is read in place.
        fftwf_execute_dft_r2c (forwardPlan, const_cast<float*> (in), asComplex (spectrumBuffer));
    }
    else
    {
        std::memcpy (transformBuffer, in, bytesOf (blockSize));

        if (fftSize > blockSize)
            std::memset (transformBuffer + blockSize, 0, bytesOf (fftSize - blockSize));

        if (windowType != windowRectangular)
            VectorPrimitiveTable.multiply (transformBuffer, window, blockSize);

        fftwf_execute_dft_r2c (forwardPlan, transformBuffer, asComplex (spectrumBuffer));
    }

    // FFTW's half spectrum is the packed layout except that slot 1 holds Im X0 (always 0)
    // and the Nyquist value sits after the last packed pair.
    std::memcpy (out, spectrumBuffer, bytesOf (fftSize));
    out[1] = spectrumBuffer[fftSize];
}

void CkosfFFTFftw::inverse (float* out, const float* in)
{
    std::memcpy (spectrumBuffer, in, bytesOf (fftSize));
    spectrumBuffer[1] = 0.0f;
    spectrumBuffer[fftSize] = in[1];
    spectrumBuffer[fftSize + 1] = 0.0f;

    if (blockSize == fftSize && fftwf_alignment_of (out) == fftwf_alignment_of (transformBuffer))
    {
        fftwf_execute_dft_c2r (inversePlan, asComplex (spectrumBuffer), out);
    }
    else
    {
        fftwf_execute_dft_c2r (inversePlan, asComplex (spectrumBuffer), transformBuffer);
        std::memcpy (out, transformBuffer, bytesOf (blockSize));
    }
}

CkosfFFTSSE3::CkosfFFTSSE3 (std::int32_t blockSizeToUse, std::int32_t fftSizeToUse, std::int32_t windowTypeToUse) noexcept
    : CkosfFFTFftw (blockSizeToUse, fftSizeToUse, windowTypeToUse)
{
}

CkosfFFTSSE3::~CkosfFFTSSE3() = default;

std::int32_t CkosfFFTSSE3::createFft (CkosfFFT_If** object, std::int32_t requestedBlockSize, std::int32_t zeroPad, std::int32_t requestedWindowType)
{
    return kosf::createFftOf<CkosfFFTSSE3> (object, requestedBlockSize, zeroPad, requestedWindowType);
}

std::int32_t CkosfFFTSSE3::destroyFft (CkosfFFT_If** object)
{
    return kosf::destroyFftOf<CkosfFFTSSE3> (object);
}

CkosfFFTSSE4::CkosfFFTSSE4 (std::int32_t blockSizeToUse, std::int32_t fftSizeToUse, std::int32_t windowTypeToUse) noexcept
    : CkosfFFTFftw (blockSizeToUse, fftSizeToUse, windowTypeToUse)
{
}

CkosfFFTSSE4::~CkosfFFTSSE4() = default;

std::int32_t CkosfFFTSSE4::createFft (CkosfFFT_If** object, std::int32_t requestedBlockSize, std::int32_t zeroPad, std::int32_t requestedWindowType)
{
    return kosf::createFftOf<CkosfFFTSSE4> (object, requestedBlockSize, zeroPad, requestedWindowType);
}

std::int32_t CkosfFFTSSE4::destroyFft (CkosfFFT_If** object)
{
    return kosf::destroyFftOf<CkosfFFTSSE4> (object);
}

CkosfFFTAVX::CkosfFFTAVX (std::int32_t blockSizeToUse, std::int32_t fftSizeToUse, std::int32_t windowTypeToUse) noexcept
    : CkosfFFTFftw (blockSizeToUse, fftSizeToUse, windowTypeToUse)
{
}

CkosfFFTAVX::~CkosfFFTAVX() = default;

std::int32_t CkosfFFTAVX::createFft (CkosfFFT_If** object, std::int32_t requestedBlockSize, std::int32_t zeroPad, std::int32_t requestedWindowType)
{
    return kosf::createFftOf<CkosfFFTAVX> (object, requestedBlockSize, zeroPad, requestedWindowType);
}

std::int32_t CkosfFFTAVX::destroyFft (CkosfFFT_If** object)
{
    return kosf::destroyFftOf<CkosfFFTAVX> (object);
}
