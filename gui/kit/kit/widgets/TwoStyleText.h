#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kostrel
{
/** A heading in two styles: the first text in Roboto Medium, light grey-white; then, in grey,
    the second text's lower-case start (up to its first capital) in Roboto Light after a space,
    and the rest of it in Medium again. 17 pixels high, laid out top-left, wrapped by word at a
    width of 1000. */
juce::TextLayout makeTwoStyleText (const juce::String& first, const juce::String& second);
} // namespace kostrel
