#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

namespace tova::render
{
/** TOVA.vst3 loaded through JUCE's VST3 hosting, as any VST3 host loads it.

    Everything here runs on the message thread (the thread that created the
    ScopedJuceInitialiser_GUI), because VST3 hosting expects it there.
*/
class HostedTova
{
public:
    /** Loads the bundle. Returns null and an explanation when there is no bundle at the
        path, when it is not a loadable VST3 module, or when the plug-in in it is not TOVA. */
    static std::unique_ptr<HostedTova> load (const juce::File& bundle, double sampleRate, int blockSize, juce::String& error);

    ~HostedTova();

    juce::AudioPluginInstance& getPlugin() noexcept { return *plugin; }
    const juce::PluginDescription& getDescription() const noexcept { return description; }

    /** The hosted parameter published under this name, or null. */
    juce::AudioProcessorParameter* findParameter (const juce::String& name) const;

    /** Sets a parameter to a plain value (e.g. Hz); the plug-in converts it to its own
        normalised range. False when there is no such parameter. */
    bool setPlainValue (const juce::String& name, float value);

    /** Sets a two-state parameter. False when there is no such parameter. */
    bool setSwitch (const juce::String& name, bool on);

    /** prepareToPlay, then the latency the plug-in's audio processor reports for it. The
        plug-in announces a latency change asynchronously, so the message loop is run
        (for at most timeoutMs) until the host's own view of the latency agrees. */
    int prepare (double sampleRate, int blockSize, int timeoutMs = 2000);

    /** The latency reported by the plug-in's audio processor right now, in samples. */
    int queryProcessorLatency() const;

    /** Switches the residual ("InvOut") mute. Hosts reach this preference only through the
        state the plug-in saves with a project, so it is set by loading an edited copy of the
        current state; the current parameter values are kept. False with a reason when the
        state does not have the expected shape. Call before setting parameters. */
    bool setResidualMute (bool shouldMute, juce::String& error);

    /** The residual mute as recorded in the plug-in's current state, if it can be read. */
    std::optional<bool> getResidualMute() const;

private:
    explicit HostedTova (std::unique_ptr<juce::AudioPluginInstance>, juce::PluginDescription);

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::PluginDescription description;
};

/** Where, in the state a JUCE host keeps for a VST3 plug-in (the host's XML around the
    component's and controller's state), the plug-in's own state block lies, and its mute byte.
    Exposed for the tests. */
namespace HostState
{
/** The state with the residual mute byte set or cleared, or nothing when the state is
    not a JUCE host's VST3 state around a TOVA state block. */
std::optional<juce::MemoryBlock> withResidualMute (const juce::MemoryBlock& hostState, bool shouldMute);

/** The residual mute byte of the state, or nothing (as above). */
std::optional<bool> readResidualMute (const juce::MemoryBlock& hostState);
} // namespace HostState
} // namespace tova::render
