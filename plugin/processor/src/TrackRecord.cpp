/*
 * Every setter goes through change(), which edits the record under the empty key while holding
 * trackInfoLock. The inner scope ends before the listeners are called, and only restoreUserTrack
 * passes notify as false. Host and user fields are kept apart, and TrackInfo decides which one is
 * shown.
 */
#include "TrackRecord.h"

namespace kostrel::TOVA
{
TrackInfoMap TrackRecord::getTrackInfo() const
{
    const juce::ScopedLock sl (trackInfoLock);
    return trackInfo;
}

TrackInfo TrackRecord::getCurrent()
{
    const juce::ScopedLock sl (trackInfoLock);
    // operator[] inserts a default TrackInfo when the key is missing, which is why this getter
    // cannot be const.
    return trackInfo[juce::String()];
}

template <typename Change>
void TrackRecord::change (Change&& applyTo, bool notify)
{
    {
        const juce::ScopedLock sl (trackInfoLock);
        applyTo (trackInfo[juce::String()]);
    }

    if (notify)
        trackChangeListeners.call ([] (Processor::TrackChangeListener& l)
                                   { l.trackPropertiesChanged(); });
}

void TrackRecord::setHostTrack (const juce::String& name, juce::uint32 argb)
{
    // Only the host half is written, so a host update never overwrites the user's name or colour.
    change (
        [&] (TrackInfo& info)
        {
            info.hostName = name;
            info.hostColour = argb;
        },
        true);
}

void TrackRecord::setUserName (const juce::String& name)
{
    change ([&] (TrackInfo& info)
            { info.userName = name; },
            true);
}

void TrackRecord::setUserColour (juce::uint32 argb)
{
    change ([&] (TrackInfo& info)
            { info.userColour = argb; },
            true);
}

void TrackRecord::restoreUserTrack (const juce::String& name, juce::uint32 argb)
{
    change (
        [&] (TrackInfo& info)
        {
            info.userName = name;
            // Both fields are replaced together, so an empty name or a 0 colour from the load
            // clears any earlier user choice.
            info.userColour = argb;
        },
        false);
}

void TrackRecord::addListener (Processor::TrackChangeListener* listener)
{
    if (listener != nullptr)
        trackChangeListeners.add (listener);
}

void TrackRecord::removeListener (Processor::TrackChangeListener* listener)
{
    if (listener != nullptr)
        trackChangeListeners.remove (listener);
}
} // namespace kostrel::TOVA
