/*
 * Tests three pieces and how they fit together. Hopping turns fixed-length hops into overlapping
 * frames. WeightedOverlapAddStep windows frames and overlap-adds them back into hops.
 * WeightedOverlapAddWrapper puts both around a wrapped frame algorithm. The helpers build
 * parameter maps, push one hop through Hopping, and run noise channels through the wrapper hop by
 * hop. They then check that the output is the input delayed by a given number of samples, with
 * zeros before. Every test follows the same call order: setAlgorithm, then prepare, then process,
 * with release before preparing again.
 */
#include "SeparationTestSupport.h"

#include "kostrel/separation/Hopping.h"
#include "kostrel/separation/WeightedOverlapAddStep.h"
#include "kostrel/separation/WeightedOverlapAddWrapper.h"
#include "kostrel/separation/WindowFunctions.h"

#include "kostrel/framework/AlgorithmExceptions.h"

#include <gtest/gtest.h>

using namespace kostrel;
using tova::test::FrameCopy;

namespace
{

// Only the two framing sizes; Hopping needs nothing more, while the step and wrapper tests add
// windows and a layout on top.
ParameterMap framing (int blockSize, int hopSize)
{
    return {{"blockSize", any (blockSize)}, {"hopSize", any (hopSize)}};
}

std::vector<float> hop (Hopping& hopping, std::vector<float> samples)
{
    // The frame length comes from the prepared output specification, so hopping must be prepared
    // first; for example, framing (4, 2) gives a 4-sample frame.
    std::vector<float> frame (static_cast<size_t> (hopping.outputSpecification().getFixedSize()));
    Vector<float>::Section in (samples.data(), 0, int (samples.size())), out (frame.data(), 0, int (frame.size()));
    hopping.process (in, out);
    return frame;
}

ParameterMap overlapAddParameters (int blockSize, int hopSize, WindowFunction analysis, WindowFunction synthesis,
                                   const MultiChannelLayout& layout = ChannelLayouts::stereo())
{
    return {{"channelLayout", any (ChannelLayoutRef (layout))},
            {"blockSize", any (blockSize)},
            {"hopSize", any (hopSize)},
            {"analysisWindow", any (analysis)},
            {"synthesisWindow", any (synthesis)}};
}

/** Runs two noise channels through the wrapper hop by hop; returns output then input. */
std::vector<std::vector<float>> runHops (WeightedOverlapAddWrapper& wrapper, int hopSize, int numHops, int numChannels = 2)
{
    // Each process call below consumes exactly one hop, so the stream is a whole number of hops
    // long.
    const int total = hopSize * numHops;
    std::vector<std::vector<float>> input, output;

    for (int c = 0; c < numChannels; ++c)
    {
        // A different seed per channel keeps the channels distinct, so a mix-up between them would
        // show.
        input.push_back (tova::test::whiteNoise (total, unsigned (20 + c)));
        output.emplace_back (size_t (total));
    }

    // The cast gives both branches of the conditional the same type; stereo is used for two
    // channels and a generic layout otherwise.
    const auto& layout = numChannels == 2 ? static_cast<const MultiChannelLayout&> (ChannelLayouts::stereo())
                                          : MultiChannelLayout::getGeneric (unsigned (numChannels));
    tova::test::BlockView in (input, layout), out (output, layout);

    for (int pos = 0; pos < total; pos += hopSize)
        wrapper.process (in.at (pos, hopSize), out.at (pos, hopSize));

    // Inputs follow outputs, so result[c] is the output of channel c and result[numChannels + c]
    // its input, which is the layout expectDelayed reads.
    output.insert (output.end(), input.begin(), input.end());
    return output;
}

void expectDelayed (const std::vector<std::vector<float>>& result, int numChannels, int delay, float tolerance)
{
    // Before the delay the output must be zero; after it, each sample must match the input delay
    // samples earlier. For example, with delay 4, output sample 10 is compared with input sample
    // 6.
    for (size_t c = 0; c < size_t (numChannels); ++c)
        for (size_t t = 0; t < result[c].size(); ++t)
            ASSERT_NEAR (result[c][t], int (t) < delay ? 0.0f : result[size_t (numChannels) + c][t - size_t (delay)], tolerance)
                << "channel " << c << ", sample " << t;
}

} // namespace

TEST (Hopping, FramesOverlapByTheHop)
{
    Hopping hopping ("h");
    hopping.prepare (framing (4, 2), true);

    // The latency is blockSize - hopSize, here 4 - 2 = 2, which is the number of zero samples
    // heading the first frame.
    EXPECT_EQ (hopping.getLatency(), 2);
    EXPECT_EQ (hop (hopping, {1, 2}), (std::vector<float>{0, 0, 1, 2}));
    EXPECT_EQ (hop (hopping, {3, 4}), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ (hop (hopping, {5, 6}), (std::vector<float>{3, 4, 5, 6}));

    // After reset the history is silent again, so the old samples 5 and 6 do not reappear.
    hopping.reset();
    EXPECT_EQ (hop (hopping, {7, 8}), (std::vector<float>{0, 0, 7, 8}));
}

TEST (Hopping, KeepsTheLastBlockOfTheStreamForUnevenSizes)
{
    Hopping hopping ("h");
    hopping.prepare (framing (7, 3), true);
    // The stream starts with 7 zeros, the silent history, and each frame must equal its last 7
    // samples. Because 7 is not a multiple of 3, frames cut into older hops: hop 0 gives
    // {0,0,0,0,1,2,3}, hop 1 gives {0,1,2,3,4,5,6} and hop 2 gives {3,4,5,6,7,8,9}.
    std::vector<float> stream (7, 0.0f);

    for (int k = 0; k < 20; ++k)
    {
        std::vector<float> samples{float (3 * k + 1), float (3 * k + 2), float (3 * k + 3)};
        stream.insert (stream.end(), samples.begin(), samples.end());
        ASSERT_EQ (hop (hopping, samples), std::vector<float> (stream.end() - 7, stream.end())) << "hop " << k;
    }
}

TEST (Hopping, AHopAsLongAsTheFrameIsTheFrame)
{
    Hopping hopping ("h");
    hopping.prepare (framing (3, 3), true);
    // With the hop equal to the block, the latency is 3 - 3 = 0 and each frame is just its hop.
    EXPECT_EQ (hopping.getLatency(), 0);
    EXPECT_EQ (hop (hopping, {1, 2, 3}), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ (hop (hopping, {4, 5, 6}), (std::vector<float>{4, 5, 6}));
}

TEST (Hopping, AHopLongerThanTheFrameLeavesItsLastSamples)
{
    Hopping hopping ("h");
    hopping.prepare (framing (2, 5), true);

    std::vector<float> samples{1, 2, 3, 4, 5}, frame (2);
    Vector<float>::Section in (samples.data(), 0, 5), out (frame.data(), 0, 2);
    hopping.process (in, out);
    // Of the 5-sample hop, only the last 2 samples fit the frame.
    EXPECT_EQ (frame, (std::vector<float>{4, 5}));
}

TEST (Hopping, RefusesAHopOfTheWrongLength)
{
    Hopping hopping ("h");
    hopping.prepare (framing (4, 2), true);
    // The hop is 3 samples where 2 are required, so process must throw CannotProcess with an
    // "invalid input" message.
    std::vector<float> samples (3), frame (4);
    Vector<float>::Section in (samples.data(), 0, 3), out (frame.data(), 0, 4);

    try
    {
        hopping.process (in, out);
        FAIL();
    }
    catch (const AlgorithmExceptions::CannotProcess& e)
    {
        EXPECT_NE (std::string (e.what()).find ("invalid input"), std::string::npos) << e.what();
    }
}

TEST (Hopping, PreparedAgainWithALargerFrame)
{
    Hopping hopping ("h");
    hopping.prepare (framing (4, 2), true);
    hop (hopping, {1, 2});
    hopping.release();
    // After release, the frame grows to 6 samples and the latency becomes 6 - 2 = 4. The history
    // starts out silent, so the earlier hop {1, 2} is gone.
    hopping.prepare (framing (6, 2), true);

    EXPECT_EQ (hopping.getLatency(), 4);
    EXPECT_EQ (hop (hopping, {9, 8}), (std::vector<float>{0, 0, 0, 0, 9, 8}));
}

TEST (WeightedOverlapAddStep, RectangularWindowsAverageTheTwoFramesOverASample)
{
    WeightedOverlapAddStep step ("s");
    ParameterMap map = framing (4, 2);
    map["analysisWindow"] = any (WindowFunction (&makeRectangularWindow));
    map["synthesisWindow"] = any (WindowFunction (&makeRectangularWindow));
    step.prepare (map, true);

    auto run = [&] (std::vector<float> frame)
    {
        std::vector<float> out (2);
        Vector<float>::Section in (frame.data(), 0, 4), hop (out.data(), 0, 2);
        step.process (in, hop);
        return out;
    };

    // From the start the samples count as covered by two frames, the earlier one silent.
    EXPECT_EQ (run ({2, 4, 6, 8}), (std::vector<float>{1, 2}));
    // Each output sample averages the two frames that cover it. First call: (0 + 2) / 2 = 1 and (0
    // + 4) / 2 = 2. Second call: the tail {6, 8} of the previous frame meets the head {10, 12},
    // giving 8 and 10. Third call: {14, 16} meets zeros, giving 7 and 8.
    EXPECT_EQ (run ({10, 12, 14, 16}), (std::vector<float>{8, 10}));
    EXPECT_EQ (run ({0, 0, 0, 0}), (std::vector<float>{7, 8}));
}

TEST (WeightedOverlapAddWrapper, IdentityFramesReturnTheInputDelayedByTheFrameOverlap)
{
    struct Case
    {
        int blockSize, hopSize;
        WindowFunction analysis, synthesis;
    };

    // The cases mix window pairs, include a hop that does not divide the block (12 / 5), and
    // include one large frame.
    const Case cases[] = {
        {8, 4, &makeHannWindow, &makeHannWindow},
        {8, 4, &makeRectangularWindow, &makeRectangularWindow},
        {16, 4, &makeHannWindow, &makeRectangularWindow},
        {12, 5, &makeRectangularWindow, &makeHannWindow},
        {4096, 2048, &makeHannWindow, &makeHannWindow},
    };

    for (const auto& c : cases)
    {
        WeightedOverlapAddWrapper wrapper ("ola");
        // The latency check below adds 3 for this FrameCopy, while the signal check expects only
        // the framing delay blockSize - hopSize.
        FrameCopy frames (-1, 3);
        wrapper.setAlgorithm (&frames, false);
        wrapper.prepare (overlapAddParameters (c.blockSize, c.hopSize, c.analysis, c.synthesis), true);

        SCOPED_TRACE (std::to_string (c.blockSize) + "/" + std::to_string (c.hopSize));
        // For example, 8 / 4 gives 8 - 4 + 3 = 7.
        EXPECT_EQ (wrapper.getLatency(), c.blockSize - c.hopSize + 3);
        // The hop count is 4 * blockSize / hopSize + 3 with integer division: 8 / 4 gives 11 hops,
        // and 12 / 5 gives 48 / 5 + 3 = 12 hops. The tolerance absorbs float rounding from the
        // windowing.
        expectDelayed (runHops (wrapper, c.hopSize, 4 * c.blockSize / c.hopSize + 3), 2, c.blockSize - c.hopSize, 2.0e-6f);
    }
}

TEST (WeightedOverlapAddWrapper, ResetStartsAgainFromSilentFrames)
{
    WeightedOverlapAddWrapper wrapper ("ola");
    FrameCopy frames;
    wrapper.setAlgorithm (&frames, false);
    wrapper.prepare (overlapAddParameters (8, 4, &makeHannWindow, &makeHannWindow), true);

    // Five hops leave non-silent overlap and history state behind, which resetRecursively must
    // clear.
    runHops (wrapper, 4, 5);
    wrapper.resetRecursively();
    // After the reset, the output again starts with 8 - 4 = 4 zeros, as if freshly prepared.
    expectDelayed (runHops (wrapper, 4, 10), 2, 4, 2.0e-6f);
}

TEST (WeightedOverlapAddWrapper, PreparedAgainForAnotherNumberOfChannels)
{
    WeightedOverlapAddWrapper wrapper ("ola");
    FrameCopy frames;
    wrapper.setAlgorithm (&frames, false);
    wrapper.prepare (overlapAddParameters (8, 4, &makeHannWindow, &makeHannWindow), true);
    wrapper.release();

    const auto& threeChannels = MultiChannelLayout::getGeneric (3);
    // Preparing again after release with a generic three-channel layout must resize the wrapper to
    // that layout.
    wrapper.prepare (overlapAddParameters (8, 4, &makeHannWindow, &makeHannWindow, threeChannels), true);
    EXPECT_EQ (wrapper.inputSpecification().numChannels, NumElementsSpecification::fixed (3));
    expectDelayed (runHops (wrapper, 4, 12, 3), 3, 4, 2.0e-6f);
}

TEST (WeightedOverlapAddWrapper, ReadsItsOwnAnalysisWindowUnderItsInstanceName)
{
    // The plain "analysisWindow" is for the algorithms inside; the framing takes the one
    // stored under its instance name.
    struct FrameRecorder : FrameCopy
    {
        // Holds channel 0 of the most recent frame handed to the wrapped algorithm.
        std::vector<float> lastFrame;

        void processImpl (const tova::test::Samples& input, tova::test::Samples& output) override
        {
            lastFrame = tova::test::samplesOf (input.channel (0));
            FrameCopy::processImpl (input, output);
        }
    };

    WeightedOverlapAddWrapper wrapper ("ola");
    FrameRecorder frames;
    wrapper.setAlgorithm (&frames, false);

    auto map = overlapAddParameters (8, 4, &makeRectangularWindow, &makeHannWindow);
    // The plain key holds a rectangular window and the prefixed key holds Hann. A recorded frame
    // equal to Hann shows that the framing read the prefixed key.
    map["ola::analysisWindow"] = any (WindowFunction (&makeHannWindow));
    wrapper.prepare (map, true);

    std::vector<std::vector<float>> ones (2, std::vector<float> (4, 1.0f)), out (2, std::vector<float> (4));
    tova::test::BlockView in (ones, ChannelLayouts::stereo()), hop (out, ChannelLayouts::stereo());
    wrapper.process (in.at (0, 4), hop.at (0, 4));
    // After the first hop, the 8-sample frame is four zeros and four ones; after the second it is
    // all ones, so the windowed frame equals the window itself.
    wrapper.process (in.at (0, 4), hop.at (0, 4));

    Vector<float> hann (8);
    makeHannWindow (hann);
    EXPECT_EQ (frames.lastFrame, tova::test::samplesOf (hann));
}

TEST (WeightedOverlapAddWrapper, RefusesAWrappedAlgorithmThatNeedsOtherFrames)
{
    WeightedOverlapAddWrapper wrapper ("ola");
    // The expected error shows that this FrameCopy's specifications do not fit the wrapper's
    // 8-sample framing.
    FrameCopy frames (6);
    wrapper.setAlgorithm (&frames, false);

    try
    {
        wrapper.prepare (overlapAddParameters (8, 4, &makeHannWindow, &makeHannWindow), true);
        FAIL();
    }
    catch (const AlgorithmExceptions::InvalidArgument& e)
    {
        EXPECT_NE (std::string (e.what()).find ("these specifications are not compatible"), std::string::npos) << e.what();
    }

    // A failed prepare must leave the wrapper unprepared.
    EXPECT_FALSE (wrapper.isPrepared());
}

TEST (WeightedOverlapAddWrapper, WithoutAWrappedAlgorithmNothingWorks)
{
    // No algorithm is set, so prepare throws CannotPrepare, and the unprepared wrapper then throws
    // InvalidState from getLatency.
    WeightedOverlapAddWrapper wrapper ("ola");

    try
    {
        wrapper.prepare (overlapAddParameters (8, 4, &makeHannWindow, &makeHannWindow), true);
        FAIL();
    }
    catch (const AlgorithmExceptions::CannotPrepare& e)
    {
        EXPECT_NE (std::string (e.what()).find ("no algorithm was set"), std::string::npos) << e.what();
    }

    EXPECT_THROW (wrapper.getLatency(), AlgorithmExceptions::InvalidState);
}

TEST (WeightedOverlapAddWrapper, MissingWindowsAreNamed)
{
    WeightedOverlapAddWrapper wrapper ("ola");
    FrameCopy frames;
    wrapper.setAlgorithm (&frames, false);
    auto map = overlapAddParameters (8, 4, &makeHannWindow, &makeHannWindow);
    map.erase ("synthesisWindow");

    // checkPrepare reports the missing parameter in a result instead of throwing.
    const auto check = wrapper.checkPrepare (map);
    EXPECT_NE (check.toString().find ("Missing required parameter: synthesisWindow"), std::string::npos) << check.toString();
}
