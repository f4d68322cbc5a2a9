#pragma once

#include "tova/processor/Processor.h"

namespace kostrel::TOVA
{
/** The engine's track information: the record under key "", the lock that guards it and
    the listeners told of every change but a state load.

    Every access to the record holds trackInfoLock; readers get copies. Listeners are told
    on the thread that made the change, after the lock was released, so a listener may read
    the record again. Safe to use from any thread; never touched by the audio thread.
*/
class TrackRecord
{
public:
    TrackRecord() = default;

    /** A copy of the whole map. */
    TrackInfoMap getTrackInfo() const;

    /** A copy of the record under key "", created empty when missing. */
    TrackInfo getCurrent();

    void setHostTrack (const juce::String& name, juce::uint32 argb);
    void setUserName (const juce::String& name);
    void setUserColour (juce::uint32 argb);

    /** Replaces the user's half from a state load; the listeners are not told. */
    void restoreUserTrack (const juce::String& name, juce::uint32 argb);

    /** Null and duplicates are ignored. Removal waits for a notification in progress on
        another thread, and a removed listener is not called afterwards. */
    void addListener (Processor::TrackChangeListener* listener);
    void removeListener (Processor::TrackChangeListener* listener);

private:
    template <typename Change>
    void change (Change&& applyTo, bool notify);

    juce::ListenerList<Processor::TrackChangeListener, juce::Array<Processor::TrackChangeListener*, juce::CriticalSection>>
        trackChangeListeners;
    juce::CriticalSection trackInfoLock;
    TrackInfoMap trackInfo;

    JUCE_DECLARE_NON_COPYABLE (TrackRecord)
};
} // namespace kostrel::TOVA
