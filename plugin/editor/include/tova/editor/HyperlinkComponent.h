#pragma once

#include "kit/widgets/SvgButton.h"

namespace kostrel::TOVA
{
/** One tutorial in the help page's list: a video icon, the title and, in the thin face,
    "(type, length)". It lights up under the mouse and opens its link on any mouse release
    over it, with the kit's opener. It takes every click itself; its children take none.
    Message thread only. */
class HyperlinkComponent : public juce::Component
{
public:
    static constexpr juce::uint32 textColour = 0xffccddff;
    static constexpr juce::uint32 hoverColour = 0xff76b4f3;

    HyperlinkComponent (const juce::String& title, const juce::URL& url, const juce::String& type, const juce::String& length);
    ~HyperlinkComponent() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void resized() override;

    const juce::String& getTitle() const noexcept { return title; }
    const juce::String& getType() const noexcept { return type; }
    const juce::String& getLength() const noexcept { return length; }
    const juce::URL& getUrl() const noexcept { return url; }

private:
    void setTextColour (juce::uint32 argb);

    SvgButton iconButton;
    juce::String title;
    juce::String type;
    juce::String length;
    juce::URL url;
    juce::Label titleLabel;
    juce::Label detailLabel;

    JUCE_DECLARE_NON_COPYABLE (HyperlinkComponent)
};
} // namespace kostrel::TOVA
