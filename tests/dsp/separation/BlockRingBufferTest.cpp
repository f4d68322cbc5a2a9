/*
 * Tests BlockRingBuffer, a fixed-length multichannel FIFO of float samples whose initial latency
 * is prefilled with silence. initialize takes the buffer length, the channel count and the
 * latency, in that order. Blocks are passed as Samples through put and get, or as single-channel
 * Vector sections through putAndGet. The tests pin down validation order and exact error messages,
 * the full and empty limits, wrap-around, delay through putAndGet for any block length, in-place
 * and overlapping storage, resetLatency and release. Every sample written by fillBlock is distinct
 * across channels and positions, so a lost, repeated or misplaced sample changes an expected
 * value.
 */
#include "SeparationTestSupport.h"

#include "kostrel/separation/BlockRingBuffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <stdexcept>

using namespace kostrel;
using tova::test::Samples;

namespace
{

/** A block of numChannels channels with the generic layout, channel c holding start + c*100 + i. */
void fillBlock (Samples& block, int numChannels, int numSamples, float start)
{
    // The layout is set before allocate, so the block is sized for the new channel count.
    block.setLayout (MultiChannelLayout::getGeneric (static_cast<unsigned> (numChannels)));
    block.allocate (NumElementsSpecification::fixed (numSamples));

    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numSamples; ++i)
            block.channel (c).data[i] = start + float (c * 100 + i);
}

void sizeBlock (Samples& block, int numChannels, int numSamples)
{
    // Only the shape matters for output blocks, since get overwrites their contents.
    fillBlock (block, numChannels, numSamples, 0.0f);
}

// Returns the text of a std::runtime_error, or a marker when the action returns normally. Any
// other exception passes through.
std::string messageOf (const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const std::runtime_error& e)
    {
        return e.what();
    }

    return "(nothing thrown)";
}

} // namespace

TEST (BlockRingBuffer, InitialLatencyIsSilenceAndLeavesTheRestFree)
{
    BlockRingBuffer ring;
    // Length 8 with latency 3 gives 3 samples available and 5 free, which always sum to the
    // length.
    ring.initialize (8, 2, 3);

    EXPECT_EQ (ring.getNumAvailable(), 3);
    EXPECT_EQ (ring.getNumFree(), 5);
    EXPECT_TRUE (ring.canGet (3));
    EXPECT_FALSE (ring.canGet (4));

    Samples block;
    // The block is prefilled with nonzero values, so the zeros checked below can only come from
    // the latency silence.
    fillBlock (block, 2, 3, 7.0f);
    ring.get (block);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (block.channel (c).data[i], 0.0f);
}

TEST (BlockRingBuffer, InitializeChecksItsArgumentsInOrder)
{
    BlockRingBuffer ring;
    // Both counts are 0 here, yet the channel message wins, which fixes the order of checks:
    // channels, then length, then latency. Latency must lie in 0..length-1, so 8 is refused and 7
    // accepted for a length of 8.
    EXPECT_EQ (messageOf ([&]
                          { ring.initialize (0, 0, 0); }),
               "numChannels must be greater than 0");
    EXPECT_EQ (messageOf ([&]
                          { ring.initialize (0, 1, 0); }),
               "bufferLength must be greater than 0");
    EXPECT_EQ (messageOf ([&]
                          { ring.initialize (8, 1, 8); }),
               "initialLatency must be equal or greater than 0 and less than bufferLength");
    EXPECT_EQ (messageOf ([&]
                          { ring.initialize (8, 1, -1); }),
               "initialLatency must be equal or greater than 0 and less than bufferLength");
    EXPECT_NO_THROW (ring.initialize (8, 1, 7));
    EXPECT_EQ (ring.getNumAvailable(), 7);
}

TEST (BlockRingBuffer, FillsToExactlyItsLengthAndNoFurther)
{
    BlockRingBuffer ring;
    ring.initialize (8, 1, 0);

    Samples eight, one;
    fillBlock (eight, 1, 8, 1.0f);
    fillBlock (one, 1, 1, 9.0f);

    ring.put (eight);
    EXPECT_EQ (ring.getNumFree(), 0);
    // The ring is already full, so even one sample is refused, and the EXPECT below confirms that
    // the refused put leaves the buffer unchanged.
    EXPECT_EQ (messageOf ([&]
                          { ring.put (one); }),
               "Block is too big to copy it to the buffer.");
    EXPECT_EQ (ring.getNumAvailable(), 8) << "a refused put changes nothing";

    Samples out;
    sizeBlock (out, 1, 8);
    ring.get (out);
    EXPECT_EQ (ring.getNumAvailable(), 0);
    EXPECT_EQ (messageOf ([&]
                          { ring.get (one); }),
               "Not enough samples to fill the block.");

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (out.channel (0).data[i], 1.0f + float (i));
}

TEST (BlockRingBuffer, CopiesThatWrapKeepTheOrder)
{
    BlockRingBuffer ring;
    ring.initialize (8, 2, 0);

    Samples five, six, out5, out6;
    fillBlock (five, 2, 5, 0.0f);
    fillBlock (six, 2, 6, 50.0f);
    sizeBlock (out5, 2, 5);
    sizeBlock (out6, 2, 6);

    ring.put (five);
    ring.get (out5);
    // After 5 in and 5 out, both positions sit at 5 of 8, so 3 samples go at the end and 3 at the
    // start.
    ring.put (six); // runs past the end of the ring
    ring.get (out6);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ (out6.channel (c).data[i], 50.0f + float (c * 100 + i)) << c << " " << i;
}

TEST (BlockRingBuffer, RefusesBlocksWithAnotherChannelCount)
{
    BlockRingBuffer ring;
    ring.initialize (8, 1, 0);

    Samples stereo;
    fillBlock (stereo, 2, 2, 0.0f);
    // A block with the wrong channel count is refused by both put and get.
    EXPECT_EQ (messageOf ([&]
                          { ring.put (stereo); }),
               "Block has incorrect number of channels.");
    EXPECT_EQ (messageOf ([&]
                          { ring.get (stereo); }),
               "Block has incorrect number of channels.");
}

TEST (BlockRingBuffer, PutAndGetDelaysByTheBufferedAmountForAnyBlockLength)
{
    for (const int delay : {0, 1, 5, 64})
    {
        for (const int blockLength : {1, 3, 5, 7, 64, 200})
        {
            BlockRingBuffer ring;
            // The ring has only one slot beyond the latency, so blocks of up to 200 samples must
            // pass through putAndGet in pieces, keeping the stream intact.
            ring.initialize (delay + 1, 1, delay);

            const int total = 600;
            std::vector<float> input (total), output (total);
            std::iota (input.begin(), input.end(), 1.0f);

            for (int pos = 0; pos < total; pos += blockLength)
            {
                const int n = std::min (blockLength, total - pos);
                Vector<float>::Section in (input.data(), pos, n), out (output.data(), pos, n);
                ring.putAndGet (in, out);
            }

            for (int t = 0; t < total; ++t)
                ASSERT_EQ (output[size_t (t)], t < delay ? 0.0f : input[size_t (t - delay)]) << "delay " << delay << ", blocks of " << blockLength << ", sample " << t;
        }
    }
}

TEST (BlockRingBuffer, PutAndGetOfUnequalLengthsKeepsTheStream)
{
    BlockRingBuffer ring;
    ring.initialize (10, 1, 2);
    std::vector<float> in{1, 2, 3, 4}, out (6);

    // Stream: 0 0 1 2 3 4; five out leaves one.
    Vector<float>::Section in4 (in.data(), 0, 4), out5 (out.data(), 0, 5);
    // Latency 2 plus 4 inputs makes the stream 0 0 1 2 3 4. Five outputs take 0 0 1 2 3, so the
    // sample 4 stays buffered and out[5] keeps its initial 0.
    ring.putAndGet (in4, out5);
    EXPECT_EQ (out, (std::vector<float>{0, 0, 1, 2, 3, 0}));
    EXPECT_EQ (ring.getNumAvailable(), 1);

    std::vector<float> none, two (2);
    Vector<float>::Section in0 (none.data(), 0, 0), out1 (two.data(), 0, 1);
    // An empty input still lets the buffered sample 4 come out.
    ring.putAndGet (in0, out1);
    EXPECT_EQ (two[0], 4.0f);
}

TEST (BlockRingBuffer, PutAndGetRefusesWhatWouldUnderrunAndChangesNothing)
{
    BlockRingBuffer ring;
    ring.initialize (8, 1, 1);
    std::vector<float> in (3, 1.0f), out (5, -1.0f);
    Vector<float>::Section in3 (in.data(), 0, 3), out5 (out.data(), 0, 5);

    // Latency 1 plus 3 inputs gives only 4 samples for 5 outputs, so the call is refused before
    // either block is touched.
    EXPECT_EQ (messageOf ([&]
                          { ring.putAndGet (in3, out5); }),
               "Cannot put and get given blocks.");
    EXPECT_EQ (ring.getNumAvailable(), 1);
    EXPECT_EQ (out[0], -1.0f);
}

TEST (BlockRingBuffer, PutAndGetNeedsExactlyOneChannel)
{
    const std::string message = "Instance was initialized with more than one channel. You need to provide multi-channel data.";
    std::vector<float> samples (4);
    Vector<float>::Section in (samples.data(), 0, 2), out (samples.data(), 2, 2);

    BlockRingBuffer stereo;
    stereo.initialize (8, 2, 0);
    EXPECT_EQ (messageOf ([&]
                          { stereo.putAndGet (in, out); }),
               message);

    // After release, a buffer that was set up with one channel gets the same message as the stereo
    // one.
    BlockRingBuffer released;
    released.initialize (8, 1, 0);
    released.release();
    EXPECT_EQ (messageOf ([&]
                          { released.putAndGet (in, out); }),
               message);
}

TEST (BlockRingBuffer, PutAndGetInPlaceDelaysTheStream)
{
    BlockRingBuffer ring;
    ring.initialize (4, 1, 3);
    std::vector<float> stream (20);
    std::iota (stream.begin(), stream.end(), 1.0f);

    for (int pos = 0; pos < 20; pos += 5)
    {
        Vector<float>::Section block (stream.data(), pos, 5);
        // With latency 3 and values t + 1, sample t becomes input t - 3, which is t - 2, even
        // though each 5-sample block is longer than the 4-sample ring.
        ring.putAndGet (block, block);
    }

    for (int t = 0; t < 20; ++t)
        EXPECT_EQ (stream[size_t (t)], t < 3 ? 0.0f : float (t - 2)) << t;
}

TEST (BlockRingBuffer, PutAndGetRefusesPartlyOverlappingStorage)
{
    BlockRingBuffer ring;
    ring.initialize (8, 1, 2);
    std::vector<float> samples (10, 1.0f);
    // The input covers indices 0..3 and the output 2..5. They share indices 2 and 3 without being
    // the same range, so the call is refused.
    Vector<float>::Section in (samples.data(), 0, 4), out (samples.data(), 2, 4);

    EXPECT_EQ (messageOf ([&]
                          { ring.putAndGet (in, out); }),
               "Input and output blocks must be the same storage or must not overlap.");
    EXPECT_EQ (ring.getNumAvailable(), 2);
}

TEST (BlockRingBuffer, ResetLatencyEmptiesAndRefillsButNeedsAnInitializedBuffer)
{
    BlockRingBuffer ring;
    ring.initialize (8, 1, 3);
    // Latency 0 empties the ring completely.
    ring.resetLatency (0);
    EXPECT_EQ (ring.getNumAvailable(), 0);

    Samples block;
    fillBlock (block, 1, 4, 5.0f);
    ring.put (block);
    // The 4 samples just put are discarded and replaced by 2 samples of silence.
    ring.resetLatency (2);
    EXPECT_EQ (ring.getNumAvailable(), 2);
    sizeBlock (block, 1, 2);
    // The block is preset to 9 so that the zeros read back can only come from the new latency.
    block.channel (0).data[0] = block.channel (0).data[1] = 9.0f;
    ring.get (block);
    EXPECT_EQ (block.channel (0).data[0], 0.0f);
    EXPECT_EQ (block.channel (0).data[1], 0.0f);

    ring.release();
    // release returns length and channel count to 0, and the buffer then rejects resetLatency.
    EXPECT_EQ (ring.getLength(), 0);
    EXPECT_EQ (ring.getNumChannels(), 0);
    EXPECT_EQ (messageOf ([&]
                          { ring.resetLatency (0); }),
               "instance is not initialized");
}

TEST (BlockRingBuffer, AnUninitializedBufferTakesNothingWithSamples)
{
    BlockRingBuffer ring;
    Samples block;
    fillBlock (block, 1, 1, 0.0f);
    // Without initialize, both directions throw std::runtime_error even for a one-channel block.
    EXPECT_THROW (ring.put (block), std::runtime_error);
    EXPECT_THROW (ring.get (block), std::runtime_error);
}
