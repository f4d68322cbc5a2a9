#pragma once

#include "tova/processor/Processor.h"

#include <functional>
#include <random>
#include <vector>

namespace tova::test
{
using kostrel::TOVA::Processor;
using Signal = std::vector<float>;

/** What came out of the processor's two output buses; a channel the bus does not have
    stays empty. */
struct Rendered
{
    Signal main[2];
    Signal inverted[2];
};

/** Prepares the processor as a host does: the rate and block size first, then prepareToPlay. */
inline void prepare (juce::AudioProcessor& processor, double sampleRate, int maximumBlockSize)
{
    processor.setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
    processor.prepareToPlay (sampleRate, maximumBlockSize);
}

/** Sets the four range parameters and Invert to plain values. */
inline void setSelection (Processor& processor, float lo, float hi, float left, float right, bool invert = false)
{
    *processor.getFreqLowParameter() = lo;
    *processor.getFreqHighParameter() = hi;
    *processor.getAzimuthLeftParameter() = left;
    *processor.getAzimuthRightParameter() = right;
    *processor.getInvertParameter() = invert;
}

/** The entry point through which the host hands over each block. */
enum class HostCall
{
    processBlock,
    processBlockBypassed
};

/** Runs the input through the processor in blocks whose lengths come from blockSize
    (called with the block's index), the way a host lays out its process buffer. */
inline Rendered render (juce::AudioProcessor& processor, const Signal& left, const Signal& right,
                        const std::function<int (int)>& blockSize, HostCall call = HostCall::processBlock)
{
    const auto numChannels = juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
    const auto inChannels = processor.getChannelCountOfBus (true, 0);
    const int outChannels[2] = {processor.getChannelCountOfBus (false, 0), processor.getChannelCountOfBus (false, 1)};
    const auto total = (int) left.size();

    Rendered out;

    for (int bus = 0; bus < 2; ++bus)
        for (int c = 0; c < juce::jmin (2, outChannels[bus]); ++c)
            (bus == 0 ? out.main : out.inverted)[c].reserve ((size_t) total);

    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;

    for (int start = 0, index = 0; start < total; ++index)
    {
        const auto n = juce::jmin (blockSize (index), total - start);
        buffer.setSize (numChannels, n, false, false, true);
        buffer.clear();

        for (int c = 0; c < juce::jmin (2, inChannels); ++c)
            buffer.copyFrom (processor.getChannelIndexInProcessBlockBuffer (true, 0, c), 0,
                             (c == 0 ? left : right).data() + start, n);

        if (call == HostCall::processBlockBypassed)
            processor.processBlockBypassed (buffer, midi);
        else
            processor.processBlock (buffer, midi);

        for (int bus = 0; bus < 2; ++bus)
        {
            for (int c = 0; c < juce::jmin (2, outChannels[bus]); ++c)
            {
                const auto* data = buffer.getReadPointer (processor.getChannelIndexInProcessBlockBuffer (false, bus, c));
                auto& target = (bus == 0 ? out.main : out.inverted)[c];
                target.insert (target.end(), data, data + n);
            }
        }

        start += n;
    }

    return out;
}

inline Rendered render (juce::AudioProcessor& processor, const Signal& left, const Signal& right, int blockSize,
                        HostCall call = HostCall::processBlock)
{
    return render (
        processor, left, right, [blockSize] (int)
        { return blockSize; },
        call);
}

/** Uniform white noise in [-amplitude, amplitude]. */
inline Signal makeNoise (size_t length, unsigned seed, float amplitude = 0.5f)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> dist (-amplitude, amplitude);
    Signal s (length);

    for (auto& x : s)
        x = dist (random);

    return s;
}

/** A few steady tones well below half the sample rate, so that nothing lies in the bin
    at exactly half the rate; the gain sets each tone's level in this channel. */
inline Signal makeTones (size_t length, double sampleRate, const std::vector<std::pair<double, float>>& tones)
{
    Signal s (length, 0.0f);

    for (size_t t = 0; t < length; ++t)
    {
        double sum = 0.0;

        for (size_t k = 0; k < tones.size(); ++k)
            sum += (double) tones[k].second * std::sin (2.0 * juce::MathConstants<double>::pi * tones[k].first * (double) t / sampleRate + (double) k);

        s[t] = (float) sum;
    }

    return s;
}

/** Raises the start of the signal smoothly over fadeLength samples, so that its onset
    has no content near half the sample rate. */
inline Signal fadedIn (Signal s, size_t fadeLength)
{
    for (size_t t = 0; t < juce::jmin (fadeLength, s.size()); ++t)
        s[t] *= (float) (0.5 - 0.5 * std::cos (juce::MathConstants<double>::pi * (double) t / (double) fadeLength));

    return s;
}

/** The input delayed by latency samples, zeros before it. */
inline Signal delayed (const Signal& input, int latency)
{
    Signal s (input.size(), 0.0f);

    for (size_t t = (size_t) latency; t < input.size(); ++t)
        s[t] = input[t - (size_t) latency];

    return s;
}

/** 20 log10 of the RMS of (actual - expected) over the RMS of expected, from sample `from`. */
inline double errorInDb (const Signal& actual, const Signal& expected, size_t from)
{
    double error = 0.0, reference = 0.0;

    for (size_t t = from; t < expected.size(); ++t)
    {
        const auto d = (double) actual[t] - (double) expected[t];
        error += d * d;
        reference += (double) expected[t] * (double) expected[t];
    }

    return 10.0 * std::log10 ((error + 1.0e-300) / (reference + 1.0e-300));
}

/** 10 log10 of the energy of signal over the energy of reference. */
inline double levelInDb (const Signal& signal, const Signal& reference)
{
    double energy = 0.0, referenceEnergy = 0.0;

    for (auto x : signal)
        energy += (double) x * (double) x;

    for (auto x : reference)
        referenceEnergy += (double) x * (double) x;

    return 10.0 * std::log10 ((energy + 1.0e-300) / (referenceEnergy + 1.0e-300));
}

inline float peak (const Signal& s, size_t from = 0, size_t to = SIZE_MAX)
{
    float p = 0.0f;

    for (size_t t = from; t < juce::jmin (to, s.size()); ++t)
        p = juce::jmax (p, std::abs (s[t]));

    return p;
}

inline bool allFinite (const Signal& s, size_t from = 0)
{
    for (size_t t = from; t < s.size(); ++t)
        if (!std::isfinite (s[t]))
            return false;

    return true;
}
} // namespace tova::test
