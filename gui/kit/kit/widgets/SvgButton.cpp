/*
 * Builds a DrawableButton's images from SVG text. createImage parses one text, colours it and adds
 * its shadow, and updateImages hands the results to the button. The parent and look-and-feel
 * callbacks call updateImages again, so colours found through parents stay current. getImageBounds
 * places the shown image at its own size, using the offset getPlacementOffset works out from the
 * justification and the edge indent.
 */
#include "kit/widgets/SvgButton.h"

#include "kit/lookandfeel/DrawableColouring.h"

#include <cmath>

namespace kostrel
{
SvgButton::Parameters::Parameters (const juce::String& nameToUse, const char* normalSvgText, const char* secondSvgText,
                                   const juce::DropShadow& shadowToUse, int justificationToUse)
    : name (nameToUse)
    , normalSvg (normalSvgText)
    , secondSvg (secondSvgText)
    , shadow (shadowToUse)
    , justification (justificationToUse)
{
}

SvgButton::Parameters::Parameters (const juce::String& nameToUse, const char* normalSvgText,
                                   const juce::DropShadow& shadowToUse)
    : Parameters (nameToUse, normalSvgText, nullptr, shadowToUse, juce::Justification::centred)
{
}

//==============================================================================
SvgButton::SvgButton (const Parameters& parametersToUse)
    : juce::DrawableButton (parametersToUse.name, juce::DrawableButton::ImageFitted)
    , parameters (parametersToUse)
{
    // Transparent backgrounds, toggled on or off, so only the images show.
    setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
}

SvgButton::~SvgButton() = default;

std::unique_ptr<juce::Drawable> SvgButton::createImage (const char* svgText, int colourId)
{
    // A missing or unparsable text, or one that gives no SVG drawable, leaves that slot without an
    // image.
    if (svgText == nullptr)
        return {};

    const auto document = juce::parseXML (juce::String::fromUTF8 (svgText));

    if (document == nullptr)
        return {};

    auto image = juce::Drawable::createFromSVG (*document);

    if (image == nullptr)
        return {};

    if (colourId >= 0)
        setDrawableColour (image.get(), findColour (colourId, true));

    addDropShadowsToPaths (image.get(), parameters.shadow);
    return image;
}

void SvgButton::updateImages()
{
    const auto normal = createImage (parameters.normalSvg, parameters.normalColourId);
    const auto second = createImage (parameters.secondSvg, parameters.secondColourId);

    // setImages keeps its own copies, so the local images can end with this method. The second
    // image fills the over and down slots, or else the toggled-on normal slot.
    if (second == nullptr)
        setImages (normal.get());
    else if (parameters.secondIsOverImage)
        setImages (normal.get(), second.get(), second.get());
    else
        setImages (normal.get(), nullptr, nullptr, nullptr, second.get());
}

// An SVG button has no keyboard shortcuts, so the button's registration of them is skipped.
void SvgButton::parentHierarchyChanged() { updateImages(); }

void SvgButton::lookAndFeelChanged() { updateImages(); }

const juce::Drawable* SvgButton::getShownImage() const
{
    // Disabled, the button shows its normal image faded; there are no disabled images.
    return isEnabled() ? getCurrentImage() : getNormalImage();
}

juce::Rectangle<float> SvgButton::getImageBounds() const
{
    const auto* image = getShownImage();

    if (image == nullptr)
        return juce::DrawableButton::getImageBounds();

    const auto bounds = image->getDrawableBounds();
    return bounds + getPlacementOffset (bounds);
}

juce::Point<float> SvgButton::getPlacementOffset (juce::Rectangle<float> bounds) const
{
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    const auto indent = (float) getEdgeIndent();
    // A button narrower than twice the indent gets an empty content area rather than a negative
    // one.
    const auto contentWidth = juce::jmax (0.0f, (float) getWidth() - 2.0f * indent);
    const auto contentHeight = juce::jmax (0.0f, (float) getHeight() - 2.0f * indent);

    const auto left = indent - x;
    const auto right = indent + contentWidth - (x + w);
    const auto top = indent - y;
    const auto bottom = indent + contentHeight - (y + h);
    // With a 4-pixel indent, a 100 × 50 button has a 92 × 42 content area, and a 20 × 10 image at
    // the origin is moved by (40, 20) to be centred.
    const auto centreX = indent + contentWidth / 2.0f - (x + w / 2.0f);
    const auto centreY = indent + contentHeight / 2.0f - (y + h / 2.0f);

    switch (parameters.justification)
    {
        case juce::Justification::topLeft:
            return {left, top};
        case juce::Justification::topRight:
            return {right, top};
        case juce::Justification::bottomLeft:
            return {left, bottom};
        case juce::Justification::bottomRight:
            return {right, bottom};
        case juce::Justification::centredLeft:
            // Centred placements are cut toward zero to whole pixels, so an offset of 40.5 becomes
            // 40; corner placements keep their fractions.
            return {std::trunc (left), std::trunc (centreY)};
        case juce::Justification::centredRight:
            return {std::trunc (right), std::trunc (centreY)};
        case juce::Justification::centred:
            return {std::trunc (centreX), std::trunc (centreY)};
        default:
            // Any other justification leaves the image where its drawable bounds put it.
            return {};
    }
}
} // namespace kostrel
