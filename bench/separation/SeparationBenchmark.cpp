// One hop of a stereo signal through the separation chain, beside the same hop as a bare
// FFTW STFT round trip (Hann window, forward and inverse real FFT per channel, overlap-add).
// The goal is the chain within 1.5 times the bare STFT at every frame length: compare
// SeparationChain/<N> with BareStft/<N> of the same run.
//
// Both sides plan with FFTW_ESTIMATE, as the vector layer does, so the ratio measures the
// chain's own work and not a difference in planning.

#include "kostrel/separation/StereoSeparationAlgorithm.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace
{

using namespace kostrel;

float sampleRateFor (int frameLength)
{
    switch (frameLength)
    {
        case 2048:
            return 22050.0f;
        case 4096:
            return 48000.0f;
        case 8192:
            return 96000.0f;
        case 16384:
            return 192000.0f;
        default:
            return 384000.0f;
    }
}

/** Stereo noise in which every sample has its own random pan, so the selection cuts. */
std::vector<std::vector<float>> stereoNoise (int numSamples)
{
    std::mt19937 random (17);
    std::uniform_real_distribution<float> sample (-1.0f, 1.0f), pan (0.0f, 1.0f);
    std::vector<std::vector<float>> channels (2, std::vector<float> (static_cast<size_t> (numSamples)));

    for (size_t i = 0; i < channels[0].size(); ++i)
    {
        const float s = sample (random), p = pan (random);
        channels[0][i] = s * std::cos (p * 1.5707964f);
        channels[1][i] = s * std::sin (p * 1.5707964f);
    }

    return channels;
}

/** The bare STFT: what any overlap-add spectral process of this frame length must do. */
class BareStft
{
public:
    explicit BareStft (int frameLength)
        : n (frameLength)
        , h (frameLength / 2)
    {
        window = fftwf_alloc_real (static_cast<size_t> (n));
        transformIn = fftwf_alloc_real (static_cast<size_t> (n));
        transformOut = fftwf_alloc_real (static_cast<size_t> (n));
        spectrum = fftwf_alloc_complex (static_cast<size_t> (n / 2 + 1));
        forward = fftwf_plan_dft_r2c_1d (n, transformIn, spectrum, FFTW_ESTIMATE);
        inverse = fftwf_plan_dft_c2r_1d (n, spectrum, transformOut, FFTW_ESTIMATE);

        for (int i = 0; i < n; ++i)
            window[i] = 0.5f - 0.5f * std::cos (6.2831855f * static_cast<float> (i) / static_cast<float> (n));

        for (auto& channel : channels)
        {
            channel.frame.assign (static_cast<size_t> (n), 0.0f);
            channel.accumulator.assign (static_cast<size_t> (n), 0.0f);
        }
    }

    ~BareStft()
    {
        fftwf_destroy_plan (forward);
        fftwf_destroy_plan (inverse);
        fftwf_free (window);
        fftwf_free (transformIn);
        fftwf_free (transformOut);
        fftwf_free (spectrum);
    }

    void processHop (const float* const* input, float* const* output)
    {
        const float scale = 1.0f / static_cast<float> (n);

        for (size_t c = 0; c < 2; ++c)
        {
            auto& channel = channels[c];
            float* frame = channel.frame.data();
            float* accumulator = channel.accumulator.data();

            std::memmove (frame, frame + h, sizeof (float) * static_cast<size_t> (n - h));
            std::memcpy (frame + (n - h), input[c], sizeof (float) * static_cast<size_t> (h));

            for (int i = 0; i < n; ++i)
                transformIn[i] = frame[i] * window[i];

            fftwf_execute (forward);
            fftwf_execute (inverse);

            for (int i = 0; i < n; ++i)
                accumulator[i] += transformOut[i] * scale;

            std::memcpy (output[c], accumulator, sizeof (float) * static_cast<size_t> (h));
            std::memmove (accumulator, accumulator + h, sizeof (float) * static_cast<size_t> (n - h));
            std::memset (accumulator + (n - h), 0, sizeof (float) * static_cast<size_t> (h));
        }
    }

private:
    struct Channel
    {
        std::vector<float> frame, accumulator;
    };

    int n, h;
    float* window;
    float* transformIn;
    float* transformOut;
    fftwf_complex* spectrum;
    fftwf_plan forward, inverse;
    Channel channels[2];
};

void bareStftHop (benchmark::State& state)
{
    const int n = static_cast<int> (state.range (0));
    const int h = n / 2;
    BareStft stft (n);
    const auto input = stereoNoise (h);
    std::vector<std::vector<float>> output (2, std::vector<float> (static_cast<size_t> (h)));
    const float* in[] = {input[0].data(), input[1].data()};
    float* out[] = {output[0].data(), output[1].data()};

    for (auto _ : state)
    {
        stft.processHop (in, out);
        benchmark::DoNotOptimize (out[0][0]);
    }
}

/** Runs the separation for one hop at a time, with a selection in the middle of the plane. */
void separationChainHop (benchmark::State& state)
{
    const int n = static_cast<int> (state.range (0));
    const int h = n / 2;
    const float sampleRate = sampleRateFor (n);

    StereoSeparationAlgorithm separation;
    separation.prepare (separation.makeParameters (sampleRate), true);
    separation.setParameter ("attenuationInDb", any (30.0f));
    separation.setParameter ("transitionLength", any (0.25f));
    separation.setParameter ("selection", any (StereoSeparationIf::FrequencyAzimuthRectangle{FloatRange (sampleRate * 0.125f, sampleRate * 0.375f),
                                                                                             FloatRange (-0.5f, 0.5f)}));

    auto input = stereoNoise (h);
    std::vector<std::vector<float>> output (2, std::vector<float> (static_cast<size_t> (h)));
    float* in[] = {input[0].data(), input[1].data()};
    float* out[] = {output[0].data(), output[1].data()};

    MultiChannel<Vector<float>> inputBuffer, outputBuffer;
    inputBuffer.wrapChannelPointers (ChannelLayouts::stereo(), h, in, false);
    outputBuffer.wrapChannelPointers (ChannelLayouts::stereo(), h, out, false);

    for (auto _ : state)
    {
        separation.process (inputBuffer, outputBuffer);
        benchmark::DoNotOptimize (out[0][0]);
    }
}

} // namespace

BENCHMARK (bareStftHop)->Name ("BareStft")->RangeMultiplier (2)->Range (2048, 32768)->Unit (benchmark::kMicrosecond);
BENCHMARK (separationChainHop)->Name ("SeparationChain")->RangeMultiplier (2)->Range (2048, 32768)->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();
