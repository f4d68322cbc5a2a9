/*
 * Checks the wrapper that runs one mono algorithm per channel of a multichannel buffer. The tests
 * cover ownership: owned algorithms become children, duplicates collapse to one child, and each is
 * deleted once when replaced or when the wrapper dies. They also cover preparation from the
 * channelLayout parameter and per-channel count checks, and how the algorithms' specifications and
 * latencies are merged. The last group covers checks before and during processing and element
 * types other than float vectors. Deletion is observed through the liveAlgorithms registry rather
 * than by touching freed objects.
 */
#include "TestAlgorithms.h"
#include "TestHelpers.h"

#include "kostrel/framework/MultiMonoAlgorithmWrapper.h"

#include <gtest/gtest.h>

using namespace kostrel;

using Wrapper = MultiMonoAlgorithmWrapper<Vector<float>, Vector<float>>;

namespace
{
// Builds a map holding only the plain "channelLayout" key, with the layout wrapped in
// ChannelLayoutRef, which is the value type the wrapper's prepare accepts.
ParameterMap withLayout (const MultiChannelLayout& layout) { return {{"channelLayout", ChannelLayoutRef (layout)}}; }

// An algorithm counts as alive while its address is registered, so tests can assert deletion
// without dereferencing the pointer.
bool isLive (const void* algorithm) { return liveAlgorithms().count (algorithm) == 1; }
} // namespace

TEST (MultiMonoAlgorithmWrapper, OwnedAlgorithmsBecomeChildrenAndDieWithTheWrapper)
{
    auto* first = new Probe ("first");
    auto* second = new Probe ("second");

    {
        Wrapper wrapper ("dry");
        // Passing true hands ownership to the wrapper, so these heap probes must not be deleted by
        // the test.
        wrapper.setAlgorithms ({first, second}, true);

        EXPECT_EQ (wrapper.getChildren(), (std::vector<AlgorithmBase*>{first, second}));
        // The reported name is the class name, not the "dry" passed to the constructor, and before
        // preparation the prepared layout is the shared empty layout, compared by address.
        EXPECT_EQ (wrapper.getName(), "MultiMonoAlgorithmWrapper");
        EXPECT_EQ (&wrapper.getPreparedLayout(), &ChannelLayouts::empty());
    }

    EXPECT_FALSE (isLive (first));
    EXPECT_FALSE (isLive (second));
}

TEST (MultiMonoAlgorithmWrapper, SharedAlgorithmsAreChildrenOnceAndDeletedOnce)
{
    auto* a = new Probe ("a");
    auto* b = new Probe ("b");

    {
        Wrapper wrapper ("w");
        // The same pointer at two channels yields one child and one distinct entry in first-seen
        // order, while the per-channel list keeps all three slots.
        wrapper.setAlgorithms ({a, b, a}, true);

        EXPECT_EQ (wrapper.getChildren(), (std::vector<AlgorithmBase*>{a, b}));
        EXPECT_EQ (wrapper.getDistinctAlgorithms(), (std::vector<Probe::Algorithm*>{a, b}));
        EXPECT_EQ (wrapper.getPerChannelAlgorithms().size(), 3u);
    }

    // Both probes are gone after the scope ends, so the duplicated pointer was released with its
    // single child entry.
    EXPECT_FALSE (isLive (a));
    EXPECT_FALSE (isLive (b));
}

TEST (MultiMonoAlgorithmWrapper, OneAlgorithmServesSeveralChannelsInOrder)
{
    Probe shared ("shared");
    shared.gain = 10.0f;
    Wrapper wrapper ("w");
    // Passing false borrows the stack probe, and one instance is used for both channels.
    wrapper.setAlgorithms ({&shared, &shared}, false);
    wrapper.prepare (withLayout (ChannelLayouts::stereo()), false);

    Buffers stereo (ChannelLayouts::stereo(), 4);
    wrapper.process (stereo.input, stereo.output);

    // The expectations imply that Buffers fills channel 0 with 1 and channel 1 with 2; with gain
    // 10 the outputs become 10 and 20, and the shared probe saw the channels in index order.
    EXPECT_EQ (shared.firstSamplesSeen, (std::vector<float>{1.0f, 2.0f}));
    EXPECT_EQ (stereo.output.channel (0).data[3], 10.0f);
    EXPECT_EQ (stereo.output.channel (1).data[3], 20.0f);
}

TEST (MultiMonoAlgorithmWrapper, ReplacingAlgorithmsNeverDeletesWhatIsInstalled)
{
    auto* a = new Probe ("a");
    auto* b = new Probe ("b");
    auto* c = new Probe ("c");

    {
        Wrapper wrapper ("w");
        wrapper.setAlgorithms ({a, b}, true);
        // Only a is deleted: b is in the new list, so the wrapper keeps it alive although it was
        // owned before.
        wrapper.setAlgorithms ({b, c}, true);

        EXPECT_FALSE (isLive (a));
        EXPECT_TRUE (isLive (b));
        EXPECT_TRUE (isLive (c));
        EXPECT_EQ (wrapper.getChildren(), (std::vector<AlgorithmBase*>{b, c}));

        // The very list the wrapper holds, handed over again.
        wrapper.setAlgorithms (wrapper.getPerChannelAlgorithms(), true);
        // Reinstalling the wrapper's own list deletes nothing and leaves the children unchanged.
        EXPECT_TRUE (isLive (b));
        EXPECT_TRUE (isLive (c));
        EXPECT_EQ (wrapper.getChildren(), (std::vector<AlgorithmBase*>{b, c}));
    }

    EXPECT_FALSE (isLive (b));
    EXPECT_FALSE (isLive (c));
}

TEST (MultiMonoAlgorithmWrapper, BorrowedAlgorithmsSurvive)
{
    Probe a ("a"), b ("b");

    {
        Wrapper wrapper ("w");
        wrapper.setAlgorithms ({&a, &b}, false);
        // Clearing removes the children but never deletes borrowed algorithms.
        wrapper.clearAlgorithms();
        EXPECT_TRUE (wrapper.getChildren().empty());
        wrapper.setAlgorithms ({&a}, false);
    }

    EXPECT_TRUE (isLive (&a));
    EXPECT_TRUE (isLive (&b));
}

TEST (MultiMonoAlgorithmWrapper, EmptyListIsRefusedAndChangesNothing)
{
    Probe a ("a");
    Wrapper wrapper ("w");
    wrapper.setAlgorithms ({&a}, false);

    // An empty list throws InvalidArgument even when ownership is offered, and the previously
    // installed algorithm stays in place.
    EXPECT_EQ (textOf<AlgorithmExceptions::InvalidArgument> ([&]
                                                             { wrapper.setAlgorithms ({}, true); }),
               "[MultiMonoAlgorithmWrapper<Vector<float>,Vector<float>>] Invalid argument(s) given: You must set at least one algorithm!");
    EXPECT_EQ (wrapper.getChildren(), (std::vector<AlgorithmBase*>{&a}));
}

TEST (MultiMonoAlgorithmWrapper, PreparationChecks)
{
    Probe a ("a"), b ("b");
    // Failures carry two prefixes: the outer one names the template instantiation, and the inner
    // one the class name and the instance name "w".
    const std::string thrower = "[MultiMonoAlgorithmWrapper<Vector<float>,Vector<float>>] Cannot prepare instance: ";
    const std::string prefix = thrower + "[MultiMonoAlgorithmWrapper] w: ";

    struct Case
    {
        std::vector<Probe::Algorithm*> algorithms;
        ParameterMap parameters;
        std::string expected;
    };

    const Case cases[] = {
        {{}, withLayout (ChannelLayouts::stereo()), "no algorithm was set"},
        {{&a}, {}, "Missing required parameter: channelLayout"},
        {{&a}, {{"channelLayout", 2}}, "Missing required parameter: channelLayout"},
        {{&a}, {{"w::channelLayout", 2}}, ""}, // read as a layout: the exception's own text, unprefixed
        {{&a}, withLayout (ChannelLayouts::stereo()), "invalid number of channels: 2; expected: 1"},
        {{&a, &b, &a}, withLayout (MultiChannelLayout::getGeneric (2)), "invalid number of channels: 2; expected: 3"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expected);
        Wrapper wrapper ("w");

        if (!c.algorithms.empty())
            wrapper.setAlgorithms (c.algorithms, false);

        // An empty expectation means only the outer prefix plus "Unknown exception", without the
        // instance prefix.
        const auto expected = c.expected.empty() ? thrower + "Unknown exception" : prefix + c.expected;
        EXPECT_EQ (textOf<AlgorithmExceptions::CannotPrepare> ([&]
                                                               { wrapper.prepare (c.parameters, false); }),
                   expected);
        // A failed preparation never reaches the child, so the probe stays unprepared in every
        // case.
        EXPECT_FALSE (a.isPrepared());
    }

    Wrapper wrapper ("w");
    wrapper.setAlgorithms ({&a, &b}, false);
    wrapper.prepare (withLayout (ChannelLayouts::stereo()), false);
    // On success the prepared layout is the very stereo object passed in, and every distinct
    // algorithm is prepared.
    EXPECT_EQ (&wrapper.getPreparedLayout(), &ChannelLayouts::stereo());
    EXPECT_TRUE (a.isPrepared());
    EXPECT_TRUE (b.isPrepared());
}

TEST (MultiMonoAlgorithmWrapper, Specifications)
{
    Wrapper wrapper ("w");

    // Each specification query and the latency throw InvalidState while no algorithm is installed.
    for (const auto& operation : std::vector<std::function<void()>>{[&]
                                                                    { wrapper.inputSpecification(); },
                                                                    [&]
                                                                    { wrapper.maxInputSpecification(); },
                                                                    [&]
                                                                    { wrapper.outputSpecification(); },
                                                                    [&]
                                                                    { wrapper.maxOutputSpecification(); },
                                                                    [&]
                                                                    { wrapper.getLatency(); }})
        EXPECT_EQ (textOf<AlgorithmExceptions::InvalidState> (operation),
                   "[MultiMonoAlgorithmWrapper<Vector<float>,Vector<float>>] Instance is in an invalid state: no algorithms were set");

    Probe a ("a"), b ("b");
    // a sets only the minimum and b only the maximum, so the merged input range is their
    // intersection, [64, 128].
    a.inputRange.minimum = 64;
    b.inputRange.maximum = 128;
    a.outputRange = NumElementsSpecification::fixed (32);
    b.outputRange = NumElementsSpecification::fixed (32);
    wrapper.setAlgorithms ({&a, &b}, false);

    // Before preparation only the element count is constrained.
    const auto unprepared = wrapper.inputSpecification();
    EXPECT_EQ (unprepared.numElements.toString(), "[64, 128]");
    // Before preparation no layout is known, so the empty layout is reported.
    EXPECT_EQ (unprepared.channelLayout, &ChannelLayouts::empty());

    wrapper.prepare (withLayout (ChannelLayouts::stereo()), false);
    EXPECT_EQ (wrapper.inputSpecification().channelLayout, &ChannelLayouts::stereo());
    EXPECT_EQ (wrapper.outputSpecification().numElements, NumElementsSpecification::fixed (32));

    // b now wants 16 elements, which lies outside a's minimum of 64 and differs from a's fixed
    // output of 32.
    b.outputRange = NumElementsSpecification::fixed (16);
    b.inputRange = NumElementsSpecification::fixed (16);
    const std::string prefix = "[MultiMonoAlgorithmWrapper<Vector<float>,Vector<float>>] Instance is in an invalid state: ";

    EXPECT_EQ (textOf<AlgorithmExceptions::InvalidState> ([&]
                                                          { wrapper.maxInputSpecification(); }),
               prefix + "all algorithms must have compatible maximum input specifications");
    EXPECT_EQ (textOf<AlgorithmExceptions::InvalidState> ([&]
                                                          { wrapper.inputSpecification(); }),
               prefix + "all algorithms must have compatible input specifications");
    // Both output queries report the same message text.
    EXPECT_EQ (textOf<AlgorithmExceptions::InvalidState> ([&]
                                                          { wrapper.maxOutputSpecification(); }),
               prefix + "all algorithms must have compatible output specifications");
    EXPECT_EQ (textOf<AlgorithmExceptions::InvalidState> ([&]
                                                          { wrapper.outputSpecification(); }),
               prefix + "all algorithms must have compatible output specifications");
}

TEST (MultiMonoAlgorithmWrapper, GenericLayoutsFixTheChannelCount)
{
    Probe a ("a"), b ("b");
    Wrapper wrapper ("w");
    wrapper.setAlgorithms ({&a, &b}, false);
    wrapper.prepare (withLayout (MultiChannelLayout::getGeneric (2)), false);

    // A generic two-channel layout fixes the reported channel count at exactly 2.
    EXPECT_EQ (wrapper.outputSpecification().numChannels, NumElementsSpecification::fixed (2));

    Buffers stereo (ChannelLayouts::stereo(), 4);
    // A stereo buffer is accepted after preparing with the generic two-channel layout.
    EXPECT_NO_THROW (wrapper.process (stereo.input, stereo.output));
}

TEST (MultiMonoAlgorithmWrapper, Latency)
{
    Probe plainA, plainB;
    LatencyProbe hopA (256), hopB (256), other (128);

    Wrapper delays ("delays");
    delays.setAlgorithms ({&plainA, &plainB}, false);
    // Algorithms without latency give 0, and equal latencies give that shared value, which the
    // free getAlgorithmLatency function reports as well.
    EXPECT_EQ (delays.getLatency(), 0);

    Wrapper hops ("hops");
    hops.setAlgorithms ({&hopA, &hopB}, false);
    EXPECT_EQ (hops.getLatency(), 256);
    EXPECT_EQ (getAlgorithmLatency (hops), 256);

    // Latencies of 256 and 128 disagree, so the query throws instead of picking one.
    hops.setAlgorithms ({&hopA, &other}, false);
    EXPECT_EQ (textOf<AlgorithmExceptions::InvalidState> ([&]
                                                          { hops.getLatency(); }),
               "[MultiMonoAlgorithmWrapper<Vector<float>,Vector<float>>] Instance is in an invalid state: all algorithms must have the same latency");
}

TEST (MultiMonoAlgorithmWrapper, ProcessChecks)
{
    Probe a ("a"), b ("b");
    Wrapper wrapper ("w");
    wrapper.setAlgorithms ({&a, &b}, false);
    const std::string prefix = "[MultiMonoAlgorithmWrapper<Vector<float>,Vector<float>>] Instance cannot process: ";

    // Unprepared: refused before any channel is looked at, also with more channels than algorithms.
    Buffers lcr (ChannelLayouts::lcr(), 4);
    // The unprepared state is reported before anything else, even though three channels meet only
    // two algorithms.
    EXPECT_EQ (wrapper.checkProcessArguments (lcr.input, lcr.output).toString(), "was not prepared");
    EXPECT_EQ (textOf<AlgorithmExceptions::CannotProcess> ([&]
                                                           { wrapper.process (lcr.input, lcr.output); }),
               prefix + "was not prepared");
    // A refused process call never reaches any per-channel algorithm.
    EXPECT_EQ (a.processCalls + b.processCalls, 0);

    wrapper.prepare (withLayout (ChannelLayouts::stereo()), false);

    // A mono buffer never reaches the per-channel checks.
    Buffers mono (ChannelLayouts::mono(), 4);
    // Input and output failures are both reported, joined with "; ", and the layout mismatch stops
    // the check before any per-channel check runs.
    EXPECT_EQ (wrapper.checkProcessArguments (mono.input, mono.output).toString(),
               "invalid input buffer: actual channel layout: Mono; specified channel layout: Stereo; "
               "invalid output buffer: actual channel layout: Mono; specified channel layout: Stereo");

    // The per-channel algorithms' own checks follow the wrapper's.
    a.inputRange = NumElementsSpecification::fixed (4);
    b.inputRange = NumElementsSpecification::fixed (4);
    Buffers stereo (ChannelLayouts::stereo(), 4);
    // Releasing one child makes the wrapper's check fail with that child's own unprefixed message,
    // although the wrapper itself is still prepared.
    a.release();
    EXPECT_EQ (wrapper.checkProcessArguments (stereo.input, stereo.output).toString(), "was not prepared");

    // Preparing the child again is enough; the wrapper need not be prepared again.
    a.prepare ({}, false);
    wrapper.process (stereo.input, stereo.output);
    EXPECT_EQ (a.processCalls, 1);
    EXPECT_EQ (b.processCalls, 1);
}

TEST (MultiMonoAlgorithmWrapper, NeverReachesPastItsAlgorithms)
{
    Probe a ("a"), b ("b");
    Wrapper wrapper ("w");
    wrapper.setAlgorithms ({&a, &b}, false);
    wrapper.prepare (withLayout (ChannelLayouts::stereo()), false);

    // Fewer algorithms installed after preparation than the prepared layout has channels.
    wrapper.setAlgorithms ({&a}, false);
    Buffers stereo (ChannelLayouts::stereo(), 4);

    EXPECT_EQ (wrapper.checkProcessArguments (stereo.input, stereo.output).toString(), "invalid number of channels: 2; expected: 1");
    EXPECT_THROW (wrapper.process (stereo.input, stereo.output), AlgorithmExceptions::CannotProcess);
    // Processing throws before any channel is run.
    EXPECT_EQ (a.processCalls, 0);
}

TEST (MultiMonoAlgorithmWrapper, AChannelThatFailsDuringProcessingNamesItsAlgorithm)
{
    Probe shared ("shared");
    // The probe's check passes for its first call and fails after it has processed once, so the
    // shared instance fails when it reaches channel 1.
    shared.failCheckAfterProcessing = true;
    Wrapper wrapper ("w");
    wrapper.setAlgorithms ({&shared, &shared}, false);
    wrapper.prepare (withLayout (ChannelLayouts::stereo()), false);
    Buffers stereo (ChannelLayouts::stereo(), 4);

    // The wrapper's check passes; channel 1 then fails because channel 0 moved the state on.
    EXPECT_EQ (textOf<AlgorithmExceptions::CannotProcess> ([&]
                                                           { wrapper.process (stereo.input, stereo.output); }),
               "[Probe] Instance cannot process: state moved on");
    EXPECT_EQ (shared.processCalls, 1);
}

TEST (MultiMonoAlgorithmWrapper, OtherElementTypes)
{
    // A minimal algorithm turning a float vector into a complex vector, used to show the wrapper
    // also works with different input and output element types.
    struct Transform : Algorithm<Vector<float>, ComplexVector>
    {
        Transform()
            : Algorithm ("Transform", "t")
        {
        }
        int calls = 0;

    protected:
        void processImpl (const Vector<float>& input, ComplexVector& output) override
        {
            ++calls;
            // Writes only the first real bin, which is all the test reads.
            output.re[0] = input.data[0];
        }
    };

    Transform transform;
    MultiMonoAlgorithmWrapper<Vector<float>, ComplexVector> wrapper ("fft");
    wrapper.setAlgorithms ({&transform, &transform}, false);
    wrapper.prepare (withLayout (ChannelLayouts::stereo()), false);

    Samples input;
    input.setLayout (ChannelLayouts::stereo());
    input.allocate (NumElementsSpecification::fixed (8));
    input.fill (3.0f);
    Spectra output;
    output.setLayout (ChannelLayouts::stereo());
    // The output gets 5 elements against 8 input elements; the transform checks no sizes, so the
    // mismatch is accepted.
    output.allocate (NumElementsSpecification::fixed (5));

    wrapper.process (input, output);
    EXPECT_EQ (transform.calls, 2);
    // Channel 1 received channel 1's input, so the second call wrote the right output channel.
    EXPECT_EQ (output.channel (1).re[0], 3.0f);
}
