#pragma once

#include "kosf/CkosfFFT.h"

#include <cstdint>

struct fftwf_plan_s;

/** The generic level's FFT: the portable real FFT, tables built on the first transform. */
class CkosfFFTGen : public CkosfFFT_If
{
public:
    CkosfFFTGen (std::int32_t blockSizeToUse, std::int32_t fftSizeToUse, std::int32_t windowTypeToUse) noexcept;
    ~CkosfFFTGen() override;

    void forward (float* out, const float* in) override;
    void inverse (float* out, const float* in) override;
    std::int32_t initTransform() override;
    void freeTransform() override;
    void init() override;

    static std::int32_t createFft (CkosfFFT_If** object, std::int32_t requestedBlockSize, std::int32_t zeroPad, std::int32_t requestedWindowType);
    static std::int32_t destroyFft (CkosfFFT_If** object);

    std::int32_t* ip = nullptr;
    float* w = nullptr;
    float* work = nullptr;
    std::int32_t windowType = 0;
};

/** The SSE2 level's FFT: the portable real FFT as well, since the level may use nothing
    beyond SSE2; its own class so that objects stay tied to the level that made them.
*/
class CkosfFFTSSE2 final : public CkosfFFTGen
{
public:
    using CkosfFFTGen::CkosfFFTGen;
    ~CkosfFFTSSE2() override;

    static std::int32_t createFft (CkosfFFT_If** object, std::int32_t requestedBlockSize, std::int32_t zeroPad, std::int32_t requestedWindowType);
    static std::int32_t destroyFft (CkosfFFT_If** object);
};

/** The FFTW-based transform of the SSE3, SSE4.2 and AVX levels, converting FFTW's
    half spectrum to and from the packed layout. Plans are made in initTransform under
    the process-wide planner lock; transforms only execute them.
*/
class CkosfFFTFftw : public CkosfFFT_If
{
public:
    ~CkosfFFTFftw() override;

    void forward (float* out, const float* in) override;
    void inverse (float* out, const float* in) override;
    std::int32_t initTransform() override;
    void freeTransform() override;
    void init() override;

    fftwf_plan_s* forwardPlan = nullptr;
    fftwf_plan_s* inversePlan = nullptr;
    float* spectrumBuffer = nullptr;  // fftSize + 2 floats: FFTW's N/2 + 1 interleaved bins
    float* transformBuffer = nullptr; // fftSize floats: input of forward, output of inverse
    std::int32_t windowType = 0;

protected:
    CkosfFFTFftw (std::int32_t blockSizeToUse, std::int32_t fftSizeToUse, std::int32_t windowTypeToUse) noexcept;
};

class CkosfFFTSSE3 final : public CkosfFFTFftw
{
public:
    CkosfFFTSSE3 (std::int32_t blockSizeToUse, std::int32_t fftSizeToUse, std::int32_t windowTypeToUse) noexcept;
    ~CkosfFFTSSE3() override;

    static std::int32_t createFft (CkosfFFT_If** object, std::int32_t requestedBlockSize, std::int32_t zeroPad, std::int32_t requestedWindowType);
    static std::int32_t destroyFft (CkosfFFT_If** object);
};

class CkosfFFTSSE4 final : public CkosfFFTFftw
{
public:
    CkosfFFTSSE4 (std::int32_t blockSizeToUse, std::int32_t fftSizeToUse, std::int32_t windowTypeToUse) noexcept;
    ~CkosfFFTSSE4() override;

    static std::int32_t createFft (CkosfFFT_If** object, std::int32_t requestedBlockSize, std::int32_t zeroPad, std::int32_t requestedWindowType);
    static std::int32_t destroyFft (CkosfFFT_If** object);
};

class CkosfFFTAVX final : public CkosfFFTFftw
{
public:
    CkosfFFTAVX (std::int32_t blockSizeToUse, std::int32_t fftSizeToUse, std::int32_t windowTypeToUse) noexcept;
    ~CkosfFFTAVX() override;

    static std::int32_t createFft (CkosfFFT_If** object, std::int32_t requestedBlockSize, std::int32_t zeroPad, std::int32_t requestedWindowType);
    static std::int32_t destroyFft (CkosfFFT_If** object);
};
