// The state a host saves with its project, taken from one instance and given to another.
#include "HostedPlugin.h"
#include "HostedTova.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// The suite's sample rate and block size, used both when preparing each instance and when
// processing it.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// The four range parameters, in the order that selectCentre's values follow: the loop there pairs
// the two arrays by index, so they must keep the same length and order.
const char* const rangeNames[] = {"FrequencyRangeLow", "FrequencyRangeHigh", "AzimuthRangeLeft", "AzimuthRangeRight"};

// Loads the plug-in and waits for the latency it reports after preparation. If loading fails, it
// returns null without preparing, so every caller must check for null first.
std::unique_ptr<juce::AudioPluginInstance> preparedTova()
{
    auto plugin = tova::test::loadTova (sampleRate, blockSize);

    if (plugin != nullptr)
    {
        // EXPECT rather than ASSERT, because gtest's ASSERT needs a function that returns void. A
        // failed preparation is recorded, but the instance is still handed back.
        EXPECT_TRUE (tova::test::prepareAndAwaitLatency (*plugin, sampleRate, blockSize));
    }

    return plugin;
}

// Three sines at 330 Hz, 1 kHz and 2.7 kHz, each added with its own pan argument. A selection of
// band and azimuth can then keep some of them and leave the rest to the residual.
juce::AudioBuffer<float> panoramaInput (int length)
{
    juce::AudioBuffer<float> input (2, length);
    input.clear();
    tova::test::addPannedSine (input, sampleRate, 330.0, 0.3, -0.6);
    tova::test::addPannedSine (input, sampleRate, 1000.0, 0.3, 0.0);
    tova::test::addPannedSine (input, sampleRate, 2700.0, 0.3, 0.6);
    return input;
}

void selectCentre (juce::AudioPluginInstance& plugin)
{
    // Plain values: 250 Hz to 5 kHz, and azimuth -0.3 to 0.45.
    // AnotherInstanceRestoresTheParameters checks that each one differs from its default.
    const float values[] = {250.0f, 5000.0f, -0.3f, 0.45f};

    for (int i = 0; i < 4; ++i)
        tova::test::setPlainValue (plugin, rangeNames[i], values[i]);

    // Set through the normalised value with host notification, unlike the ranges, which take plain
    // values.
    tova::test::parameterNamed (plugin, "InvertSelection")->setValueNotifyingHost (1.0f);
}

// Serialises the instance's saved state into a fresh block, as a host does when it saves a
// project.
juce::MemoryBlock stateOf (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    return state;
}

/** Two prepared instances, the first with a moved selection and its state taken. */
class HostedState : public ::testing::Test
{
protected:
    // Both instances are prepared before the selection moves. ASSERT_NE stops SetUp here, and
    // gtest then skips the test body.
    void SetUp() override
    {
        original = preparedTova();
        other = preparedTova();
        ASSERT_NE (original, nullptr);
        ASSERT_NE (other, nullptr);

        selectCentre (*original);
        // Taken after selectCentre, so the state carries the moved values that every test compares
        // against.
        originalState = stateOf (*original);
    }

    static void load (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& state)
    {
        // The size is narrowed to int, because setStateInformation takes an int.
        plugin.setStateInformation (state.getData(), (int) state.getSize());
    }

    std::unique_ptr<juce::AudioPluginInstance> original, other;
    juce::MemoryBlock originalState;
};

TEST_F (HostedState, AnotherInstanceRestoresTheParameters)
{
    load (*other, originalState);

    // InvertSelection is checked together with the four ranges.
    for (const auto* name : {"FrequencyRangeLow", "FrequencyRangeHigh", "AzimuthRangeLeft", "AzimuthRangeRight", "InvertSelection"})
    {
        SCOPED_TRACE (name);
        const auto expected = tova::test::parameterNamed (*original, name)->getValue();
        EXPECT_NEAR (tova::test::parameterNamed (*other, name)->getValue(), expected, 1.0e-6);
        // Guards the test itself: a parameter left at its default would match even if the state
        // ignored it.
        EXPECT_NE (expected, tova::test::parameterNamed (*original, name)->getDefaultValue()) << "the test must move every value";
    }
}

TEST_F (HostedState, RestoredInstanceSoundsLikeTheOriginal)
{
    load (*other, originalState);

    // Four latencies of input, so that three latencies of output lie past the delay. The -120 dB
    // bounds below allow only rounding.
    const auto latency = original->getLatencySamples();
    const auto input = panoramaInput (latency * 4);
    const auto expected = tova::test::process (*original, input, blockSize);
    const auto actual = tova::test::process (*other, input, blockSize);
    const auto length = input.getNumSamples() - latency;

    EXPECT_LT (tova::test::differenceInDb (expected.main, 0, actual.main, latency, length), -120.0);
    EXPECT_LT (tova::test::differenceInDb (expected.residual, 0, actual.residual, latency, length), -120.0);
}

TEST_F (HostedState, ResidualMuteTravelsWithTheStateAndSilencesOnlyInvOut)
{
    // The original state starts unmuted, so the edit below really changes something.
    ASSERT_EQ (tova::render::HostState::readResidualMute (originalState), false);

    // Edits the saved bytes, not the processor, so the mute is shown to travel inside the state.
    // An empty optional means the state's layout was not recognised.
    const auto mutedState = tova::render::HostState::withResidualMute (originalState, true);
    ASSERT_TRUE (mutedState.has_value()) << "the host's state should hold the plug-in's block where it is expected";
    load (*other, *mutedState);
    // Saving again from the loaded instance shows that the mute is stored, not only applied.
    EXPECT_EQ (tova::render::HostState::readResidualMute (stateOf (*other)), true) << "the plug-in saves the mute it loaded";

    const auto latency = original->getLatencySamples();
    const auto input = panoramaInput (latency * 4);
    const auto reference = tova::test::process (*original, input, blockSize);
    const auto out = tova::test::process (*other, input, blockSize);
    const auto length = input.getNumSamples() - latency;

    // Without this check, a selection that leaves no residual would make the silence check below
    // pass trivially.
    EXPECT_GT (reference.residual.getMagnitude (latency, length), 0.1f) << "unmuted, this selection leaves a residual";
    // Measured over the whole buffer, delay included: a muted residual is silent from the first
    // sample.
    EXPECT_EQ (out.residual.getMagnitude (0, input.getNumSamples()), 0.0f);
    // Muting the residual must not change the main output.
    EXPECT_LT (tova::test::differenceInDb (reference.main, 0, out.main, latency, length), -120.0);
}

/** Records the parameter changes the plug-in reports to its host. */
struct ParameterChangeRecorder final : juce::AudioProcessorListener
{
    // Called from whichever thread changes the parameter, so the list is only touched under the
    // lock.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        const juce::ScopedLock sl (lock);
        changes.push_back ({index, value});
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    // Exact match on the float value; the test looks for the value 1.0, which is exactly
    // representable.
    bool heard (int index, float value) const
    {
        const juce::ScopedLock sl (lock);
        return std::find (changes.begin(), changes.end(), std::pair{index, value}) != changes.end();
    }

    juce::CriticalSection lock;
    std::vector<std::pair<int, float>> changes;
};

TEST_F (HostedState, AProjectSavedBypassedReopensBypassedAndTheHostIsTold)
{
    auto* bypass = original->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    // Bypass is saved at 1 and then set back to 0, so that loading the state has a change to make.
    bypass->setValueNotifyingHost (1.0f);
    const auto bypassedState = stateOf (*original);
    bypass->setValueNotifyingHost (0.0f);

    // Loading into the same instance as well as into a fresh one below.
    load (*original, bypassedState);
    EXPECT_EQ (bypass->getValue(), 1.0f) << "the same instance takes the saved bypass back";

    ParameterChangeRecorder recorder;
    // The listener is attached before loading so the notification is caught, and the message loop
    // runs afterwards to deliver changes that pass through the message thread.
    other->addListener (&recorder);
    load (*other, bypassedState);
    tova::test::runMessageLoopFor (50);
    // Removed before the recorder leaves scope, since the instance would otherwise keep a pointer
    // to a destroyed listener.
    other->removeListener (&recorder);

    ASSERT_NE (other->getBypassParameter(), nullptr);
    EXPECT_EQ (other->getBypassParameter()->getValue(), 1.0f) << "a fresh instance opens bypassed";
    EXPECT_TRUE (recorder.heard (other->getBypassParameter()->getParameterIndex(), 1.0f));

    // Bypassed, the main output is the delayed input.
    const auto latency = other->getLatencySamples();
    const auto input = panoramaInput (latency * 3);
    const auto out = tova::test::process (*other, input, blockSize);
    const auto length = input.getNumSamples() - latency;
    EXPECT_LT (tova::test::differenceInDb (input, latency, out.main, latency, length), -100.0);
}

TEST (HostStateEditing, RefusesWhatIsNotAHostStateOfTova)
{
    juce::MemoryBlock empty;
    juce::MemoryBlock text ("not a state", 11);

    // A well-formed host state whose component part ends without the wrapper's trailer.
    juce::XmlElement xml ("VST3PluginState");
    xml.createNewChildElement ("IComponent")->addTextElement (juce::MemoryBlock ("\0\0\0\0", 4).toBase64Encoding());
    juce::MemoryBlock foreign;
    // copyXmlToBinary wraps the XML in JUCE's binary header, so this block parses as XML and can
    // be refused only for its content.
    juce::AudioProcessor::copyXmlToBinary (xml, foreign);

    // Each block must be refused by both the editor and the reader, and both signal refusal with
    // an empty optional.
    for (const auto* state : {&empty, &text, &foreign})
    {
        EXPECT_FALSE (tova::render::HostState::withResidualMute (*state, true).has_value());
        EXPECT_FALSE (tova::render::HostState::readResidualMute (*state).has_value());
    }
}
} // namespace
