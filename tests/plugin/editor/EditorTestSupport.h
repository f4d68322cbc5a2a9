#pragma once

#include "EditorFixtures.h"

#include "tova/editor/HyperlinkComponent.h"

#include "support/LocalHttpServer.h"

#include "content/DynamicContentService.h"

#include <memory>

namespace tova::test
{
/** The content cache file of the tutorial list under an application-data folder. */
inline juce::File tutorialCacheFile (const juce::File& applicationDataFolder)
{
    return applicationDataFolder.getChildFile ("kostrel/TOVA/Dynamic Content").getChildFile (kostrel::TOVA::getContentKey (kostrel::TOVA::ContentType::tutorialVideos) + ".json");
}

/** Writes a fresh cache file holding the document, so the service answers from it and
    asks no server. */
inline void seedTutorialCache (const juce::File& applicationDataFolder, const juce::String& documentJson)
{
    const auto file = tutorialCacheFile (applicationDataFolder);
    file.getParentDirectory().createDirectory();
    file.replaceWithText (documentJson);
    file.setLastModificationTime (juce::Time::getCurrentTime());
}

/** The per-user folder of this test run (HOME is the build tree's test-home): every
    editor built by the tests finds the built-in document fresh in the cache there, so no
    request leaves the machine. */
inline void seedUserTutorialCache()
{
    seedTutorialCache (kostrel::TOVA::DynamicContentService::getApplicationDataFolder(),
                       R"([{"title": "TOVA tutorials", "items": [{"title": "Cached tutorial", "url": "https://kostrel.invalid/t/99", "type": "Video", "length": "0:42"}]}])");
}

/** The tutorial entries shown below the component (a list, the help page, a window), in
    list order. */
inline std::vector<kostrel::TOVA::HyperlinkComponent*> tutorialLinksIn (juce::Component& root)
{
    return findAll<kostrel::TOVA::HyperlinkComponent> (root, {anyDepth(), ofType<kostrel::TOVA::HyperlinkComponent>()});
}

/** An entry's two labels: its title, then "(type, length)". */
inline juce::Label& titleLabelOf (kostrel::TOVA::HyperlinkComponent& link)
{
    return *findAll<juce::Label> (link, {ofType<juce::Label>()}).at (0);
}

inline juce::Label& detailLabelOf (kostrel::TOVA::HyperlinkComponent& link)
{
    return *findAll<juce::Label> (link, {ofType<juce::Label>()}).at (1);
}

/** A content service with no cache that asks an address where nothing listens: its
    answer is a void var, delivered only when the test runs the message loop. */
inline std::unique_ptr<kostrel::TOVA::DynamicContentService> makeOfflineContentService()
{
    return std::make_unique<kostrel::TOVA::DynamicContentService> (juce::File(), LocalHttpServer::getClosedAddress());
}
} // namespace tova::test
