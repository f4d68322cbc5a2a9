#pragma once

#include "kit/lookandfeel/KostrelLogo.h"
#include "kit/widgets/SvgButton.h"

namespace kostrel::TOVA
{
/** What the help and preferences pages share: their look and the top of their layout. */
namespace PageLayout
{
constexpr juce::uint32 textColour = 0xffccddff;
constexpr juce::uint32 logoBubblesColour = 0xffe97d24;
constexpr juce::uint32 logoWordMarkColour = 0xffd1d2d4;

/** The "Close" button in a page's top right corner. */
SvgButton::Parameters closeButtonParameters();

/** Where the close button goes in a page of this width. */
juce::Rectangle<int> closeButtonBounds (int pageWidth);

/** The logo item of a page's column: 192 wide, as high as the logo's proportions ask. */
juce::FlexItem logoItem (KostrelLogo& logo);
} // namespace PageLayout
} // namespace kostrel::TOVA
