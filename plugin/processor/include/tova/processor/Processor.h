#pragma once

#include "tova/processor/DisplayData.h"
#include "tova/processor/TrackInfo.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace kostrel::TOVA
{
class DynamicContentService;

/** The plug-in's audio processor.

    Declares the buses ("Input"; "Output" and the residual "InvOut") and the six host
    parameters, forwards preparation, release and processing to its engine, reports the
    engine's latency, saves and loads the state block and receives the host's track
    properties. The editor reaches the engine only through the operations below.

    Threads: processBlock runs on the host's audio thread; the editor-facing operations
    are safe to call from the message thread (and the renderer thread for
    getDisplayData) while audio runs; updateTrackProperties may arrive on any thread.
*/
class Processor : public juce::AudioProcessor
{
public:
    /** Told when the host or the user changes the track name or colour.

        Called on the thread that made the change, after the track record's lock was
        released. The list's own lock is held during the call, so a listener must not
        block on another thread that may be adding or removing listeners (re-post to the
        message thread asynchronously instead).
    */
    class TrackChangeListener
    {
    public:
        virtual ~TrackChangeListener() = default;
        virtual void trackPropertiesChanged() = 0;
    };

    class Engine;

    Processor();
    ~Processor() override;

    //==============================================================================
    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    using AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    using AudioProcessor::processBlockBypassed;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    /** The "Bypass" parameter: hosts bypass through it, so processing always reaches
        this processor, which keeps the latency and delivers the delayed dry signal. */
    juce::AudioParameterBool* getBypassParameter() const override;

    /** The plug-in's editor. Defined with the editor, not here: a program that links the
        processor alone takes the stand-in without an editor (tova_processor_without_editor). */
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    void updateTrackProperties (const TrackProperties& properties) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    juce::AudioParameterFloat* getFreqLowParameter() const noexcept { return freqLow; }
    juce::AudioParameterFloat* getFreqHighParameter() const noexcept { return freqHigh; }
    juce::AudioParameterFloat* getAzimuthLeftParameter() const noexcept { return azimuthLeft; }
    juce::AudioParameterFloat* getAzimuthRightParameter() const noexcept { return azimuthRight; }
    juce::AudioParameterBool* getInvertParameter() const noexcept { return invert; }

    //==============================================================================
    /** Whether the last processed block carried any non-zero sample. */
    bool getInputHasSignal() const noexcept;

    /** The "Mute inverted output" preference: silences "InvOut". */
    void setMuteInvertedOutput (bool shouldMute) noexcept;
    bool getMuteInvertedOutput() const noexcept;

    /** Remembers the editor's size as (0, 0, width, height); ignored unless both are >= 1. */
    void setEditorBounds (juce::Rectangle<int> bounds);
    juce::Rectangle<int> getEditorBounds() const;

    /** A copy of the published display data; empty until the first publication. */
    DisplayDataMap getDisplayData() const;

    /** A copy of the track records (key ""), taken under the track-information lock. */
    TrackInfoMap getTrackInfo() const;

    /** Sets the user's half of the track record, then tells the listeners. */
    void setUserTrackName (const juce::String& name);
    void setUserTrackColour (juce::uint32 argb);
    void useHostTrackColour();

    /** Null and duplicates are ignored. Safe while a notification runs on another thread:
        removal waits for it, and a removed listener is not called afterwards. */
    void addTrackChangeListener (TrackChangeListener* listener);
    void removeTrackChangeListener (TrackChangeListener* listener);

    /** The process-wide content service this processor keeps alive, for
        requestDynamicContent. Message thread. */
    juce::SharedResourcePointer<DynamicContentService>& getDynamicContent() noexcept;

private:
    static BusesProperties makeBuses();

    /** Gives an open editor the size just restored, on the message thread: directly when
        called there, else later through a posted call that finds the editor again and does
        nothing once the processor or its editor is gone. The last step of a state load;
        defined with createEditor. */
    void resizeEditorAfterStateLoad();

    juce::AudioParameterFloat* freqLow = nullptr;
    juce::AudioParameterFloat* freqHigh = nullptr;
    juce::AudioParameterFloat* azimuthLeft = nullptr;
    juce::AudioParameterFloat* azimuthRight = nullptr;
    juce::AudioParameterBool* invert = nullptr;
    juce::AudioParameterBool* bypass = nullptr;
    std::unique_ptr<Engine> engine;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Processor)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Processor)
};
} // namespace kostrel::TOVA
