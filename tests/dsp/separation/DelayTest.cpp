/*
 * Checks the Delay algorithm by feeding it a counting ramp in blocks of varied lengths, some of
 * them empty, and checking that each output sample is the input from delayInSamples earlier, with
 * silence before that. runDelay and expectDelayedRamp carry every single-channel test. Together
 * the tests cover prepare with a good, a missing and a negative delay, reset, mismatched and
 * partly overlapping blocks, in-place processing, and use before prepare or after release. They
 * also cover the reported latency and two delays run behind the per-channel wrapper.
 */
#include "SeparationTestSupport.h"

#include "kostrel/separation/Delay.h"

#include "kostrel/framework/AlgorithmExceptions.h"
#include "kostrel/framework/MultiMonoAlgorithmWrapper.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace kostrel;

namespace
{

/** Runs a ramp through the delay in blocks of the given lengths (cycled) and returns the output. */
std::vector<float> runDelay (Delay& delay, const std::vector<int>& blockLengths, int total)
{
    // Output starts filled with -1, a value this ramp never produces through the delay, so any
    // sample left unwritten fails the check.
    std::vector<float> input (static_cast<size_t> (total)), output (static_cast<size_t> (total), -1.0f);
    std::iota (input.begin(), input.end(), 1.0f);

    for (int pos = 0, k = 0; pos < total; ++k)
    {
        // Block lengths cycle through the list, and the last block is cut to what remains. Zero
        // entries give empty blocks, which must leave the result unchanged.
        const int n = std::min (blockLengths[size_t (k) % blockLengths.size()], total - pos);
        Vector<float>::Section in (input.data(), pos, n), out (output.data(), pos, n);
        delay.process (in, out);
        pos += n;
    }

    return output;
}

// Input sample t holds t + 1, so with delay d the output at t must be 0 for t < d and t - d + 1
// after that. For example, d = 3 gives 0, 0, 0, 1, 2, and so on.
void expectDelayedRamp (const std::vector<float>& output, int delayInSamples)
{
    for (size_t t = 0; t < output.size(); ++t)
        ASSERT_EQ (output[t], int (t) < delayInSamples ? 0.0f : float (int (t) - delayInSamples + 1)) << "sample " << t;
}

} // namespace

TEST (Delay, DelaysByWholeSamplesWithAnyBlockLengths)
{
    struct Case
    {
        int delay;
        std::vector<int> blocks;
    };

    // The cases mix a zero delay, a delay far longer than its blocks (4096 behind 512-sample
    // blocks), and block lists with single samples and empty blocks.
    const Case cases[] = {
        {0, {1, 17, 0, 512}},
        {3, {8}},
        {4096, {512}},
        {100, {64, 1, 1000}},
        {7, {0, 3, 0, 11}},
    };

    for (const auto& c : cases)
    {
        Delay delay ("d");
        delay.prepare ({{"delayInSamples", any (c.delay)}}, true);
        SCOPED_TRACE ("delay " + std::to_string (c.delay));
        expectDelayedRamp (runDelay (delay, c.blocks, 6000), c.delay);
    }
}

TEST (Delay, ResetStartsAgainFromSilence)
{
    Delay delay ("d");
    delay.prepare ({{"delayInSamples", any (5)}}, true);
    // Forty ramp samples fill the delay, so after reset any leftover history would show up as
    // values 36 to 40 where the first five outputs must be 0.
    runDelay (delay, {9}, 40);

    delay.reset();
    expectDelayedRamp (runDelay (delay, {4}, 30), 5);
}

TEST (Delay, MissingDelayIsNoDelayAndANegativeOneIsRefused)
{
    Delay plain ("plain");
    // Without delayInSamples the delay prepares with zero and passes the ramp straight through.
    plain.prepare ({}, true);
    EXPECT_EQ (plain.getDelayInSamples(), 0);
    expectDelayedRamp (runDelay (plain, {13}, 100), 0);

    Delay refused ("refused");
    // A delay of -1 is refused at prepare and leaves the algorithm unprepared.
    EXPECT_THROW (refused.prepare ({{"delayInSamples", any (-1)}}, true), AlgorithmExceptions::CannotPrepare);
    EXPECT_FALSE (refused.isPrepared());
}

TEST (Delay, RefusesBlocksOfDifferentLengthsWithoutTouchingTheOutput)
{
    Delay delay ("d");
    delay.prepare ({{"delayInSamples", any (2)}}, true);
    std::vector<float> in (4, 1.0f), out (3, -1.0f);
    Vector<float>::Section input (in.data(), 0, 4), output (out.data(), 0, 3);

    // checkProcessArguments reports the reason as text. process throws for the same arguments
    // before writing anything, so out keeps its -1 fill.
    const auto check = delay.checkProcessArguments (input, output);
    EXPECT_EQ (check.toString(), "input and output must be of the same length");
    EXPECT_THROW (delay.process (input, output), AlgorithmExceptions::CannotProcess);
    EXPECT_EQ (out, std::vector<float> (3, -1.0f));
}

TEST (Delay, ProcessesInPlaceAndRefusesPartlyOverlappingBlocks)
{
    Delay delay ("d");
    delay.prepare ({{"delayInSamples", any (3)}}, true);

    std::vector<float> stream (64);
    std::iota (stream.begin(), stream.end(), 1.0f);

    // Here the same section is both input and output, so each block's samples must be read before
    // they are overwritten. With 16-sample blocks and a delay of 3, the result must still be the
    // shifted ramp.
    for (int pos = 0; pos < 64; pos += 16)
    {
        Vector<float>::Section block (stream.data(), pos, 16);
        delay.process (block, block);
    }

    expectDelayedRamp (stream, 3);

    // These sections start at 0 and 4 and share samples 4 to 7 without being the same block. This
    // partial overlap is refused, while the exact overlap above is accepted.
    Vector<float>::Section in (stream.data(), 0, 8), shifted (stream.data(), 4, 8);
    EXPECT_FALSE (delay.checkProcessArguments (in, shifted).isOk());
    EXPECT_THROW (delay.process (in, shifted), AlgorithmExceptions::CannotProcess);
}

TEST (Delay, AnUnpreparedDelayWritesNothing)
{
    Delay delay ("d");
    std::vector<float> in (4, 1.0f), out (4, -1.0f);
    Vector<float>::Section input (in.data(), 0, 4), output (out.data(), 0, 4);

    // Before prepare, process throws std::runtime_error and out keeps its fill. After prepare
    // followed by release, process throws again.
    EXPECT_THROW (delay.process (input, output), std::runtime_error);
    EXPECT_EQ (out, std::vector<float> (4, -1.0f));

    delay.prepare ({{"delayInSamples", any (1)}}, true);
    delay.release();
    EXPECT_THROW (delay.process (input, output), std::runtime_error);
}

TEST (Delay, ReportsNoLatencyOfItsOwn)
{
    Delay delay ("d");
    delay.prepare ({{"delayInSamples", any (300)}}, true);
    // getAlgorithmLatency reports 0 even for a 300-sample delay, so the delay is not counted as
    // latency.
    EXPECT_EQ (getAlgorithmLatency (delay), 0);
}

// The dry chain of the processor: one delay per channel behind the per-channel wrapper.
TEST (Delay, AsTheDryChainDelaysBothChannelsAlike)
{
    // The wrapper holds one Delay per stereo channel, and the single delayInSamples entry reaches
    // both of them.
    MultiMonoAlgorithmWrapper<Vector<float>, Vector<float>> dry ("dry");
    dry.setAlgorithms ({new Delay ("left"), new Delay ("right")}, true);
    dry.prepare ({{"delayInSamples", any (1000)}, {"channelLayout", any (ChannelLayoutRef (ChannelLayouts::stereo()))}}, true);

    // Each channel gets a different noise seed, so a swapped or shared channel fails the
    // comparison.
    std::vector<std::vector<float>> input{tova::test::whiteNoise (5000, 1), tova::test::whiteNoise (5000, 2)};
    std::vector<std::vector<float>> output (2, std::vector<float> (5000));
    tova::test::BlockView in (input, ChannelLayouts::stereo()), out (output, ChannelLayouts::stereo());

    // The lengths include 1 and 0, and none of them divides the 1000-sample delay, so the delayed
    // history crosses block edges at many different offsets.
    const int lengths[] = {480, 1, 37, 0, 512};
    int pos = 0;

    for (int k = 0; pos < 5000; ++k)
    {
        const int n = std::min (lengths[k % 5], 5000 - pos);
        auto& outBlock = out.at (pos, n);
        dry.process (in.at (pos, n), outBlock);
        pos += n;
    }

    // Each channel must equal its own input shifted by 1000 samples, with zeros before that.
    for (size_t c = 0; c < 2; ++c)
        for (size_t t = 0; t < 5000; ++t)
            ASSERT_EQ (output[c][t], t < 1000 ? 0.0f : input[c][t - 1000]) << c << " " << t;
}
