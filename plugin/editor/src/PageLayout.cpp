#include "tova/editor/PageLayout.h"

#include "tova/editor/EditorIcons.h"

namespace kostrel::TOVA::PageLayout
{
SvgButton::Parameters closeButtonParameters()
{
    return SvgButton::Parameters ("Close", closeIconSvg, nullptr, juce::DropShadow (juce::Colour (0x00000000u), 1, {}),
                                  juce::Justification::centred);
}

juce::Rectangle<int> closeButtonBounds (int pageWidth)
{
    return {pageWidth - 30, 5, 25, 25};
}

juce::FlexItem logoItem (KostrelLogo& logo)
{
    constexpr float logoWidth = 192.0f;
    float height = 0.0f;

    if (const auto* drawable = logo.getLogo())
    {
        // The logo is fitted by its document frame, not by its ink, so the frame's
        // proportions decide the height it needs.
        const auto* document = dynamic_cast<const juce::DrawableComposite*> (drawable);
        const auto bounds = document != nullptr ? document->getContentArea() : drawable->getDrawableBounds();

        if (bounds.getWidth() > 0.0f)
            height = std::trunc (logoWidth * bounds.getHeight() / bounds.getWidth());
    }

    return juce::FlexItem (logo).withWidth (logoWidth).withHeight (height).withAlignSelf (juce::FlexItem::AlignSelf::center);
}
} // namespace kostrel::TOVA::PageLayout
