#pragma once

#include "tova/editor/HyperlinkList.h"

#include "content/DynamicContentService.h"

namespace kostrel::TOVA
{
/** The built-in tutorial document: UTF-8 JSON text, NUL-terminated, with CR LF line ends. */
extern const char* const& tutorialVideosJson;

/** The help page's list of tutorial videos. It asks the content service for the current
    list when built and fills itself when the answer arrives on the message thread; when
    the service has no document it shows the built-in one.

    The request's callback holds only a SafePointer to this component: the service's
    worker copies and destroys it, only the message thread reads it, and an answer that
    arrives after this component is gone does nothing. Message thread only. */
class TutorialVideos : public juce::Component
{
public:
    explicit TutorialVideos (DynamicContentService& contentService);
    ~TutorialVideos() override;

    /** Adds the entries of a tutorial document (an array of groups, of which only the
        first is read); anything but an array stands for "no document" and brings the
        built-in list. */
    void setContent (const juce::var& value);

    void resized() override;

private:
    DynamicContentService& content;
    HyperlinkList hyperlinkList;

    JUCE_DECLARE_NON_COPYABLE (TutorialVideos)
};
} // namespace kostrel::TOVA
