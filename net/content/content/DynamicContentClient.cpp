#include "content/DynamicContentClient.h"

#include "content/JsonLimits.h"

#include <juce_events/juce_events.h>

#include <atomic>

namespace kostrel
{
namespace
{
const juce::String productCodeText{"tova"};
const juce::String productIdText{"3b7e1c52-9a4d-4f86-b2c1-7d5e0a9f4c38"};

constexpr int maximumRedirects = 5;

/** Small enough that a server trickling bytes just above curl's low-speed limit (100 bytes
    per second) still lets the worker look at its exit flag every few seconds. */
constexpr int readChunkBytes = 256;

/** Sends the POST and reads the reply body. False for no connection, an HTTP status other
    than 2xx, a transfer that broke off, a body over the size limit, or a stop request. */
bool receiveReply (juce::WebInputStream& stream, const std::function<bool()>& shouldStop, juce::String& body)
{
    stream.withConnectionTimeout (DynamicContentClient::networkTimeoutMs)
        .withNumRedirectsToFollow (maximumRedirects);

    if (!stream.connect (nullptr) || stream.isError())
        return false;

    const auto status = stream.getStatusCode();

    if (status < 200 || status > 299)
        return false;

    juce::MemoryOutputStream received;
    char chunk[readChunkBytes];

    for (;;)
    {
        if (shouldStop())
            return false;

        const auto numRead = stream.read (chunk, (int) sizeof (chunk));

        if (numRead <= 0)
            break;

        received.write (chunk, (size_t) numRead);

        if (received.getDataSize() > (size_t) JsonLimits::maximumDocumentBytes)
            return false;
    }

    // A transfer that timed out or was reset ends reads just like a complete one.
    if (stream.isError())
        return false;

    body = received.toString();
    return true;
}

bool isAcceptedReply (const juce::var& reply, const juce::String& key)
{
    auto* object = reply.getDynamicObject();

    if (object == nullptr || !object->hasProperty ("status") || !object->hasProperty ("key") || !object->hasProperty ("value"))
        return false;

    // var's == converts between types: a JSON false would compare equal to "ok".
    const auto& status = object->getProperty ("status");

    return status.isString() && status.toString() == "ok" && object->getProperty ("key").toString() == key;
}
} // namespace

//==============================================================================
/** The web streams of the downloads in progress. A connect or read blocked in the network
    library ends only by the library's own timeouts, which may take longer than a shutdown
    may wait; a shutdown therefore breaks the streams off. */
struct DynamicContentClient::Transfers
{
    /** Keeps a stream where a shutdown can reach it, for as long as the registration lives;
        it must end before the stream does. */
    class Registration
    {
    public:
        Registration (Transfers& transfersToUse, juce::WebInputStream& streamToUse)
            : transfers (transfersToUse)
            , stream (streamToUse)
        {
            const juce::ScopedLock sl (transfers.lock);
            active = !transfers.isCancelled();

            if (active)
                transfers.streams.add (&stream);
        }

        ~Registration()
        {
            const juce::ScopedLock sl (transfers.lock);
            transfers.streams.removeFirstMatchingValue (&stream);
        }

        /** False when a shutdown came first: the stream must not be opened. */
        bool isActive() const noexcept { return active; }

    private:
        Transfers& transfers;
        juce::WebInputStream& stream;
        bool active = false;

        JUCE_DECLARE_NON_COPYABLE (Registration)
    };

    /** Breaks off every registered stream, and every one registered later. Any thread. */
    void cancelAll()
    {
        const juce::ScopedLock sl (lock);
        cancelled = true;

        for (auto* stream : streams)
            stream->cancel();
    }

    bool isCancelled() const noexcept { return cancelled; }

private:
    juce::CriticalSection lock;
    juce::Array<juce::WebInputStream*> streams;
    std::atomic<bool> cancelled{false};
};

//==============================================================================
struct DynamicContentClient::Request
{
    juce::URL serverAddress;
    juce::String productCode;
    juce::String productId;
    juce::String key;
    Callback callback;
    juce::WeakReference<DynamicContentClient> client;
    std::shared_ptr<Transfers> transfers;
};

//==============================================================================
DynamicContentClient::DynamicContentClient (juce::ThreadPool& poolToUse, const juce::File& folder, const juce::URL& server)
    : pool (&poolToUse)
    , productCode (productCodeText)
    , productId (productIdText)
    , contentFolder (folder)
    , serverAddress (server)
    , transfers (std::make_shared<Transfers>())
{
    // Weak references are made on the worker and checked on the message thread; creating
    // the shared pointer now means neither thread ever has to create it lazily.
    masterReference.getSharedPointer (this);
}

DynamicContentClient::~DynamicContentClient()
{
    [[maybe_unused]] const auto stopped = shutDown (shutdownTimeoutMs);
    jassert (stopped);

    masterReference.clear();
}

bool DynamicContentClient::addJob (std::function<void()> job)
{
    const juce::ScopedLock sl (jobLock);

    if (!acceptingJobs)
        return false;

    pool->addJob (std::move (job));
    return true;
}

bool DynamicContentClient::shutDown (int timeoutMs)
{
    // A running fetch may be about to queue its download: once this flag is down it can't,
    // so the sweep below leaves nothing behind.
    {
        const juce::ScopedLock sl (jobLock);
        acceptingJobs = false;
    }

    transfers->cancelAll();
    return pool->removeAllJobs (true, timeoutMs);
}

//==============================================================================
void DynamicContentClient::fetch (const juce::String& key, Callback callback)
{
    jassert (callback != nullptr);

    if (callback == nullptr)
        return;

    const juce::WeakReference<DynamicContentClient> self (this);

    if (isCacheStale (key))
    {
        addJob ([request = Request{serverAddress, productCode, productId, key, std::move (callback), self, transfers}]
                { download (request); });
        return;
    }

    juce::MessageManager::callAsync ([self, key, callback = std::move (callback)]
                                     {
                                         if (auto* client = self.get())
                                             callback (client->readCache (key)); });
}

void DynamicContentClient::download (const Request& request)
{
    // Runs on the worker and touches nothing of the client: everything it needs was copied
    // into the request, and the client is reached again only on the message thread.
    auto* job = juce::ThreadPoolJob::getCurrentThreadPoolJob();
    const auto& transfers = *request.transfers;
    const std::function<bool()> shouldStop = [job, &transfers]
    { return transfers.isCancelled() || (job != nullptr && job->shouldExit()); };

    const auto post = request.serverAddress.withParameter ("prod", request.productCode)
                          .withParameter ("prodId", request.productId)
                          .withParameter ("key", request.key)
                          .withParameter ("language", "en");

    juce::String body;
    auto received = false;

    {
        juce::WebInputStream stream (post, true);
        const Transfers::Registration registration (*request.transfers, stream);
        received = registration.isActive() && receiveReply (stream, shouldStop, body);
    }

    // Only a shutdown stops a job, and then nobody is waiting for the answer.
    if (shouldStop())
        return;

    const auto reply = received ? JsonLimits::parseReply (body) : juce::var();
    const auto success = isAcceptedReply (reply, request.key);

    juce::MessageManager::callAsync ([client = request.client, success, reply, key = request.key, callback = request.callback]
                                     { deliverResult (client, success, reply, key, callback); });
}

void DynamicContentClient::deliverResult (const juce::WeakReference<DynamicContentClient>& clientRef,
                                          bool success,
                                          const juce::var& reply,
                                          const juce::String& key,
                                          const Callback& callback)
{
    auto* client = clientRef.get();

    if (client == nullptr)
        return;

    if (success)
    {
        const auto value = reply.getProperty ("value", {});
        client->writeCache (key, value);
        callback (value);
        return;
    }

    callback (client->readCache (key));
}

//==============================================================================
bool DynamicContentClient::isCacheStale (const juce::String& key) const
{
    const auto file = getCacheFile (key);

    if (!file.existsAsFile())
        return true;

    // An unreadable time reads as 1970, which is stale. A time in the future would keep a
    // file fresh for ever, so a negative age is stale as well.
    const auto ageMs = (juce::Time::getCurrentTime() - file.getLastModificationTime()).inMilliseconds();
    const auto ageDays = (double) ageMs * 0.001 / 86400.0;

    return ageDays < 0.0 || ageDays > 1.0;
}

juce::File DynamicContentClient::getCacheFile (const juce::String& key) const
{
    // JUCE resolves a child of an empty path under the file system root; with no content
    // folder there is no cache at all.
    if (contentFolder == juce::File())
        return {};

    // A key is a document name, never a path: it must not reach outside the content folder.
    const auto name = key + ".json";

    if (key.isEmpty() || juce::File::createLegalFileName (name) != name)
        return {};

    return contentFolder.getChildFile (name);
}

void DynamicContentClient::writeCache (const juce::String& key, const juce::var& value)
{
    const auto file = getCacheFile (key);

    // Renaming the temporary file onto an empty folder of the same name would delete the
    // folder; a folder in the file's place makes the write fail instead.
    if (file == juce::File() || file.isDirectory())
        return;

    // JSON text holds only ASCII, with CR LF line ends already.
    const auto text = juce::JSON::toString (value, false, 15);

    // What can't be read back is not worth writing.
    if (text.getNumBytesAsUTF8() > (size_t) JsonLimits::maximumDocumentBytes)
        return;

    file.getParentDirectory().createDirectory();

    // Unlike File::replaceWithText, a temporary file that was not written completely never
    // replaces the old cache file.
    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temporary.getFile());

        if (out.failedToOpen() || !out.writeText (text, false, false, "\r\n"))
            return;

        out.flush();

        if (out.getStatus().failed())
            return;
    }

    temporary.overwriteTargetFileWithTemporary();
}

juce::var DynamicContentClient::readCache (const juce::String& key) const
{
    const auto file = getCacheFile (key);

    if (!file.existsAsFile())
        return {};

    juce::FileInputStream in (file);

    if (in.failedToOpen())
        return {};

    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes, JsonLimits::maximumDocumentBytes + 1);

    if (bytes.getSize() > (size_t) JsonLimits::maximumDocumentBytes)
        return {};

    // Read as JUCE reads a file's text: a byte-order mark (UTF-8 or UTF-16) decides the
    // encoding, so a file re-saved by an editor that marks it still reads.
    return JsonLimits::parseDocument (juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize()));
}
} // namespace kostrel
