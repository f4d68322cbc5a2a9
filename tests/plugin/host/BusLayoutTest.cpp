// Buses as the host sees them, and which layouts the plug-in takes.
#include "HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
using Set = juce::AudioChannelSet;

// Checks the default bus setup: one input bus and two output buses, each named as listed, stereo
// now and by default, and enabled.
TEST (HostedBuses, InputOutputAndInvOutAreStereoAndEnabled)
{
    auto plugin = tova::test::loadTova();
    ASSERT_NE (plugin, nullptr);

    // getBusCount(true) counts input buses and false counts output buses; asserting both first
    // stops the test at once on a wrong bus count.
    ASSERT_EQ (plugin->getBusCount (true), 1);
    ASSERT_EQ (plugin->getBusCount (false), 2);

    // Each row picks a bus through getBus by direction and index; its name is also compared with
    // the bus's own name.
    const struct
    {
        bool isInput;
        int index;
        const char* name;
    } buses[] = {{true, 0, "Input"}, {false, 0, "Output"}, {false, 1, "InvOut"}};

    for (const auto& expected : buses)
    {
        // The same expectations run once per row, so the trace tags any failure with the bus it
        // came from.
        SCOPED_TRACE (expected.name);
        auto* bus = plugin->getBus (expected.isInput, expected.index);
        ASSERT_NE (bus, nullptr);
        EXPECT_EQ (bus->getName(), expected.name);
        EXPECT_EQ (bus->getCurrentLayout(), Set::stereo());
        EXPECT_EQ (bus->getDefaultLayout(), Set::stereo());
        EXPECT_TRUE (bus->isEnabled());
    }

    // With all three buses enabled as stereo, channel totals add up per direction: input 2, output
    // 2 (main) + 2 (InvOut) = 4.
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 2);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 4);
}

// One candidate layout: the input bus, the main output and the second output, plus whether the
// plug-in is expected to accept it.
struct LayoutCase
{
    const char* description;
    Set input;
    Set main;
    Set residual;
    bool accepted;
};

// The rows pin down the rule: the input may be mono, stereo or off; the main output must be at
// least as wide as the input, though it may be off; InvOut may be mono, stereo or off; 5.1 or LCR
// on any bus is refused.
const LayoutCase layoutCases[] = {
    {"stereo in, stereo out, stereo InvOut", Set::stereo(), Set::stereo(), Set::stereo(), true},
    {"stereo in, stereo out, mono InvOut", Set::stereo(), Set::stereo(), Set::mono(), true},
    {"stereo in, stereo out, InvOut off", Set::stereo(), Set::stereo(), Set::disabled(), true},
    {"mono in, stereo out, mono InvOut", Set::mono(), Set::stereo(), Set::mono(), true},
    {"mono in, stereo out, stereo InvOut", Set::mono(), Set::stereo(), Set::stereo(), true},
    {"mono in, mono out, mono InvOut", Set::mono(), Set::mono(), Set::mono(), true},
    {"input off, stereo out, stereo InvOut", Set::disabled(), Set::stereo(), Set::stereo(), true},
    {"stereo in, mono out", Set::stereo(), Set::mono(), Set::stereo(), false},
    // A VST3 host may switch any bus off, whatever the layout rule says.
    {"stereo in, main output off", Set::stereo(), Set::disabled(), Set::stereo(), true},
    {"stereo in, 5.1 out", Set::stereo(), Set::create5point1(), Set::stereo(), false},
    {"stereo in, LCR out", Set::stereo(), Set::createLCR(), Set::stereo(), false},
    {"stereo in, stereo out, 5.1 InvOut", Set::stereo(), Set::stereo(), Set::create5point1(), false},
    {"stereo in, stereo out, LCR InvOut", Set::stereo(), Set::stereo(), Set::createLCR(), false},
    {"5.1 in, stereo out", Set::create5point1(), Set::stereo(), Set::stereo(), false},
};

// Output buses are matched by index, so main is added before InvOut, in the order the plug-in
// declares them.
juce::AudioProcessor::BusesLayout makeLayout (const LayoutCase& layoutCase)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (layoutCase.input);
    layout.outputBuses.add (layoutCase.main);
    layout.outputBuses.add (layoutCase.residual);
    return layout;
}

// checkBusesLayoutSupported only asks, so every row, refused ones included, is tried; the current
// layouts are then read back to show they are still the stereo default.
TEST (HostedBuses, AcceptsMonoOrStereoInWithAWideEnoughMainOutput)
{
    auto plugin = tova::test::loadTova();
    ASSERT_NE (plugin, nullptr);

    for (const auto& layoutCase : layoutCases)
        EXPECT_EQ (plugin->checkBusesLayoutSupported (makeLayout (layoutCase)), layoutCase.accepted) << layoutCase.description;

    // Asking must not have changed the layout in use.
    EXPECT_EQ (plugin->getChannelLayoutOfBus (true, 0), Set::stereo());
    EXPECT_EQ (plugin->getChannelLayoutOfBus (false, 0), Set::stereo());
    EXPECT_EQ (plugin->getChannelLayoutOfBus (false, 1), Set::stereo());
}

// Returns false at the first sample whose magnitude is not below 10; written as !(x < 10) so a
// NaN, which compares false, also fails.
bool isFiniteAndBounded (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (!(std::abs (buffer.getSample (c, i)) < 10.0f))
                return false;

    return true;
}

// Each accepted layout is applied in turn to the same instance, then prepared, processed and
// released; refused rows are skipped because setBusesLayout would not take them.
TEST (HostedBuses, EveryAcceptedLayoutRuns)
{
    auto plugin = tova::test::loadTova();
    ASSERT_NE (plugin, nullptr);

    // One stereo signal, eight blocks of 512 samples (4096), is built once and reused for every
    // layout.
    juce::AudioBuffer<float> input (2, 8 * 512);
    input.clear();
    tova::test::addPannedSine (input, 48000.0, 500.0, 0.5, 0.3);

    for (const auto& layoutCase : layoutCases)
    {
        if (!layoutCase.accepted)
            continue;

        SCOPED_TRACE (layoutCase.description);
        // ASSERT ends the whole test at the first layout that cannot be set, since the steps after
        // it would otherwise run on the previous layout.
        ASSERT_TRUE (plugin->setBusesLayout (makeLayout (layoutCase)));
        // A layout change is followed by a fresh prepare at the same rate and block size used for
        // processing below.
        ASSERT_TRUE (tova::test::prepareAndAwaitLatency (*plugin, 48000.0, 512));
        tova::test::setPlainValue (*plugin, "AzimuthRangeLeft", -0.5f);

        const auto out = tova::test::process (*plugin, input, 512);

        EXPECT_TRUE (isFiniteAndBounded (out.main));
        EXPECT_TRUE (isFiniteAndBounded (out.residual));

        // Pairs with the prepare above, so the next setBusesLayout acts on a plug-in that is not
        // prepared.
        plugin->releaseResources();
    }
}

// Mono input, stereo main and mono InvOut: the one input channel must reach both main channels,
// and the residual must stay silent.
TEST (HostedBuses, MonoInputFeedsBothMainChannels)
{
    auto plugin = tova::test::loadTova();
    ASSERT_NE (plugin, nullptr);

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (Set::mono());
    layout.outputBuses.add (Set::stereo());
    layout.outputBuses.add (Set::mono());
    ASSERT_TRUE (plugin->setBusesLayout (layout));
    ASSERT_TRUE (tova::test::prepareAndAwaitLatency (*plugin, 48000.0, 512));

    // The buffer holds the latency plus four 4096-sample spans, so after skipping latency + 4096
    // samples, 3 × 4096 = 12288 samples remain to compare.
    const auto latency = plugin->getLatencySamples();
    juce::AudioBuffer<float> input (2, latency + 4 * 4096);
    input.clear();
    tova::test::addPannedSine (input, 48000.0, 700.0, 0.5, -1.0); // all of it on channel 0
    // Channel 1 becomes a copy of channel 0, so the reference carries the mono signal on both
    // channels, the shape expected on the stereo main output.
    input.copyFrom (1, 0, input, 0, 0, input.getNumSamples());

    const auto out = tova::test::process (*plugin, input, 512);
    const auto start = latency + 4096;
    const auto length = input.getNumSamples() - start;

    EXPECT_LT (tova::test::differenceInDb (input, latency, out.main, start, length), -100.0)
        << "with the default selection both main channels carry the delayed mono input";
    // The residual level is taken relative to the input's RMS over the same span and must be below
    // -100 dB.
    EXPECT_LT (tova::test::levelInDb (out.residual, start, length, tova::test::rms (input, start, length)), -100.0);
}
} // namespace
