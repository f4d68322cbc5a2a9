/*
 * Tests PushWrapper, which accepts host blocks of varying length up to an announced maximum, or of
 * one fixed length. It gathers them into the fixed blocks a wrapped algorithm needs, adding buffer
 * latency. bufferLatencyFor computes that latency and is checked against a table and a brute-force
 * search. The stream helpers push stereo noise in cycled lengths and require the output to equal
 * the input, scaled by the wrapped gain and delayed by the buffer latency, exactly. Further tests
 * cover refused blocks, reset, zero-length blocks and prepare failures.
 */
#include "SeparationTestSupport.h"

#include "kostrel/separation/PushWrapper.h"

#include "kostrel/framework/AlgorithmExceptions.h"

#include <gtest/gtest.h>

using namespace kostrel;
using tova::test::FixedBlockCopy;

namespace
{

ParameterMap adapterParameters (int maxBlockSize, bool fixedBlockSize, const MultiChannelLayout& layout = ChannelLayouts::stereo())
{
    return {{"channelLayout", any (ChannelLayoutRef (layout))},
            {"fixedOrMaxInputAndOutputBlockSize", any (maxBlockSize)},
            {"expectFixedBlockSize", any (fixedBlockSize)}};
}

// Returns the exception text, or "(prepared)" when prepare succeeds, so a search for an expected
// message fails then.
std::string prepareFailure (PushWrapper& adapter, const ParameterMap& parameters)
{
    try
    {
        adapter.prepare (parameters, true);
    }
    catch (const std::exception& e)
    {
        return e.what();
    }

    return "(prepared)";
}

/** Pushes a stereo noise stream through the adapter in blocks of the given lengths (cycled)
    and returns what came out. */
std::vector<std::vector<float>> pushThrough (PushWrapper& adapter, const std::vector<int>& lengths, int total)
{
    std::vector<std::vector<float>> input{tova::test::whiteNoise (total, 11), tova::test::whiteNoise (total, 12)};
    // Prefilling with -9 makes any output sample the adapter leaves unwritten fail the exact
    // comparison.
    std::vector<std::vector<float>> output (2, std::vector<float> (size_t (total), -9.0f));
    tova::test::BlockView in (input, ChannelLayouts::stereo()), out (output, ChannelLayouts::stereo());

    for (int pos = 0, k = 0; pos < total; ++k)
    {
        // Lengths repeat in order and the last block is clipped; zero-length entries give empty
        // calls.
        const int n = std::min (lengths[size_t (k) % lengths.size()], total - pos);
        adapter.process (in.at (pos, n), out.at (pos, n));
        pos += n;
    }

    // Inputs are appended as result[2] and result[3] for expectDelayedStream.
    output.push_back (input[0]);
    output.push_back (input[1]);
    return output;
}

void expectDelayedStream (const std::vector<std::vector<float>>& result, int latency, float gain = 1.0f)
{
    for (size_t c = 0; c < 2; ++c)
        for (size_t t = 0; t < result[c].size(); ++t)
            ASSERT_EQ (result[c][t], int (t) < latency ? 0.0f : result[2 + c][t - size_t (latency)] * gain) << "channel " << c << ", sample " << t;
}

} // namespace

TEST (PushWrapper, BufferLatencyOfAFixedHostBlockIsTheLargestRemainder)
{
    struct Case
    {
        int wrapped;
        std::optional<int> host;
        int expected;
    };

    // Each case lists the wrapped block B, the host block H and the largest (k * H) mod B. For
    // 2048 / 512 the remainders are 0, 512, 1024 and 1536, giving 1536. For 2048 / 1000, steps of
    // gcd 8 reach 2040. For 2048 / 441 the result is 2047. A host block that is a multiple of B
    // needs 0, and no host block (variable lengths) needs all of B.
    const Case cases[] = {
        {2048, 512, 1536},
        {2048, 1024, 1024},
        {2048, 2048, 0},
        {2048, 4096, 0},
        {2048, 1000, 2040},
        {2048, 3000, 2040},
        {2048, 441, 2047},
        {2048, std::nullopt, 2048},
        // Products of host and wrapped block far beyond 32 bits.
        {32768, 2147483647, 32767},
        {16384, 1073741824, 0},
        {16384, 1879048192, 0},
    };

    for (const auto& c : cases)
        EXPECT_EQ (PushWrapper::bufferLatencyFor (c.wrapped, c.host), c.expected) << c.wrapped << " / " << c.host.value_or (-1);

    // Without a wrapped block size, no buffering is needed.
    EXPECT_EQ (PushWrapper::bufferLatencyFor (std::nullopt, 512), 0);

    // Brute force: the largest (k * H) mod B over a full period.
    for (int wrapped : {6, 64, 100})
        for (int host = 1; host < 300; ++host)
        {
            long long largest = 0;

            // Since (k * H) mod B repeats with period B, k from 0 to B covers every remainder;
            // long long keeps k * host from overflowing.
            for (long long k = 0; k <= wrapped; ++k)
                largest = std::max (largest, (k * host) % wrapped);

            ASSERT_EQ (PushWrapper::bufferLatencyFor (wrapped, host), largest) << wrapped << " / " << host;
        }
}

TEST (PushWrapper, VariableHostBlocksGiveAContinuousStreamDelayedByTheLatency)
{
    // The latency adds this copy's 100 to the 2048-sample buffer, while the signal itself is
    // delayed only by the buffer, as in the table's variable-host case.
    FixedBlockCopy wrapped (2048, 100);
    wrapped.gain = 0.5f;
    PushWrapper adapter ("adapter");
    adapter.setAlgorithm (&wrapped, false);
    adapter.prepare (adapterParameters (512, false), true);

    EXPECT_EQ (adapter.getLatency(), 2048 + 100);
    expectDelayedStream (pushThrough (adapter, {1, 37, 500, 512, 0}, 20000), 2048, 0.5f);
}

TEST (PushWrapper, TheFirstWrappedCallComesWithTheFourthQuarterBlock)
{
    // With 512-sample host blocks, three calls only fill the buffer; the fourth completes 2048
    // samples and brings the first wrapped call.
    FixedBlockCopy wrapped (2048);
    PushWrapper adapter ("adapter");
    adapter.setAlgorithm (&wrapped, false);
    adapter.prepare (adapterParameters (512, false), true);

    std::vector<std::vector<float>> channels (2, std::vector<float> (512, 1.0f));
    tova::test::BlockView block (channels, ChannelLayouts::stereo());

    for (int call = 1; call <= 4; ++call)
    {
        auto& view = block.at (0, 512);
        // The same view serves as input and output, and its length must stay 512.
        adapter.process (view, view);
        EXPECT_EQ (wrapped.calls, call < 4 ? 0 : 1) << "call " << call;
        EXPECT_EQ (view.getSectionLength(), 512);
    }
}

TEST (PushWrapper, FixedHostBlocksNeedOnlyTheRemainderAsLatency)
{
    struct Case
    {
        int host, expectedBufferLatency;
    };

    // These host sizes repeat rows of the bufferLatencyFor table.
    for (const auto& c : {Case{2048, 0}, Case{512, 1536}, Case{1000, 2040}})
    {
        FixedBlockCopy wrapped (2048);
        PushWrapper adapter ("adapter");
        adapter.setAlgorithm (&wrapped, false);
        adapter.prepare (adapterParameters (c.host, true), true);

        EXPECT_EQ (adapter.getLatency(), c.expectedBufferLatency);
        expectDelayedStream (pushThrough (adapter, {c.host}, 40 * c.host), c.expectedBufferLatency);

        // Only the announced length is accepted.
        std::vector<std::vector<float>> channels (2, std::vector<float> (size_t (c.host)));
        tova::test::BlockView block (channels, ChannelLayouts::stereo());
        // With a fixed host block, a block one sample short is refused.
        EXPECT_THROW (adapter.process (block.at (0, c.host - 1), block.at (0, c.host - 1)), AlgorithmExceptions::CannotProcess);
    }
}

TEST (PushWrapper, RefusesBlocksLongerThanAnnouncedAndUnequalInputAndOutput)
{
    FixedBlockCopy wrapped (64);
    PushWrapper adapter ("adapter");
    adapter.setAlgorithm (&wrapped, false);
    adapter.prepare (adapterParameters (100, false), true);

    std::vector<std::vector<float>> a (2, std::vector<float> (200)), b (2, std::vector<float> (200));
    tova::test::BlockView in (a, ChannelLayouts::stereo()), out (b, ChannelLayouts::stereo());

    // A block of 101 exceeds the announced maximum of 100.
    EXPECT_THROW (adapter.process (in.at (0, 101), out.at (0, 101)), AlgorithmExceptions::CannotProcess);

    // checkProcessArguments returns the reason without throwing, while process throws
    // CannotProcess.
    const auto check = adapter.checkProcessArguments (in.at (0, 50), out.at (0, 40));
    EXPECT_FALSE (check.isOk());
    EXPECT_NE (check.toString().find ("input and output must be of the same length"), std::string::npos) << check.toString();
    EXPECT_THROW (adapter.process (in.at (0, 50), out.at (0, 40)), AlgorithmExceptions::CannotProcess);

    // The stream goes on undisturbed after the refusals.
    expectDelayedStream (pushThrough (adapter, {100, 3}, 2000), 64);
}

TEST (PushWrapper, AWrappedAlgorithmWithoutFixedBlockIsCalledDirectly)
{
    // With no fixed block sizes, the adapter reports only the wrapped latency of 7 and adds no
    // buffer delay.
    FixedBlockCopy wrapped (0, 7);
    wrapped.inputBlockSize = wrapped.outputBlockSize = -1;
    PushWrapper adapter ("adapter");
    adapter.setAlgorithm (&wrapped, false);
    adapter.prepare (adapterParameters (256, false), true);

    EXPECT_EQ (adapter.getLatency(), 7);
    expectDelayedStream (pushThrough (adapter, {256, 5}, 1000), 0);
    // The lengths 256, 5, 256, 5, 256, 5 and the clipped 217 cover 1000 samples in 7 calls, one
    // wrapped call each.
    EXPECT_EQ (wrapped.calls, 7);
}

TEST (PushWrapper, ResetStartsAgainWithTheWholeLatencyOfSilence)
{
    FixedBlockCopy wrapped (128);
    PushWrapper adapter ("adapter");
    adapter.setAlgorithm (&wrapped, false);
    adapter.prepare (adapterParameters (64, false), true);

    // 333 samples in blocks of 50 leave a partly filled buffer, which the reset must discard.
    pushThrough (adapter, {50}, 333);
    adapter.reset();
    expectDelayedStream (pushThrough (adapter, {64, 7}, 1000), 128);
}

TEST (PushWrapper, PreparationRefusesWrappedAlgorithmsThatCannotBeAdapted)
{
    {
        PushWrapper adapter ("adapter");
        EXPECT_NE (prepareFailure (adapter, adapterParameters (512, false)).find ("No algorithm was set"), std::string::npos);
    }
    {
        FixedBlockCopy wrapped (64);
        wrapped.outputBlockSize = 32;
        PushWrapper adapter ("adapter");
        adapter.setAlgorithm (&wrapped, false);
        EXPECT_NE (prepareFailure (adapter, adapterParameters (512, false)).find ("The wrapped algorithm must have equal input and output block sizes, or at least one must be optional"),
                   std::string::npos);
    }
    {
        // The message shows that the wrapped algorithm's input channel requirement is refused.
        FixedBlockCopy wrapped (64, 0, 3);
        PushWrapper adapter ("adapter");
        adapter.setAlgorithm (&wrapped, false);
        EXPECT_NE (prepareFailure (adapter, adapterParameters (512, false)).find ("The wrapped algorithm requires an invalid number of input channels"),
                   std::string::npos);
    }
    {
        FixedBlockCopy wrapped (0);
        PushWrapper adapter ("adapter");
        adapter.setAlgorithm (&wrapped, false);
        EXPECT_NE (prepareFailure (adapter, adapterParameters (512, false)).find ("block size greater than 0"), std::string::npos)
            << "a block of nothing would never drain the ring";
    }
    {
        FixedBlockCopy wrapped (64);
        PushWrapper adapter ("adapter");
        adapter.setAlgorithm (&wrapped, false);
        // A maximum block of 0, an empty layout and a maximum of 2147483647 are each refused with
        // their own message.
        EXPECT_NE (prepareFailure (adapter, adapterParameters (0, false)).find ("violated condition: > 0"), std::string::npos);
        EXPECT_NE (prepareFailure (adapter, adapterParameters (64, false, ChannelLayouts::empty())).find ("is no empty channel layout"), std::string::npos);
        EXPECT_NE (prepareFailure (adapter, adapterParameters (2147483647, false)).find ("too large"), std::string::npos);
        EXPECT_FALSE (adapter.isPrepared());
    }
}

TEST (PushWrapper, NoticesAWrappedBlockSizeThatChangedAfterPreparation)
{
    FixedBlockCopy wrapped (64);
    PushWrapper adapter ("adapter");
    adapter.setAlgorithm (&wrapped, false);
    adapter.prepare (adapterParameters (64, false), true);

    // The wrapped block size is changed after prepare; checkProcessArguments compares it with the
    // prepared value.
    wrapped.blockSize = 32;
    std::vector<std::vector<float>> a (2, std::vector<float> (64));
    tova::test::BlockView in (a, ChannelLayouts::stereo());
    const auto check = adapter.checkProcessArguments (in.at (0, 64), in.at (0, 64));
    EXPECT_NE (check.toString().find ("required input or output block size of the wrapped algorithm has changed"), std::string::npos) << check.toString();
}

TEST (PushWrapper, BlocksOfNothingDoNothing)
{
    FixedBlockCopy wrapped (16);
    PushWrapper adapter ("adapter");
    adapter.setAlgorithm (&wrapped, false);
    adapter.prepare (adapterParameters (16, false), true);

    std::vector<std::vector<float>> a (2, std::vector<float> (1));
    tova::test::BlockView in (a, ChannelLayouts::stereo());

    // Zero-length blocks must neither call the wrapped algorithm nor shift the buffer; the stream
    // that follows is still delayed by exactly 16.
    for (int i = 0; i < 100; ++i)
        adapter.process (in.at (0, 0), in.at (0, 0));

    EXPECT_EQ (wrapped.calls, 0);
    expectDelayedStream (pushThrough (adapter, {16}, 160), 16);
}
