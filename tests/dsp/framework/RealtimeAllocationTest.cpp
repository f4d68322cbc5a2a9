// The audio path must not allocate. This binary replaces the global allocation functions
// to count what happens on the calling thread while a block is processed.

#include "kostrel/framework/MultiMonoAlgorithmWrapper.h"

#include "kosf/VectorMemory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace
{
thread_local bool counting = false;
thread_local int allocationsSeen = 0;

void* countedAllocation (std::size_t bytes)
{
    if (counting)
        ++allocationsSeen;

    if (void* block = std::malloc (bytes != 0 ? bytes : 1))
        return block;

    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t bytes) { return countedAllocation (bytes); }
void* operator new[] (std::size_t bytes) { return countedAllocation (bytes); }
void operator delete (void* block) noexcept { std::free (block); }
void operator delete[] (void* block) noexcept { std::free (block); }
void operator delete (void* block, std::size_t) noexcept { std::free (block); }
void operator delete[] (void* block, std::size_t) noexcept { std::free (block); }

namespace
{
using namespace kostrel;

/** Counts heap and aligned-storage allocations made on this thread while it lives. */
class AllocationCounter
{
public:
    AllocationCounter()
        : saved (VectorMemoryHooks)
    {
        original() = saved;
        VectorMemoryHooks.allocate = &countedAligned;
        allocationsSeen = 0;
        counting = true;
    }

    ~AllocationCounter()
    {
        counting = false;
        VectorMemoryHooks = saved;
    }

    int count() const { return allocationsSeen; }

private:
    static VectorMemoryHookSlots& original()
    {
        static VectorMemoryHookSlots hooks{};
        return hooks;
    }

    static void* countedAligned (std::int32_t bytes, std::int32_t alignment)
    {
        if (counting)
            ++allocationsSeen;

        return original().allocate (bytes, alignment);
    }

    VectorMemoryHookSlots saved;
};

class Gain : public Algorithm<Vector<float>, Vector<float>>
{
public:
    Gain()
        : Algorithm ("Gain", {})
    {
    }

protected:
    void processImpl (const Vector<float>& input, Vector<float>& output) override
    {
        for (int i = 0; i < input.size && i < output.size; ++i)
            output.data[i] = 0.5f * input.data[i];
    }
};
} // namespace

TEST (RealtimeAllocation, ProcessingWrappedHostBlocksAllocatesNothing)
{
    MultiMonoAlgorithmWrapper<Vector<float>, Vector<float>> wrapper ({});
    wrapper.setAlgorithms ({new Gain(), new Gain()}, true);
    wrapper.prepare ({{"channelLayout", ChannelLayoutRef (ChannelLayouts::stereo())}}, true);

    std::vector<float> inLeft (1024, 1.0f), inRight (1024, 1.0f), outLeft (1024), outRight (1024);
    float* inputs[] = {inLeft.data(), inRight.data()};
    float* outputs[] = {outLeft.data(), outRight.data()};
    MultiChannel<Vector<float>> input, output;

    // The first wrap builds the channel objects; that belongs to preparation.
    input.wrapChannelPointers (ChannelLayouts::stereo(), 512, inputs, false);
    output.wrapChannelPointers (ChannelLayouts::stereo(), 512, outputs, false);

    AllocationCounter counter;

    for (const int blockSize : {512, 1, 0, 1024, 333})
    {
        input.wrapChannelPointers (ChannelLayouts::stereo(), blockSize, inputs, false);
        output.wrapChannelPointers (ChannelLayouts::stereo(), blockSize, outputs, false);
        wrapper.process (input, output);
        output.fill (0.0f);
    }

    EXPECT_EQ (counter.count(), 0);
}
