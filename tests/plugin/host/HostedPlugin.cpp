/*
 * Helpers for tests that host the built VST3 bundle through JUCE's own hosting, the way a host
 * does. A test locates and loads an instance, prepares it and waits for its asynchronous latency
 * report, sets parameters by name, and then drives audio through it in host-sized blocks. The
 * output is split into the main and residual buses. The remaining functions build test signals
 * (panned sines, fades) and measure results: single-bin amplitudes, error against a delayed
 * source, and levels in dB. Failures to load or find something are reported with gtest's
 * ADD_FAILURE and a null or empty result rather than by stopping the test.
 */
#include "HostedPlugin.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tova::test
{
juce::File builtBundle()
{
    // The path comes from the TOVA_VST3_BUNDLE macro, which the build must define when compiling
    // this file.
    return juce::File (TOVA_VST3_BUNDLE);
}

juce::File builtModule()
{
    // A fixed path inside the bundle, for the x86_64 Linux layout only.
    return builtBundle().getChildFile ("Contents/x86_64-linux/TOVA.so");
}

std::unique_ptr<juce::AudioPluginInstance> loadTova (double sampleRate, int blockSize)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    // Scanning the bundle path, as a host's plug-in scan would, fills types with every description
    // found in it.
    format.findAllTypesForFile (types, builtBundle().getFullPathName());

    if (types.isEmpty())
    {
        ADD_FAILURE() << "the host found no plug-in in " << builtBundle().getFullPathName();
        return nullptr;
    }

    juce::String error;
    // Only the first description is instantiated; on failure error receives JUCE's reason and
    // instance is null.
    auto instance = format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);

    if (instance == nullptr)
        ADD_FAILURE() << "the host could not create the plug-in: " << error;

    return instance;
}

int expectedLatency (double sampleRate)
{
    // Each band doubles the length, and a rate on a boundary falls into the higher band: 22050
    // gives 2048, 44100 and 48000 give 4096, 96000 gives 8192, 192000 gives 16384, and exactly
    // 32000 gives 4096.
    if (sampleRate < 32000.0)
        return 2048;
    if (sampleRate < 64000.0)
        return 4096;
    if (sampleRate < 128000.0)
        return 8192;
    if (sampleRate < 256000.0)
        return 16384;
    return 32768;
}

bool prepareAndAwaitLatency (juce::AudioPluginInstance& plugin, double sampleRate, int blockSize)
{
    plugin.prepareToPlay (sampleRate, blockSize);
    const auto expected = expectedLatency (sampleRate);
    // The host only learns of the new latency through the message loop, so the loop is run and
    // polled for up to 5000 ms; without it getLatencySamples would keep its old value.
    return runMessageLoopUntil ([&]
                                { return plugin.getLatencySamples() == expected; },
                                5000);
}

juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    // The first parameter whose name, read with up to 256 characters, matches exactly wins.
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (256) == name)
            return parameter;

    return nullptr;
}

void setPlainValue (juce::AudioPluginInstance& plugin, const juce::String& name, float value)
{
    auto* parameter = parameterNamed (plugin, name);

    if (parameter == nullptr)
    {
        ADD_FAILURE() << "no parameter named " << name;
        return;
    }

    // The plain value goes through the plug-in's own text parser with six decimals (-0.2f becomes
    // "-0.200000"), so the plug-in's range mapping, not this code, produces the normalised value
    // that the host is then notified of.
    parameter->setValueNotifyingHost (parameter->getValueForText (juce::String (value, 6)));
}

Outputs process (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input, int blockSize)
{
    const auto total = input.getNumSamples();
    // processBlock uses one buffer for inputs and outputs alike, so it needs as many channels as
    // the larger side. Each bus is capped at two channels. An absent output bus contributes none,
    // leaving its part of Outputs silent.
    const auto bufferChannels = juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    const auto inputChannels = juce::jmin (2, plugin.getChannelCountOfBus (true, 0));
    const int outputChannels[2] = {plugin.getBusCount (false) > 0 ? juce::jmin (2, plugin.getChannelCountOfBus (false, 0)) : 0,
                                   plugin.getBusCount (false) > 1 ? juce::jmin (2, plugin.getChannelCountOfBus (false, 1)) : 0};

    Outputs outputs;
    // Both outputs always have two channels, cleared so that channels the plug-in does not provide
    // stay at zero.
    outputs.main.setSize (2, total);
    outputs.residual.setSize (2, total);
    outputs.main.clear();
    outputs.residual.clear();

    juce::AudioBuffer<float> buffer (bufferChannels, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < total; start += blockSize)
    {
        const auto n = juce::jmin (blockSize, total - start);
        // The block borrows the one allocated buffer's channel pointers with only n samples, so
        // the last, shorter block needs no new allocation.
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), bufferChannels, n);
        // Clearing first keeps the previous block's output out of channels that receive no input.
        block.clear();

        for (int c = 0; c < inputChannels; ++c)
            block.copyFrom (plugin.getChannelIndexInProcessBlockBuffer (true, 0, c), 0, input, juce::jmin (c, input.getNumChannels() - 1), start, n);

        plugin.processBlock (block, midi);

        // Output is copied to the same positions the input came from, so the plug-in's latency
        // shows as a delay in Outputs.
        for (int bus = 0; bus < 2; ++bus)
            for (int c = 0; c < outputChannels[bus]; ++c)
                (bus == 0 ? outputs.main : outputs.residual)
                    .copyFrom (c, start, block, plugin.getChannelIndexInProcessBlockBuffer (false, bus, c), 0, n);
    }

    return outputs;
}

void addPannedSine (juce::AudioBuffer<float>& buffer, double sampleRate, double frequency, double amplitude, double azimuth)
{
    // Azimuth -1 gives angle 0, so the gains are (amplitude, 0); azimuth 0 gives pi/4, so each
    // gain is amplitude times about 0.707; +1 gives pi/2, so the gains are (0, amplitude). The
    // squared gains always sum to amplitude squared.
    const auto angle = (azimuth + 1.0) * juce::MathConstants<double>::pi / 4.0;
    const double gains[2] = {std::cos (angle) * amplitude, std::sin (angle) * amplitude};

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        // The phase counts from the buffer's first sample, so sines added to one buffer all start
        // at phase zero.
        const auto value = std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate);

        for (int c = 0; c < 2; ++c)
            buffer.addSample (c, i, (float) (gains[c] * value));
    }
}

void applyFades (juce::AudioBuffer<float>& buffer, int fadeLength)
{
    const auto length = buffer.getNumSamples();
    // The fade is capped at half the length so that the fade-in and fade-out never overlap; for
    // example, 100 samples with fadeLength 80 use 50.
    fadeLength = juce::jmin (fadeLength, length / 2);

    for (int i = 0; i < fadeLength; ++i)
    {
        // Sampling at i + 0.5 makes the gain rise from just above 0 to just below 1. The same gain
        // is applied to the mirrored sample at the end, giving a symmetric fade-out.
        const auto gain = (float) (0.5 - 0.5 * std::cos (juce::MathConstants<double>::pi * (i + 0.5) / fadeLength));

        for (int c = 0; c < buffer.getNumChannels(); ++c)
        {
            buffer.setSample (c, i, buffer.getSample (c, i) * gain);
            buffer.setSample (c, length - 1 - i, buffer.getSample (c, length - 1 - i) * gain);
        }
    }
}

double amplitudeAt (const juce::AudioBuffer<float>& buffer, int channel, int start, int length, double frequency, double sampleRate)
{
    // A 4-term Blackman-Harris window keeps the other, louder sources more than 90 dB out
    // of the estimate, so that a source removed by the plug-in measures as removed.
    double re = 0.0, im = 0.0, windowSum = 0.0;
    const auto* data = buffer.getReadPointer (channel);

    for (int i = 0; i < length; ++i)
    {
        const auto x = juce::MathConstants<double>::twoPi * i / (length - 1);
        const auto window = 0.35875 - 0.48829 * std::cos (x) + 0.14128 * std::cos (2.0 * x) - 0.01168 * std::cos (3.0 * x);
        // The reference phase is taken from the sample's absolute position in the buffer; only the
        // magnitude of the sum is used, so the choice of origin does not change the result.
        const auto phase = juce::MathConstants<double>::twoPi * frequency * (start + i) / sampleRate;
        re += window * (double) data[start + i] * std::cos (phase);
        im += window * (double) data[start + i] * std::sin (phase);
        windowSum += window;
    }

    // Dividing by the window's sum undoes its gain, and doubling accounts for the real sine's
    // energy being split between positive and negative frequency, so a sine of amplitude A exactly
    // at frequency measures about A.
    return 2.0 * std::sqrt (re * re + im * im) / windowSum;
}

double stereoAmplitudeAt (const juce::AudioBuffer<float>& buffer, int start, int length, double frequency, double sampleRate)
{
    const auto left = amplitudeAt (buffer, 0, start, length, frequency, sampleRate);
    const auto right = amplitudeAt (buffer, 1, start, length, frequency, sampleRate);
    // For a sine panned by addPannedSine with amplitude a, left and right are a cos t and a sin t,
    // so this gives a at any azimuth.
    return std::sqrt (left * left + right * right);
}

double differenceInDb (const juce::AudioBuffer<float>& delayedSource, int delay, const juce::AudioBuffer<float>& output,
                       int start, int length)
{
    double errorPower = 0.0, sourcePower = 0.0;

    for (int c = 0; c < 2; ++c)
    {
        for (int i = start; i < start + length; ++i)
        {
            // Output sample i is compared with source sample i - delay, so start must be at least
            // delay for the source index to stay in range.
            const auto source = (double) delayedSource.getSample (c, i - delay);
            const auto error = (double) output.getSample (c, i) - source;
            errorPower += error * error;
            sourcePower += source * source;
        }
    }

    // Ten times log10 of the power ratio is the same as 20 log10 of the RMS ratio. The tiny
    // offsets keep the log finite: both silent gives 0 dB, while identical signals give about -300
    // dB.
    return 10.0 * std::log10 ((errorPower + 1.0e-30) / (sourcePower + 1.0e-30));
}

double rms (const juce::AudioBuffer<float>& buffer, int start, int length)
{
    double power = 0.0;

    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = start; i < start + length; ++i)
            power += (double) buffer.getSample (c, i) * (double) buffer.getSample (c, i);

    // The mean is taken over every channel and sample of the stretch together.
    return std::sqrt (power / (buffer.getNumChannels() * (double) length));
}

double levelInDb (const juce::AudioBuffer<float>& buffer, int start, int length, double referenceRms)
{
    // The offset keeps silence at a finite, very low level; referenceRms must be non-zero.
    return 20.0 * std::log10 ((rms (buffer, start, length) + 1.0e-30) / referenceRms);
}
} // namespace tova::test
