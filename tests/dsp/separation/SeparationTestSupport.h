#pragma once

// Signals, buffers and small algorithms shared by the separation tests.

#include "kostrel/framework/Algorithm.h"
#include "kostrel/framework/AlgorithmExtensions.h"
#include "kostrel/framework/MultiChannel.h"
#include "kostrel/framework/MultiChannelLayout.h"

#include "kosf/VectorPrimitiveTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tova::test
{

/** The per-bin kernels follow the vector layer's level: AVX at level 6 and above, SSE2
    below. Setting the level for a scope lets one processor run both. */
class ScopedKernelLevel
{
public:
    explicit ScopedKernelLevel (std::int32_t level)
        : saved (vectorPrimitiveLevel)
    {
        vectorPrimitiveLevel = level;
    }
    ~ScopedKernelLevel() { vectorPrimitiveLevel = saved; }

    ScopedKernelLevel (const ScopedKernelLevel&) = delete;
    ScopedKernelLevel& operator= (const ScopedKernelLevel&) = delete;

private:
    std::int32_t saved;
};

/** The kernel levels this processor can run: the SSE2 baseline, and AVX when it has it. */
inline std::vector<std::int32_t> kernelLevels()
{
    if (vectorPrimitiveLevel >= 6)
        return {6, 3};

    return {3};
}

using Samples = kostrel::MultiChannel<Vector<float>>;
using Spectra = kostrel::MultiChannel<ComplexVector>;

inline std::vector<float> whiteNoise (int numSamples, unsigned seed, float amplitude = 0.5f)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> sample (-amplitude, amplitude);
    std::vector<float> noise (static_cast<size_t> (numSamples));

    for (auto& s : noise)
        s = sample (random);

    return noise;
}

/** A logarithmic sine sweep from f0 to f1 over the whole length. */
inline std::vector<float> sweep (int numSamples, double sampleRate, double f0, double f1, float amplitude = 0.5f)
{
    std::vector<float> signal (static_cast<size_t> (numSamples));
    const double duration = numSamples / sampleRate;
    const double k = std::log (f1 / f0);
    double phase = 0.0;

    for (int i = 0; i < numSamples; ++i)
    {
        const double t = i / sampleRate;
        const double frequency = f0 * std::exp (k * t / duration);
        phase += 2.0 * M_PI * frequency / sampleRate;
        signal[static_cast<size_t> (i)] = amplitude * static_cast<float> (std::sin (phase));
    }

    return signal;
}

inline std::vector<float> sine (int numSamples, double sampleRate, double frequency, float amplitude)
{
    std::vector<float> signal (static_cast<size_t> (numSamples));

    for (int i = 0; i < numSamples; ++i)
        signal[static_cast<size_t> (i)] = amplitude * static_cast<float> (std::sin (2.0 * M_PI * frequency * i / sampleRate));

    return signal;
}

/** The energy of error relative to the energy of reference, in dB. */
inline double errorInDb (const std::vector<float>& reference, const std::vector<float>& actual, size_t from, size_t to)
{
    double signal = 0.0, error = 0.0;

    for (size_t i = from; i < to; ++i)
    {
        const double expected = reference[i], difference = double (actual[i]) - expected;
        signal += expected * expected;
        error += difference * difference;
    }

    return 10.0 * std::log10 (error / signal);
}

/** The RMS level of a stretch of a signal, in dB. */
inline double levelInDb (const std::vector<float>& signal, size_t from, size_t to)
{
    double sum = 0.0;

    for (size_t i = from; i < to; ++i)
        sum += double (signal[i]) * double (signal[i]);

    return 10.0 * std::log10 (sum / double (to - from));
}

/** A multichannel view of numSamples samples at offset of each of some vectors (host-style
    blocks), rebuilt for every block without allocating. */
class BlockView
{
public:
    BlockView (std::vector<std::vector<float>>& channelsToView, const kostrel::MultiChannelLayout& layoutToUse)
        : channels (channelsToView)
        , layout (layoutToUse)
        , pointers (channelsToView.size())
    {
    }

    Samples& at (int offset, int numSamples)
    {
        for (size_t c = 0; c < channels.size(); ++c)
            pointers[c] = channels[c].data() + offset;

        view.wrapChannelPointers (layout, numSamples, pointers.data(), false);
        return view;
    }

private:
    std::vector<std::vector<float>>& channels;
    const kostrel::MultiChannelLayout& layout;
    std::vector<float*> pointers;
    Samples view;
};

/** A stereo buffer of owned samples with the global "Stereo" layout. */
inline void allocateStereo (Samples& buffer, int numSamples)
{
    buffer.setLayout (kostrel::ChannelLayouts::stereo());
    buffer.allocate (kostrel::NumElementsSpecification::fixed (numSamples));
}

inline std::vector<float> samplesOf (const Vector<float>& v) { return std::vector<float> (v.data, v.data + v.size); }

//==============================================================================
/** A multichannel algorithm with a fixed block length that copies its input (times a gain)
    to its output, counts its calls and can claim a latency. */
class FixedBlockCopy : public kostrel::Algorithm<Samples, Samples>,
                       public kostrel::AlgorithmExtensions::IntroducesLatency
{
public:
    FixedBlockCopy (int blockLength, int latencyToReport = 0, int numChannelsRequired = -1)
        : Algorithm ("FixedBlockCopy", "copy")
        , blockSize (blockLength)
        , latency (latencyToReport)
        , numChannels (numChannelsRequired)
    {
    }

    InputSpecification inputSpecification() const override { return specification (inputBlockSize); }
    OutputSpecification outputSpecification() const override { return specification (outputBlockSize); }
    int getLatency() const override { return latency; }

    int blockSize;
    int inputBlockSize = -2; // -2: the block size; -1: any length
    int outputBlockSize = -2;
    int latency;
    int numChannels;
    int calls = 0;
    float gain = 1.0f;

protected:
    void processImpl (const Samples& input, Samples& output) override
    {
        ++calls;

        for (int c = 0; c < input.getNumChannels(); ++c)
        {
            const auto in = input.channel (c);
            const auto out = output.channel (c);

            for (int i = 0; i < std::min (in.size, out.size); ++i)
                out.data[i] = in.data[i] * gain;
        }
    }

private:
    InputSpecification specification (int length) const
    {
        InputSpecification spec;
        const int n = length == -2 ? blockSize : length;

        if (n >= 0)
            spec.numElements = kostrel::NumElementsSpecification::fixed (n);

        if (numChannels > 0)
            spec.numChannels = kostrel::NumElementsSpecification::fixed (numChannels);

        return spec;
    }
};

/** A spectral algorithm that copies every channel's spectrum unchanged. */
class SpectrumPassThrough : public kostrel::Algorithm<Spectra, Spectra>
{
public:
    SpectrumPassThrough()
        : Algorithm ("SpectrumPassThrough", "pass")
    {
    }

    int calls = 0;

protected:
    void processImpl (const Spectra& input, Spectra& output) override
    {
        ++calls;

        for (int c = 0; c < input.getNumChannels(); ++c)
        {
            const auto in = input.channel (c);
            const auto out = output.channel (c);
            std::copy (in.re, in.re + 2 * std::min (in.numBins, out.numBins), out.re);
        }
    }
};

/** A multichannel frame algorithm that copies frames unchanged, with an optional latency
    and a fixed frame length (-1: any). */
class FrameCopy : public kostrel::Algorithm<Samples, Samples>,
                  public kostrel::AlgorithmExtensions::IntroducesLatency
{
public:
    explicit FrameCopy (int frameLength = -1, int latencyToReport = 0)
        : Algorithm ("FrameCopy", "frames")
        , length (frameLength)
        , latency (latencyToReport)
    {
    }

    InputSpecification inputSpecification() const override
    {
        InputSpecification spec;

        if (length >= 0)
            spec.numElements = kostrel::NumElementsSpecification::fixed (length);

        return spec;
    }

    OutputSpecification outputSpecification() const override { return inputSpecification(); }
    int getLatency() const override { return latency; }

    int length;
    int latency;

protected:
    void processImpl (const Samples& input, Samples& output) override
    {
        for (int c = 0; c < input.getNumChannels(); ++c)
        {
            const auto in = input.channel (c);
            const auto out = output.channel (c);
            std::copy (in.data, in.data + std::min (in.size, out.size), out.data);
        }
    }
};

} // namespace tova::test
