#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kostrel::TOVA
{
/** The block of bytes a host keeps with its project for one plug-in instance.

    No marker, version or length fields: four little-endian floats (FreqLow, FreqHigh,
    AzimuthLeft, AzimuthRight), one Invert byte, three NUL-terminated texts (user track
    name as UTF-8, user colour as lower-case hex, editor bounds as "x y w h"), one mute
    byte and one Bypass byte. Reading never fails: what lies past the end of the data reads
    as 0 or as an empty text, so any byte sequence loads.

    The Bypass byte came last and later: blocks saved without it load with Bypass off,
    as they always did. Hosts keep no bypass state of their own for this plug-in (it
    supplies its own bypass parameter), so without the byte a project saved bypassed
    would reopen active.
*/
struct StateBlock
{
    float freqLow = 0.0f;
    float freqHigh = 0.0f;
    float azimuthLeft = 0.0f;
    float azimuthRight = 0.0f;
    bool invert = false;
    juce::String userTrackName;
    juce::uint32 userTrackColour = 0;
    juce::Rectangle<int> editorBounds;
    bool muteInvertedOutput = false;
    bool bypass = false;

    /** Replaces the destination's content with the block. */
    void writeTo (juce::MemoryBlock& destination) const;

    /** Reads a block of any content and length (a null pointer or a negative size reads
        as an empty block). Allocation is bounded by the size of the data. */
    static StateBlock readFrom (const void* data, int sizeInBytes);
};
} // namespace kostrel::TOVA
