/*
 * Tests the aligned allocator and the float and complex vector storage built on it, watching every
 * allocator call through a CountingHooks object. That object records allocations, frees, requested
 * bytes and alignment for each block made or freed while it is in scope. failFrom makes
 * allocations fail from a given call onward. The tests check alignment for several sizes and that
 * every refusal surfaces as std::bad_alloc with the message "bad allocation". They also check that
 * vectors free their owned block exactly once across views, setStorage, moves and deletion, and
 * that class-level new goes through the same allocator with alignment 8.
 */
#include "KosfTestSupport.h"
#include "kosf/CkosfFFT.h"
#include "kosf/ComplexVector.h"
#include "kosf/Vector.h"
#include "kosf/VectorMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <new>

using tova::test::CountingHooks;

namespace
{
// Tests the address as an integer, so alignment must be nonzero; for example, an address of 4160
// is 64-aligned because 4160 % 64 is 0.
bool isAligned (const void* block, std::uintptr_t alignment)
{
    return reinterpret_cast<std::uintptr_t> (block) % alignment == 0;
}
} // namespace

TEST (AlignedAllocation, ReturnsBlocksAlignedAsAsked)
{
    for (const std::int32_t alignment : {1, 4, 8, 16, 32, 64, 4096})
    {
        // A zero-byte request is included on purpose: the ASSERT requires a non-null block even
        // then.
        for (const std::int32_t bytes : {0, 1, 7, 1000})
        {
            auto* block = allocateAligned (bytes, alignment);
            ASSERT_NE (block, nullptr);
            EXPECT_TRUE (isAligned (block, static_cast<std::uintptr_t> (alignment))) << "alignment " << alignment << ", bytes " << bytes;
            // Each block is freed at once, so every pass of the loop starts with nothing
            // outstanding.
            freeAligned (block);
        }
    }
}

TEST (AlignedAllocation, ThrowsBadAllocWhenTheHookFails)
{
    CountingHooks hooks;
    // With failFrom (1) the very first allocation fails, so no block exists and no free may
    // follow.
    hooks.failFrom (1);
    EXPECT_THROW (allocateAligned (64, 16), std::bad_alloc);
    EXPECT_EQ (hooks.frees(), 0);
}

TEST (AlignedAllocation, EveryRefusalOfTheVectorLayerReadsBadAllocation)
{
    struct Case
    {
        const char* what;
        bool hookFails;
        std::function<void()> action;
    };

    // Cases marked false leave the hook working, so their throw must come from a size check rather
    // than from the allocator. For example, 0x20000000 floats at 4 bytes each is 2^31 bytes, one
    // more than the largest 32-bit byte count.
    const Case cases[] = {
        {"the hook fails", true, []
         { allocateAligned (64, 16); }},
        {"negative byte count", false, []
         { allocateAligned (-1, 16); }},
        {"vector storage", true, []
         { Vector<float> vector (8); }},
        {"vector object", true, []
         { delete new Vector<float>(); }},
        {"float count beyond 32-bit byte counts", false, []
         { VectorPrimitiveTable.allocateFloats (0x20000000); }},
        {"negative bin count", false, []
         { ComplexVector spectrum (-1); }},
        {"bin count whose floats overflow", false, []
         { ComplexVector spectrum (std::numeric_limits<std::int32_t>::max()); }},
        {"FFT size beyond 32-bit byte counts", false, []
         {
             CkosfFFT_If* fft = nullptr;
             VectorPrimitiveTable.createFft (&fft, 1 << 28, 2, 0);
         }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        CountingHooks hooks;
        // An argument of 0 disables failures for that case.
        hooks.failFrom (c.hookFails ? 1 : 0);

        try
        {
            c.action();
            // Reached only when the action returns normally.
            ADD_FAILURE() << "nothing thrown";
        }
        catch (const std::bad_alloc& e)
        {
            EXPECT_STREQ (e.what(), "bad allocation");
        }

        // Checked after every case, so a half-built vector or FFT object may not leave a block
        // behind.
        EXPECT_EQ (hooks.liveBlocks(), 0);
    }
}

TEST (AlignedAllocation, ThrowsBadAllocForANegativeSize)
{
    EXPECT_THROW (allocateAligned (-1, 16), std::bad_alloc);
}

TEST (AlignedAllocation, FreeingNullCallsNoHook)
{
    CountingHooks hooks;
    // A null pointer is ignored before any hook is called.
    freeAligned (nullptr);
    EXPECT_EQ (hooks.frees(), 0);
}

TEST (FloatVector, ZeroOrNegativeCountGivesAnEmptyVectorThatAllocatesNothing)
{
    CountingHooks hooks;

    // Zero and negative counts are all treated alike, as an empty vector.
    for (const std::int32_t count : {0, -1, -1000})
    {
        {
            Vector<float> vector (count);
            EXPECT_EQ (vector.size, 0);
            EXPECT_EQ (vector.data, nullptr);
            // Not owning the data means the destructor has nothing to free.
            EXPECT_FALSE (vector.ownsData);
        }
    }

    EXPECT_EQ (hooks.allocations(), 0);
    EXPECT_EQ (hooks.frees(), 0);
}

TEST (FloatVector, OwnsZeroedElementsAndFreesThemExactlyOnce)
{
    CountingHooks hooks;
    const float* block = nullptr;

    {
        Vector<float> vector (5);
        block = vector.data;
        ASSERT_EQ (vector.size, 5);
        EXPECT_TRUE (vector.ownsData);

        for (std::int32_t i = 0; i < 5; ++i)
            EXPECT_EQ (vector[i], 0.0f);

        // The request is exactly 5 × 4 = 20 bytes, with no padding added by the vector.
        EXPECT_EQ (hooks.bytesOf (block), 5 * static_cast<std::int32_t> (sizeof (float)));
        EXPECT_EQ (hooks.timesFreed (block), 0);
    }

    EXPECT_EQ (hooks.timesFreed (block), 1);
    EXPECT_EQ (hooks.liveBlocks(), 0);
}

TEST (FloatVector, AllocationFailureThrowsAndLeavesNothingBehind)
{
    CountingHooks hooks;
    hooks.failFrom (1);
    EXPECT_THROW (Vector<float> (5), std::bad_alloc);
    EXPECT_THROW (std::make_unique<Vector<float>> (5), std::bad_alloc);
    EXPECT_EQ (hooks.liveBlocks(), 0);
    EXPECT_EQ (hooks.frees(), 0);
}

TEST (FloatVector, NonOwningViewsFreeNothing)
{
    Vector<float> owner (16);
    // The hooks are created after owner, so only frees inside the scope below are counted, and all
    // three views must report none.
    CountingHooks hooks;

    {
        // Views owner.data + 3 for 8 floats, which ends at index 11 of the 16 owned.
        Vector<float>::Section section (owner.data, 3, 8);
        EXPECT_EQ (section.data, owner.data + 3);
        EXPECT_EQ (section.size, 8);
        EXPECT_FALSE (section.ownsData);

        Vector<float>::Section copy (section);
        EXPECT_EQ (copy.data, section.data);
        EXPECT_EQ (copy.size, 8);

        Vector<float> wrapper;
        wrapper.setStorage (owner.data, 16, false);
        EXPECT_EQ (wrapper.data, owner.data);
    }

    EXPECT_EQ (hooks.frees(), 0);
}

TEST (FloatVector, SetStorageFreesTheOwnedBlockBeforeTakingTheNewOne)
{
    CountingHooks hooks;
    Vector<float> vector (4);
    const float* oldBlock = vector.data;
    // The block comes from the same allocator, so the vector can later free it once it takes
    // ownership.
    auto* newBlock = static_cast<float*> (allocateAligned (8 * static_cast<std::int32_t> (sizeof (float)), 16));

    vector.setStorage (newBlock, 8, true);
    EXPECT_EQ (hooks.timesFreed (oldBlock), 1);
    EXPECT_EQ (hooks.timesFreed (newBlock), 0);
    EXPECT_EQ (vector.data, newBlock);
    EXPECT_EQ (vector.size, 8);
    EXPECT_TRUE (vector.ownsData);

    // Handing the same block over again must not free it under the vector's feet.
    vector.setStorage (newBlock, 8, true);
    EXPECT_EQ (hooks.timesFreed (newBlock), 0);

    // Clearing the storage frees the owned block, completing the single free of newBlock.
    vector.setStorage (nullptr, 0, false);
    EXPECT_EQ (hooks.timesFreed (newBlock), 1);
    EXPECT_EQ (hooks.liveBlocks(), 0);
}

TEST (FloatVector, MovingHandsTheBlockOverSoItIsFreedOnce)
{
    CountingHooks hooks;
    const float* block = nullptr;

    {
        Vector<float> first (6);
        block = first.data;
        // A move leaves the source null and non-owning, so only second's destructor frees the
        // block.
        Vector<float> second (std::move (first));
        EXPECT_EQ (first.data, nullptr);
        EXPECT_FALSE (first.ownsData);
        EXPECT_EQ (second.data, block);

        Vector<float> third (3);
        const float* thirdBlock = third.data;
        // Move assignment frees the target's own block before taking over second's.
        third = std::move (second);
        EXPECT_EQ (hooks.timesFreed (thirdBlock), 1);
        EXPECT_EQ (third.data, block);
    }

    EXPECT_EQ (hooks.timesFreed (block), 1);
    EXPECT_EQ (hooks.liveBlocks(), 0);
}

TEST (ClassLevelAllocation, ObjectsComeFromTheAlignedAllocatorWithAlignment8)
{
    CountingHooks hooks;

    auto* vector = new Vector<float>();
    EXPECT_EQ (hooks.alignmentOf (vector), 8);
    // The recorded size equals sizeof exactly, so the class-level operator new asks for no extra
    // header.
    EXPECT_EQ (hooks.bytesOf (vector), static_cast<std::int32_t> (sizeof (Vector<float>)));

    auto* section = new Vector<float>::Section();
    EXPECT_EQ (hooks.alignmentOf (section), 8);

    auto* spectrum = new ComplexVector (3);
    EXPECT_EQ (hooks.alignmentOf (spectrum), 8);
    EXPECT_EQ (hooks.bytesOf (spectrum), static_cast<std::int32_t> (sizeof (ComplexVector)));

    // Section converts to a ComplexVector pointer, which is what makes the later delete through
    // the base pointer possible.
    ComplexVector* spectrumSection = new ComplexVector::Section (*spectrum);
    EXPECT_EQ (hooks.alignmentOf (spectrumSection), 8);

    delete vector;
    delete section;
    delete spectrumSection; // through the base: the destructor is virtual
    delete spectrum;
    EXPECT_EQ (hooks.liveBlocks(), 0);
}

TEST (ClassLevelAllocation, FailureThrowsBadAlloc)
{
    CountingHooks hooks;
    hooks.failFrom (1);
    // The failure happens inside new, so delete never runs and nothing needs freeing.
    EXPECT_THROW (delete new Vector<float>(), std::bad_alloc);
    EXPECT_THROW (delete new ComplexVector(), std::bad_alloc);
}
