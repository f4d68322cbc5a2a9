#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tova::test
{
/** The least a juce::AudioProcessor needs to exist: no buses unless given, silence, no
    editor, no state. For tests of code that only carries or reports on a processor. */
class BareProcessor : public juce::AudioProcessor
{
public:
    explicit BareProcessor (const BusesProperties& buses = BusesProperties())
        : juce::AudioProcessor (buses)
    {
    }

    const juce::String getName() const override { return "Bare"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};
} // namespace tova::test
