/*
 * Tests MultiChannel buffers of float sample vectors and of complex spectra. It covers layouts,
 * allocation sizing and reuse, behaviour on failed allocation, copyFrom checks, channel bounds,
 * fill, and wrapping external channel pointers. AllocatorSpy swaps its own functions into
 * VectorMemoryHooks for its lifetime: it counts allocations, can fail one, and records freed
 * blocks, then restores the saved hooks on destruction. Its state sits in function-local statics
 * because the hooks are plain function pointers with no context, so all spies share it and the
 * constructor resets it. makeSamples builds a buffer of a given layout, length and fill value.
 */
#include "kostrel/framework/MultiChannel.h"
#include "kostrel/framework/AlgorithmExceptions.h"

#include "TestHelpers.h"

#include "kosf/VectorMemory.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <set>

using namespace kostrel;

using Range = NumElementsSpecification;
using Samples = MultiChannel<Vector<float>>;
using Spectra = MultiChannel<ComplexVector>;

namespace
{
/** Watches the aligned allocator: counts allocations, can fail one, records what is freed. */
class AllocatorSpy
{
public:
    // saved keeps the hooks in force at construction. They are also copied into original() before
    // the redirect, so the spy functions already have real hooks to forward to.
    AllocatorSpy()
        : saved (VectorMemoryHooks)
    {
        original() = saved;
        allocations() = 0;
        failuresAhead() = -1;
        freed().clear();
        VectorMemoryHooks.allocate = &spyAllocate;
        VectorMemoryHooks.free = &spyFree;
    }

    // Restores whatever was installed before this spy, even another spy's functions.
    ~AllocatorSpy() { VectorMemoryHooks = saved; }

    /** The allocation after `count` more successful ones returns null. */
    void failAfter (int count) { failuresAhead() = count; }

    // Counts only allocations that were passed on to the real allocator; the one made to fail is
    // not counted.
    static int& allocations()
    {
        static int n = 0;
        return n;
    }

    // Records every block passed to free, so a test can check that its own memory never appears
    // here.
    static std::set<void*>& freed()
    {
        static std::set<void*> blocks;
        return blocks;
    }

private:
    static VectorMemoryHookSlots& original()
    {
        static VectorMemoryHookSlots hooks{};
        return hooks;
    }

    // -1 means never fail, 0 means fail the next allocation, and a positive value counts down the
    // successes still allowed. With failAfter(2), two allocations succeed (2 to 1 to 0), the third
    // returns null and the count goes back to -1, so exactly one fails.
    static int& failuresAhead()
    {
        static int n = -1;
        return n;
    }

    // Returns null without reaching the real allocator. The failed-allocation test expects the
    // buffer to report this as std::bad_alloc.
    static void* spyAllocate (std::int32_t bytes, std::int32_t alignment)
    {
        if (failuresAhead() == 0)
        {
            failuresAhead() = -1;
            return nullptr;
        }

        if (failuresAhead() > 0)
            --failuresAhead();

        ++allocations();
        return original().allocate (bytes, alignment);
    }

    // The block is recorded before being passed on, so every free is seen even if the real hook
    // keeps no trace.
    static void spyFree (void* block)
    {
        freed().insert (block);
        original().free (block);
    }

    VectorMemoryHookSlots saved;
};

// Sets the layout, allocates a fixed length and fills it, in that order, since the length applies
// to the channels the layout defines.
std::unique_ptr<Samples> makeSamples (const MultiChannelLayout& layout, int length, float value = 0.0f)
{
    auto s = std::make_unique<Samples>();
    s->setLayout (layout);
    s->allocate (Range::fixed (length));
    s->fill (value);
    return s;
}

// getChannel must not throw for any index below the reported channel count.
void expectEveryChannelReachable (const Samples& buffer)
{
    for (int i = 0; i < buffer.getNumChannels(); ++i)
        EXPECT_NO_THROW (buffer.getData().getChannel (i)) << i;
}
} // namespace

// A default buffer has no channels, no length, owns its data and uses the plain empty layout, not
// emptySurround.
TEST (MultiChannel, NewBuffersAreEmpty)
{
    const Samples samples;
    const Spectra spectra;

    EXPECT_EQ (samples.getNumChannels(), 0);
    EXPECT_EQ (samples.getSectionLength(), 0);
    EXPECT_EQ (&samples.getLayout(), &ChannelLayouts::empty());
    EXPECT_TRUE (samples.ownsData());
    EXPECT_EQ (spectra.getNumChannels(), 0);
    EXPECT_EQ (&spectra.getLayout(), &ChannelLayouts::empty());
}

// Every channel gets the requested length, owns its samples and starts zeroed.
TEST (MultiChannel, AllocateSizesEveryChannelOfTheLayout)
{
    Samples buffer;
    buffer.setLayout (ChannelLayouts::stereo());
    buffer.allocate (Range::fixed (512));

    ASSERT_EQ (buffer.getNumChannels(), 2);
    EXPECT_EQ (buffer.getSectionLength(), 512);

    for (int c = 0; c < 2; ++c)
    {
        const auto channel = buffer.channel (c);
        ASSERT_EQ (channel.size, 512);
        EXPECT_TRUE (buffer.getData().getChannel (c).ownsData);

        for (int i = 0; i < channel.size; ++i)
            ASSERT_EQ (channel.data[i], 0.0f);
    }

    // Asking again for the same length keeps both the channel objects and their sample memory.
    auto* firstChannel = &buffer.getData().getChannel (0);
    const auto* firstSamples = buffer.channel (0).data;
    buffer.allocate (Range::fixed (512));
    EXPECT_EQ (&buffer.getData().getChannel (0), firstChannel);
    EXPECT_EQ (buffer.channel (0).data, firstSamples);

    buffer.allocate (Range::fixed (0)); // a request for nothing keeps the size
    EXPECT_EQ (buffer.getSectionLength(), 512);

    // A smaller length shrinks every channel, 512 to 256 here.
    buffer.allocate (Range::fixed (256));
    EXPECT_EQ (buffer.getSectionLength(), 256);
    EXPECT_EQ (buffer.channel (1).size, 256);

    // With the empty layout, allocating leaves no channels and a length of 0.
    buffer.setLayout (ChannelLayouts::empty());
    buffer.allocate (Range::fixed (0));
    EXPECT_EQ (buffer.getNumChannels(), 0);
    EXPECT_EQ (buffer.getSectionLength(), 0);
}

// Spectra lengths count bins, not floats. The view's re points at the channel storage, and the
// view's own storage is null. The test reads re and im at offset 2*k for bin k, so each bin spans
// two floats there.
TEST (MultiChannel, SpectraAreSizedInBins)
{
    Spectra spectra;
    spectra.setLayout (ChannelLayouts::lcr());
    spectra.allocate (Range::fixed (5));

    ASSERT_EQ (spectra.getNumChannels(), 3);
    EXPECT_EQ (spectra.getSectionLength(), 5);

    const auto bins = spectra.channel (2);
    EXPECT_EQ (bins.numBins, 5);
    EXPECT_EQ (bins.re, spectra.getData().getChannel (2).storage);
    EXPECT_EQ (bins.storage, nullptr);

    for (int k = 0; k < 5; ++k)
    {
        EXPECT_EQ (bins.re[2 * k], 0.0f);
        EXPECT_EQ (bins.im[2 * k], 0.0f);
    }
}

// An unbounded specification has no fixed count. allocate throws InvalidState and leaves the
// channel count, length and sample pointer as they were.
TEST (MultiChannel, AllocateWithoutAFixedSizeChangesNothing)
{
    auto bufferOwner = makeSamples (ChannelLayouts::stereo(), 64);
    auto& buffer = *bufferOwner;
    const auto* samples = buffer.channel (0).data;

    EXPECT_EQ (textOf<AlgorithmExceptions::InvalidState> ([&]
                                                          { buffer.allocate (Range::unbounded()); }),
               "[NumElementsSpecification] Instance is in an invalid state: the number of elements is not set to a fixed value");
    EXPECT_EQ (buffer.getNumChannels(), 2);
    EXPECT_EQ (buffer.getSectionLength(), 64);
    EXPECT_EQ (buffer.channel (0).data, samples);
}

// Fails the first allocation, then the second, and so on, until allocate of six channels of 8
// succeeds. After each failure the buffer must keep its old channels, length and samples.
TEST (MultiChannel, FailedAllocationNeverLeavesMoreChannelsThanObjects)
{
    for (const auto* startLayout : {static_cast<const MultiChannelLayout*> (&ChannelLayouts::empty()),
                                    static_cast<const MultiChannelLayout*> (&ChannelLayouts::stereo())})
    {
        for (int failurePoint = 0;; ++failurePoint)
        {
            SCOPED_TRACE (startLayout->getName() + ", failing allocation " + std::to_string (failurePoint));
            // A fresh buffer is made before the spy exists, so allocations made while setting it
            // up are neither counted nor failed.
            auto bufferOwner = makeSamples (*startLayout, 4, 1.0f);
            auto& buffer = *bufferOwner;
            buffer.setLayout (ChannelLayouts::surround51());

            AllocatorSpy spy;
            spy.failAfter (failurePoint);

            try
            {
                buffer.allocate (Range::fixed (8));
            }
            catch (const std::bad_alloc&)
            {
                // Left as it was: the old channels, all reachable, still holding their samples.
                expectEveryChannelReachable (buffer);
                ASSERT_EQ (buffer.getNumChannels(), startLayout->getNumChannels());
                // An empty start layout has no channels, so its length reads 0 rather than 4.
                EXPECT_EQ (buffer.getSectionLength(), startLayout->getNumChannels() > 0 ? 4 : 0);

                for (int c = 0; c < buffer.getNumChannels(); ++c)
                    EXPECT_EQ (buffer.channel (c).data[3], 1.0f);

                continue;
            }

            EXPECT_EQ (buffer.getNumChannels(), 6);
            EXPECT_EQ (buffer.getSectionLength(), 8);
            expectEveryChannelReachable (buffer);
            // Success with failurePoint 0 would mean no allocation had been needed, so the first
            // attempt must have failed.
            EXPECT_GT (failurePoint, 0);
            break;
        }
    }
}

// copyFrom copies samples between buffers of the same layout and length. Otherwise it throws
// InvalidState and copies nothing.
TEST (MultiChannel, CopyFrom)
{
    const auto sourceOwner = makeSamples (ChannelLayouts::stereo(), 16, 0.5f);
    const auto& source = *sourceOwner;

    auto destinationOwner = makeSamples (ChannelLayouts::stereo(), 16);
    auto& destination = *destinationOwner;
    destination.copyFrom (source);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 16; ++i)
            ASSERT_EQ (destination.channel (c).data[i], 0.5f);

    struct Case
    {
        const MultiChannelLayout& layout;
        int length;
        const char* expected;
    };

    // A different channel count is reported ahead of the other mismatches. LCR with length 8
    // differs from stereo with 16 in layout, count and length, yet the message names channels.
    // Generic 2 differs only in layout, and stereo with 8 only in length.
    const Case cases[] = {
        {MultiChannelLayout::getGeneric (2), 16, "cannot copy: different channel layouts"},
        {ChannelLayouts::stereo(), 8, "cannot copy: different number of elements"},
        {ChannelLayouts::lcr(), 8, "cannot copy: different number of channels"},
    };

    for (const auto& c : cases)
    {
        auto targetOwner = makeSamples (c.layout, c.length, 2.0f);
        auto& target = *targetOwner;

        EXPECT_EQ (textOf<AlgorithmExceptions::InvalidState> ([&]
                                                              { target.copyFrom (source); }),
                   std::string ("[MultiChannel<Vector<float>>] Instance is in an invalid state: ") + c.expected);
        EXPECT_EQ (target.channel (0).data[0], 2.0f) << "nothing may be copied";
    }
}

// Both 2 and -1 are outside stereo's indices 0 to 1. An empty spectra buffer has no index 0
// either.
TEST (MultiChannel, ChannelIndexOutOfBounds)
{
    const auto bufferOwner = makeSamples (ChannelLayouts::stereo(), 4);
    const auto& buffer = *bufferOwner;
    const Spectra spectra;

    for (const int index : {2, -1})
        EXPECT_EQ (textOf<AlgorithmExceptions::InvalidArgument> ([&]
                                                                 { buffer.channel (index); }),
                   "Invalid argument(s) given: channel index out of bounds");

    EXPECT_THROW (spectra.channel (0), AlgorithmExceptions::InvalidArgument);
}

// Length 33 is odd, and every sample must go from -7 to exactly 0.25.
TEST (MultiChannel, FillSetsEverySampleExactly)
{
    auto bufferOwner = makeSamples (ChannelLayouts::stereo(), 33, -7.0f);
    auto& buffer = *bufferOwner;
    buffer.fill (0.25f);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 33; ++i)
            ASSERT_EQ (buffer.channel (c).data[i], 0.25f);
}

// The spy is created before the buffer, so frees made when the buffer is destroyed are recorded.
// Neither vector's memory may be among them.
TEST (MultiChannel, WrappedMemoryIsNeverFreedByTheBuffer)
{
    std::vector<float> left (64, 1.0f), right (64, 2.0f);
    float* pointers[] = {left.data(), right.data()};

    AllocatorSpy spy;

    {
        Samples buffer;
        buffer.wrapChannelPointers (ChannelLayouts::stereo(), 64, pointers, false);

        EXPECT_EQ (buffer.getNumChannels(), 2);
        EXPECT_EQ (buffer.getSectionLength(), 64);
        EXPECT_EQ (buffer.channel (1).data, right.data());
        EXPECT_EQ (buffer.channel (0).data[10], 1.0f);

        // Once the channel count is stable, wrapping the next block allocates nothing.
        const int allocationsBefore = AllocatorSpy::allocations();
        buffer.wrapChannelPointers (ChannelLayouts::stereo(), 32, pointers, false);
        EXPECT_EQ (AllocatorSpy::allocations(), allocationsBefore);
        EXPECT_EQ (buffer.getSectionLength(), 32);
    }

    EXPECT_EQ (AllocatorSpy::freed().count (left.data()), 0u);
    EXPECT_EQ (AllocatorSpy::freed().count (right.data()), 0u);
}

// Wrapping with null pointers keeps two channels but leaves them null with size 0. A later fill
// therefore cannot reach the vectors that were wrapped before.
TEST (MultiChannel, WrappingWithoutPointersLeavesNoViewOnEarlierMemory)
{
    std::vector<float> left (16, 1.0f), right (16, 2.0f);
    float* pointers[] = {left.data(), right.data()};

    Samples buffer;
    buffer.wrapChannelPointers (ChannelLayouts::stereo(), 16, pointers, false);
    buffer.wrapChannelPointers (ChannelLayouts::stereo(), 16, nullptr, false);

    EXPECT_EQ (buffer.getNumChannels(), 2);
    EXPECT_EQ (buffer.getSectionLength(), 0);

    for (int c = 0; c < 2; ++c)
    {
        EXPECT_EQ (buffer.channel (c).data, nullptr);
        EXPECT_EQ (buffer.channel (c).size, 0);
    }

    buffer.fill (9.0f);
    EXPECT_EQ (left[0], 1.0f);
    EXPECT_EQ (right[15], 2.0f);
}

// allocate after wrapping gives each channel its own storage, away from the wrapped pointers. fill
// then leaves the wrapped vectors unchanged.
TEST (MultiChannel, AllocatingAfterWrappingGivesOwnStorage)
{
    std::vector<float> left (8, 1.0f), right (8, 2.0f);
    float* pointers[] = {left.data(), right.data()};

    Samples buffer;
    buffer.wrapChannelPointers (ChannelLayouts::stereo(), 8, pointers, false);
    buffer.allocate (Range::fixed (8));

    for (int c = 0; c < 2; ++c)
    {
        EXPECT_TRUE (buffer.getData().getChannel (c).ownsData);
        EXPECT_NE (buffer.channel (c).data, pointers[c]);
    }

    buffer.fill (5.0f);
    EXPECT_EQ (left[0], 1.0f);
}
