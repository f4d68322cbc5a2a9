/*
 * Tests the track record the processor keeps for display. It first covers TrackInfo's rules for
 * host colours, shown colour and shown name. It then covers how Processor fills the host half from
 * updateTrackProperties and the user half from the user setters, and how it tells
 * TrackChangeListeners. The listener tests pin down registration, notification order, removal
 * during a call, and removal racing a host thread that is notifying.
 */
#include "tova/processor/Processor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace kostrel::TOVA
{
namespace
{
TEST (TrackInfo, HostColoursBecomeOpaqueAndFlStudioSwapsRedAndBlue)
{
    struct Case
    {
        juce::uint32 reported;
        bool flStudio;
        juce::uint32 stored;
    };

    // Any non-zero reported colour gets alpha ff, so 0x80123456 becomes 0xff123456, while zero
    // stays zero. With flStudio set, the red and blue bytes also swap, so 0x00112233 gives
    // 0xff332211.
    const Case cases[] = {
        {0x00123456, false, 0xff123456},
        {0x80123456, false, 0xff123456},
        {0x00000000, false, 0x00000000},
        {0x00112233, true, 0xff332211},
        {0xff0000ff, true, 0xffff0000},
        {0x00000000, true, 0x00000000},
    };

    for (const auto& c : cases)
        EXPECT_EQ (TrackInfo::hostColourFromReported (juce::Colour (c.reported), c.flStudio), c.stored)
            << std::hex << c.reported << " flStudio " << c.flStudio;
}

TEST (TrackInfo, ShownColourPrefersUserThenHostThenWhite)
{
    struct Case
    {
        juce::uint32 user, host, shown;
    };

    // Zero counts as unset at each level. The user colour wins when non-zero, then the host
    // colour, then opaque white.
    const Case cases[] = {
        {0xff00ff00, 0xff0000ff, 0xff00ff00},
        {0, 0xff0000ff, 0xff0000ff},
        {0, 0, 0xffffffff},
        {0xff00ff00, 0, 0xff00ff00},
    };

    for (const auto& c : cases)
    {
        TrackInfo info;
        info.userColour = c.user;
        info.hostColour = c.host;
        EXPECT_EQ (info.getShownColour().getARGB(), c.shown) << std::hex << c.user << " " << c.host;
    }
}

TEST (TrackInfo, ShownNamePrefersUserThenHost)
{
    struct Case
    {
        const char* user;
        const char* host;
        const char* shown;
    };

    // An empty user name falls back to the host name, which may itself be empty.
    const Case cases[] = {
        {"Vocals", "Audio 1", "Vocals"},
        {"", "Audio 1", "Audio 1"},
        {"", "", ""},
    };

    for (const auto& c : cases)
    {
        TrackInfo info;
        info.userName = c.user;
        info.hostName = c.host;
        EXPECT_EQ (info.getShownName(), juce::String (c.shown));
    }
}

//==============================================================================
struct CountingListener : Processor::TrackChangeListener
{
    void trackPropertiesChanged() override
    {
        ++calls;

        if (onCall)
            onCall();
    }

    // calls is atomic because the notifying thread may differ from the one reading the count.
    // onCall lets a test act from inside the notification.
    std::atomic<int> calls{0};
    std::function<void()> onCall;
};

// Reads the entry under the empty-string key, or a default record when there is none.
TrackInfo currentTrack (const Processor& processor)
{
    const auto map = processor.getTrackInfo();
    const auto found = map.find (juce::String());
    return found != map.end() ? found->second : TrackInfo{};
}

TEST (TrackInfoInProcessor, HostPropertiesFillTheHostHalfAndNotify)
{
    Processor processor;
    CountingListener listener;
    processor.addTrackChangeListener (&listener);

    juce::AudioProcessor::TrackProperties properties;
    properties.name = "Drums";
    // Alpha 00 in the report becomes ff in the stored host colour.
    properties.colour = juce::Colour (0x00123456u);
    processor.updateTrackProperties (properties);

    const auto info = currentTrack (processor);
    EXPECT_EQ (info.hostName, "Drums");
    EXPECT_EQ (info.hostColour, 0xff123456u);
    EXPECT_TRUE (info.userName.isEmpty());
    EXPECT_EQ (info.userColour, 0u);
    EXPECT_EQ (listener.calls, 1);

    processor.removeTrackChangeListener (&listener);
}

TEST (TrackInfoInProcessor, UserHalfOverridesHostUntilCleared)
{
    Processor processor;
    CountingListener listener;
    processor.addTrackChangeListener (&listener);

    juce::AudioProcessor::TrackProperties properties;
    properties.name = "Bass";
    properties.colour = juce::Colour (0xff0000ffu);
    processor.updateTrackProperties (properties);
    processor.setUserTrackColour (0xff00ff00);
    processor.setUserTrackName ("My bass");

    EXPECT_EQ (currentTrack (processor).getShownColour().getARGB(), 0xff00ff00u);
    EXPECT_EQ (currentTrack (processor).getShownName(), "My bass");

    // A new report from the host changes only its own half.
    properties.name = "Bass 2";
    // Only the host name changes, and the user name still wins.
    processor.updateTrackProperties (properties);
    EXPECT_EQ (currentTrack (processor).getShownName(), "My bass");

    // After useHostTrackColour and an empty user name, both shown values fall back to the host's.
    processor.useHostTrackColour();
    processor.setUserTrackName ({});
    EXPECT_EQ (currentTrack (processor).getShownColour().getARGB(), 0xff0000ffu);
    EXPECT_EQ (currentTrack (processor).getShownName(), "Bass 2");
    // Six calls: one per host update and one per user setter, including the host rename that left
    // the shown name unchanged.
    EXPECT_EQ (listener.calls, 6);

    processor.removeTrackChangeListener (&listener);
}

TEST (TrackInfoInProcessor, ListenersAreAddedOnceNullIsIgnoredAndRemovalStopsCalls)
{
    Processor processor;
    CountingListener listener;

    // Null is ignored and a second add of the same listener is not stored twice, so one change
    // gives one call.
    processor.addTrackChangeListener (nullptr);
    processor.addTrackChangeListener (&listener);
    processor.addTrackChangeListener (&listener);
    processor.setUserTrackName ("a");
    EXPECT_EQ (listener.calls, 1);

    // Removing twice or removing null does nothing further, and after removal the listener hears
    // nothing.
    processor.removeTrackChangeListener (&listener);
    processor.removeTrackChangeListener (&listener);
    processor.removeTrackChangeListener (nullptr);
    processor.setUserTrackName ("b");
    EXPECT_EQ (listener.calls, 1);
}

TEST (TrackInfoInProcessor, ListenersAreToldLastRegisteredFirstAndMayRemoveOthersDuringTheCall)
{
    Processor processor;
    std::vector<int> order;
    CountingListener first, second, third;
    first.onCall = [&]
    { order.push_back (1); };
    second.onCall = [&]
    { order.push_back (2); };
    third.onCall = [&]
    {
        order.push_back (3);
        processor.removeTrackChangeListener (&second);
    };

    // Listeners are called last registered first. third runs and removes second before its turn,
    // then first runs, giving 3 then 1.
    processor.addTrackChangeListener (&first);
    processor.addTrackChangeListener (&second);
    processor.addTrackChangeListener (&third);
    processor.setUserTrackColour (0xff112233);

    EXPECT_EQ (order, (std::vector<int>{3, 1}));

    // second was removed during the call, so only these two are left to remove.
    processor.removeTrackChangeListener (&first);
    processor.removeTrackChangeListener (&third);
}

TEST (TrackInfoInProcessor, ListenersMayReadTheTrackRecordWhileBeingTold)
{
    Processor processor;
    CountingListener listener;
    juce::String seen;
    // When listeners run, the record already holds the new name, and reading it from inside the
    // call returns without blocking.
    listener.onCall = [&]
    { seen = currentTrack (processor).userName; };

    processor.addTrackChangeListener (&listener);
    processor.setUserTrackName ("Lead");
    EXPECT_EQ (seen, "Lead");
    processor.removeTrackChangeListener (&listener);
}

// A host thread reports track properties while the message thread keeps adding and
// removing short-lived listeners: once removeTrackChangeListener returns, the listener
// may be destroyed and must never be called again.
TEST (TrackInfoInProcessor, RemovalIsSafeWhileAnotherThreadNotifies)
{
    Processor processor;
    std::atomic<bool> stop{false};

    // Renames the track in a tight loop so that a notification is nearly always under way.
    std::thread host ([&]
                      {
                          juce::AudioProcessor::TrackProperties properties;
                          int n = 0;

                          while (! stop)
                          {
                              properties.name = juce::String (n++);
                              processor.updateTrackProperties (properties);
                          } });

    int listenersCalled = 0;

    for (int i = 0; i < 500; ++i)
    {
        auto listener = std::make_unique<CountingListener>();
        processor.addTrackChangeListener (listener.get());

        // Removal lands while the host thread is busy notifying.
        const auto deadline = juce::Time::getMillisecondCounter() + 200;
        while (listener->calls == 0 && juce::Time::getMillisecondCounter() < deadline)
            std::this_thread::yield();

        processor.removeTrackChangeListener (listener.get());
        listenersCalled += listener->calls > 0 ? 1 : 0;
        // The count taken at removal must not grow afterwards, since the listener is destroyed
        // right after.
        const int callsAtRemoval = listener->calls;
        std::this_thread::yield();
        EXPECT_EQ (listener->calls, callsAtRemoval);
        listener.reset();
    }

    stop = true;
    host.join();

    // At least one listener must have been called, showing that removals raced real notifications
    // and not an idle thread.
    EXPECT_GT (listenersCalled, 0);
}
} // namespace
} // namespace kostrel::TOVA
