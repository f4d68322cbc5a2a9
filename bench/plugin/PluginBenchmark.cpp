// The plug-in as its format wrapper drives it: a processor from createPluginFilter, prepared
// with stereo in, main and InvOut out, processing a panned mixture under a narrow selection.
//
//   PluginProcess/<rate>/<block>   xRealTime: seconds of audio per second of CPU time
//   PluginHeapAfterPrepare/48000   heap bytes held after construction and prepare at 48 kHz:
//                                  by the first instance (with what the process shares) and by
//                                  each further one

#include <juce_audio_processors/juce_audio_processors.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <malloc.h>
#include <memory>
#include <vector>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
std::unique_ptr<juce::AudioProcessor> makePlugin()
{
    return std::unique_ptr<juce::AudioProcessor> (createPluginFilter());
}

void setPlain (juce::AudioProcessor& plugin, const juce::String& name, float value)
{
    for (auto* parameter : plugin.getParameters())
    {
        if (parameter->getName (64) == name)
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            parameter->setValueNotifyingHost (ranged != nullptr ? ranged->convertTo0to1 (value) : value);
        }
    }
}

/** Three sines at azimuth -0.6, 0 and +0.6 (constant-power panning), the middle one selected. */
void fillMixture (juce::AudioBuffer<float>& buffer, double sampleRate, juce::int64 start)
{
    const double frequencies[] = {330.0, 1000.0, 2700.0};
    const double azimuths[] = {-0.6, 0.0, 0.6};

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        double left = 0.0, right = 0.0;

        for (int s = 0; s < 3; ++s)
        {
            const auto angle = (azimuths[s] + 1.0) * juce::MathConstants<double>::pi / 4.0;
            const auto value = 0.3 * std::sin (juce::MathConstants<double>::twoPi * frequencies[s] * (double) (start + i) / sampleRate);
            left += std::cos (angle) * value;
            right += std::sin (angle) * value;
        }

        buffer.setSample (0, i, (float) left);
        buffer.setSample (1, i, (float) right);
    }
}

void PluginProcess (benchmark::State& state)
{
    const auto sampleRate = (double) state.range (0);
    const auto blockSize = (int) state.range (1);

    auto plugin = makePlugin();
    plugin->setRateAndBufferSizeDetails (sampleRate, blockSize);
    plugin->prepareToPlay (sampleRate, blockSize);
    setPlain (*plugin, "AzimuthRangeLeft", -0.2f);
    setPlain (*plugin, "AzimuthRangeRight", 0.2f);

    // A second of input, cycled, so the benchmark measures processing rather than signal making.
    const auto blocksPerCycle = juce::jmax (1, (int) sampleRate / blockSize);
    std::vector<juce::AudioBuffer<float>> inputs;

    for (int b = 0; b < blocksPerCycle; ++b)
    {
        inputs.emplace_back (2, blockSize);
        fillMixture (inputs.back(), sampleRate, (juce::int64) b * blockSize);
    }

    const auto bufferChannels = juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (bufferChannels, blockSize);
    juce::MidiBuffer midi;
    size_t next = 0;

    for (auto _ : state)
    {
        const auto& input = inputs[next];
        next = (next + 1) % inputs.size();
        buffer.copyFrom (0, 0, input, 0, 0, blockSize);
        buffer.copyFrom (1, 0, input, 1, 0, blockSize);
        plugin->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (2));
    }

    state.counters["xRealTime"] = benchmark::Counter ((double) state.iterations() * blockSize / sampleRate,
                                                      benchmark::Counter::kIsRate);
}

/** Bytes in use on the heap, over all malloc arenas (operator new, malloc and aligned
    allocations alike). */
double heapBytesInUse()
{
    const auto info = mallinfo2();
    return (double) (info.uordblks + info.hblkhd);
}

double heapHeldByNewInstance (std::vector<std::unique_ptr<juce::AudioProcessor>>& keep, double sampleRate, int blockSize)
{
    const auto before = heapBytesInUse();
    auto plugin = makePlugin();
    plugin->setRateAndBufferSizeDetails (sampleRate, blockSize);
    plugin->prepareToPlay (sampleRate, blockSize);
    const auto after = heapBytesInUse();
    keep.push_back (std::move (plugin));
    return after - before;
}

void PluginHeapAfterPrepare (benchmark::State& state)
{
    const auto sampleRate = (double) state.range (0);
    constexpr int blockSize = 512;
    constexpr int furtherInstances = 4;

    for (auto _ : state)
    {
        std::vector<std::unique_ptr<juce::AudioProcessor>> instances;
        const auto first = heapHeldByNewInstance (instances, sampleRate, blockSize);
        double further = 0.0;

        for (int i = 0; i < furtherInstances; ++i)
            further += heapHeldByNewInstance (instances, sampleRate, blockSize);

        state.counters["bytesFirstInstance"] = first;
        state.counters["bytesPerInstance"] = further / furtherInstances;
    }
}
} // namespace

BENCHMARK (PluginProcess)->Args ({48000, 512})->Args ({44100, 128})->Unit (benchmark::kMicrosecond);
BENCHMARK (PluginHeapAfterPrepare)->Arg (48000)->Iterations (1)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
