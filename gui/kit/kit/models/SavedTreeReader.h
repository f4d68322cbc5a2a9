#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace kostrel
{
/** Reads a value tree back from what may be damaged or hostile data, without trusting the
    counts and sizes inside it.

    The data are JUCE's value-tree stream format (juce::ValueTree::writeToStream). Every
    count and size is checked against the bytes left, texts must be UTF-8, nesting of trees
    and arrays is limited, and the tree must use the data exactly. Anything else gives an
    invalid tree: never a crash, a huge allocation or a long loop. Any thread.
*/
namespace SavedTreeReader
{
/** Deepest nesting of trees and arrays that is read. */
constexpr int maximumDepth = 64;

/** The tree in the data, or an invalid tree when the data are not one well-formed tree. */
juce::ValueTree readTree (const void* data, size_t numBytes);

/** Decodes the text of juce::MemoryBlock::toBase64Encoding, or gives false when the text is
    not such an encoding (also when its stated size does not match its characters). */
bool decodeBase64 (const juce::String& text, juce::MemoryBlock& result);

/** decodeBase64, then readTree. */
juce::ValueTree readTreeFromBase64 (const juce::String& text);
} // namespace SavedTreeReader
} // namespace kostrel
