#pragma once

#include "tova/processor/Processor.h"

#include "BlockSettings.h"
#include "DisplayDataExchange.h"
#include "SignalPath.h"
#include "TrackRecord.h"

#include <atomic>

namespace kostrel::TOVA
{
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

    //==============================================================================
    bool getInputHasSignal() const noexcept { return inputHasSignal.load (std::memory_order_relaxed); }
    void setMuteInvertedOutput (bool shouldMute) noexcept { muteInvertedOutput.store (shouldMute, std::memory_order_relaxed); }
    bool getMuteInvertedOutput() const noexcept { return muteInvertedOutput.load (std::memory_order_relaxed); }

    void setEditorBounds (juce::Rectangle<int> bounds);
    /** Replaces the bounds as they are, for a state load. */
    void restoreEditorBounds (juce::Rectangle<int> bounds);
    juce::Rectangle<int> getEditorBounds() const;

    DisplayDataMap getDisplayData() const { return displayData.getCopy(); }

    TrackRecord& getTrackRecord() noexcept { return trackRecord; }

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
    ParameterValues readParameters() const noexcept;
    void processSlices (juce::AudioBuffer<float>& buffer, const ChannelMap& map, bool passThrough);
    void warmUp (int maximumBlockSize);
    void publishDisplayData();

    Processor& processor;
    TrackRecord trackRecord;
    std::unique_ptr<juce::SharedResourcePointer<DynamicContentService>> dynamicContent;
    SignalPath signalPath;
    std::atomic<bool> muteInvertedOutput{false};
    std::atomic<bool> inputHasSignal{false};
    double preparedSampleRate = 0.0;
    double publishIntervalMs = 50.0;
    double lastPublishMs = 0.0;
    float inputLevel = 0.0f;
    std::vector<DisplayPoint> displayPoints;
    DisplayDataExchange displayData;
    juce::SpinLock editorBoundsLock;
    juce::Rectangle<int> editorBounds;

    JUCE_DECLARE_NON_COPYABLE (Engine)
};
} // namespace kostrel::TOVA
