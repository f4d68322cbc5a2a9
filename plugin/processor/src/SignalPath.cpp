/*
 * Holds the separation's wet chain and a per-channel delay as the dry chain, over views that wrap
 * the host's channel pointers for each slice. prepare sets up the wet chain and reads its latency,
 * then delays the dry chain by that amount so both line up. process feeds one input view to both
 * chains. It then derives the inverted output as dry minus wet, or routes dry through on
 * pass-through. collectDisplayPoints reads the separator's analysis points for the display.
 */
#include "SignalPath.h"

#include "kosf/VectorPrimitiveTable.h"
#include "kostrel/framework/MultiChannel.h"
#include "kostrel/framework/MultiMonoAlgorithmWrapper.h"
#include "kostrel/framework/Parameter.h"
#include "kostrel/separation/Delay.h"
#include "kostrel/separation/PushWrapper.h"
#include "kostrel/separation/StereoSeparationAlgorithm.h"

#include <algorithm>
#include <cstring>

namespace kostrel::TOVA
{
namespace
{
using Buffer = MultiChannel<Vector<float>>;
using PointInfo = StereoSeparationIf::FrequencyAzimuthPointInfo;
using PointInfoList = StereoSeparationIf::PointInfoList;

// Built once: a std::string made from a literal on the audio thread may allocate.
const std::string selectionName ("selection");
const std::string invertedName ("selectionShouldBeInverted");
const std::string pointInfosName ("frequencyAndAzimuthPointInfos");

// One shared layout reference is used for every view, the dry delays and the dry storage.
const MultiChannelLayout& stereo()
{
    return ChannelLayouts::stereo();
}
} // namespace

// The views hold no audio of their own except dryStorage. silentInput and discardOutput stand in
// for missing host channels.
struct SignalPath::Chains
{
    Chains()
    {
        // The wet chain wraps the member separation, which lives exactly as long as the chains.
        wetChain.setAlgorithm (&separation, false);

        // If setAlgorithms throws, the unique_ptrs still free both delays. After it returns they
        // are released, so they are not deleted here.
        auto left = std::make_unique<Delay>();
        auto right = std::make_unique<Delay>();
        dryChain.setAlgorithms ({left.get(), right.get()}, true);
        left.release();
        right.release();
    }

    // Points a stereo view at two caller-owned channels for numSamples samples.
    void wrap (Buffer& view, float* first, float* second, int numSamples)
    {
        float* pointers[] = {first, second};
        view.wrapChannelPointers (stereo(), numSamples, pointers, false);
    }

    // Fed to the chains in place of an absent input channel.
    Vector<float> silentInput;
    // Receives the writes meant for absent output channels. Several absent channels share it, and
    // nothing reads it.
    Vector<float> discardOutput;
    Buffer input;
    Buffer mainOutput;
    Buffer invertedOutput;
    StereoSeparationAlgorithm separation;
    PushWrapper wetChain;
    MultiMonoAlgorithmWrapper<Vector<float>, Vector<float>> dryChain{{}};
    // Each slice, this view is pointed at the first numSamples of dryStorage.
    Buffer delayedDry;
    Buffer dryStorage;

    // The run-time values live in holders of their own that are changed in place, so
    // sending them allocates nothing.
    any selection{StereoSeparationIf::FrequencyAzimuthRectangle{}};
    any inverted{false};
};

SignalPath::SignalPath()
    : chains (std::make_unique<Chains>())
{
}

SignalPath::~SignalPath() = default;

int SignalPath::prepare (double sampleRate, int newMaximumBlockSize)
{
    auto& c = *chains;

    try
    {
        // The block size is declared as a maximum, not fixed, because host slices may be shorter.
        auto parameters = c.separation.makeParameters ((float) sampleRate);
        parameters["fixedOrMaxInputAndOutputBlockSize"] = newMaximumBlockSize;
        parameters["expectFixedBlockSize"] = false;
        c.wetChain.prepare (parameters, true);

        c.wetChain.setParameter ("attenuationInDb", any (30.0f));
        c.wetChain.setParameter ("transitionLength", any (0.25f));

        // The dry delay equals the wet chain's latency, so dry minus wet cancels what the
        // separator kept.
        const auto latency = getAlgorithmLatency (c.wetChain);
        c.dryChain.prepare ({{"delayInSamples", any (latency)}, {"channelLayout", any (ChannelLayoutRef (stereo()))}}, true);

        c.dryStorage.setLayout (stereo());
        c.dryStorage.allocate (NumElementsSpecification::fixed (newMaximumBlockSize));
        c.silentInput = Vector<float> (newMaximumBlockSize);
        c.discardOutput = Vector<float> (newMaximumBlockSize);

        // These are set only after every step succeeded, so a throw leaves maximumBlockSize at 0
        // and isPrepared false.
        maximumBlockSize = newMaximumBlockSize;
        frameLength = parameters.at ("fftLength").get<int>();
        return latency;
    }
    catch (...)
    {
        // On failure, both chains are un-prepared before the exception is passed on.
        release();
        throw;
    }
}

void SignalPath::release()
{
    auto& c = *chains;
    c.wetChain.release();
    c.dryChain.release();
    maximumBlockSize = 0;
    frameLength = 0;
}

bool SignalPath::isPrepared() const noexcept
{
    // All three conditions are needed: both chains prepared, plus a successful prepare that
    // recorded a block size.
    return chains->wetChain.isPrepared() && chains->dryChain.isPrepared() && maximumBlockSize > 0;
}

void SignalPath::setSelection (const SeparatorSelection& s)
{
    auto& c = *chains;
    // The rectangle and flag are changed inside the existing holders, so no new value is built.
    auto& rectangle = c.selection.get<StereoSeparationIf::FrequencyAzimuthRectangle>();
    rectangle.m_FrequencyRange = FloatRange (s.frequencyLow, s.frequencyHigh);
    rectangle.m_AzimuthRange = FloatRange (s.azimuthLeft, s.azimuthRight);
    c.inverted.get<bool>() = s.inverted;

    c.wetChain.setParameter (selectionName, c.selection);
    c.wetChain.setParameter (invertedName, c.inverted);
}

void SignalPath::process (const SliceChannels& channels, int numSamples, bool passThrough, bool muteInvertedOutput)
{
    jassert (numSamples <= maximumBlockSize);
    auto& c = *chains;

    // An absent input reads silentInput, which is sized for the prepared maximum block.
    auto source = [&] (size_t channel)
    { return channels.input[channel] != nullptr ? const_cast<float*> (channels.input[channel]) : c.silentInput.data; };
    auto target = [&] (float* pointer)
    { return pointer != nullptr ? pointer : c.discardOutput.data; };

    // An absent output is redirected to discardOutput, so the chains always have somewhere to
    // write.
    float* const main[] = {target (channels.mainOutput[0]), target (channels.mainOutput[1])};
    float* const inverted[] = {target (channels.invertedOutput[0]), target (channels.invertedOutput[1])};

    c.wrap (c.input, source (0), source (1), numSamples);
    c.wrap (c.mainOutput, main[0], main[1], numSamples);
    c.wrap (c.invertedOutput, inverted[0], inverted[1], numSamples);
    // dryStorage is allocated for the prepared maximum, which covers any numSamples the assert
    // allows.
    c.wrap (c.delayedDry, c.dryStorage.getData().getChannel (0).data, c.dryStorage.getData().getChannel (1).data, numSamples);

    // The dry chain first: the main output may be the input's own memory, which the wet
    // chain overwrites.
    c.dryChain.process (c.input, c.delayedDry);
    c.wetChain.process (c.input, c.mainOutput);

    // On pass-through, the wet output just written is overwritten by dry. The wet chain still ran,
    // which keeps its state in step.
    if (passThrough)
        c.mainOutput.copyFrom (c.delayedDry);
    else
        c.invertedOutput.copyFrom (c.delayedDry);

    // Not muted: inverted already holds dry, and subtracting main leaves dry minus wet; dry 0.8
    // and main 0.5 give 0.3. Pass-through or mute zeroes it instead.
    for (size_t channel = 0; channel < 2; ++channel)
    {
        if (passThrough || muteInvertedOutput)
            VectorPrimitiveTable.zero (inverted[channel], numSamples);
        else
            VectorPrimitiveTable.subtract (inverted[channel], main[channel], numSamples);
    }
}

bool SignalPath::collectDisplayPoints (std::vector<DisplayPoint>& points)
{
    auto& c = *chains;
    // The aux output is used only if the separator offers it with the expected pointer type.
    const auto check = c.wetChain.checkAuxOutput (pointInfosName, &typeid (const PointInfoList*));

    if (!(check.result.isOk() && check.flag))
        return false;

    const auto value = c.wetChain.computeAuxOutput (pointInfosName);
    const auto* infos = value.get<const PointInfoList*>();

    if (infos == nullptr)
        return false;

    const auto lowest = (float) displayFrequencyRange.getStart().getValue();
    const auto highest = (float) displayFrequencyRange.getEnd().getValue();
    // The list is binary-searched as if sorted by ascending frequency. For a display range of 20
    // to 20000, points at 10, 25, 19000 and 21000 keep just 25 and 19000.
    const auto first = std::lower_bound (infos->begin(), infos->end(), lowest,
                                         [] (const PointInfo& p, float f)
                                         { return p.frequency < f; });
    const auto last = std::upper_bound (first, infos->end(), highest,
                                        [] (float f, const PointInfo& p)
                                        { return f < p.frequency; });

    // points is cleared only after a list was obtained, so a false return leaves the previous
    // points intact.
    points.clear();

    for (auto p = first; p != last; ++p)
        points.push_back ({Frequency ((double) p->frequency), p->azimuth, p->amplitude});

    return true;
}
} // namespace kostrel::TOVA
