/*
 * Tests PlugParameterChangeAndNotifyThread, which holds references to PlugParameters, polls them
 * on its own thread and reports changes to their listeners through the message loop. Parameters
 * are added before startThread. While added they are marked observed, and their own setValue then
 * leaves notifying to the thread. stopThread releases the references and clears the mark. The
 * ObservedParameter fixture adds one parameter over a SharedSource that tests write from other
 * threads.
 */
#include "support/MessageLoop.h"

#include "kit/models/PlugParameterChangeAndNotifyThread.h"
#include "kit/models/PlugParameterHostAdapter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using kostrel::PlugParameter;
using kostrel::PlugParameterChangeAndNotifyThread;
using kostrel::ScaleDescription;

/** A value the processor side changes on its own thread. */
struct SharedSource : PlugParameter::ValueSource
{
    // Atomic because the observer thread reads it while other threads write it.
    float getValue() const override { return value.load(); }
    std::atomic<float> value{0.5f};
};

struct CountingListener : PlugParameter::Listener
{
    void parameterChanged (PlugParameter&) override { ++calls; }
    int calls = 0;
};

/** Writes the source from a thread of its own, as a processor would. */
void setFromAnotherThread (SharedSource& source, float value)
{
    // Joining before returning makes the store complete before the test runs the message loop.
    std::thread writer ([&]
                        { source.value.store (value); });
    writer.join();
}

struct ObservedParameter : ::testing::Test
{
    ObservedParameter()
    {
        parameter->addListener (&listener);
        EXPECT_TRUE (observer.addParameter (parameter));
        EXPECT_TRUE (parameter->isObserved());
    }

    ~ObservedParameter() override
    {
        // The thread is stopped before the listener is detached and before any member is
        // destroyed.
        observer.stopThread (1000);
        parameter->removeListener (&listener);
    }

    void settle() { tova::test::runMessageLoopFor (60); }

    SharedSource source;
    PlugParameter::Ptr parameter = new PlugParameter ("Width", &source, 0.5f, ScaleDescription ({{0.0f, 0.0f}, {1.0f, 1.0f}}), true);
    CountingListener listener;
    // Declared last, so of the members it is destroyed first, before the source and parameter it
    // polls.
    PlugParameterChangeAndNotifyThread observer{5};
};

TEST_F (ObservedParameter, ReportsOnlyChangesThatShowAtTwoDecimals)
{
    observer.startThread();
    settle();
    EXPECT_EQ (listener.calls, 0) << "the value it started with is not a change";

    // 0.504 and the starting 0.5 both read 0.50 at two decimals, so there is no report. 0.51
    // differs and gives one.
    setFromAnotherThread (source, 0.504f);
    settle();
    EXPECT_EQ (listener.calls, 0);

    setFromAnotherThread (source, 0.51f);
    EXPECT_TRUE (tova::test::runMessageLoopUntil ([&]
                                                  { return listener.calls == 1; }));
    settle();
    EXPECT_EQ (listener.calls, 1) << "one change, one report";
}

TEST_F (ObservedParameter, LeavesTheNotificationOfOwnValuesToTheThread)
{
    // Observed but not yet polled, so this value stays unreported until the thread starts and sees
    // 0.8 against 0.5.
    parameter->setValue (0.8f);
    settle();
    EXPECT_EQ (listener.calls, 0) << "not running yet, and observed: nobody notifies";

    observer.startThread();
    EXPECT_TRUE (tova::test::runMessageLoopUntil ([&]
                                                  { return listener.calls == 1; }));
}

TEST_F (ObservedParameter, StoppingReleasesTheParametersAndClearsObserved)
{
    observer.startThread();
    settle();
    const auto referencesWhileRunning = parameter->getReferenceCount();

    observer.stopThread (1000);
    EXPECT_FALSE (parameter->isObserved());
    // Stopping gives back the one reference the observer took in addParameter.
    EXPECT_EQ (parameter->getReferenceCount(), referencesWhileRunning - 1);
    EXPECT_EQ (observer.getNumParameters(), 0);

    parameter->setValue (0.7f);
    EXPECT_TRUE (tova::test::runMessageLoopUntil ([&]
                                                  { return listener.calls == 1; }))
        << "its own setValue notifies directly again";
}

TEST_F (ObservedParameter, ItsCountCanBeReadWhileTheThreadLetsGo)
{
    observer.startThread();
    // Asks the thread to exit and wakes it. This thread then reads the count while the observer
    // thread is still emptying its list.
    observer.signalThreadShouldExit();
    observer.notify();

    // Read on this thread while the observer thread empties its list.
    EXPECT_TRUE (tova::test::runMessageLoopUntil ([&]
                                                  { return observer.getNumParameters() == 0; },
                                                  20000));
    EXPECT_TRUE (observer.waitForThreadToExit (20000));
    EXPECT_FALSE (parameter->isObserved());
}

TEST_F (ObservedParameter, RefusesParametersWhileRunning)
{
    observer.startThread();
    PlugParameter::Ptr late = new PlugParameter ("Late", nullptr, 0.0f, ScaleDescription(), false);

    // While running, addParameter returns false and leaves the parameter unmarked and the list at
    // one.
    EXPECT_FALSE (observer.addParameter (late));
    EXPECT_FALSE (late->isObserved());
    EXPECT_EQ (observer.getNumParameters(), 1);
}

/** Tells where it was destroyed; the record outlives it. */
struct DestructionRecord
{
    // Atomics because the destructor may run on a different thread from the test that reads them.
    std::atomic<int> deletions{0};
    std::atomic<bool> onMessageThread{false};
};

struct RecordedParameter : PlugParameter
{
    explicit RecordedParameter (DestructionRecord& r)
        : PlugParameter ("Gone", nullptr, 0.0f, ScaleDescription(), false)
        , record (r)
    {
    }

    ~RecordedParameter() override
    {
        record.onMessageThread.store (juce::MessageManager::existsAndIsCurrentThread());
        ++record.deletions;
    }

    DestructionRecord& record;
};

TEST (ParameterObserver, AParameterLeftToTheThreadIsDeletedOnTheMessageThread)
{
    DestructionRecord record;
    PlugParameterChangeAndNotifyThread observer{5};
    // The raw pointer goes straight into addParameter, so the observer's reference is the only
    // one.
    ASSERT_TRUE (observer.addParameter (new RecordedParameter (record)));

    // The thread now holds the only reference, and lets it go as it stops.
    observer.startThread();
    observer.stopThread (20000);

    EXPECT_TRUE (tova::test::runMessageLoopUntil ([&]
                                                  { return record.deletions.load() > 0; },
                                                  20000));
    EXPECT_EQ (record.deletions.load(), 1);
    EXPECT_TRUE (record.onMessageThread.load()) << "an AsyncUpdater must go on the message thread";
}

TEST_F (ObservedParameter, ValuesWrittenByTheUserAndTheHostWhileItPolls)
{
    // The adapter adds a reference of its own and is destroyed at the end of the test, after the
    // thread has stopped.
    kostrel::PlugParameterHostAdapter adapter (parameter);
    observer.startThread();

    // The host writes on its own thread, the user on the message thread, the observer reads.
    std::atomic<bool> done{false};
    // Host writes cycle from 0.00 to 0.99 until the flag is set. Meanwhile the loop below writes
    // from the message thread in steps of 0.02 and runs the message loop once per write so that
    // notifications get delivered.
    std::thread hostThread ([&]
                            {
                                for (int i = 0; !done.load(); ++i)
                                {
                                    adapter.setValue ((float) (i % 100) / 100.0f);
                                    (void) adapter.getValue();
                                } });

    for (int i = 0; i < 200; ++i)
    {
        parameter->setValue ((float) (i % 50) / 50.0f);
        tova::test::runMessageLoopFor (1);
    }

    done.store (true);
    hostThread.join();
    observer.stopThread (1000);

    EXPECT_GT (listener.calls, 0);
    EXPECT_FALSE (parameter->isObserved());
}
} // namespace
