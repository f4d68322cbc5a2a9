// The latency a host is told, and that it is the delay the audio really has.
#include "HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
/** Where an impulse fed at inputPosition comes out on the main output (the largest sample). */
int impulseArrival (juce::AudioPluginInstance& plugin, int inputPosition, int length)
{
    juce::AudioBuffer<float> input (2, length);
    input.clear();
    input.setSample (0, inputPosition, 1.0f);
    input.setSample (1, inputPosition, 1.0f);

    const auto out = tova::test::process (plugin, input, 512);
    int best = 0;

    for (int i = 1; i < length; ++i)
        if (std::abs (out.main.getSample (0, i)) > std::abs (out.main.getSample (0, best)))
            best = i;

    return best;
}

TEST (HostedLatency, ReportedAtEachRateAndEqualToTheRealDelay)
{
    // Rates in an order that makes the latency go up and down again on one instance, as
    // when a host changes its rate.
    const struct
    {
        double sampleRate;
        int latency;
    } rates[] = {{48000.0, 4096}, {22050.0, 2048}, {192000.0, 16384}, {44100.0, 4096}, {96000.0, 8192}};

    auto plugin = tova::test::loadTova();
    ASSERT_NE (plugin, nullptr);

    for (const auto& rate : rates)
    {
        SCOPED_TRACE (juce::String (rate.sampleRate) + " Hz");

        EXPECT_TRUE (tova::test::prepareAndAwaitLatency (*plugin, rate.sampleRate, 512))
            << "the host still reports " << plugin->getLatencySamples();
        EXPECT_EQ (plugin->getLatencySamples(), rate.latency);

        constexpr int impulseAt = 300;
        EXPECT_EQ (impulseArrival (*plugin, impulseAt, rate.latency + 8192), impulseAt + rate.latency);

        plugin->releaseResources();
    }
}

TEST (HostedLatency, MainOutputIsSilentUntilTheLatencyHasPassed)
{
    auto plugin = tova::test::loadTova();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (tova::test::prepareAndAwaitLatency (*plugin, 48000.0, 512));

    const auto latency = plugin->getLatencySamples();
    juce::AudioBuffer<float> input (2, latency + 2048);
    input.clear();
    tova::test::addPannedSine (input, 48000.0, 440.0, 0.8, 0.2);

    const auto out = tova::test::process (*plugin, input, 512);

    // Silent but for the FFT's rounding: more than 100 dB below the signal.
    EXPECT_LT (out.main.getMagnitude (0, latency), 0.8f * 1.0e-5f);
    EXPECT_GT (out.main.getMagnitude (latency, 2048), 0.1f);
}
} // namespace
