/*
 * Tests check what the Processor shows a host: which bus layouts it accepts, the buses and
 * parameters it declares, its name and capability flags, how it stores editor bounds, and that
 * instances share one content service. Each test builds its own Processor, directly or through
 * createPluginFilter, and checks it with gtest. The last test relies on state shared across
 * instances: the reference count of the common content service.
 */
#include "tova/processor/Processor.h"

#include "content/DynamicContentService.h"

#include <gtest/gtest.h>

namespace kostrel::TOVA
{
namespace
{
using Set = juce::AudioChannelSet;

// Adds the sets in list order, so the first entry becomes bus 0; an empty list leaves that side
// with no buses, which the "no input" and "stereo; no output" cases rely on.
juce::AudioProcessor::BusesLayout makeLayout (std::initializer_list<Set> inputs, std::initializer_list<Set> outputs)
{
    juce::AudioProcessor::BusesLayout layout;

    for (const auto& s : inputs)
        layout.inputBuses.add (s);

    for (const auto& s : outputs)
        layout.outputBuses.add (s);

    return layout;
}

TEST (Processor, AcceptsMonoOrStereoInWithAtLeastAsWideMainOutAndAnOptionalResidual)
{
    struct Case
    {
        const char* name;
        juce::AudioProcessor::BusesLayout layout;
        bool accepted;
    };

    // Each name reads inputs, then outputs, with + between buses. Mono into stereo or mono is
    // accepted, but stereo into mono is rejected. A second output may be stereo, mono or disabled
    // but not 5.1, and a third output is rejected.
    const Case cases[] = {
        {"stereo; stereo", makeLayout ({Set::stereo()}, {Set::stereo()}), true},
        {"stereo; stereo + stereo", makeLayout ({Set::stereo()}, {Set::stereo(), Set::stereo()}), true},
        {"mono; stereo + mono", makeLayout ({Set::mono()}, {Set::stereo(), Set::mono()}), true},
        {"mono; stereo", makeLayout ({Set::mono()}, {Set::stereo()}), true},
        {"mono; mono + mono", makeLayout ({Set::mono()}, {Set::mono(), Set::mono()}), true},
        {"stereo; stereo + disabled", makeLayout ({Set::stereo()}, {Set::stereo(), Set::disabled()}), true},
        {"disabled; stereo + stereo", makeLayout ({Set::disabled()}, {Set::stereo(), Set::stereo()}), true},
        {"stereo; mono", makeLayout ({Set::stereo()}, {Set::mono()}), false},
        {"stereo; 5.1", makeLayout ({Set::stereo()}, {Set::create5point1()}), false},
        {"stereo; stereo + 5.1", makeLayout ({Set::stereo()}, {Set::stereo(), Set::create5point1()}), false},
        {"stereo; no output", makeLayout ({Set::stereo()}, {}), false},
        {"5.1; stereo", makeLayout ({Set::create5point1()}, {Set::stereo()}), false},
        {"two inputs", makeLayout ({Set::stereo(), Set::stereo()}, {Set::stereo()}), false},
        {"no input", makeLayout ({}, {Set::stereo()}), false},
        {"three outputs", makeLayout ({Set::stereo()}, {Set::stereo(), Set::stereo(), Set::stereo()}), false},
    };

    Processor processor;

    // One processor serves every case because isBusesLayoutSupported only answers the query and
    // does not apply the layout; the streamed name identifies a failing case.
    for (const auto& c : cases)
        EXPECT_EQ (processor.isBusesLayoutSupported (c.layout), c.accepted) << c.name;
}

TEST (Processor, DeclaresInputMainAndResidualBusesAllStereoAndEnabled)
{
    Processor processor;

    // ASSERT rather than EXPECT, so the loop below never calls getBus with an index the processor
    // lacks.
    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 2);

    // buses and names are parallel arrays; each pair is (isInput, bus index).
    const std::pair<bool, int> buses[] = {{true, 0}, {false, 0}, {false, 1}};
    const char* names[] = {"Input", "Output", "InvOut"};

    for (size_t i = 0; i < std::size (buses); ++i)
    {
        const auto* bus = processor.getBus (buses[i].first, buses[i].second);
        EXPECT_EQ (bus->getName(), names[i]);
        EXPECT_EQ (bus->getCurrentLayout(), Set::stereo()) << names[i];
        EXPECT_EQ (bus->getDefaultLayout(), Set::stereo()) << names[i];
        EXPECT_TRUE (bus->isEnabledByDefault()) << names[i];
    }
}

TEST (Processor, HasSixParametersInHostOrderWithTheirRangesAndDefaults)
{
    struct Expected
    {
        const char* id;
        const char* name;
        float minimum, maximum, defaultValue;
    };

    const Expected expected[] = {
        {"FreqLow", "FrequencyRangeLow", 0.0f, 20000.0f, 0.0f},
        {"FreqHigh", "FrequencyRangeHigh", 0.0f, 20000.0f, 20000.0f},
        {"AzimuthLeft", "AzimuthRangeLeft", -1.0f, 1.0f, -1.0f},
        {"AzimuthRight", "AzimuthRangeRight", -1.0f, 1.0f, 1.0f},
        {"Invert", "InvertSelection", 0.0f, 1.0f, 0.0f},
        {"Bypass", "Bypass", 0.0f, 1.0f, 0.0f},
    };

    Processor processor;
    const auto& parameters = processor.getParameters();
    // Asserting the count first keeps the indexing into parameters in range.
    ASSERT_EQ ((size_t) parameters.size(), std::size (expected));

    for (size_t i = 0; i < std::size (expected); ++i)
    {
        const auto& e = expected[i];
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameters[(int) i]);
        // Stops here if a parameter is not ranged, since the range checks below would dereference
        // null.
        ASSERT_NE (p, nullptr) << e.id;

        EXPECT_EQ (p->getParameterID(), e.id);
        EXPECT_EQ (p->getVersionHint(), 0) << e.id;
        // Asks for up to 100 characters so the full name is compared without shortening.
        EXPECT_EQ (p->getName (100), e.name);
        EXPECT_EQ (p->getNormalisableRange().start, e.minimum) << e.id;
        EXPECT_EQ (p->getNormalisableRange().end, e.maximum) << e.id;
        // Defaults are stored normalised, so they are mapped back to plain values; for FreqHigh a
        // normalised 1.0 becomes 20000.
        EXPECT_EQ (p->convertFrom0to1 (p->getDefaultValue()), e.defaultValue) << e.id;
        // On a fresh processor the current value must still equal the default.
        EXPECT_EQ (p->convertFrom0to1 (p->getValue()), e.defaultValue) << e.id;
    }

    EXPECT_EQ (processor.getFreqLowParameter(), parameters[0]);
    EXPECT_EQ (processor.getFreqHighParameter(), parameters[1]);
    EXPECT_EQ (processor.getAzimuthLeftParameter(), parameters[2]);
    EXPECT_EQ (processor.getAzimuthRightParameter(), parameters[3]);
    EXPECT_EQ (processor.getInvertParameter(), parameters[4]);
    EXPECT_EQ (processor.getBypassParameter(), parameters[5]);
    // Calling through the base class shows that the host-facing virtual returns the same Bypass
    // parameter.
    EXPECT_EQ (static_cast<juce::AudioProcessor&> (processor).getBypassParameter(), parameters[5]);
}

TEST (Processor, ReportsItsIdentityAndHasNoProgramsMidiOrTail)
{
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    ASSERT_NE (dynamic_cast<Processor*> (processor.get()), nullptr);

    EXPECT_EQ (processor->getName(), "TOVA");
    EXPECT_EQ (processor->getNumPrograms(), 0);
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    // Even with zero programs, index 0 must give an empty name.
    EXPECT_TRUE (processor->getProgramName (0).isEmpty());
    EXPECT_FALSE (processor->acceptsMidi());
    EXPECT_FALSE (processor->producesMidi());
    EXPECT_EQ (processor->getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor->supportsDoublePrecisionProcessing());
}

TEST (Processor, EditorBoundsKeepOnlyAPositiveSizeAtTheOrigin)
{
    struct Case
    {
        juce::Rectangle<int> given;
        juce::Rectangle<int> stored;
    };

    // The position is dropped to the origin, and a width or height of zero or less collapses the
    // stored size to 1x1. For example, {5, 5, -10, 40} becomes {0, 0, 1, 1} even though the height
    // of 40 is positive.
    const Case cases[] = {
        {{10, 20, 597, 573}, {0, 0, 597, 573}},
        {{0, 0, 1, 1}, {0, 0, 1, 1}},
        {{0, 0, 0, 300}, {0, 0, 1, 1}},
        {{0, 0, 300, 0}, {0, 0, 1, 1}},
        {{5, 5, -10, 40}, {0, 0, 1, 1}},
    };

    Processor processor;
    // Before any set call, the bounds are an empty rectangle at the origin.
    EXPECT_EQ (processor.getEditorBounds(), juce::Rectangle<int>());

    // The cases run in order on one processor, so each set replaces the value stored by the one
    // before.
    for (const auto& c : cases)
    {
        processor.setEditorBounds (c.given);
        EXPECT_EQ (processor.getEditorBounds(), c.stored) << c.given.toString();
    }
}
} // namespace
} // namespace kostrel::TOVA

namespace kostrel::TOVA
{
namespace
{
TEST (Processor, AllProcessorsShareOneContentService)
{
    Processor first, second;
    // Matching addresses show that both processors hold the same service object, not two equal
    // copies.
    EXPECT_EQ (&first.getDynamicContent().get(), &second.getDynamicContent().get());
    // The count is 2 only while exactly these two processors hold the service.
    EXPECT_EQ (first.getDynamicContent().getReferenceCount(), 2);
}
} // namespace
} // namespace kostrel::TOVA
