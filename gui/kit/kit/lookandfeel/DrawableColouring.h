#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kostrel
{
/** Paints every visible fill and stroke of the shapes in a drawable tree (the root included)
    in one plain colour, so that one SVG icon serves in any colour. Invisible fills and
    strokes (alpha 0, or a gradient whose colours all have alpha 0) stay as they are, so an
    outlined shape stays unfilled. Text and images are not touched. Message thread only. */
void setDrawableColour (juce::Drawable* root, juce::Colour colour);

/** Puts a kostrel::BlurredPath behind every path shape of the tree, as a child of the root at
    index 0 (each later one behind the earlier ones), where the root deletes it. The root is a
    drawable composite as juce::Drawable::createFromSVG returns it; any other root, which would
    not delete the shadows, gets none. A shadow with a fully transparent colour adds nothing.
    Message thread only. */
void addDropShadowsToPaths (juce::Component* root, const juce::DropShadow& shadow);
} // namespace kostrel
