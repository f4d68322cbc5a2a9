#pragma once

#include "tova/editor/HyperlinkComponent.h"

namespace kostrel::TOVA
{
/** The tutorial entries under a 45-pixel heading strip, 45 pixels each, in the order
    added. It holds at most maximumEntries: a document with thousands of items would
    otherwise stall the message thread building components. Message thread only. */
class HyperlinkList : public juce::Component
{
public:
    static constexpr int maximumEntries = 100;

    HyperlinkList();
    ~HyperlinkList() override;

    /** Appends a new entry with the given entry's title, link, type and length (the given
        one is not kept). False, and nothing added, once the list is full. */
    bool addLink (const HyperlinkComponent& link);

    bool isFull() const noexcept { return links.size() >= maximumEntries; }

    void resized() override;

private:
    juce::Label headingLabel;
    juce::OwnedArray<HyperlinkComponent> links;

    JUCE_DECLARE_NON_COPYABLE (HyperlinkList)
};
} // namespace kostrel::TOVA
