/*
 * Shows one clickable link row: an icon, the title, and a thinner "(type, length)" detail. The
 * children ignore the mouse, so every hover and click lands on this component and the whole row
 * acts as one link. Hovering recolours both text labels, and releasing the mouse opens the URL,
 * either as a local file or as an address.
 */
#include "tova/editor/HyperlinkComponent.h"

#include "tova/editor/EditorIcons.h"

#include "kit/base/ShellDocuments.h"

namespace kostrel::TOVA
{
HyperlinkComponent::HyperlinkComponent (const juce::String& titleToUse, const juce::URL& urlToUse,
                                        const juce::String& typeToUse, const juce::String& lengthToUse)
    : iconButton (SvgButton::Parameters ("Icon", tutorialVideoIconSvg, juce::DropShadow (juce::Colour (0x00000000u), 1, {})))
    , title (titleToUse)
    , type (typeToUse)
    , length (lengthToUse)
    , url (urlToUse)
{
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (textColour));
    titleLabel.setFont (juce::Font (19.0f, juce::Font::plain));
    titleLabel.setText (title, juce::dontSendNotification);

    detailLabel.setColour (juce::Label::textColourId, juce::Colour (textColour));
    detailLabel.setFont (juce::Font ("Roboto", "thin", 19.0f));
    // For example, a type of "video" and a length of "4 min" show as "(video, 4 min)".
    detailLabel.setText ("(" + type + ", " + length + ")", juce::dontSendNotification);

    addAndMakeVisible (iconButton);
    addAndMakeVisible (titleLabel);
    addAndMakeVisible (detailLabel);

    // This component takes all clicks while its three children take none. The enter, exit and up
    // events therefore fire wherever the pointer is on the row.
    setInterceptsMouseClicks (true, true);
    iconButton.setInterceptsMouseClicks (false, false);
    titleLabel.setInterceptsMouseClicks (false, false);
    detailLabel.setInterceptsMouseClicks (false, false);
}

HyperlinkComponent::~HyperlinkComponent() = default;

void HyperlinkComponent::setTextColour (juce::uint32 argb)
{
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (argb));
    detailLabel.setColour (juce::Label::textColourId, juce::Colour (argb));
}

void HyperlinkComponent::mouseEnter (const juce::MouseEvent&) { setTextColour (hoverColour); }
void HyperlinkComponent::mouseExit (const juce::MouseEvent&) { setTextColour (textColour); }

void HyperlinkComponent::mouseUp (const juce::MouseEvent&)
{
    // Nothing is reported either way: a link that cannot be opened (a missing file among
    // them) stays as it is.
    if (url.isLocalFile())
        ShellDocuments::openFile (url.getLocalFile().getFullPathName());
    else
        ShellDocuments::openAddress (url.toString (true));
}

void HyperlinkComponent::resized()
{
    const auto border = titleLabel.getBorderSize();
    // The title gets exactly its text width plus the label's left and right borders, so the detail
    // follows right after it. A 100-pixel title with 5-pixel borders takes 110 pixels, and the
    // detail flexes into the rest after the 30-pixel icon.
    const auto titleWidth = titleLabel.getFont().getStringWidthFloat (titleLabel.getText()) + (float) (border.getLeft() + border.getRight());

    juce::FlexBox row;
    row.items.add (juce::FlexItem (iconButton).withWidth (30.0f));
    row.items.add (juce::FlexItem (titleLabel).withWidth (titleWidth));
    row.items.add (juce::FlexItem (detailLabel).withFlex (1.0f));
    row.performLayout (getLocalBounds());
}
} // namespace kostrel::TOVA
