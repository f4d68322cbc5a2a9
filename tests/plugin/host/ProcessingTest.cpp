// Audio through the hosted plug-in: the default pass, selections on a panned mixture, bypass.
#include "HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
// One rate for loading and preparing; at 48000 Hz the expected latency is 4096 samples.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// A sine's frequency and its azimuth from -1 (left) to +1 (right), as addPannedSine takes them.
struct Source
{
    double frequency;
    double azimuth;
};

/** Three sources spread across the field, far enough apart in frequency that each one's
    bins hold only itself. */
const Source mixtureSources[] = {{330.0, -0.6}, {1000.0, 0.0}, {2700.0, 0.6}};

class HostedProcessing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Loading and preparing at the same rate and block size keeps the latency read below equal
        // to what process sees.
        plugin = tova::test::loadTova (sampleRate, blockSize);
        ASSERT_NE (plugin, nullptr);
        ASSERT_TRUE (tova::test::prepareAndAwaitLatency (*plugin, sampleRate, blockSize));
        // Every length and offset in these tests is a multiple of this reported value.
        latency = plugin->getLatencySamples();
    }

    juce::AudioBuffer<float> makeInput (const Source* sources, size_t count, int length) const
    {
        // Each source is added at amplitude 0.25 with phase zero at the buffer's start.
        juce::AudioBuffer<float> input (2, length);
        input.clear();

        for (size_t s = 0; s < count; ++s)
            tova::test::addPannedSine (input, sampleRate, sources[s].frequency, 0.25, sources[s].azimuth);

        return input;
    }

    /** The stretch of output that follows the input in steady state. */
    int settledStart() const { return latency + 2 * latency; }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    int latency = 0;
};

TEST_F (HostedProcessing, DefaultParametersGiveTheInputDelayedByTheLatency)
{
    // Hard left and hard right included: the default selection spans the whole field.
    const Source sources[] = {{110.0, -1.0}, {440.0, -0.5}, {1250.0, 0.0}, {3300.0, 0.3}, {9000.0, 1.0}};
    // Six latencies long (24576 samples at 48000 Hz); measuring starts at three latencies, leaving
    // the second half for comparison.
    const auto input = makeInput (sources, std::size (sources), latency * 6);

    const auto out = tova::test::process (*plugin, input, blockSize);
    const auto start = settledStart();
    const auto length = input.getNumSamples() - start;

    // The main output must match the input delayed by the latency to within -100 dB. The residual
    // must lie more than 100 dB below the input's RMS over the same stretch.
    EXPECT_LT (tova::test::differenceInDb (input, latency, out.main, start, length), -100.0);
    EXPECT_LT (tova::test::levelInDb (out.residual, start, length, tova::test::rms (input, start, length)), -100.0);
}

// One selection, given as plain parameter values, together with the level change expected for each
// of the three mixture sources.
struct SelectionCase
{
    const char* description;
    float freqLow, freqHigh, azimuthLeft, azimuthRight;
    bool invert;
    /** Expected level change of each mixture source on the main output, in dB: [min, max]. */
    double expected[3][2];
};

TEST_F (HostedProcessing, SelectionKeepsItsSourceAndAttenuatesTheOthers)
{
    // Beyond the 0.25 wide transition bands the selection attenuates by 30 dB; outside the
    // frequency range a bin is removed; inversion turns a gain g into 1 - g.
    const SelectionCase cases[] = {
        {"centre only", 0.0f, 20000.0f, -0.2f, 0.2f, false, {{-34, -27}, {-0.5, 0.5}, {-34, -27}}},
        {"left only", 0.0f, 20000.0f, -1.0f, -0.4f, false, {{-0.5, 0.5}, {-34, -27}, {-34, -27}}},
        {"around 1 kHz, whole field", 800.0f, 1500.0f, -1.0f, 1.0f, false, {{-200, -60}, {-0.5, 0.5}, {-200, -60}}},
        {"centre inverted", 0.0f, 20000.0f, -0.2f, 0.2f, true, {{-0.5, 0.0}, {-200, -60}, {-0.5, 0.0}}},
    };

    // The same input serves every case; only the parameters and the plug-in's state change between
    // runs.
    const auto input = makeInput (mixtureSources, 3, latency * 6);
    const auto start = settledStart();
    const auto length = input.getNumSamples() - start;

    for (const auto& selection : cases)
    {
        SCOPED_TRACE (selection.description);
        // Resetting before each case keeps the previous selection's processing state out of this
        // case's output.
        plugin->reset();
        tova::test::setPlainValue (*plugin, "FrequencyRangeLow", selection.freqLow);
        tova::test::setPlainValue (*plugin, "FrequencyRangeHigh", selection.freqHigh);
        tova::test::setPlainValue (*plugin, "AzimuthRangeLeft", selection.azimuthLeft);
        tova::test::setPlainValue (*plugin, "AzimuthRangeRight", selection.azimuthRight);
        // A switch is set through its normalised value directly, 1 meaning on.
        tova::test::parameterNamed (*plugin, "InvertSelection")->setValueNotifyingHost (selection.invert ? 1.0f : 0.0f);

        const auto out = tova::test::process (*plugin, input, blockSize);

        for (int s = 0; s < 3; ++s)
        {
            const auto& source = mixtureSources[s];
            // The input is measured at start - latency, so both amplitudes cover the same stretch
            // of signal, before and after its trip through the plug-in.
            const auto before = tova::test::stereoAmplitudeAt (input, start - latency, length, source.frequency, sampleRate);
            const auto after = tova::test::stereoAmplitudeAt (out.main, start, length, source.frequency, sampleRate);
            // The small offset keeps the log finite when a source is removed completely from the
            // main output.
            const auto changeDb = 20.0 * std::log10 ((after + 1.0e-12) / before);

            EXPECT_GE (changeDb, selection.expected[s][0]) << source.frequency << " Hz source";
            EXPECT_LE (changeDb, selection.expected[s][1]) << source.frequency << " Hz source";
        }

        // InvOut is the delayed input minus the main output, whatever the selection.
        juce::AudioBuffer<float> sum (out.main);
        // Main plus residual should rebuild the delayed input, whichever sources the selection
        // kept.
        sum.addFrom (0, 0, out.residual, 0, 0, sum.getNumSamples());
        sum.addFrom (1, 0, out.residual, 1, 0, sum.getNumSamples());
        EXPECT_LT (tova::test::differenceInDb (input, latency, sum, start, length), -100.0);
    }
}

TEST_F (HostedProcessing, HostBypassKeepsTheLatencyAndPassesTheDelayedInput)
{
    // A narrow selection is set first, so a bypass that still let the selection act would show up
    // as a difference from the delayed input.
    tova::test::setPlainValue (*plugin, "AzimuthRangeLeft", -0.2f);
    tova::test::setPlainValue (*plugin, "AzimuthRangeRight", 0.2f);
    plugin->getBypassParameter()->setValueNotifyingHost (1.0f);

    const auto input = makeInput (mixtureSources, 3, latency * 4);
    const auto out = tova::test::process (*plugin, input, blockSize);

    EXPECT_EQ (plugin->getLatencySamples(), latency);
    // The comparison starts at the latency, the first output sample that can carry input.
    EXPECT_LT (tova::test::differenceInDb (input, latency, out.main, latency, input.getNumSamples() - latency), -100.0);
    // Exactly zero, not merely quiet: while bypassed the residual bus must carry no signal at all.
    EXPECT_EQ (out.residual.getMagnitude (0, input.getNumSamples()), 0.0f) << "InvOut is silent while bypassed";
}

TEST_F (HostedProcessing, HostBlocksOfAnySizeGiveTheSameOutput)
{
    tova::test::setPlainValue (*plugin, "AzimuthRangeLeft", -0.2f);
    tova::test::setPlainValue (*plugin, "AzimuthRangeRight", 0.2f);

    const auto input = makeInput (mixtureSources, 3, latency * 4);
    // The reference comes from the freshly prepared instance in 512-sample blocks; each later run
    // is reset first so that it starts from the same state.
    const auto reference = tova::test::process (*plugin, input, blockSize);

    // Sizes of 1, 37 and 511 samples do not divide the latency evenly, so block edges fall at
    // different places within the plug-in's frames.
    for (const auto size : {1, 37, 511})
    {
        SCOPED_TRACE (size);
        plugin->reset();
        const auto out = tova::test::process (*plugin, input, size);
        const auto start = latency;
        const auto length = input.getNumSamples() - start;

        // With delay 0, both runs are compared sample for sample from the latency onwards.
        EXPECT_LT (tova::test::differenceInDb (reference.main, 0, out.main, start, length), -100.0);
        EXPECT_LT (tova::test::differenceInDb (reference.residual, 0, out.residual, start, length), -100.0);
    }
}
} // namespace
