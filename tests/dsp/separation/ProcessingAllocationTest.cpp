// Processing must not touch the heap. This program prepares the processor's two chains and
// counts what many blocks of processing allocate.

#include "SeparationTestSupport.h"

#include "kostrel/separation/Delay.h"
#include "kostrel/separation/PushWrapper.h"
#include "kostrel/separation/StereoSeparationAlgorithm.h"

#include "kostrel/framework/MultiMonoAlgorithmWrapper.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace kostrel;
using tova::test::ScopedAllocationCounter;
} // namespace

TEST (ProcessingAllocation, ThePreparedChainsAllocateNothingWhileProcessing)
{
    // Host blocks vary in length up to this maximum, which is why expectFixedBlockSize is false
    // below.
    const int maxBlockSize = 512;
    const float sampleRate = 48000.0f;

    // The processor's wet chain and dry chain, prepared as the engine prepares them.
    StereoSeparationAlgorithm separation;
    PushWrapper wet ("wet");
    wet.setAlgorithm (&separation, false);
    auto parameters = separation.makeParameters (sampleRate);
    parameters["fixedOrMaxInputAndOutputBlockSize"] = any (maxBlockSize);
    parameters["expectFixedBlockSize"] = any (false);
    wet.prepare (parameters, true);
    wet.setParameter ("attenuationInDb", any (30.0f));
    wet.setParameter ("transitionLength", any (0.25f));
    // Parameters are set after prepare but before the counter exists, so any allocation they cause
    // is not counted.
    wet.setParameter ("selection", any (StereoSeparationIf::FrequencyAzimuthRectangle{FloatRange (200.0f, 9000.0f), FloatRange (-0.4f, 0.7f)}));

    MultiMonoAlgorithmWrapper<Vector<float>, Vector<float>> dry ("dry");
    dry.setAlgorithms ({new Delay ("left"), new Delay ("right")}, true);
    // The dry chain is delayed by the wet chain's latency so the two stay aligned.
    dry.prepare ({{"delayInSamples", any (wet.getLatency())}, {"channelLayout", any (ChannelLayoutRef (ChannelLayouts::stereo()))}}, true);

    Delay single ("single");
    single.prepare ({{"delayInSamples", any (333)}}, true);

    const int total = 40 * 4096;
    std::vector<std::vector<float>> input{tova::test::whiteNoise (total, 1), tova::test::whiteNoise (total, 2)};
    std::vector<std::vector<float>> wetOut (2, std::vector<float> (size_t (total))), dryOut = wetOut;
    std::vector<float> singleOut (static_cast<size_t> (total));
    tova::test::BlockView in (input, ChannelLayouts::stereo()), wetView (wetOut, ChannelLayouts::stereo()), dryView (dryOut, ChannelLayouts::stereo());

    // The views are built once, outside the count.
    in.at (0, 1);
    wetView.at (0, 1);
    dryView.at (0, 1);

    // The cycled lengths include a single sample, odd sizes, the maximum and an empty block.
    const int lengths[] = {512, 1, 37, 500, 0, 480, 511};
    // The counter is created just before the loop and destroyed by reset before EXPECT_EQ builds
    // its message, so only the processing loop is counted.
    auto counter = std::make_unique<ScopedAllocationCounter>();
    int calls = 0;

    for (int pos = 0, k = 0; pos < total; ++k, ++calls)
    {
        // The last block is cut short to the samples that remain.
        const int n = std::min (lengths[k % 7], total - pos);
        wet.process (in.at (pos, n), wetView.at (pos, n));
        dry.process (in.at (pos, n), dryView.at (pos, n));

        Vector<float>::Section singleIn (input[0].data(), pos, n), singleOutput (singleOut.data(), pos, n);
        single.process (singleIn, singleOutput);
        pos += n;
    }

    const auto allocations = counter->getCount();
    counter.reset();
    EXPECT_EQ (allocations, 0u) << "over " << calls << " blocks";

    // The chains did their work: the dry chain lines up with the latency.
    EXPECT_EQ (dryOut[0][size_t (wet.getLatency()) + 10], input[0][10]);
    // The single delay is 333 samples, so output 343 = 10 + 333 must equal input 10.
    EXPECT_EQ (singleOut[343], input[0][10]);
}
