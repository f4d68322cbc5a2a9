// The six parameters as a host lists them: identifiers, names, ranges, defaults, order.
#include "HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
// One row per hosted parameter, in the host's order, with its plain range and plain default.
struct ExpectedParameter
{
    const char* identifier;
    const char* name;
    bool isSwitch;
    float minimum;
    float maximum;
    float defaultValue; ///< plain
};

// Row i must describe getParameters()[i]; the first test checks both the count and the index order
// against this table.
const ExpectedParameter expectedParameters[] = {
    {"FreqLow", "FrequencyRangeLow", false, 0.0f, 20000.0f, 0.0f},
    {"FreqHigh", "FrequencyRangeHigh", false, 0.0f, 20000.0f, 20000.0f},
    {"AzimuthLeft", "AzimuthRangeLeft", false, -1.0f, 1.0f, -1.0f},
    {"AzimuthRight", "AzimuthRangeRight", false, -1.0f, 1.0f, 1.0f},
    {"Invert", "InvertSelection", true, 0.0f, 1.0f, 0.0f},
    {"Bypass", "Bypass", true, 0.0f, 1.0f, 0.0f},
};

/** The VST3 parameter ID JUCE's wrapper derives from a parameter identifier: its string
    hash without the sign bit. A host stores automation under this number. */
juce::String vst3ParameterId (const char* identifier)
{
    // hashCode returns a signed int; masking clears the top bit before the value is printed as an
    // unsigned decimal string, the form getParameterID returns.
    return juce::String ((juce::uint32) juce::String (identifier).hashCode() & 0x7fffffffu);
}

class HostedParameters : public ::testing::Test
{
protected:
    // A failed ASSERT in SetUp ends the test before its body runs, so the bodies may use plugin
    // freely.
    void SetUp() override
    {
        plugin = tova::test::loadTova();
        ASSERT_NE (plugin, nullptr);
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

TEST_F (HostedParameters, ExactlyTheSixInOrderWithTheirIdentifiersAndNames)
{
    const auto& parameters = plugin->getParameters();
    // Six is the table's length, so any extra parameter added by the wrapper fails here rather
    // than as an index overrun below.
    ASSERT_EQ (parameters.size(), 6) << "the wrapper must not add a bypass or program parameter of its own";

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& expected = expectedParameters[i];
        SCOPED_TRACE (expected.identifier);

        EXPECT_EQ (parameters[i]->getName (256), expected.name);
        EXPECT_EQ (parameters[i]->getParameterIndex(), i);

        // Only the hosted parameter type exposes the identifier string the host stores, hence the
        // cast.
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameters[i]);
        ASSERT_NE (hosted, nullptr);
        EXPECT_EQ (hosted->getParameterID(), vst3ParameterId (expected.identifier));
        EXPECT_TRUE (parameters[i]->isAutomatable());
    }
}

TEST_F (HostedParameters, RangesAreLinearAndDefaultsAsPublished)
{
    for (const auto& expected : expectedParameters)
    {
        SCOPED_TRACE (expected.identifier);
        auto* parameter = tova::test::parameterNamed (*plugin, expected.name);
        ASSERT_NE (parameter, nullptr);

        const auto span = expected.maximum - expected.minimum;
        // The expected normalised default is the plain default's position in its range: FreqHigh
        // 20000 of 0 to 20000 gives 1, AzimuthLeft -1 of -1 to 1 gives 0, and Bypass 0 gives 0.
        EXPECT_NEAR (parameter->getDefaultValue(), (expected.defaultValue - expected.minimum) / span, 1.0e-6);
        EXPECT_NEAR (parameter->getValue(), parameter->getDefaultValue(), 1.0e-6) << "a fresh instance stands at its default";

        if (expected.isSwitch)
        {
            EXPECT_TRUE (parameter->isDiscrete());
            // Switches have two steps and skip the linearity sweep, which only suits continuous
            // ranges.
            EXPECT_EQ (parameter->getNumSteps(), 2);
            continue;
        }

        EXPECT_FALSE (parameter->isDiscrete());

        // The plug-in converts between plain and normalised values: both ends, and points
        // between that a non-linear (skewed) range would move.
        for (const auto proportion : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f})
        {
            const auto plain = expected.minimum + proportion * span;
            // For example, AzimuthLeft at proportion 0.25 has plain value -0.5, whose text
            // "-0.5000" must parse back to 0.25. The reverse check allows span times 1e-5, which
            // is 0.2 for the frequency ranges.
            EXPECT_NEAR (parameter->getValueForText (juce::String (plain, 4)), proportion, 1.0e-5) << "plain " << plain;
            EXPECT_NEAR (parameter->getText (proportion, 64).getFloatValue(), plain, span * 1.0e-5f) << "proportion " << proportion;
        }
    }
}

TEST_F (HostedParameters, HostBypassIsThePluginsOwnBypassParameter)
{
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr) << "the plug-in should flag a parameter as the VST3 bypass";

    // Pointer identity shows the host's bypass is the listed sixth parameter itself, not a
    // separate one.
    EXPECT_EQ (bypass, plugin->getParameters().getLast());
    EXPECT_EQ (bypass->getName (256), "Bypass");
    EXPECT_EQ (dynamic_cast<juce::HostedAudioProcessorParameter*> (bypass)->getParameterID(), vst3ParameterId ("Bypass"));
}
} // namespace
