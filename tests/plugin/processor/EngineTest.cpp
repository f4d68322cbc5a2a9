/*
 * Behavioural tests of the Processor as a host drives it, using the harness's prepare,
 * setSelection and render helpers on faded-in tones and seeded noise. They fix the latency at one
 * FFT length per band of sample rates. A selection that keeps everything must give the delayed
 * input on the main output, and main plus residual must rebuild the delayed input. Further cases
 * cover pass-through and muting, mono layouts, unusual block lengths and preparations, non-finite
 * and subnormal input, and the signal flag. The EngineDisplay group checks the published display
 * data and runs the editor's calls beside an audio thread.
 */
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

namespace kostrel::TOVA
{
namespace
{
using namespace tova::test;

// Matches the 48 kHz row of the latency table below.
constexpr double rate = 48000.0;
constexpr int latencyAt48k = 4096;

// Tones that fade in: the default selection leaves out only the bin at exactly half the
// sample rate, where these have nothing, not even at their onset.
Signal leftTones (size_t length, double sampleRate = rate)
{
    return fadedIn (makeTones (length, sampleRate, {{110.0, 0.3f}, {997.0, 0.1f}, {3150.0, 0.2f}, {7777.0, 0.05f}}), 2048);
}

Signal rightTones (size_t length, double sampleRate = rate)
{
    // Shares three frequencies with the left channel at other levels and adds one of its own, so
    // the two channels differ.
    return fadedIn (makeTones (length, sampleRate, {{110.0, 0.05f}, {997.0, 0.25f}, {3150.0, 0.2f}, {12345.0, 0.1f}}), 2048);
}

TEST (Engine, ReportsLatencyOfOneFftLengthPerSampleRate)
{
    struct Case
    {
        double sampleRate;
        int latency;
    };

    // The length steps at 32 kHz: 31999 Hz still gets 2048 and 32000 Hz gets 4096. Each doubling
    // of the rate after that doubles it again, up to 32768 at 384 kHz.
    const Case cases[] = {
        {22050.0, 2048},
        {31999.0, 2048},
        {32000.0, 4096},
        {44100.0, 4096},
        {48000.0, 4096},
        {96000.0, 8192},
        {192000.0, 16384},
        {384000.0, 32768},
    };

    // One processor prepared again for each rate, so a later preparation must resize what an
    // earlier one set up.
    Processor processor;

    for (const auto& c : cases)
    {
        prepare (processor, c.sampleRate, 512);
        EXPECT_EQ (processor.getLatencySamples(), c.latency) << c.sampleRate;
    }
}

TEST (Engine, DefaultSelectionPassesTheInputDelayedByTheLatency)
{
    Processor processor;
    prepare (processor, rate, 512);

    // Five latencies long: the first is silent while the delay fills, and the rest is compared
    // with the input.
    const size_t length = 5 * latencyAt48k;
    const auto left = leftTones (length);
    const auto right = rightTones (length);
    const auto out = render (processor, left, right, 512);

    // Before one latency has passed, the output must be silent, not merely quiet.
    EXPECT_LT (peak (out.main[0], 0, latencyAt48k), 1.0e-6f);
    EXPECT_LT (peak (out.main[1], 0, latencyAt48k), 1.0e-6f);
    // Compared from sample 4096 on, against the input delayed by the same amount.
    EXPECT_LT (errorInDb (out.main[0], delayed (left, latencyAt48k), latencyAt48k), -100.0);
    EXPECT_LT (errorInDb (out.main[1], delayed (right, latencyAt48k), latencyAt48k), -100.0);

    // "InvOut" holds what the selection left out: nothing, to within rounding.
    EXPECT_LT (levelInDb (out.inverted[0], left), -100.0);
    EXPECT_LT (levelInDb (out.inverted[1], right), -100.0);
}

// FreqHigh at the top of its range stands for half the sample rate: content above
// 20 kHz is kept too.
TEST (Engine, TheTopOfTheFrequencyRangeReachesHalfTheSampleRate)
{
    struct Case
    {
        double sampleRate;
        int latency;
        double tone;
    };

    // 22 kHz lies above the range's 20 kHz top at 48 kHz, and 45 kHz lies just under 48 kHz, half
    // of 96 kHz.
    const Case cases[] = {{48000.0, 4096, 22000.0}, {96000.0, 8192, 30000.0}, {96000.0, 8192, 45000.0}};

    for (const auto& c : cases)
    {
        Processor processor;
        prepare (processor, c.sampleRate, 512);

        const auto length = (size_t) (4 * c.latency);
        const auto left = fadedIn (makeTones (length, c.sampleRate, {{c.tone, 0.4f}}), 2048);
        const auto right = fadedIn (makeTones (length, c.sampleRate, {{c.tone, 0.1f}}), 2048);
        const auto out = render (processor, left, right, 512);

        EXPECT_LT (errorInDb (out.main[0], delayed (left, c.latency), (size_t) c.latency), -100.0) << c.tone;
        EXPECT_LT (errorInDb (out.main[1], delayed (right, c.latency), (size_t) c.latency), -100.0) << c.tone;
    }
}

TEST (Engine, EmptySelectionsAndBypassPassTheDelayedInputAndSilenceTheResidual)
{
    struct Case
    {
        const char* name;
        float lo, hi, left, right;
        bool bypass;
    };

    const Case cases[] = {
        {"cleared selection", 0, 0, -1, 1, false},
        {"equal frequency edges", 5000, 5000, -0.5f, 0.5f, false},
        {"reversed frequencies", 8000, 2000, -1, 1, false},
        {"equal azimuths", 0, 20000, 0.3f, 0.3f, false},
        {"reversed azimuths", 0, 20000, 0.5f, -0.5f, false},
        {"bypass over a narrow selection", 1000, 2000, -0.1f, 0.1f, true},
    };

    const size_t length = 4 * latencyAt48k;
    const auto left = makeNoise (length, 1);
    const auto right = makeNoise (length, 2);

    for (const auto& c : cases)
    {
        Processor processor;
        // Set before prepare, so the first block already sees this selection.
        setSelection (processor, c.lo, c.hi, c.left, c.right, true);
        *processor.getBypassParameter() = c.bypass;
        prepare (processor, rate, 256);

        const auto out = render (processor, left, right, 256);
        // Exact equality, not a dB bound: pass-through must copy the samples bit for bit, and the
        // residual must be exactly zero.
        EXPECT_EQ (out.main[0], delayed (left, latencyAt48k)) << c.name;
        EXPECT_EQ (out.main[1], delayed (right, latencyAt48k)) << c.name;
        EXPECT_EQ (peak (out.inverted[0]), 0.0f) << c.name;
        EXPECT_EQ (peak (out.inverted[1]), 0.0f) << c.name;
    }
}

// A host that bypasses through its own call instead of the "Bypass" parameter still gets
// the processor's own processing: the latency stays and the chains stay in step.
TEST (Engine, TheHostsBypassedCallProcessesLikeAnyOtherBlock)
{
    const size_t length = 3 * latencyAt48k;
    const auto left = makeNoise (length, 24);
    const auto right = makeNoise (length, 25);

    for (const auto bypass : {true, false})
    {
        // Index 0 holds the processBlock result and index 1 the processBlockBypassed result, for
        // the same Bypass setting.
        Rendered results[2];

        for (const auto call : {HostCall::processBlock, HostCall::processBlockBypassed})
        {
            Processor processor;
            setSelection (processor, 700.0f, 2500.0f, -0.3f, 0.2f);
            *processor.getBypassParameter() = bypass;
            prepare (processor, rate, 512);
            results[call == HostCall::processBlock ? 0 : 1] = render (processor, left, right, 512, call);
        }

        for (size_t c = 0; c < 2; ++c)
        {
            // Bit-identical outputs show that the bypassed call runs the same processing instead
            // of a plain copy.
            EXPECT_EQ (results[1].main[c], results[0].main[c]) << "bypass " << bypass << " channel " << c;
            EXPECT_EQ (results[1].inverted[c], results[0].inverted[c]) << "bypass " << bypass << " channel " << c;
        }

        if (bypass)
        {
            // With the Bypass parameter on, the result is the input delayed by the latency.
            EXPECT_EQ (results[1].main[0], delayed (left, latencyAt48k));
            EXPECT_EQ (peak (results[1].inverted[1]), 0.0f);
        }
    }
}

TEST (Engine, ResidualIsTheDelayedInputMinusTheMainOutput)
{
    Processor processor;
    setSelection (processor, 500.0f, 5000.0f, -0.3f, 0.6f);
    prepare (processor, rate, 512);

    const size_t length = 4 * latencyAt48k;
    const auto left = makeNoise (length, 3);
    const auto right = makeNoise (length, 4);
    const auto out = render (processor, left, right, 512);
    const Signal* inputs[] = {&left, &right};

    for (size_t c = 0; c < 2; ++c)
    {
        // Main plus residual must rebuild this to within -120 dB over the whole length, delay
        // included.
        const auto dry = delayed (*inputs[c], latencyAt48k);
        Signal sum (length);

        for (size_t t = 0; t < length; ++t)
            sum[t] = out.main[c][t] + out.inverted[c][t];

        EXPECT_LT (errorInDb (sum, dry, 0), -120.0) << c;
        // The selection really removed something.
        EXPECT_GT (errorInDb (out.main[c], dry, latencyAt48k), -20.0) << c;
    }
}

TEST (Engine, MutingTheResidualSilencesItAndLeavesTheMainOutput)
{
    const size_t length = 3 * latencyAt48k;
    const auto left = makeNoise (length, 5);
    const auto right = makeNoise (length, 6);

    // Indexed by mute: 0 is unmuted and 1 is muted, both rendered from the same input.
    Rendered results[2];

    for (int mute = 0; mute < 2; ++mute)
    {
        Processor processor;
        setSelection (processor, 200.0f, 3000.0f, -0.5f, 0.5f);
        // Set before prepare, so the mute holds from the first block.
        processor.setMuteInvertedOutput (mute == 1);
        prepare (processor, rate, 512);
        results[mute] = render (processor, left, right, 512);
    }

    // The main output must be bit-identical whether or not the residual is muted.
    EXPECT_EQ (results[1].main[0], results[0].main[0]);
    EXPECT_EQ (results[1].main[1], results[0].main[1]);
    // Unmuted, the residual must carry something, so that its silence when muted means something.
    EXPECT_GT (peak (results[0].inverted[0]), 0.01f);
    EXPECT_EQ (peak (results[1].inverted[0]), 0.0f);
    EXPECT_EQ (peak (results[1].inverted[1]), 0.0f);
}

TEST (Engine, MonoInputFeedsBothSeparationChannels)
{
    Processor processor;
    ASSERT_TRUE (processor.setChannelLayoutOfBus (true, 0, juce::AudioChannelSet::mono()));
    prepare (processor, rate, 512);

    const size_t length = 4 * latencyAt48k;
    const auto mono = leftTones (length);
    const auto out = render (processor, mono, mono, 512);

    EXPECT_LT (errorInDb (out.main[0], delayed (mono, latencyAt48k), latencyAt48k), -100.0);
    EXPECT_LT (errorInDb (out.main[1], delayed (mono, latencyAt48k), latencyAt48k), -100.0);
}

TEST (Engine, MonoThroughoutKeepsTheLeftChannelAndItsResidual)
{
    Processor processor;
    // One channel on each bus: mono input, mono main output and mono residual output.
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::mono());
    ASSERT_TRUE (processor.setBusesLayout (layout));
    setSelection (processor, 300.0f, 4000.0f, -1.0f, 1.0f);
    prepare (processor, rate, 512);

    const size_t length = 4 * latencyAt48k;
    const auto mono = makeNoise (length, 7);
    const auto out = render (processor, mono, mono, 512);

    ASSERT_EQ (out.main[0].size(), length);
    ASSERT_EQ (out.inverted[0].size(), length);
    // A mono main bus leaves no second main channel in the result.
    ASSERT_TRUE (out.main[1].empty());

    const auto dry = delayed (mono, latencyAt48k);
    Signal sum (length);

    for (size_t t = 0; t < length; ++t)
        sum[t] = out.main[0][t] + out.inverted[0][t];

    EXPECT_LT (errorInDb (sum, dry, 0), -120.0);
    // The residual after the delay shows that the selection removed something from the single
    // channel.
    EXPECT_GT (peak (out.inverted[0], latencyAt48k), 0.01f);
}

TEST (Engine, BlocksBeforePreparationAndAfterReleaseComeOutSilent)
{
    Processor processor;
    const auto noise = makeNoise (1024, 8);

    // Pass 0 uses a processor that was never prepared; pass 1 uses one that was prepared and then
    // released.
    for (int pass = 0; pass < 2; ++pass)
    {
        if (pass == 1)
        {
            prepare (processor, rate, 512);
            processor.releaseResources();
        }

        const auto out = render (processor, noise, noise, 512);
        EXPECT_EQ (peak (out.main[0]), 0.0f) << pass;
        EXPECT_EQ (peak (out.main[1]), 0.0f) << pass;
        EXPECT_EQ (peak (out.inverted[0]), 0.0f) << pass;
    }

    // And a new preparation brings the signal back.
    prepare (processor, rate, 512);
    const auto out = render (processor, noise, noise, 512);
    // Exactly the delayed input: once prepared again, the default selection keeps everything.
    EXPECT_EQ (out.main[0], delayed (noise, latencyAt48k));
}

// Host blocks of any length, also longer than announced, make one continuous stream:
// the same samples as blocks of the announced maximum.
TEST (Engine, AnyBlockLengthGivesTheSameStream)
{
    constexpr int maximum = 256;
    const size_t length = 6 * latencyAt48k;
    const auto left = makeNoise (length, 9);
    const auto right = makeNoise (length, 10);

    // Renders the same input with a fresh processor prepared for 256-sample blocks, asking the
    // function for each block's length by block index.
    auto renderWith = [&] (const std::function<int (int)>& blockSize)
    {
        Processor processor;
        setSelection (processor, 400.0f, 6000.0f, -0.4f, 0.7f);
        prepare (processor, rate, maximum);
        return render (processor, left, right, blockSize);
    };

    const auto reference = renderWith ([] (int)
                                       { return maximum; });
    // Empty blocks, single samples, odd lengths and blocks of up to 4 × 256 + 1 = 1025 samples,
    // well past the announced maximum.
    const int pattern[] = {0, 1, 37, 4 * maximum, maximum, 0, 1000, 3, 4 * maximum + 1, 255};
    const auto varied = renderWith ([&] (int i)
                                    { return pattern[(size_t) i % std::size (pattern)]; });

    for (size_t c = 0; c < 2; ++c)
    {
        ASSERT_EQ (varied.main[c].size(), length);
        // The varied blocks must match the reference to within -120 dB from the first sample on.
        EXPECT_LT (errorInDb (varied.main[c], reference.main[c], 0), -120.0) << c;
        EXPECT_LT (errorInDb (varied.inverted[c], reference.inverted[c], 0), -120.0) << c;
    }

    // The reference must carry signal after the delay, or the comparisons above could hold on
    // silence.
    EXPECT_GT (peak (reference.main[0], latencyAt48k), 0.01f);
}

TEST (Engine, PreparationsAHostShouldNotAskForLeaveItSafe)
{
    const auto noise = makeNoise (3 * latencyAt48k, 22);

    struct Case
    {
        const char* name;
        double sampleRate;
        int maximumBlock;
        bool processes;
    };

    // Bad block sizes still process; bad sample rates must leave the output silent.
    const Case cases[] = {
        {"no maximum block size", rate, 0, true},
        {"negative maximum block size", rate, -64, true},
        {"zero sample rate", 0.0, 512, false},
        {"negative sample rate", -48000.0, 512, false},
        {"sample rate not a number", std::numeric_limits<double>::quiet_NaN(), 512, false},
    };

    for (const auto& c : cases)
    {
        Processor processor;
        *processor.getBypassParameter() = true;
        // Preparing must not throw, whatever values it is given.
        ASSERT_NO_THROW (prepare (processor, c.sampleRate, c.maximumBlock)) << c.name;

        const auto out = render (processor, noise, noise, 300);

        // The processing rows keep a valid 48 kHz rate, so with Bypass on the output is the input
        // delayed by 4096 samples.
        if (c.processes)
            EXPECT_EQ (out.main[0], delayed (noise, latencyAt48k)) << c.name;
        else
            EXPECT_EQ (peak (out.main[0]), 0.0f) << c.name;
    }
}

// A host handing over fewer channels than the bus layout promises gets no access outside
// its buffer.
TEST (Engine, BuffersNarrowerThanTheLayoutAreServedSafely)
{
    Processor processor;
    setSelection (processor, 200.0f, 5000.0f, -0.5f, 0.5f);
    prepare (processor, rate, 256);

    const auto noise = makeNoise (256, 23);
    juce::MidiBuffer midi;

    // From zero to three channels, fewer than the four the other tests pass, over 40 blocks each.
    for (int channels = 0; channels <= 3; ++channels)
    {
        juce::AudioBuffer<float> buffer (channels, 256);

        for (int block = 0; block < 40; ++block)
        {
            for (int c = 0; c < channels; ++c)
                buffer.copyFrom (c, 0, noise.data(), 256);

            processor.processBlock (buffer, midi);
        }

        for (int c = 0; c < channels; ++c)
            EXPECT_TRUE (allFinite (Signal (buffer.getReadPointer (c), buffer.getReadPointer (c) + 256))) << channels;
    }
}

TEST (Engine, RecoversFromNonFiniteInputWithinALatencyAndAnFftLength)
{
    Processor processor;
    setSelection (processor, 100.0f, 8000.0f, -0.6f, 0.6f);
    prepare (processor, rate, 512);

    const size_t length = 8 * latencyAt48k;
    auto left = makeNoise (length, 11);
    auto right = makeNoise (length, 12);
    // The bad stretch starts two latencies in and lasts 600 samples, with every seventh sample
    // replaced.
    const size_t badStart = 2 * latencyAt48k, badEnd = badStart + 600;

    for (size_t t = badStart; t < badEnd; t += 7)
    {
        left[t] = std::numeric_limits<float>::quiet_NaN();
        // The right channel alternates between +inf and -inf by sample parity.
        right[t] = (t % 2 == 0) ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    }

    const auto out = render (processor, left, right, 512);
    // One latency for the bad samples to reach the output and one 4096-sample FFT length for them
    // to leave it: 8792 + 4096 + 4096 = 16984.
    const size_t clean = badEnd + (size_t) latencyAt48k + 4096;

    for (size_t c = 0; c < 2; ++c)
    {
        EXPECT_TRUE (allFinite (out.main[c], clean)) << c;
        EXPECT_TRUE (allFinite (out.inverted[c], clean)) << c;

        // Clean again means right again: the two outputs add up to the delayed input.
        const auto dry = delayed (c == 0 ? left : right, latencyAt48k);
        // Samples before clean stay zero in both signals, so only the recovered part is compared.
        Signal sum (dry.size(), 0.0f), expected (dry.size(), 0.0f);

        for (size_t t = clean; t < length; ++t)
        {
            sum[t] = out.main[c][t] + out.inverted[c][t];
            expected[t] = dry[t];
        }

        EXPECT_LT (errorInDb (sum, expected, clean), -120.0) << c;
    }

    // Before the bad samples arrived at the output everything was clean too.
    EXPECT_TRUE (allFinite (Signal (out.main[0].begin(), out.main[0].begin() + (std::ptrdiff_t) badStart)));
}

// With a selection active and signal from the very first block, no start-up transient
// reaches the host, also with blocks much shorter than half an FFT frame.
TEST (Engine, NoStartUpBurstWithShortBlocks)
{
    struct Case
    {
        double sampleRate;
        int maximumBlock;
    };

    // Blocks of 64, 32 and 1 samples, at rates whose latencies range from 2048 to 32768.
    const Case cases[] = {{48000.0, 64}, {44100.0, 32}, {384000.0, 64}, {22050.0, 1}};

    for (const auto& c : cases)
    {
        Processor processor;
        setSelection (processor, 1000.0f, 3000.0f, -0.1f, 0.1f);
        prepare (processor, c.sampleRate, c.maximumBlock);

        // Three latencies at the rate under test, read back from the processor.
        const auto length = (size_t) (3 * processor.getLatencySamples());
        const auto left = makeNoise (length, 13, 1.0f);
        const auto right = makeNoise (length, 14, 1.0f);
        const auto out = render (processor, left, right, c.maximumBlock);
        const auto inputPeak = juce::jmax (peak (left), peak (right));

        for (size_t ch = 0; ch < 2; ++ch)
        {
            EXPECT_TRUE (allFinite (out.main[ch])) << c.sampleRate << " channel " << ch;
            EXPECT_TRUE (allFinite (out.inverted[ch])) << c.sampleRate << " channel " << ch;
            // Twice the input peak bounds each output, and a start-up burst would exceed it.
            EXPECT_LE (peak (out.main[ch]), 2.0f * inputPeak) << c.sampleRate << " channel " << ch;
            EXPECT_LE (peak (out.inverted[ch]), 2.0f * inputPeak) << c.sampleRate << " channel " << ch;
        }
    }
}

TEST (Engine, ProcessesWithDenormalsFlushed)
{
    Processor processor;
    prepare (processor, rate, 512);

    const size_t length = 3 * latencyAt48k;
    auto left = makeNoise (length, 15, 1.0f);
    auto right = makeNoise (length, 16, 1.0f);

    // 1e-39 is below the smallest normal float, about 1.18e-38, so every input sample becomes
    // subnormal or zero.
    for (auto* s : {&left, &right})
        for (auto& x : *s)
            x *= 1.0e-39f;

    const auto out = render (processor, left, right, 512);

    // Every output sample must be zero or normal, on both main and residual channels.
    for (const auto* s : {&out.main[0], &out.main[1], &out.inverted[0], &out.inverted[1]})
        for (auto x : *s)
            ASSERT_NE (std::fpclassify (x), FP_SUBNORMAL);
}

TEST (Engine, ReportsWhetherTheLastBlockCarriedSignal)
{
    Processor processor;
    prepare (processor, rate, 512);
    EXPECT_FALSE (processor.getInputHasSignal());

    Signal silence (512, 0.0f), click (512, 0.0f);
    // A single sample of 1e-3 counts as signal; a block of zeros does not.
    click[300] = 1.0e-3f;

    render (processor, click, silence, 512);
    EXPECT_TRUE (processor.getInputHasSignal());
    render (processor, silence, silence, 512);
    // The flag follows only the last block: silence after the click clears it.
    EXPECT_FALSE (processor.getInputHasSignal());
    render (processor, silence, click, 512);
    EXPECT_TRUE (processor.getInputHasSignal());

    // Output-only channels are not input, whatever they hold when the block arrives (a host
    // may hand over the previous block's output there).
    juce::AudioBuffer<float> buffer (4, 512);
    juce::MidiBuffer midi;
    buffer.clear();
    // Channels 2 and 3 hold non-zero samples but are not input, so the flag must stay false.
    buffer.setSample (2, 100, 0.5f);
    buffer.setSample (3, 200, -0.5f);
    processor.processBlock (buffer, midi);
    EXPECT_FALSE (processor.getInputHasSignal());
}

//==============================================================================
TEST (EngineDisplay, PublishesPointsInsideTheDisplayRangeAtMostEveryFiftyMs)
{
    Processor processor;
    prepare (processor, rate, 64);

    const auto noise = makeNoise (64, 17);
    juce::AudioBuffer<float> buffer (4, 64);
    juce::MidiBuffer midi;

    float lastLevel = -1.0f;
    int publications = 0;
    const auto start = juce::Time::getMillisecondCounterHiRes();

    // Runs for 400 ms of wall time with 64-sample blocks and pauses of half a millisecond.
    for (int block = 0; juce::Time::getMillisecondCounterHiRes() - start < 400.0; ++block)
    {
        // Every block has a level of its own, so every publication shows.
        const auto gain = 1.0f + (float) (block % 1000) * 1.0e-3f;
        buffer.clear();
        buffer.copyFrom (0, 0, noise.data(), 64, gain);
        buffer.copyFrom (1, 0, noise.data(), 64, gain);
        processor.processBlock (buffer, midi);

        const auto data = processor.getDisplayData();

        if (!data.empty() && data.at ({}).inputLevel != lastLevel)
        {
            lastLevel = data.at ({}).inputLevel;
            ++publications;
        }

        std::this_thread::sleep_for (std::chrono::microseconds (500));
    }

    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;
    // At most one publication per 50 ms, plus one: for example, 400 ms allows at most 9.
    EXPECT_LE (publications, (int) (elapsed / 50.0) + 1);
    // At least three, so a publisher that stops after its first publication fails.
    EXPECT_GE (publications, 3);

    const auto data = processor.getDisplayData().at ({});
    ASSERT_FALSE (data.points.empty());
    EXPECT_GE (data.points.front().frequency, displayFrequencyRange.getStart());
    EXPECT_LE (data.points.back().frequency, displayFrequencyRange.getEnd());

    // Strictly rising frequencies. The count below is bins 2 to 1706 at 11.71875 Hz apart: 1706 -
    // 2 + 1 = 1705 points.
    for (size_t i = 1; i < data.points.size(); ++i)
        ASSERT_LT (data.points[i - 1].frequency, data.points[i].frequency);

    // One point per bin from 20 Hz to 20 kHz: bins are 48000 / 4096 Hz apart.
    EXPECT_EQ (data.points.size(), (size_t) (std::floor (20000.0 / (rate / 4096)) - std::ceil (20.0 / (rate / 4096)) + 1));
}

// The published level is the mean RMS of the two channels the separation reads: a mono
// input feeds both and counts twice; output-only channels do not count.
TEST (EngineDisplay, PublishedLevelIsTheMeanRmsOfTheSeparationInputs)
{
    struct Case
    {
        const char* name;
        juce::AudioChannelSet input;
        float left, right, level;
    };

    // Worked levels: (0.5 + 0) / 2 = 0.25, then (0.5 + 0.25) / 2 = 0.375, and for mono, where 0.5
    // feeds both channels, (0.5 + 0.5) / 2 = 0.5.
    const Case cases[] = {
        {"stereo, right silent", juce::AudioChannelSet::stereo(), 0.5f, 0.0f, 0.25f},
        {"stereo, both sides", juce::AudioChannelSet::stereo(), 0.5f, -0.25f, 0.375f},
        {"mono", juce::AudioChannelSet::mono(), 0.5f, 0.0f, 0.5f},
    };

    for (const auto& c : cases)
    {
        Processor processor;
        ASSERT_TRUE (processor.setChannelLayoutOfBus (true, 0, c.input)) << c.name;
        prepare (processor, rate, 256);

        // Constant input: its RMS is its magnitude. The other channels hold something the
        // level must not see.
        juce::AudioBuffer<float> buffer (4, 256);

        // All four channels start at 0.9, which would move the level if any non-input channel were
        // read.
        for (int ch = 0; ch < 4; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.9f, 256);

        const float values[] = {c.left, c.right};

        // Input channels are located through the processor's own channel mapping, not assumed
        // indices.
        for (int ch = 0; ch < c.input.size(); ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (processor.getChannelIndexInProcessBlockBuffer (true, 0, ch)),
                                               values[ch], 256);

        // Past the publishing interval, so this block publishes.
        std::this_thread::sleep_for (std::chrono::milliseconds (60));
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);

        const auto data = processor.getDisplayData();
        ASSERT_FALSE (data.empty()) << c.name;
        EXPECT_NEAR (data.at ({}).inputLevel, c.level, 1.0e-6f) << c.name;
    }
}

TEST (EngineDisplay, NothingIsPublishedWithoutInputChannels)
{
    Processor processor;
    // A disabled input bus leaves the separation no input to read.
    ASSERT_TRUE (processor.setChannelLayoutOfBus (true, 0, juce::AudioChannelSet::disabled()));
    prepare (processor, rate, 256);

    const auto noise = makeNoise (256, 18);
    juce::AudioBuffer<float> buffer (4, 256);
    juce::MidiBuffer midi;
    const auto start = juce::Time::getMillisecondCounterHiRes();

    while (juce::Time::getMillisecondCounterHiRes() - start < 200.0)
    {
        buffer.copyFrom (0, 0, noise.data(), 256);
        processor.processBlock (buffer, midi);
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }

    // Noise on channel 0 for 200 ms must still publish nothing.
    EXPECT_TRUE (processor.getDisplayData().empty());
}

// The audio thread processes while the editor's renderer reads the display data and the
// editor flips the residual mute: nothing may race.
TEST (EngineDisplay, EditorThreadsAndTheAudioThreadRunTogether)
{
    Processor processor;
    setSelection (processor, 100.0f, 9000.0f, -0.5f, 0.5f);
    prepare (processor, rate, 128);
    std::atomic<bool> stop{false};

    // Processes blocks without pause while this thread makes the editor's calls for 300 ms.
    std::thread audio ([&]
                       {
                           const auto noise = makeNoise (128, 19);
                           juce::AudioBuffer<float> buffer (4, 128);
                           juce::MidiBuffer midi;

                           while (! stop)
                           {
                               buffer.copyFrom (0, 0, noise.data(), 128);
                               buffer.copyFrom (1, 0, noise.data(), 128);
                               processor.processBlock (buffer, midi);
                           } });

    size_t largest = 0;
    const auto start = juce::Time::getMillisecondCounterHiRes();

    for (int i = 0; juce::Time::getMillisecondCounterHiRes() - start < 300.0; ++i)
    {
        const auto data = processor.getDisplayData();

        if (!data.empty())
            largest = juce::jmax (largest, data.at ({}).points.size());

        // Flipping the mute and changing the bounds on each pass gives the audio thread changes to
        // race with.
        processor.setMuteInvertedOutput (i % 2 == 0);
        processor.setEditorBounds ({0, 0, 600 + i % 50, 500});
        juce::ignoreUnused (processor.getInputHasSignal());
    }

    stop = true;
    audio.join();
    // Something must have been published during the run, so that not every read saw empty data.
    EXPECT_GT (largest, 0u);
}
} // namespace
} // namespace kostrel::TOVA
