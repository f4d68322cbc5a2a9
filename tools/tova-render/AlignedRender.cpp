/*
 * Drives a prepared plug-in block by block, from a reader callback to a writer callback. It copies
 * the two input channels into the channels the plug-in's layout names, and copies the main and
 * InvOut channels back out. The loop covers inputLength plus latency samples: past the end of the
 * input it feeds silence, and output before the latency is dropped, so the writer gets exactly
 * inputLength aligned samples. The first read, write or stop failure ends it with an error text.
 */
#include "AlignedRender.h"

namespace tova::render
{
RenderResult renderAligned (juce::AudioPluginInstance& plugin, int latencySamples, juce::int64 inputLength,
                            int blockSize, const InputReader& read, const OutputWriter& write,
                            const ProgressListener& progress, const StopQuery& shouldStop)
{
    RenderResult result;
    jassert (blockSize > 0 && latencySamples >= 0 && inputLength >= 0);

    // Output bus 1 is the residual, and every channel lookup below assumes all three buses are
    // stereo.
    if (plugin.getBusCount (false) < 2 || plugin.getChannelCountOfBus (true, 0) != 2 || plugin.getChannelCountOfBus (false, 0) != 2 || plugin.getChannelCountOfBus (false, 1) != 2)
    {
        result.error = "the plug-in is not laid out as stereo in, stereo out and stereo InvOut";
        return result;
    }

    const int mainChannels[2] = {plugin.getChannelIndexInProcessBlockBuffer (false, 0, 0),
                                 plugin.getChannelIndexInProcessBlockBuffer (false, 0, 1)};
    const int residualChannels[2] = {plugin.getChannelIndexInProcessBlockBuffer (false, 1, 0),
                                     plugin.getChannelIndexInProcessBlockBuffer (false, 1, 1)};
    const int inputChannels[2] = {plugin.getChannelIndexInProcessBlockBuffer (true, 0, 0),
                                  plugin.getChannelIndexInProcessBlockBuffer (true, 0, 1)};

    // processBlock takes one shared buffer for inputs and outputs, so the buffer is as wide as the
    // larger side.
    const auto bufferChannels = juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    juce::AudioBuffer<float> processBuffer (bufferChannels, blockSize);
    juce::AudioBuffer<float> input (2, blockSize), main (2, blockSize), residual (2, blockSize);
    juce::MidiBuffer midi;

    const auto totalToProcess = inputLength + latencySamples;
    juce::int64 processed = 0;
    double lastReported = -1.0;

    while (processed < totalToProcess)
    {
        if (shouldStop != nullptr && shouldStop())
        {
            result.error = "the render was stopped at sample " + juce::String (processed);
            return result;
        }

        const auto numSamples = (int) juce::jmin ((juce::int64) blockSize, totalToProcess - processed);
        // This is how many samples of the block still come from the input, and the rest of the
        // block stays silent. Example: inputLength 1000, blockSize 512, processed 512 gives
        // fromInput 488.
        const auto fromInput = (int) juce::jlimit ((juce::int64) 0, (juce::int64) numSamples, inputLength - processed);

        input.clear();

        if (fromInput > 0 && !read (input, processed, fromInput))
        {
            result.error = "reading the input failed at sample " + juce::String (processed);
            return result;
        }

        processBuffer.clear();

        for (int ch = 0; ch < 2; ++ch)
            processBuffer.copyFrom (inputChannels[ch], 0, input, ch, 0, numSamples);

        // The view wraps processBuffer's memory without copying, so a short last block reaches the
        // plug-in at its true length.
        juce::AudioBuffer<float> block (processBuffer.getArrayOfWritePointers(), bufferChannels, numSamples);
        const auto started = juce::Time::getHighResolutionTicks();
        plugin.processBlock (block, midi);
        result.processingSeconds += juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - started);
        midi.clear();

        // Output sample k of the plug-in belongs to input sample k - latency.
        const auto skip = (int) juce::jlimit ((juce::int64) 0, (juce::int64) numSamples, (juce::int64) latencySamples - processed);
        // Example: with latency 100 and blockSize 64, the first block skips all 64 samples, the
        // second skips 36 and keeps 28, and later blocks keep everything.
        const auto keep = numSamples - skip;

        if (keep > 0)
        {
            for (int ch = 0; ch < 2; ++ch)
            {
                main.copyFrom (ch, 0, processBuffer, mainChannels[ch], skip, keep);
                residual.copyFrom (ch, 0, processBuffer, residualChannels[ch], skip, keep);
            }

            if (!write (main, residual, keep))
            {
                result.error = "writing the output failed";
                return result;
            }

            result.samplesWritten += keep;
        }

        processed += numSamples;

        if (progress != nullptr && totalToProcess > 0)
        {
            const auto fraction = (double) processed / (double) totalToProcess;

            // A report is made only after the fraction grows by at least a hundredth, and always
            // at the end. lastReported starts at -1, so the first block is reported.
            if (fraction - lastReported >= 0.01 || processed == totalToProcess)
            {
                progress (fraction);
                lastReported = fraction;
            }
        }
    }

    result.ok = true;
    return result;
}
} // namespace tova::render
