// The audio path must not allocate. This program counts what happens on the calling
// thread while a block is processed.

#include "kostrel/framework/MultiMonoAlgorithmWrapper.h"
#include "kostrel/framework/Parameter.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <new>
#include <string>
#include <vector>

namespace
{
using namespace kostrel;
using tova::test::ScopedAllocationCounter;

class Gain : public Algorithm<Vector<float>, Vector<float>>
{
public:
    Gain()
        : Algorithm ("Gain", {})
    {
    }

protected:
    void processImpl (const Vector<float>& input, Vector<float>& output) override
    {
        for (int i = 0; i < input.size && i < output.size; ++i)
            output.data[i] = 0.5f * input.data[i];
    }
};

using PeakList = std::vector<float>;

const Parameter<const PeakList*>& peaksOutput()
{
    static const Parameter<const PeakList*> descriptor ("peaks");
    return descriptor;
}

const Parameter<float>& levelOutput()
{
    static const Parameter<float> descriptor ("level");
    return descriptor;
}

/** Measures the level of its owner's input and reports it as the aux output "level". */
class Meter : public AlgorithmBase
{
public:
    Meter()
        : AlgorithmBase ("Meter", {})
    {
        declareAuxOutput (levelOutput());
    }

    float level = 0.0f;

protected:
    any computeAuxOutputImpl (const std::string& outputName) override
    {
        return outputName == levelOutput().getName() ? any (level) : any();
    }
};

/** Halves its channel and keeps the peaks it saw, reported as the aux output "peaks" by
    pointer; its meters sit below it, one linked so that its output counts as this one's
    and a hidden one that aux-output requests never reach. */
class Analyser : public Algorithm<Vector<float>, Vector<float>>
{
public:
    Analyser()
        : Algorithm ("Analyser", {})
    {
        declareAuxOutput (peaksOutput());
        addChild (&hiddenMeter, {true, false});
        addChild (&meter);
        hiddenMeter.level = -1.0f;
    }

    PeakList peaks = PeakList (4, 0.0f);
    Meter hiddenMeter, meter;

protected:
    void processImpl (const Vector<float>& input, Vector<float>& output) override
    {
        float peak = 0.0f;

        for (int i = 0; i < input.size && i < output.size; ++i)
        {
            output.data[i] = 0.5f * input.data[i];
            peak = std::max (peak, std::abs (input.data[i]));
        }

        peaks[(std::size_t) ++numBlocks % peaks.size()] = peak;
        meter.level = peak;
    }

    any computeAuxOutputImpl (const std::string& outputName) override
    {
        return outputName == peaksOutput().getName() ? any (static_cast<const PeakList*> (&peaks)) : any();
    }

private:
    int numBlocks = 0;
};

/** A value of the size of the selection rectangle that travels as a run-time parameter. */
struct Rectangle
{
    float values[4];

    bool operator== (const Rectangle& other) const
    {
        return std::equal (std::begin (values), std::end (values), std::begin (other.values));
    }
};

using WindowFunction = void (*) (Vector<float>&);
void applyNoWindow (Vector<float>&) {}
} // namespace

TEST (RealtimeAllocation, ProcessingWrappedHostBlocksAllocatesNothing)
{
    MultiMonoAlgorithmWrapper<Vector<float>, Vector<float>> wrapper ({});
    wrapper.setAlgorithms ({new Gain(), new Gain()}, true);
    wrapper.prepare ({{"channelLayout", ChannelLayoutRef (ChannelLayouts::stereo())}}, true);

    std::vector<float> inLeft (1024, 1.0f), inRight (1024, 1.0f), outLeft (1024), outRight (1024);
    float* inputs[] = {inLeft.data(), inRight.data()};
    float* outputs[] = {outLeft.data(), outRight.data()};
    MultiChannel<Vector<float>> input, output;

    // The first wrap builds the channel objects; that belongs to preparation.
    input.wrapChannelPointers (ChannelLayouts::stereo(), 512, inputs, false);
    output.wrapChannelPointers (ChannelLayouts::stereo(), 512, outputs, false);

    ScopedAllocationCounter counter;

    for (const int blockSize : {512, 1, 0, 1024, 333})
    {
        input.wrapChannelPointers (ChannelLayouts::stereo(), blockSize, inputs, false);
        output.wrapChannelPointers (ChannelLayouts::stereo(), blockSize, outputs, false);
        wrapper.process (input, output);
        output.fill (0.0f);
    }

    EXPECT_EQ ((int) counter.getCount(), 0);
}

TEST (RealtimeAllocation, AuxOutputQueriesThroughAWrappedTreeAllocateNothing)
{
    MultiMonoAlgorithmWrapper<Vector<float>, Vector<float>> wrapper ({});
    auto* left = new Analyser();
    auto* right = new Analyser();
    wrapper.setAlgorithms ({left, right}, true);
    wrapper.prepare ({{"channelLayout", ChannelLayoutRef (ChannelLayouts::stereo())}}, true);

    std::vector<float> inLeft (256, 0.25f), inRight (256, 0.75f), outLeft (256), outRight (256);
    float* inputs[] = {inLeft.data(), inRight.data()};
    float* outputs[] = {outLeft.data(), outRight.data()};
    MultiChannel<Vector<float>> input, output;
    input.wrapChannelPointers (ChannelLayouts::stereo(), 256, inputs, false);
    output.wrapChannelPointers (ChannelLayouts::stereo(), 256, outputs, false);

    // Names are made before the audio thread runs, as a processor does when it prepares.
    const std::string peaksName (peaksOutput().getName()), levelName (levelOutput().getName());
    const auto* peaksType = &typeid (const PeakList*);
    const auto* levelType = &typeid (float);

    const PeakList* peaksSeen = nullptr;
    float levelSeen = 0.0f;
    bool allAnswered = true;
    ScopedAllocationCounter counter;

    for (int block = 0; block < 8; ++block)
    {
        inLeft[0] = 0.25f + 0.1f * (float) block;
        wrapper.process (input, output);

        const auto peaksCheck = wrapper.checkAuxOutput (peaksName, peaksType);
        const auto levelCheck = wrapper.checkAuxOutput (levelName, levelType);
        allAnswered = allAnswered && peaksCheck.flag && peaksCheck.result.isOk() && levelCheck.flag && levelCheck.result.isOk();

        // Both the peaks and the level come from the first channel's analyser: its own output
        // first, then its linked meter, never the hidden one.
        const auto peaks = wrapper.computeAuxOutput (peaksName);
        const auto level = wrapper.computeAuxOutput (levelName);
        peaksSeen = peaks.get<const PeakList*>();
        levelSeen = level.get<float>();
    }

    const auto allocations = (int) counter.getCount();

    EXPECT_EQ (allocations, 0);
    EXPECT_TRUE (allAnswered);
    EXPECT_EQ (peaksSeen, &left->peaks);
    EXPECT_FLOAT_EQ (levelSeen, 0.25f + 0.1f * 7.0f);
}

TEST (RealtimeAllocation, SmallValuesTravelWithoutAllocating)
{
    enum class Mode
    {
        off,
        on
    };

    const auto& stereo = ChannelLayouts::stereo();
    const PeakList peaks (3, 1.0f);
    const any values[] = {
        any (3),
        any (0.5f),
        any (true),
        any (Rectangle{{1.0f, 2.0f, -0.5f, 0.5f}}),
        any (ChannelLayoutRef (stereo)),
        any (static_cast<const PeakList*> (&peaks)),
        any (static_cast<WindowFunction> (&applyNoWindow)),
        any (Mode::on),
        any(),
    };

    int mismatches = 0;
    ScopedAllocationCounter counter;

    for (const auto& value : values)
    {
        for (const auto& other : values)
        {
            any copy (value);
            any target (other);
            target = copy;
            mismatches += target == value ? 0 : 1;

            target = 7;
            target = std::move (copy);
            mismatches += target == value ? 0 : 1;

            any swapped (other);
            swapped.swap (target);
            mismatches += swapped == value && target == other ? 0 : 1;
        }
    }

    EXPECT_EQ ((int) counter.getCount(), 0);
    EXPECT_EQ (mismatches, 0);
}
