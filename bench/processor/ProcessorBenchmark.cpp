// The processor's processBlock as a host drives it, reported as a real-time factor:
// seconds of audio processed per second of CPU time ("xRealTime").
#include "tova/processor/Processor.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
// Parameters are set and the noise input is made before the loop, so only the two channel copies
// and processBlock are timed.
void processBlock (benchmark::State& state)
{
    // Created inside each run, so JUCE is initialised for the processor's whole lifetime at every
    // rate and block pair.
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto sampleRate = (double) state.range (0);
    const auto blockSize = (int) state.range (1);

    kostrel::TOVA::Processor processor;
    *processor.getFreqLowParameter() = 300.0f;
    *processor.getFreqHighParameter() = 6000.0f;
    *processor.getAzimuthLeftParameter() = -0.3f;
    *processor.getAzimuthRightParameter() = 0.4f;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    std::mt19937 random (1);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    // Only channels 0 and 1 of the four-channel buffer are refilled each iteration; the others
    // keep whatever processBlock left there.
    juce::AudioBuffer<float> input (2, blockSize), buffer (4, blockSize);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            input.setSample (c, i, noise (random));

    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        // Copying the fixed noise in each time stops the previous output from becoming the next
        // input.
        buffer.copyFrom (0, 0, input, 0, 0, blockSize);
        buffer.copyFrom (1, 0, input, 1, 0, blockSize);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    // At 48000 Hz with 512-sample blocks, each iteration is 512 / 48000 ≈ 10.7 ms of audio, so
    // 2000 iterations timed at 0.5 s report about 43.
    state.counters["xRealTime"] = benchmark::Counter ((double) state.iterations() * blockSize / sampleRate,
                                                      benchmark::Counter::kIsRate);
}

BENCHMARK (processBlock)
    ->ArgNames ({"rate", "block"})
    ->Args ({48000, 512})
    ->Args ({44100, 128})
    ->Args ({48000, 64})
    ->Args ({96000, 512})
    ->Unit (benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
