// The counter must see every way a program can reach the heap, or a test that relies on
// it would pass while the audio path allocates.
#include "support/AllocationCounter.h"

#include "kosf/Vector.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <thread>

namespace
{
using tova::test::ScopedAllocationCounter;

struct alignas (64) CacheLine
{
    float samples[16];
};

struct Case
{
    const char* name;
    std::function<void()> allocate;
};

void PrintTo (const Case& c, std::ostream* os) { *os << c.name; }

class AllocationCounterTest : public ::testing::TestWithParam<Case>
{
};

TEST_P (AllocationCounterTest, SeesTheAllocation)
{
    ScopedAllocationCounter counter;
    GetParam().allocate();
    EXPECT_EQ (counter.getCount(), 1u);
    EXPECT_GT (counter.getBytes(), 0u);
}

/** Keeps the compiler from eliding a new-expression whose result is never used. */
template <typename T>
T* kept (T* pointer)
{
    static void* volatile sink;
    sink = pointer;
    return static_cast<T*> (sink);
}

// Each fixture allocates exactly once and frees what it took.
const Case cases[] = {
    {"Plain", []
     { delete kept (new int (1)); }},
    {"Array", []
     { delete[] kept (new char[100]); }},
    {"Aligned", []
     { delete kept (new CacheLine{}); }},
    {"AlignedArray", []
     { delete[] kept (new CacheLine[3]); }},
    {"Nothrow", []
     { delete kept (new (std::nothrow) int (2)); }},
    {"NothrowArray", []
     { delete[] kept (new (std::nothrow) char[7]); }},
    {"AlignedNothrow", []
     { delete kept (new (std::nothrow) CacheLine{}); }},
    {"VectorStorage", []
     { Vector<float> samples (64); }},
};

INSTANTIATE_TEST_SUITE_P (EveryForm, AllocationCounterTest, ::testing::ValuesIn (cases),
                          [] (const ::testing::TestParamInfo<Case>& row)
                          { return std::string (row.param.name); });

TEST (AllocationCounter, CountsOnlyTheCallingThread)
{
    std::atomic<bool> go{false}, done{false};
    std::thread other (
        [&]
        {
            while (!go)
                std::this_thread::yield();

            delete kept (new int (3));
            done = true;
        });

    {
        ScopedAllocationCounter counter;
        go = true;

        while (!done)
            std::this_thread::yield();

        EXPECT_EQ (counter.getCount(), 0u);
    }

    other.join();
}
} // namespace
