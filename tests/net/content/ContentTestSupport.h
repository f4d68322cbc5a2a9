#pragma once

#include "support/LocalHttpServer.h"
#include "support/MessageLoop.h"

#include "content/DynamicContentService.h"
#include "content/JsonLimits.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <memory>
#include <string>
#include <vector>

namespace tova::test
{
/** A fresh folder in the system's temporary folder, deleted with everything in it. */
class ScopedTempFolder
{
public:
    ScopedTempFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile ("tova-content-test-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()), {}, false))
    {
        folder.createDirectory();
    }

    ~ScopedTempFolder() { folder.deleteRecursively(); }

    const juce::File& get() const noexcept { return folder; }

private:
    juce::File folder;
};

/** Records what a content callback receives, and on which thread. It stays valid for as
    long as any callback made from it exists. */
class Deliveries
{
public:
    kostrel::DynamicContentClient::Callback callback() const
    {
        return [s = state] (const juce::var& value)
        {
            if (!juce::MessageManager::getInstance()->isThisTheMessageThread())
                ++s->offMessageThread;

            s->values.push_back (value);
        };
    }

    size_t count() const { return state->values.size(); }
    const juce::var& value (size_t i = 0) const { return state->values.at (i); }
    int countOffMessageThread() const { return state->offMessageThread; }

    /** Runs the message loop until n deliveries arrived, then a little longer so that a
        duplicate posted at the same time would show up too. */
    [[nodiscard]] bool waitFor (size_t n) const
    {
        const auto arrived = runMessageLoopUntil ([this, n]
                                                  { return count() >= n; },
                                                  60000);
        runMessageLoopFor (200);
        return arrived;
    }

private:
    struct State
    {
        std::vector<juce::var> values;
        int offMessageThread = 0;
    };

    std::shared_ptr<State> state = std::make_shared<State>();
};

inline const juce::String tutorialKey{"tovaTutorialVideos"};

/** A reply body the client accepts for key, carrying the given JSON text as "value". */
inline std::string acceptedReply (const juce::String& valueJson, const juce::String& key = tutorialKey)
{
    return (R"({"status": "ok", "key": ")" + key + R"(", "value": )" + valueJson + "}").toStdString();
}

/** An accepted reply whose "value" is a string padded so that the whole body is exactly
    totalBytes long. */
inline std::string acceptedReplyOfSize (size_t totalBytes)
{
    const auto empty = acceptedReply ("\"\"");
    return acceptedReply ("\"" + juce::String::repeatedString ("x", (int) (totalBytes - empty.size())) + "\"");
}

/** depth arrays, one inside the other. */
inline juce::String nestedArrays (int depth)
{
    return juce::String::repeatedString ("[", depth) + juce::String::repeatedString ("]", depth);
}

inline std::string toJson (const juce::var& v) { return juce::JSON::toString (v, true).toStdString(); }
} // namespace tova::test
