// Forward + inverse real FFT per processor level beside raw FFTW r2c + c2r of the same size:
// FftRoundTrip/<level>/<N> against FftwRoundTrip/<N> (plans made as the FFT objects make
// theirs) and FftwMeasuredRoundTrip/<N> (FFTW_MEASURE plans, for what measuring would buy).
// Rectangular window, so the objects do no windowing the raw transform does not do.
// FFTW hands measured plans from its in-process wisdom even to estimating planners, so
// every estimate-planned run starts from forgotten wisdom to measure what it would get.

#include "CpuFeatures.h"
#include "kosf/CkosfFFT.h"
#include "kosf/VectorPrimitiveTable.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <random>
#include <string>
#include <vector>

namespace
{
struct Level
{
    const char* name;
    std::int32_t number;
    std::int32_t (*fill)();
};

const Level levels[] = {
    {"Generic", 0, setGenericVectorPrimitives},
    {"SSE2", 3, setSse2VectorPrimitives},
    {"SSE3", 4, setSse3VectorPrimitives},
    {"SSE42", 5, setSse42VectorPrimitives},
    {"AVX", 6, setAvxVectorPrimitives},
};

void fillWithNoise (float* data, std::int32_t n)
{
    std::mt19937 generator (1);
    std::uniform_real_distribution<float> distribution (-1.0f, 1.0f);

    for (std::int32_t i = 0; i < n; ++i)
        data[i] = distribution (generator);
}

void fftRoundTrip (benchmark::State& state, Level level, std::int32_t n)
{
    fftwf_forget_wisdom();
    level.fill();
    CkosfFFT_If* fft = nullptr;

    if (VectorPrimitiveTable.createFft (&fft, n, 1, CkosfFFT_If::windowRectangular) != kosfStatusOk)
    {
        state.SkipWithError ("createFft failed");
        return;
    }

    auto* signal = VectorPrimitiveTable.allocateFloats (n);
    auto* spectrum = VectorPrimitiveTable.allocateFloats (n);
    fillWithNoise (signal, n);
    const auto scale = 1.0f / static_cast<float> (n);

    for (auto _ : state)
    {
        fft->forward (spectrum, signal);
        fft->inverse (signal, spectrum);
        // Keeps the signal bounded, as the chain's own scaling does.
        VectorPrimitiveTable.multiplyScalar (signal, scale, n);
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * n);
    VectorPrimitiveTable.freeFloats (&signal);
    VectorPrimitiveTable.freeFloats (&spectrum);
    VectorPrimitiveTable.destroyFft (&fft);
}

void fftwRoundTrip (benchmark::State& state, std::int32_t n, unsigned flags)
{
    if ((flags & FFTW_ESTIMATE) != 0)
        fftwf_forget_wisdom();

    auto* signal = fftwf_alloc_real (static_cast<std::size_t> (n));
    auto* spectrum = fftwf_alloc_complex (static_cast<std::size_t> (n / 2 + 1));
    auto* forward = fftwf_plan_dft_r2c_1d (n, signal, spectrum, flags | FFTW_PRESERVE_INPUT);
    auto* inverse = fftwf_plan_dft_c2r_1d (n, spectrum, signal, flags | FFTW_DESTROY_INPUT);
    fillWithNoise (signal, n);
    const auto scale = 1.0f / static_cast<float> (n);

    for (auto _ : state)
    {
        fftwf_execute (forward);
        fftwf_execute (inverse);
        VectorPrimitiveTable.multiplyScalar (signal, scale, n);
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * n);
    fftwf_destroy_plan (forward);
    fftwf_destroy_plan (inverse);
    fftwf_free (signal);
    fftwf_free (spectrum);
}

const bool registered = []
{
    const auto machineLevel = kosf::bestVectorLevel (kosf::readCpuFeatures(), 6);

    for (std::int32_t n = 2048; n <= 32768; n *= 2)
    {
        for (const auto& level : levels)
            if (level.number == 0 || kosf::bestVectorLevel (kosf::readCpuFeatures(), level.number) == level.number)
                if (level.number <= machineLevel)
                    benchmark::RegisterBenchmark ((std::string ("FftRoundTrip/") + level.name + "/" + std::to_string (n)).c_str(),
                                                  fftRoundTrip, level, n);

        benchmark::RegisterBenchmark (("FftwRoundTrip/" + std::to_string (n)).c_str(), fftwRoundTrip, n, FFTW_ESTIMATE);
        benchmark::RegisterBenchmark (("FftwMeasuredRoundTrip/" + std::to_string (n)).c_str(), fftwRoundTrip, n, FFTW_MEASURE);
    }

    return true;
}();
} // namespace

BENCHMARK_MAIN();
