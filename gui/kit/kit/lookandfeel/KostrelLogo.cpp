#include "kit/lookandfeel/KostrelLogo.h"

#include "kit/lookandfeel/DrawableColouring.h"

#include <KitBinaryData.h>

namespace kostrel
{
// juceaide ends every embedded file with a NUL byte. Bound by reference, so the name is
// usable from other files' static initialisers as well.
const char* const& kostrelLogoSvg = KitBinaryData::kostrellogo_svg;

static void recolourChild (juce::Drawable& logo, const juce::String& id, juce::Colour colour)
{
    if (auto* child = dynamic_cast<juce::Drawable*> (logo.findChildWithID (id)))
        setDrawableColour (child, colour);
}

KostrelLogo::KostrelLogo (juce::FillType bubblesFill, juce::FillType wordMarkFill)
    : logo (createLogoDrawable (bubblesFill, wordMarkFill))
{
    if (logo != nullptr)
        addAndMakeVisible (*logo);
}

KostrelLogo::~KostrelLogo() = default;

std::unique_ptr<juce::Drawable> KostrelLogo::createLogoDrawable (juce::FillType bubblesFill, juce::FillType wordMarkFill)
{
    const auto document = juce::parseXML (juce::String::fromUTF8 (kostrelLogoSvg));

    if (document == nullptr)
        return {};

    auto drawable = juce::Drawable::createFromSVG (*document);

    if (drawable != nullptr)
    {
        recolourChild (*drawable, "kostrel", wordMarkFill.colour);
        recolourChild (*drawable, "bubbles", bubblesFill.colour);
    }

    return drawable;
}

void KostrelLogo::resized()
{
    const auto area = getLocalBounds().toFloat();

    if (logo == nullptr || area.isEmpty())
        return;

    // The drawable's own bounds are those of its ink; the document frame keeps the artwork's
    // margins, so the logo sits in its bounds as it was drawn.
    if (auto* document = dynamic_cast<juce::DrawableComposite*> (logo.get()))
        logo->setTransform (juce::RectanglePlacement (juce::RectanglePlacement::centred)
                                .getTransformToFit (document->getContentArea(), area));
    else
        logo->setTransformToFit (area, juce::RectanglePlacement::centred);
}
} // namespace kostrel
