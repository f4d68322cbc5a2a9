#pragma once

#include "tova/processor/Processor.h"

#include "DisplayDataExchange.h"
#include "SignalPath.h"

#include <atomic>

namespace kostrel::TOVA
{
/** The top of FreqHigh's range, which stands for half the sample rate. */
inline constexpr float frequencyParameterMaximum = 20000.0f;

/** The processor's engine: runs the signal chains on the host's blocks, applies the
    output rule, publishes display data, and keeps the track information, the flags and
    the editor bounds that the editor reads and writes.

    prepare and release run on the host's preparation thread (taking the processor's
    callback lock themselves only in non-realtime mode); process runs on the audio
    thread. Everything the editor reaches is safe against the audio thread: atomics for
    the flags, a lock that the audio thread only tries for the display data, and locks
    the audio thread never takes for the track record and the editor bounds.
*/
class Processor::Engine
{
public:
    explicit Engine (Processor& owner);
    ~Engine();

    void prepare (double sampleRate, int maximumBlockSize);
    void release();
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);

    /** What pushParameters sends to the separator for the given plain parameter values:
        FreqHigh above half the sample rate, or at the top of its range, stands for half
        the sample rate; equal frequency edges mean the whole plane, not inverted. */
    static SeparatorSelection makeSelection (float freqLow, float freqHigh, float azimuthLeft, float azimuthRight,
                                             bool invert, double sampleRate) noexcept;

    /** The rule that sends the delayed dry signal to the main output and silences "InvOut". */
    static bool isPassThrough (bool bypass, float freqLow, float freqHigh, float azimuthLeft, float azimuthRight) noexcept;

    //==============================================================================
    bool getInputHasSignal() const noexcept { return inputHasSignal.load (std::memory_order_relaxed); }
    void setMuteInvertedOutput (bool shouldMute) noexcept { muteInvertedOutput.store (shouldMute, std::memory_order_relaxed); }
    bool getMuteInvertedOutput() const noexcept { return muteInvertedOutput.load (std::memory_order_relaxed); }

    void setEditorBounds (juce::Rectangle<int> bounds);
    /** Replaces the bounds as they are, for a state load. */
    void restoreEditorBounds (juce::Rectangle<int> bounds);
    juce::Rectangle<int> getEditorBounds() const;

    DisplayDataMap getDisplayData() const { return displayData.getCopy(); }

    //==============================================================================
    TrackInfoMap getTrackInfo() const;
    /** The record under key "", created empty when missing. */
    TrackInfo getCurrentTrackInfo();
    void setHostTrack (const juce::String& name, juce::uint32 argb);
    void setUserTrackName (const juce::String& name);
    void setUserTrackColour (juce::uint32 argb);
    /** Replaces the user's half from a state load; the listeners are not told. */
    void restoreUserTrack (const juce::String& name, juce::uint32 argb);
    void addTrackChangeListener (TrackChangeListener* listener);
    void removeTrackChangeListener (TrackChangeListener* listener);

    juce::SharedResourcePointer<DynamicContentService>& getDynamicContent() noexcept { return *dynamicContent; }

private:
    /** Which buffer channel feeds or receives each of the two channels of every view;
        -1 where the bus has no such channel. */
    struct ChannelMap
    {
        int input[2]{-1, -1};
        int mainOutput[2]{-1, -1};
        int invertedOutput[2]{-1, -1};
    };

    ChannelMap mapBuses (int numBufferChannels) const;
    static bool hasSignal (const juce::AudioBuffer<float>& buffer, const ChannelMap& map);
    static float measureInputLevel (const juce::AudioBuffer<float>& buffer, const ChannelMap& map);
    void pushParameters();
    void processSlices (juce::AudioBuffer<float>& buffer, const ChannelMap& map, bool passThrough);
    void warmUp (int maximumBlockSize);
    void publishDisplayData();

    template <typename Change>
    void changeTrackInfo (Change&& change, bool notify);

    Processor& processor;
    juce::ListenerList<TrackChangeListener, juce::Array<TrackChangeListener*, juce::CriticalSection>> trackChangeListeners;
    std::unique_ptr<juce::SharedResourcePointer<DynamicContentService>> dynamicContent;
    SignalPath signalPath;
    std::atomic<bool> muteInvertedOutput{false};
    std::atomic<bool> inputHasSignal{false};
    double preparedSampleRate = 0.0;
    double publishIntervalMs = 50.0;
    double lastPublishMs = 0.0;
    float inputLevel = 0.0f;
    std::vector<DisplayPoint> displayPoints;
    juce::CriticalSection trackInfoLock;
    TrackInfoMap trackInfo;
    DisplayDataExchange displayData;
    juce::SpinLock editorBoundsLock;
    juce::Rectangle<int> editorBounds;

    JUCE_DECLARE_NON_COPYABLE (Engine)
};
} // namespace kostrel::TOVA
