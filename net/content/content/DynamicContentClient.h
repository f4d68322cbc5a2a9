#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace kostrel
{
/**
    Fetches JSON documents by key from the maker's content server, keeps each one for a
    day as a file in a content folder, and hands the result to a callback on the message
    thread.

    Network and cache-age work runs as jobs on a thread pool that the owner supplies and
    that the client takes as its own: shutDown() drops every job on it. Cache files are
    read and written only on the message thread, and every callback runs there, at most
    once per request, and never after the client has been destroyed. The client must be
    destroyed on the message thread, and the pool must outlive it.

    A client with an empty content folder caches nothing: every request downloads,
    nothing is written and reading the cache gives a void var.
*/
class DynamicContentClient
{
public:
    /** Receives a document, or a void var when there is none. */
    using Callback = std::function<void (const juce::var&)>;

    /** The client posts its jobs on pool; contentFolder holds the cache files (created
        when the first document is written); serverAddress is the content server's root
        address that every request is POSTed to. */
    DynamicContentClient (juce::ThreadPool& pool, const juce::File& contentFolder, const juce::URL& serverAddress);

    /** Shuts the worker down first if the owner has not (see shutDown()). */
    ~DynamicContentClient();

    /** Worker thread: answers from the cache when it is fresh, otherwise queues a download.
        The callback must be callable. */
    void fetch (const juce::String& key, Callback callback);

    /** Queues a job on the worker, unless shutDown() has been called. Returns whether the
        job was queued. */
    bool addJob (std::function<void()> job);

    /** Stops all work on the worker before the client goes away: refuses further jobs,
        breaks off a download in progress, drops the queued jobs and asks the running one
        to stop, waiting up to timeoutMs for it. Returns false only when the running job
        outlasted the wait. */
    bool shutDown (int timeoutMs);

    /** True unless the key's cache file exists as a file that was last modified at most a
        day ago. A file whose modification time lies in the future is stale too. */
    bool isCacheStale (const juce::String& key) const;

    /** The key's cache file, contentFolder / (key + ".json"); an empty File when the
        content folder is empty or the key would not make a plain file name. */
    juce::File getCacheFile (const juce::String& key) const;

    /** Message thread: writes value as multi-line JSON text with CR LF line ends into the
        key's cache file, replacing it through a temporary file. A write that cannot be
        made is skipped silently. */
    void writeCache (const juce::String& key, const juce::var& value);

    /** Message thread: the key's cached document, or a void var when the file is missing,
        is too large, nests too deeply or is not JSON. */
    juce::var readCache (const juce::String& key) const;

    /** The longest a download waits to connect, or for the next bytes to arrive, in ms
        (the network library applies it in whole seconds and checks it about once a second).
        A shutdown does not wait for it: it breaks a download in progress off. */
    static constexpr int networkTimeoutMs = 3000;

    /** How long a shutdown waits for the running job, in ms. */
    static constexpr int shutdownTimeoutMs = 5000;

private:
    struct Request;
    struct Transfers;

    static void download (const Request& request);
    static void deliverResult (const juce::WeakReference<DynamicContentClient>& client,
                               bool success,
                               const juce::var& reply,
                               const juce::String& key,
                               const Callback& callback);

    juce::ThreadPool* pool;
    const juce::String productCode;
    const juce::String productId;
    const juce::File contentFolder;
    const juce::URL serverAddress;

    juce::CriticalSection jobLock;
    bool acceptingJobs = true;

    const std::shared_ptr<Transfers> transfers;

    juce::WeakReference<DynamicContentClient>::Master masterReference;
    friend class juce::WeakReference<DynamicContentClient>;

    JUCE_DECLARE_NON_COPYABLE (DynamicContentClient)
};
} // namespace kostrel
