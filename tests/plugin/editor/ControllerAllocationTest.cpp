#include "EditorFixtures.h"

#include "support/AllocationCounter.h"
#include "support/MessageLoop.h"

#include <thread>

namespace tova::test
{
namespace
{
using namespace kostrel::TOVA;

// Parameter changes arrive on the host's audio thread, where nothing may allocate: the
// controller only notes them and leaves the rest to the message thread.
TEST_F (ControllerFixture, ParameterChangesOffTheMessageThreadAllocateNothing)
{
    CountingListener view;
    controller.addListener (&view);

    const auto automate = [this] (int count)
    {
        std::size_t allocations = 0;

        std::thread audio ([&]
                           {
                               const ScopedAllocationCounter counter;

                               for (int i = 0; i < count; ++i)
                               {
                                   processor.getFreqLowParameter()->setValueNotifyingHost ((float) (i + 1) / 100.0f);
                                   processor.getInvertParameter()->setValueNotifyingHost ((float) (i % 2));
                               }

                               allocations = counter.getCount(); });
        audio.join();
        return allocations;
    };

    // The message queue grows to hold one pending update the first time.
    automate (1);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return view.selection > 0; }));

    EXPECT_EQ (automate (20), 0u);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return view.invert > 1; }));
    controller.removeListener (&view);
}
} // namespace
} // namespace tova::test
