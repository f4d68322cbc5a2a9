/*
 * Fills a hyperlink list with tutorial video links from the first group of the content service's
 * reply, or from the bundled JSON when the reply is not an array. The constructor sends the
 * request, and its callback reaches setContent only while this component still exists.
 */
#include "tova/editor/TutorialVideos.h"

#include <EditorBinaryData.h>

namespace kostrel::TOVA
{
const char* const& tutorialVideosJson = EditorBinaryData::tutorialVideos_json;

TutorialVideos::TutorialVideos (DynamicContentService& contentService)
    : content (contentService)
{
    requestDynamicContent (content, ContentType::tutorialVideos,
                           [safeThis = juce::Component::SafePointer<TutorialVideos> (this)] (const juce::var& value)
                           {
                               // The SafePointer is null once the component is deleted, so a reply
                               // arriving later is dropped.
                               if (auto* videos = safeThis.getComponent())
                                   videos->setContent (value);
                           });
    addAndMakeVisible (hyperlinkList);
}

TutorialVideos::~TutorialVideos() = default;

void TutorialVideos::setContent (const juce::var& value)
{
    const auto document = value.isArray() ? value : juce::JSON::parse (juce::String::fromUTF8 (tutorialVideosJson));
    const auto* groups = document.getArray();

    // Any group after the first is ignored, and a first group without a title shows nothing.
    if (groups == nullptr || groups->isEmpty())
        return;

    const auto& group = groups->getReference (0);

    if (group["title"].toString().isEmpty())
        return;

    const auto* items = group["items"].getArray();

    if (items == nullptr)
        return;

    for (const auto& item : *items)
    {
        // Stops at the list's capacity, so items after that are never read.
        if (hyperlinkList.isFull())
            return;

        const auto title = item["title"].toString();
        const auto url = item["url"].toString();

        // Items lacking a title or a URL are skipped, while type and length may be empty.
        if (title.isEmpty() || url.isEmpty())
            continue;

        hyperlinkList.addLink (HyperlinkComponent (title, juce::URL (url), item["type"].toString(), item["length"].toString()));
    }
}

void TutorialVideos::resized()
{
    // Leaves a 20-pixel left margin, and the width is clamped so a component narrower than 20
    // pixels gets width 0.
    hyperlinkList.setBounds (20, 0, juce::jmax (0, getWidth() - 20), getHeight());
}
} // namespace kostrel::TOVA
