/*
 * Connects the host to the engine. It declares one stereo input and two stereo outputs, creates
 * six parameters, forwards audio callbacks and editor-facing calls to Processor::Engine, and turns
 * the state into and out of a StateBlock. A state load passes every stored value through the
 * parameter ranges before assigning it. It then restores the track record, editor bounds and mute
 * flag, and finally resizes the editor.
 */
#include "tova/processor/Processor.h"

#include "Engine.h"
#include "StateBlock.h"

#include <cmath>

namespace kostrel::TOVA
{
namespace
{
// The parameter id has version hint 0, and the linear NormalisableRange maps 0..1 evenly onto
// minimum..maximum.
juce::AudioParameterFloat* makeFloatParameter (const char* id, const char* name, float minimum, float maximum, float defaultValue)
{
    return new juce::AudioParameterFloat (juce::ParameterID{id, 0}, name,
                                          juce::NormalisableRange<float> (minimum, maximum), defaultValue);
}

/** A stored value as the parameter may hold it: NaN falls back to the default, anything
    else is limited to the range. */
float limitToParameter (const juce::AudioParameterFloat& parameter, float value)
{
    const auto& range = parameter.getNormalisableRange();

    // NaN would pass through jlimit unchanged, because every comparison with NaN is false. So it
    // is caught first and replaced by the default, whose normalised value is mapped back into the
    // range.
    if (std::isnan (value))
        return range.convertFrom0to1 (static_cast<const juce::AudioProcessorParameter&> (parameter).getDefaultValue());

    // For a range of 20 to 20000, a stored 30000 becomes 20000 and a stored -5 becomes 20.
    return juce::jlimit (range.start, range.end, value);
}

void assignStored (juce::AudioParameterFloat& parameter, float value)
{
    // Assignment goes through the parameter's operator=, so the host is notified. Unlike the
    // switch overload, this assigns even when the value is unchanged.
    parameter = limitToParameter (parameter, value);
}

/** The host hears of a switch only when the stored state differs from the current one. */
void assignStored (juce::AudioParameterBool& parameter, bool value)
{
    if (parameter.get() != value)
        parameter = value;
}
} // namespace

// Both output buses start enabled. isBusesLayoutSupported decides which other layouts the host may
// choose.
juce::AudioProcessor::BusesProperties Processor::makeBuses()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
        .withOutput ("InvOut", juce::AudioChannelSet::stereo(), true);
}

Processor::Processor()
    : juce::AudioProcessor (makeBuses())
{
    engine = std::make_unique<Engine> (*this);

    using namespace ParameterRanges;
    // A default-constructed ParameterValues supplies each parameter's default value.
    const ParameterValues defaults;

    // addParameter hands ownership to the processor; the raw pointers are kept for direct reads in
    // the state and bypass code.
    addParameter (freqLow = makeFloatParameter ("FreqLow", "FrequencyRangeLow", frequencyMinimum, frequencyMaximum, defaults.freqLow));
    addParameter (freqHigh = makeFloatParameter ("FreqHigh", "FrequencyRangeHigh", frequencyMinimum, frequencyMaximum, defaults.freqHigh));
    addParameter (azimuthLeft = makeFloatParameter ("AzimuthLeft", "AzimuthRangeLeft", azimuthMinimum, azimuthMaximum, defaults.azimuthLeft));
    addParameter (azimuthRight = makeFloatParameter ("AzimuthRight", "AzimuthRangeRight", azimuthMinimum, azimuthMaximum, defaults.azimuthRight));
    addParameter (invert = new juce::AudioParameterBool (juce::ParameterID{"Invert", 0}, "InvertSelection", defaults.invert));
    addParameter (bypass = new juce::AudioParameterBool (juce::ParameterID{"Bypass", 0}, "Bypass", defaults.bypass));

    // The weak-reference master is made here, on the creating thread, so that a state load
    // on another thread only ever reads it.
    [[maybe_unused]] const juce::WeakReference<Processor> self (this);
}

Processor::~Processor()
{
    // Clearing the master first means any WeakReference<Processor> held elsewhere reads null
    // before the engine is destroyed.
    masterReference.clear();
    engine.reset();
}

//==============================================================================
const juce::String Processor::getName() const
{
    return ProductIdentity::pluginName;
}

void Processor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    engine->prepare (sampleRate, maximumExpectedSamplesPerBlock);
}

void Processor::releaseResources()
{
    engine->release();
}

// Runs on the audio thread; the engine does all the work, including bypass.
void Processor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    engine->process (buffer, midi);
}

void Processor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Bypass is applied by the engine itself, which keeps the latency and the chains in step.
    engine->process (buffer, midi);
}

double Processor::getTailLengthSeconds() const { return 0.0; }
bool Processor::acceptsMidi() const { return false; }
bool Processor::producesMidi() const { return false; }

juce::AudioParameterBool* Processor::getBypassParameter() const
{
    return bypass;
}

int Processor::getNumPrograms() { return 0; }
int Processor::getCurrentProgram() { return 0; }
void Processor::setCurrentProgram (int) {}
const juce::String Processor::getProgramName (int) { return {}; }
void Processor::changeProgramName (int, const juce::String&) {}

//==============================================================================
void Processor::getStateInformation (juce::MemoryBlock& destData)
{
    // One snapshot of the track, so the saved name and colour come from the same state.
    const auto track = engine->getTrackRecord().getCurrent();

    StateBlock block;
    block.freqLow = freqLow->get();
    block.freqHigh = freqHigh->get();
    block.azimuthLeft = azimuthLeft->get();
    block.azimuthRight = azimuthRight->get();
    block.invert = invert->get();
    block.userTrackName = track.userName;
    block.userTrackColour = track.userColour;
    block.editorBounds = engine->getEditorBounds();
    block.muteInvertedOutput = engine->getMuteInvertedOutput();
    block.bypass = bypass->get();
    // The field order written here must match the order StateBlock::readFrom reads back.
    block.writeTo (destData);
}

void Processor::setStateInformation (const void* data, int sizeInBytes)
{
    // readFrom always returns a block: short, empty or null data yields zeros, falses and empty
    // texts. The zero floats are then pulled into range by assignStored.
    const auto block = StateBlock::readFrom (data, sizeInBytes);

    assignStored (*freqLow, block.freqLow);
    assignStored (*freqHigh, block.freqHigh);
    assignStored (*azimuthLeft, block.azimuthLeft);
    assignStored (*azimuthRight, block.azimuthRight);

    // Switches are assigned only when they differ, so a load that leaves them unchanged sends the
    // host nothing.
    assignStored (*invert, block.invert);
    assignStored (*bypass, block.bypass);

    engine->getTrackRecord().restoreUserTrack (block.userTrackName, block.userTrackColour);
    engine->restoreEditorBounds (block.editorBounds);
    engine->setMuteInvertedOutput (block.muteInvertedOutput);

    // Runs last, so the resized editor sees the bounds restored above.
    resizeEditorAfterStateLoad();
}

//==============================================================================
void Processor::updateTrackProperties (const TrackProperties& properties)
{
    // The reported colour is converted with a flag from PluginHostType, so the host-type check
    // happens in one place.
    engine->getTrackRecord().setHostTrack (properties.name,
                                           TrackInfo::hostColourFromReported (properties.colour, juce::PluginHostType().isFruityLoops()));
}

bool Processor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Exactly one input bus is required.
    if (layouts.inputBuses.size() != 1)
        return false;

    const auto mainInputChannels = layouts.getMainInputChannels();
    // With no output buses, the output count is 0, so the next check passes only when the input
    // has no channels either.
    const auto mainOutputChannels = layouts.outputBuses.isEmpty() ? 0 : layouts.getMainOutputChannels();

    // Mono in with stereo out passes. Stereo in with mono out fails, and so does anything wider
    // than stereo out.
    if (mainOutputChannels < mainInputChannels || mainOutputChannels > 2)
        return false;

    // A layout with only the main output bus needs nothing more.
    if (layouts.outputBuses.size() <= 1)
        return true;

    if (layouts.outputBuses.size() > 2)
        return false;

    const auto& second = layouts.outputBuses.getReference (1);
    // The second output may be mono, stereo or disabled; a quad second bus, for example, is
    // rejected.
    return second == juce::AudioChannelSet::mono() || second == juce::AudioChannelSet::stereo() || second.isDisabled();
}

//==============================================================================
bool Processor::getInputHasSignal() const noexcept { return engine->getInputHasSignal(); }
// These members forward to the engine or its track record without adding logic.
void Processor::setMuteInvertedOutput (bool shouldMute) noexcept { engine->setMuteInvertedOutput (shouldMute); }
bool Processor::getMuteInvertedOutput() const noexcept { return engine->getMuteInvertedOutput(); }
void Processor::setEditorBounds (juce::Rectangle<int> bounds) { engine->setEditorBounds (bounds); }
juce::Rectangle<int> Processor::getEditorBounds() const { return engine->getEditorBounds(); }
DisplayDataMap Processor::getDisplayData() const { return engine->getDisplayData(); }
TrackInfoMap Processor::getTrackInfo() const { return engine->getTrackRecord().getTrackInfo(); }
void Processor::setUserTrackName (const juce::String& name) { engine->getTrackRecord().setUserName (name); }
void Processor::setUserTrackColour (juce::uint32 argb) { engine->getTrackRecord().setUserColour (argb); }
void Processor::useHostTrackColour() { setUserTrackColour (0); }
void Processor::addTrackChangeListener (TrackChangeListener* listener) { engine->getTrackRecord().addListener (listener); }
void Processor::removeTrackChangeListener (TrackChangeListener* listener) { engine->getTrackRecord().removeListener (listener); }
juce::SharedResourcePointer<DynamicContentService>& Processor::getDynamicContent() noexcept { return engine->getDynamicContent(); }
} // namespace kostrel::TOVA

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The host calls this factory and owns the returned processor.
    return new kostrel::TOVA::Processor();
}
