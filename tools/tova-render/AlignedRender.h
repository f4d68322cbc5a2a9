#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace tova::render
{
/** Where the input of a render comes from: fills channels 0 and 1 of the destination
    with numSamples samples starting at the given input position. Returns false on a read
    error. */
using InputReader = std::function<bool (juce::AudioBuffer<float>& destination, juce::int64 position, int numSamples)>;

/** Receives aligned output: numSamples of the main output and of "InvOut", each in
    channels 0 and 1 of its buffer, for consecutive input positions. Returns false on a
    write error. */
using OutputWriter = std::function<bool (const juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>& residual, int numSamples)>;

/** Told the fraction of the render done so far, now and then. */
using ProgressListener = std::function<void (double fraction)>;

/** Asked before each block whether to give up the render where it is. */
using StopQuery = std::function<bool()>;

struct RenderResult
{
    bool ok = false;
    juce::String error;
    double processingSeconds = 0.0; ///< time spent inside the plug-in's processBlock
    juce::int64 samplesWritten = 0;
};

/** Runs inputLength samples through a prepared, stereo-in plug-in with a main and an
    "InvOut" output, in blocks of at most blockSize, and hands on exactly inputLength
    output samples that line up with the input: the first latencySamples samples the
    plug-in produces are dropped, and as many zeros are fed after the input so that its
    end comes out (the tail is flushed). A stop request ends it early, as a failure. */
RenderResult renderAligned (juce::AudioPluginInstance& plugin, int latencySamples, juce::int64 inputLength,
                            int blockSize, const InputReader& read, const OutputWriter& write,
                            const ProgressListener& progress = {}, const StopQuery& shouldStop = {});
} // namespace tova::render
