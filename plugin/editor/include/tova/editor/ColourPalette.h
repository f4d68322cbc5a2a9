#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kostrel::TOVA
{
/** The editor's fixed colours, ARGB. Entries 0 to 11 are the track colours the user can
    pick; 12 and 15 are the black of the swatches' and the "EQ" button's inner shadows,
    13 the selection's outline and 14 its shade. */
inline constexpr juce::uint32 colourPalette[16] = {
    0xffffc44f, 0xffe2ff4f, 0xffa7ff4f, 0xff4dff4d, 0xff4dffa6, 0xff4dffff, 0xff4d88ff, 0xff4d4dff,
    0xff884dff, 0xffe14dff, 0xffff4db5, 0xffff4d79, 0xff000000, 0xffbcc8de, 0xff000000, 0xff000000};

/** How many of the palette's entries are swatches. */
inline constexpr int numSwatchColours = 12;
} // namespace kostrel::TOVA
