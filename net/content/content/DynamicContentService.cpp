/*
 * Builds the process-wide content service: a one-thread pool and a client whose cache folder lies
 * under the application-data folder. requestDynamicContent maps a content type to its server key
 * and queues a job that calls fetch on the worker. The destructor shuts the client down before its
 * members are destroyed.
 */
#include "content/DynamicContentService.h"

namespace kostrel::TOVA
{
namespace
{
juce::File makeContentFolder (const juce::File& applicationDataFolder)
{
    // An empty folder gives an empty File, which turns the client's caching off.
    if (applicationDataFolder == juce::File())
        return {};

    const auto productFolder = applicationDataFolder.getChildFile ("kostrel").getChildFile ("TOVA");
    // Only the product folder is made here; the client creates the content folder itself on its
    // first write.
    productFolder.createDirectory();

    return productFolder.getChildFile ("Dynamic Content");
}
} // namespace

juce::String getContentKey (ContentType type)
{
    switch (type)
    {
        case ContentType::tutorialVideos:
            return "tovaTutorialVideos";
        case ContentType::latestVersion:
            return "tovaLatestVersion";
    }

    // A value outside the enum asserts and gets an empty key.
    jassertfalse;
    return {};
}

//==============================================================================
DynamicContentService::DynamicContentService()
    : DynamicContentService (getApplicationDataFolder(), getServerAddress())
{
}

DynamicContentService::DynamicContentService (const juce::File& applicationDataFolder, const juce::URL& serverAddress)
    : pool (1)
    , client (pool, makeContentFolder (applicationDataFolder), serverAddress)
{
}

DynamicContentService::~DynamicContentService()
{
    // This is false only when the running job outlasted the wait; release builds ignore it.
    [[maybe_unused]] const auto stopped = client.shutDown (DynamicContentClient::shutdownTimeoutMs);
    jassert (stopped);
}

juce::File DynamicContentService::getApplicationDataFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

juce::URL DynamicContentService::getServerAddress()
{
    return juce::URL ("https://content.kostrel.com");
}

//==============================================================================
void requestDynamicContent (DynamicContentService& content, ContentType type, DynamicContentClient::Callback callback)
{
    jassert (callback != nullptr);

    // Release builds drop a null callback rather than queue it.
    if (callback == nullptr)
        return;

    auto& client = content.getClient();

    // The service stops this job before its client goes, so the reference stays good.
    client.addJob ([&client, key = getContentKey (type), callback = std::move (callback)]
                   { client.fetch (key, callback); });
}
} // namespace kostrel::TOVA
