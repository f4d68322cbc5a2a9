/*
 * Resolves the track name and colour to show, with the user's choice ahead of the host's, where an
 * empty name or a colour of 0 means unset. Also turns a colour the host reports into the stored
 * form.
 */
#include "tova/processor/TrackInfo.h"

#include "tova/processor/ProductConstants.h"

namespace kostrel::TOVA
{
juce::String TrackInfo::getShownName() const
{
    return userName.isNotEmpty() ? userName : hostName;
}

juce::Colour TrackInfo::getShownColour() const
{
    if (userColour != 0)
        return juce::Colour (userColour);

    if (hostColour != 0)
        return juce::Colour (hostColour);

    return fallbackTrackColour;
}

juce::uint32 TrackInfo::hostColourFromReported (juce::Colour reported, bool hostIsFlStudio) noexcept
{
    auto argb = reported.getARGB();

    if (argb == 0)
        return 0;

    // This runs after the zero check, so 0 still means no colour instead of becoming opaque black.
    // Any other colour gets full alpha.
    argb |= 0xff000000u;

    if (hostIsFlStudio)
    {
        const auto red = (argb >> 16) & 0xffu;
        const auto blue = argb & 0xffu;
        // Swaps the red and blue bytes and keeps green and alpha: 0xff112233 becomes 0xff332211.
        argb = (argb & 0xff00ff00u) | (blue << 16) | red;
    }

    return argb;
}
} // namespace kostrel::TOVA
