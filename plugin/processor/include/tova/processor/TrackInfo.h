#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>

namespace kostrel::TOVA
{
/** The name and colour of the host track the plug-in sits on, as the host reports them,
    and the name and colour the user may set instead.

    Colours are 32-bit ARGB; 0 means "none". The shown values are derived by the readers
    and never stored.
*/
struct TrackInfo
{
    juce::String hostName;
    juce::uint32 hostColour = 0;
    juce::String userName;
    juce::uint32 userColour = 0;

    /** The user's name when not empty, else the host's (which may be empty too; the
        editor shows its own placeholder then). */
    juce::String getShownName() const;

    /** The user's colour when set, else the host's when set, else fallbackTrackColour. */
    juce::Colour getShownColour() const;

    /** Converts a colour reported by the host into the stored host colour: 0 stays 0,
        anything else becomes opaque. FL Studio reports its colours with red and blue
        exchanged, so for it the two bytes are swapped back. */
    static juce::uint32 hostColourFromReported (juce::Colour reported, bool hostIsFlStudio) noexcept;
};

/** The track records by key; only the key "" is used. */
using TrackInfoMap = std::map<juce::String, TrackInfo>;
} // namespace kostrel::TOVA
