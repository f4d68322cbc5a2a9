/*
 * Tests the contract of process() for a single algorithm. It refuses to run until prepared. It
 * checks buffer sizes and channel layouts against the declared specifications and reports every
 * mismatch in one CannotProcess message. Aux outputs become readable only after a successful call.
 * The AlgorithmWrapper tests cover the wrapped algorithm's place among the children and when owned
 * algorithms are deleted.
 */
#include "TestAlgorithms.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

using namespace kostrel;

namespace
{
// Has a name and a type but no condition; Probe declares it as an aux output.
const Parameter<float> levelOutput ("level");

// Returns the CannotProcess text, or "<processed>" when f returns normally; any other exception
// escapes and fails the test.
std::string processErrorOf (const std::function<void()>& f)
{
    try
    {
        f();
    }
    catch (const AlgorithmExceptions::CannotProcess& e)
    {
        return e.what();
    }

    return "<processed>";
}
} // namespace

TEST (Algorithm, AnAlgorithmThatOnlyProcessesAcceptsAnyBuffersOncePrepared)
{
    Probe probe ("p");
    // The lengths 3 and 7 differ on purpose: with no specifications set, any sizes are accepted.
    Vector<float> input (3), output (7);
    input.data[0] = 2.0f;
    // The expected output is input times gain: 2 × 3 = 6 in element 0.
    probe.gain = 3.0f;

    EXPECT_EQ (processErrorOf ([&]
                               { probe.process (input, output); }),
               "[Probe] Instance cannot process: was not prepared");
    EXPECT_EQ (probe.processCalls, 0);

    probe.prepare ({}, false);
    probe.process (input, output);

    EXPECT_EQ (probe.processCalls, 1);
    EXPECT_EQ (output.data[0], 6.0f);
}

TEST (Algorithm, DefaultCheckAgainstTheSpecifications)
{
    Probe probe ("p");
    probe.inputRange = NumElementsSpecification::fixed (512);
    probe.outputRange = NumElementsSpecification::fixed (256);
    probe.prepare ({}, false);

    struct Case
    {
        int inputLength, outputLength;
        const char* expected;
    };

    // Both mismatches are reported together, input first and joined by "; ", and fixed(n) prints
    // as the range [n, n].
    const Case cases[] = {
        {512, 256, "<processed>"},
        {256, 256, "[Probe] Instance cannot process: invalid input: actual size: 256; specified size: [512, 512]"},
        {512, 512, "[Probe] Instance cannot process: invalid output: actual size: 512; specified size: [256, 256]"},
        {0, 0,
         "[Probe] Instance cannot process: invalid input: actual size: 0; specified size: [512, 512]; "
         "invalid output: actual size: 0; specified size: [256, 256]"},
    };

    for (const auto& c : cases)
    {
        Vector<float> input (c.inputLength), output (c.outputLength);
        const int callsBefore = probe.processCalls;

        EXPECT_EQ (processErrorOf ([&]
                                   { probe.process (input, output); }),
                   c.expected);
        // Exactly one processing call is expected for the accepted case and none for each refused
        // one.
        EXPECT_EQ (probe.processCalls - callsBefore, std::string (c.expected) == "<processed>" ? 1 : 0);
    }
}

TEST (Algorithm, MultichannelCheckReportsLayoutAndEveryChannelsLength)
{
    StereoProbe probe ("s", 512);
    probe.prepare ({}, false);

    // A layout mismatch yields only the layout message, with no sizes listed.
    Buffers mono (ChannelLayouts::mono(), 512);
    EXPECT_EQ (processErrorOf ([&]
                               { probe.process (mono.input, mono.output); }),
               "[StereoProbe] Instance cannot process: invalid input: actual channel layout: Mono; specified channel layout: Stereo");

    Buffers shortStereo (ChannelLayouts::stereo(), 256);
    // With the right layout but the wrong length, each channel gets its own size message, so
    // stereo repeats the same text twice.
    EXPECT_EQ (processErrorOf ([&]
                               { probe.process (shortStereo.input, shortStereo.output); }),
               "[StereoProbe] Instance cannot process: invalid input: actual size: 256; specified size: [512, 512]; "
               "invalid input: actual size: 256; specified size: [512, 512]");

    Buffers stereo (ChannelLayouts::stereo(), 512);
    probe.process (stereo.input, stereo.output);
    EXPECT_EQ (probe.processCalls, 1);
}

TEST (Algorithm, ExceptionsFromSpecificationsBecomeTheCheckMessage)
{
    Probe probe ("p");
    // The exception thrown by the specification becomes the CannotProcess details instead of
    // escaping.
    probe.throwFromSpecification = true;
    probe.prepare ({}, false);
    Vector<float> input (4), output (4);

    EXPECT_EQ (processErrorOf ([&]
                               { probe.process (input, output); }),
               "[Probe] Instance cannot process: specification exploded");
}

TEST (Algorithm, ProcessingMakesAuxOutputsAvailable)
{
    Probe probe ("p");
    probe.declareAuxOutput (levelOutput);
    probe.prepare ({}, false);
    Vector<float> input (4), output (4);

    // Before any process() call the declared output is not readable, even though the probe is
    // prepared.
    EXPECT_FALSE (probe.checkAuxOutput ("level", &typeid (float)).result.isOk());
    probe.process (input, output);
    EXPECT_TRUE (probe.checkAuxOutput ("level", &typeid (float)).result.isOk());

    // A refused call changes nothing.
    probe.release();
    // Releasing and preparing again clears the earlier process() call, and the refused call that
    // follows must not count as one.
    probe.prepare ({}, false);
    // The new range applies after preparation, so the 4-element input now fails the fixed(8)
    // check.
    probe.inputRange = NumElementsSpecification::fixed (8);
    EXPECT_THROW (probe.process (input, output), AlgorithmExceptions::CannotProcess);
    EXPECT_EQ (probe.checkAuxOutput ("level", &typeid (float)).result.toString(), "process() was not called yet");
}

TEST (Algorithm, LatencyOfAnyAlgorithm)
{
    const Probe plain;
    // The latency of 480 must still be found through an AlgorithmBase reference, while an
    // algorithm without latency reads 0.
    const LatencyProbe delayed (480);
    const AlgorithmBase& asBase = delayed;

    EXPECT_EQ (getAlgorithmLatency (plain), 0);
    EXPECT_EQ (getAlgorithmLatency (asBase), 480);
}

//==============================================================================
TEST (AlgorithmWrapper, RequireAlgorithmOnAFreshWrapper)
{
    // A freshly built wrapper holds no algorithm, so requireAlgorithm throws InvalidState naming
    // the wrapper's base type.
    WrapperProbe owner;

    try
    {
        owner.requireAlgorithm();
        FAIL() << "expected InvalidState";
    }
    catch (const AlgorithmExceptions::InvalidState& e)
    {
        EXPECT_STREQ (e.what(),
                      "[AlgorithmWrapper<MultiChannel<Vector<float>>,MultiChannel<Vector<float>>>] "
                      "Instance is in an invalid state: no algorithm was set");
    }
}

TEST (AlgorithmWrapper, WrappedAlgorithmIsTheFirstChild)
{
    WrapperProbe owner;
    StereoProbe borrowed ("borrowed");

    owner.setAlgorithm (&borrowed, false);

    // The wrapped algorithm goes in front of the member child, and its link forwards both runtime
    // parameters and aux outputs.
    EXPECT_EQ (owner.getChildren(), (std::vector<AlgorithmBase*>{&borrowed, &owner.member}));
    ASSERT_NE (owner.getLinkOptions (&borrowed), nullptr);
    EXPECT_TRUE (owner.getLinkOptions (&borrowed)->forwardRuntimeParameters);
    EXPECT_TRUE (owner.getLinkOptions (&borrowed)->forwardAuxOutputs);
    EXPECT_NO_THROW (owner.requireAlgorithm());
}

TEST (AlgorithmWrapper, OwnershipOnReplacementAndDestruction)
{
    StereoProbe borrowed ("borrowed");
    const StereoProbe* owned = nullptr;

    {
        WrapperProbe owner;
        auto first = std::make_unique<StereoProbe> ("first");
        const auto* firstPointer = first.get();
        owner.setAlgorithm (std::move (first));

        owned = new StereoProbe ("second");
        owner.setAlgorithm (const_cast<StereoProbe*> (owned), true);
        // A count of 0 in liveAlgorithms() means the instance no longer exists.
        EXPECT_EQ (liveAlgorithms().count (firstPointer), 0u) << "an owned algorithm is deleted when replaced";
        EXPECT_EQ (owner.getChildren(), (std::vector<AlgorithmBase*>{const_cast<StereoProbe*> (owned), &owner.member}));

        // Installing the algorithm already wrapped and owned must not delete it.
        owner.setAlgorithm (const_cast<StereoProbe*> (owned), true);
        // Passing the same pointer again with ownership keeps it alive and wrapped, and does not
        // add it as a second child.
        EXPECT_EQ (liveAlgorithms().count (owned), 1u);
        EXPECT_EQ (owner.getAlgorithm(), owned);
        EXPECT_EQ (owner.getChildren().size(), 2u);

        owner.setAlgorithm (&borrowed, false);
        // Replacing an owned algorithm with a borrowed one deletes the owned one.
        EXPECT_EQ (liveAlgorithms().count (owned), 0u);
        EXPECT_EQ (owner.getChildren(), (std::vector<AlgorithmBase*>{&borrowed, &owner.member}));

        owned = new StereoProbe ("third");
        // The unique_ptr overload takes ownership, so "third" is deleted by the owner's
        // destructor, which the check below confirms.
        owner.setAlgorithm (std::unique_ptr<StereoProbe> (const_cast<StereoProbe*> (owned)));
        EXPECT_EQ (liveAlgorithms().count (&borrowed), 1u) << "a borrowed algorithm is never deleted";
    }

    EXPECT_EQ (liveAlgorithms().count (owned), 0u) << "the owner's destruction deletes what it owns";
    EXPECT_EQ (liveAlgorithms().count (&borrowed), 1u);
}

TEST (AlgorithmWrapper, ReleaseForgetsTheAlgorithm)
{
    WrapperProbe owner;
    auto* owned = new StereoProbe ("owned");
    owner.setAlgorithm (owned, true);

    // The qualified call runs AlgorithmWrapper's own release even if WrapperProbe overrides it. It
    // must delete the owned algorithm and forget it.
    owner.AlgorithmWrapper::release();

    EXPECT_EQ (liveAlgorithms().count (owned), 0u);
    EXPECT_EQ (owner.getAlgorithm(), nullptr);
    EXPECT_FALSE (owner.ownsWrappedAlgorithm());
}
