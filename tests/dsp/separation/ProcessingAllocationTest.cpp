// Processing must not touch the heap. This binary replaces the global allocation functions
// and the vector layer's allocator with counting ones, prepares the processor's two chains
// and counts what many blocks of processing allocate.

#include "SeparationTestSupport.h"

#include "kostrel/separation/Delay.h"
#include "kostrel/separation/PushWrapper.h"
#include "kostrel/separation/StereoSeparationAlgorithm.h"

#include "kosf/VectorMemory.h"
#include "kostrel/framework/MultiMonoAlgorithmWrapper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{

std::atomic<long> allocations{0};

void* countedAllocation (std::size_t bytes)
{
    ++allocations;

    if (void* block = std::malloc (bytes == 0 ? 1 : bytes))
        return block;

    throw std::bad_alloc();
}

void* countedAlignedAllocation (std::size_t bytes, std::size_t alignment)
{
    ++allocations;
    const auto rounded = (bytes + alignment - 1) / alignment * alignment;

    if (void* block = std::aligned_alloc (alignment, rounded == 0 ? alignment : rounded))
        return block;

    throw std::bad_alloc();
}

} // namespace

void* operator new (std::size_t bytes) { return countedAllocation (bytes); }
void* operator new[] (std::size_t bytes) { return countedAllocation (bytes); }
void* operator new (std::size_t bytes, const std::nothrow_t&) noexcept
{
    try
    {
        return countedAllocation (bytes);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[] (std::size_t bytes, const std::nothrow_t&) noexcept
{
    try
    {
        return countedAllocation (bytes);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new (std::size_t bytes, std::align_val_t alignment) { return countedAlignedAllocation (bytes, std::size_t (alignment)); }
void* operator new[] (std::size_t bytes, std::align_val_t alignment) { return countedAlignedAllocation (bytes, std::size_t (alignment)); }
void operator delete (void* block) noexcept { std::free (block); }
void operator delete[] (void* block) noexcept { std::free (block); }
void operator delete (void* block, std::size_t) noexcept { std::free (block); }
void operator delete[] (void* block, std::size_t) noexcept { std::free (block); }
void operator delete (void* block, std::align_val_t) noexcept { std::free (block); }
void operator delete[] (void* block, std::align_val_t) noexcept { std::free (block); }
void operator delete (void* block, std::size_t, std::align_val_t) noexcept { std::free (block); }
void operator delete[] (void* block, std::size_t, std::align_val_t) noexcept { std::free (block); }

namespace
{

using namespace kostrel;

/** Counts the vector layer's own allocations too; they bypass operator new. */
struct CountingVectorMemory
{
    CountingVectorMemory()
        : original (VectorMemoryHooks)
    {
        VectorMemoryHooks.allocate = [] (std::int32_t bytes, std::int32_t alignment) -> void*
        {
            ++allocations;
            return savedAllocate (bytes, alignment);
        };
        savedAllocate = original.allocate;
    }

    ~CountingVectorMemory() { VectorMemoryHooks = original; }

    VectorMemoryHookSlots original;
    static inline void* (*savedAllocate) (std::int32_t, std::int32_t) = nullptr;
};

} // namespace

TEST (ProcessingAllocation, ThePreparedChainsAllocateNothingWhileProcessing)
{
    CountingVectorMemory countVectorMemory;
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
    wet.setParameter ("selection", any (StereoSeparationIf::FrequencyAzimuthRectangle{FloatRange (200.0f, 9000.0f), FloatRange (-0.4f, 0.7f)}));

    MultiMonoAlgorithmWrapper<Vector<float>, Vector<float>> dry ("dry");
    dry.setAlgorithms ({new Delay ("left"), new Delay ("right")}, true);
    dry.prepare ({{"delayInSamples", any (wet.getLatency())}, {"channelLayout", any (ChannelLayoutRef (ChannelLayouts::stereo()))}}, true);

    Delay single ("single");
    single.prepare ({{"delayInSamples", any (333)}}, true);

    const int total = 40 * 4096;
    std::vector<std::vector<float>> input{septest::whiteNoise (total, 1), septest::whiteNoise (total, 2)};
    std::vector<std::vector<float>> wetOut (2, std::vector<float> (size_t (total))), dryOut = wetOut;
    std::vector<float> singleOut (static_cast<size_t> (total));
    septest::BlockView in (input, ChannelLayouts::stereo()), wetView (wetOut, ChannelLayouts::stereo()), dryView (dryOut, ChannelLayouts::stereo());

    // The views are built once, outside the count.
    in.at (0, 1);
    wetView.at (0, 1);
    dryView.at (0, 1);

    const int lengths[] = {512, 1, 37, 500, 0, 480, 511};
    const long before = allocations.load();
    int calls = 0;

    for (int pos = 0, k = 0; pos < total; ++k, ++calls)
    {
        const int n = std::min (lengths[k % 7], total - pos);
        wet.process (in.at (pos, n), wetView.at (pos, n));
        dry.process (in.at (pos, n), dryView.at (pos, n));

        Vector<float>::Section singleIn (input[0].data(), pos, n), singleOutput (singleOut.data(), pos, n);
        single.process (singleIn, singleOutput);
        pos += n;
    }

    EXPECT_EQ (allocations.load() - before, 0) << "over " << calls << " blocks";

    // The chains did their work: the dry chain lines up with the latency.
    EXPECT_EQ (dryOut[0][size_t (wet.getLatency()) + 10], input[0][10]);
    EXPECT_EQ (singleOut[343], input[0][10]);
}

TEST (ProcessingAllocation, TheCounterSeesAllocations)
{
    CountingVectorMemory countVectorMemory;
    const long before = allocations.load();
    auto* value = new int (3);
    Vector<float> samples (16);
    delete value;
    EXPECT_EQ (allocations.load() - before, 2);
}
