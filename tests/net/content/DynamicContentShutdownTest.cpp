#include "ContentTestSupport.h"

namespace
{
using kostrel::DynamicContentClient;
using kostrel::TOVA::ContentType;
using kostrel::TOVA::DynamicContentService;
using kostrel::TOVA::requestDynamicContent;
using namespace tova::test;

/** Collects what JUCE logs while it is installed, such as a thread being killed. */
class CapturingLogger final : public juce::Logger
{
public:
    CapturingLogger() { juce::Logger::setCurrentLogger (this); }
    ~CapturingLogger() override { juce::Logger::setCurrentLogger (nullptr); }

    juce::String getText() const
    {
        const juce::ScopedLock sl (lock);
        return text;
    }

private:
    void logMessage (const juce::String& message) override
    {
        const juce::ScopedLock sl (lock);
        text << message << "\n";
    }

    juce::CriticalSection lock;
    juce::String text;
};

/** How a server keeps a download waiting: by never answering, or by sending header lines
    without end, fast enough that no low-speed limit of the network library gives up. */
struct StallCase
{
    const char* name;
    LocalHttpServer::Reply reply;
};

void PrintTo (const StallCase& c, std::ostream* os) { *os << c.name; }

LocalHttpServer::Reply hangingReply()
{
    LocalHttpServer::Reply reply;
    reply.hang = true;
    return reply;
}

LocalHttpServer::Reply endlessHeadersReply()
{
    LocalHttpServer::Reply reply;
    reply.trickleHeaders = true;
    return reply;
}

class StalledServerTest : public ::testing::TestWithParam<StallCase>
{
};

TEST_P (StalledServerTest, ClosingNeverCallsBackAndEndsWithinTheLimit)
{
    LocalHttpServer server;
    server.setReply (GetParam().reply);

    ScopedTempFolder appData;
    CapturingLogger log;
    Deliveries downloading, queued;

    auto service = std::make_unique<DynamicContentService> (appData.get(), server.getAddress());

    requestDynamicContent (*service, ContentType::tutorialVideos, downloading.callback());
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return server.getNumRequests() == 1; },
                                      20000));

    // Waits behind the hanging download.
    requestDynamicContent (*service, ContentType::tutorialVideos, queued.callback());

    const auto start = juce::Time::getMillisecondCounterHiRes();
    service.reset();
    const auto elapsedMs = juce::Time::getMillisecondCounterHiRes() - start;

    // The limit is a behaviour (the host waits on this), so it may be asserted, with slack
    // for a loaded machine.
    EXPECT_LT (elapsedMs, DynamicContentClient::shutdownTimeoutMs + 2000.0);
    EXPECT_FALSE (log.getText().containsIgnoreCase ("killing thread")) << log.getText();

    runMessageLoopFor (500);
    EXPECT_EQ (downloading.count(), 0u);
    EXPECT_EQ (queued.count(), 0u);
    EXPECT_EQ (server.getNumRequests(), 1u) << "the queued request must have been dropped";
}

INSTANTIATE_TEST_SUITE_P (DynamicContentShutdown, StalledServerTest,
                          ::testing::Values (StallCase{"noAnswer", hangingReply()},
                                             StallCase{"endlessHeaders", endlessHeadersReply()}),
                          [] (const auto& testParam)
                          { return std::string (testParam.param.name); });

TEST (DynamicContentShutdown, DestroyingTheServiceWhileItsWorkerIsBusyIsSafe)
{
    // A fresh cache keeps the worker busy with nothing but fetches, so each destruction
    // lands in the middle of one that still uses the client.
    ScopedTempFolder appData;
    LocalHttpServer server;
    const auto cacheFile = appData.get().getChildFile ("kostrel/TOVA/Dynamic Content").getChildFile (tutorialKey + ".json");
    ASSERT_TRUE (cacheFile.getParentDirectory().createDirectory());
    ASSERT_TRUE (cacheFile.replaceWithText ("[\"cached\"]"));

    for (int round = 0; round < 20; ++round)
    {
        auto service = std::make_unique<DynamicContentService> (appData.get(), server.getAddress());
        Deliveries deliveries;

        for (int i = 0; i < 200; ++i)
            requestDynamicContent (*service, ContentType::tutorialVideos, deliveries.callback());

        service.reset();
        runMessageLoopFor (20);

        ASSERT_EQ (deliveries.count(), 0u) << "round " << round;
    }

    EXPECT_EQ (server.getNumRequests(), 0u);
}

/** Which way a result reaches the message thread: a fresh cache answered by the worker,
    or a download. */
class PostedResultTest : public ::testing::TestWithParam<bool>
{
};

TEST_P (PostedResultTest, FindsTheClientGoneAndDoesNothing)
{
    const bool freshCache = GetParam();

    LocalHttpServer server;
    server.setReply ({200, acceptedReply ("[\"new\"]")});

    ScopedTempFolder folder;
    const auto cacheFile = folder.get().getChildFile (tutorialKey + ".json");

    if (freshCache)
    {
        ASSERT_TRUE (cacheFile.replaceWithText ("[\"cached\"]"));
    }

    juce::ThreadPool pool (1);
    auto client = std::make_unique<DynamicContentClient> (pool, folder.get(), server.getAddress());

    Deliveries deliveries;
    client->addJob ([c = client.get(), callback = deliveries.callback()]
                    { c->fetch (tutorialKey, callback); });

    // Let the worker finish and post its result without running the message loop, so the
    // result is still waiting when the client goes.
    for (int i = 0; i < 2000 && pool.getNumJobs() > 0; ++i)
        juce::Thread::sleep (10);

    ASSERT_EQ (pool.getNumJobs(), 0);
    ASSERT_EQ (server.getNumRequests(), freshCache ? 0u : 1u);

    client.reset();
    runMessageLoopFor (500);

    EXPECT_EQ (deliveries.count(), 0u);

    if (freshCache)
    {
        EXPECT_EQ (cacheFile.loadFileAsString(), "[\"cached\"]");
    }
    else
    {
        EXPECT_FALSE (cacheFile.exists()) << "a result delivered after the client went must not be cached";
    }
}

INSTANTIATE_TEST_SUITE_P (DynamicContentShutdown, PostedResultTest, ::testing::Values (true, false),
                          [] (const auto& testParam)
                          { return std::string (testParam.param ? "fromFreshCache" : "fromDownload"); });

TEST (DynamicContentShutdown, AClientDestroyedFirstStopsItsWorkBeforeItGoes)
{
    // The owner's pool outlives the client, as the service's member order has it; the client
    // must not leave a running job behind that still uses it.
    LocalHttpServer server;
    LocalHttpServer::Reply hang;
    hang.hang = true;
    server.setReply (hang);

    ScopedTempFolder folder;
    juce::ThreadPool pool (1);
    auto client = std::make_unique<DynamicContentClient> (pool, folder.get(), server.getAddress());

    Deliveries deliveries;
    client->addJob ([c = client.get(), callback = deliveries.callback()]
                    { c->fetch (tutorialKey, callback); });
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return server.getNumRequests() == 1; },
                                      20000));

    client.reset();

    EXPECT_EQ (pool.getNumJobs(), 0) << "every job must be finished or dropped";
    runMessageLoopFor (300);
    EXPECT_EQ (deliveries.count(), 0u);
}
} // namespace
