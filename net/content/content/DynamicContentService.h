#pragma once

#include "content/DynamicContentClient.h"

namespace kostrel::TOVA
{
/** The documents the product knows on the content server. */
enum class ContentType
{
    tutorialVideos,
    latestVersion
};

/** The key under which the content server and the cache know a document. */
juce::String getContentKey (ContentType type);

/**
    The process-wide content service: one worker thread and the client that uses it.

    Share it through juce::SharedResourcePointer<DynamicContentService>: the first holder
    creates it with the production folder and server, the last one destroys it. The last
    release must happen on the message thread. Destruction stops the worker before anything
    else (queued jobs dropped, a running download broken off and its job given up to
    DynamicContentClient::shutdownTimeoutMs), so a callback still pending is never called.
*/
class DynamicContentService
{
public:
    /** The production service: caches under getApplicationDataFolder() and asks
        getServerAddress(). */
    DynamicContentService();

    /** A service that keeps its cache under applicationDataFolder / "kostrel" / "TOVA" /
        "Dynamic Content" and asks serverAddress. An empty folder turns caching off. */
    DynamicContentService (const juce::File& applicationDataFolder, const juce::URL& serverAddress);

    ~DynamicContentService();

    DynamicContentClient& getClient() noexcept { return client; }

    /** The per-user application-data folder; an empty File when the system has none. */
    static juce::File getApplicationDataFolder();

    /** The content server's root address. */
    static juce::URL getServerAddress();

private:
    // The client is destroyed before the pool; the destructor stops the pool's work first.
    juce::ThreadPool pool;
    DynamicContentClient client;

    JUCE_DECLARE_NON_COPYABLE (DynamicContentService)
};

/** Asks the service for a document; callback receives it, or a void var, later on the
    message thread (never after the service is gone). Callable from any thread. The
    callback must be callable, and the caller must make sure that whatever it touches
    still exists when it runs (capture a weak reference). Copies of the callback are also
    made and destroyed on the worker thread, so what it captures must allow that. */
void requestDynamicContent (DynamicContentService& content, ContentType type, DynamicContentClient::Callback callback);
} // namespace kostrel::TOVA
