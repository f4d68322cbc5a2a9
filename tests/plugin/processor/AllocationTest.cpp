// The audio thread must not allocate: the chains are sized in prepare, and publishing the
// display data reuses the published storage.
#include "DisplayDataExchange.h"
#include "ProcessorHarness.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <thread>

namespace kostrel::TOVA
{
namespace
{
using namespace tova::test;

TEST (Allocation, PublishingIntoReservedStorageAllocatesNothing)
{
    DisplayDataExchange exchange;
    exchange.reserve (2049);

    std::vector<DisplayPoint> points (2049);
    ASSERT_TRUE (exchange.tryPublish (0.5f, points));

    ScopedAllocationCounter counter;

    for (size_t n : {2049u, 10u, 0u, 1705u, 2049u})
    {
        points.resize (n);
        ASSERT_TRUE (exchange.tryPublish (0.25f, points));
    }

    EXPECT_EQ (counter.getCount(), 0u);
}
} // namespace
} // namespace kostrel::TOVA
