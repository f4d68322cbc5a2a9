#include "tova/editor/HyperlinkList.h"

namespace kostrel::TOVA
{
namespace
{
constexpr float rowHeight = 45.0f;
}

HyperlinkList::HyperlinkList()
{
    headingLabel.setColour (juce::Label::textColourId, juce::Colour (HyperlinkComponent::textColour));
    headingLabel.setFont (juce::Font (21.0f, juce::Font::plain).withExtraKerningFactor (0.1f));
    addAndMakeVisible (headingLabel);
}

HyperlinkList::~HyperlinkList() = default;

bool HyperlinkList::addLink (const HyperlinkComponent& link)
{
    if (isFull())
        return false;

    // The entries are owned through pointers, so they never move and the children stay in
    // the list's order as they are appended.
    auto* entry = links.add (std::make_unique<HyperlinkComponent> (link.getTitle(), link.getUrl(), link.getType(), link.getLength()));
    addAndMakeVisible (entry);
    resized();
    return true;
}

void HyperlinkList::resized()
{
    juce::FlexBox column;
    column.flexDirection = juce::FlexBox::Direction::column;
    column.items.add (juce::FlexItem (headingLabel).withMinHeight (rowHeight));

    for (auto* link : links)
        column.items.add (juce::FlexItem (*link).withHeight (rowHeight));

    column.performLayout (getLocalBounds());
}
} // namespace kostrel::TOVA
