/*
 * Runs a frame-based algorithm over a continuous multichannel stream in three stages. A
 * per-channel hopping stage cuts each channel into windowed frames, the wrapped algorithm
 * processes every channel's frames in one call, and a per-channel weighted overlap-add stage turns
 * the processed frames back into output hops. When the two child stages are prepared, each gets
 * one new stage object per channel. The hopping stage gets the full parameter map; the overlap-add
 * stage gets only the five declared parameters, copied under their plain names. prepareImpl sizes
 * the frame buffers from the wrapped algorithm's specifications and fills the analysis window, so
 * it must run before processImpl.
 */
#include "kostrel/separation/WeightedOverlapAddWrapper.h"

#include "Descriptors.h"

#include "kostrel/separation/Hopping.h"
#include "kostrel/separation/WeightedOverlapAddStep.h"

#include "kosf/VectorPrimitiveTable.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace kostrel
{

namespace
{
/** One new channel algorithm per channel, handed over with ownership. */
template <typename ChannelAlgorithm>
void installPerChannel (MultiMonoAlgorithmWrapper<Vector<float>, Vector<float>>& wrapper, int numChannels)
{
    // made keeps each new object owned until the hand-over, so an exception while creating them
    // deletes the ones already made.
    std::vector<std::unique_ptr<ChannelAlgorithm>> made;
    // Raw pointers in the same order as made, the form setAlgorithms takes: channel i gets
    // algorithm i.
    std::vector<Algorithm<Vector<float>, Vector<float>>*> algorithms;

    for (int i = 0; i < numChannels; ++i)
    {
        // Every per-channel object gets an empty instance name.
        made.push_back (std::make_unique<ChannelAlgorithm> (std::string()));
        algorithms.push_back (made.back().get());
    }

    wrapper.setAlgorithms (algorithms, true);

    // Ownership now lies with the wrapper, so the unique_ptrs give it up without deleting;
    // otherwise they would delete the objects when made goes out of scope.
    for (auto& algorithm : made)
        algorithm.release();
}

/** Copies the entry the descriptor's scoped look-up finds to the plain name. */
template <typename T>
void copyAsPlain (ParameterMap& to, const ParameterMap& from, const TypedParameterBase<T>& descriptor, const AlgorithmBase& reader)
{
    // The look-up goes through the reader, as the descriptor reads the value for this wrapper; the
    // copy is stored under the bare name so that a step reading without that context finds it.
    const auto found = findTypedParameter<T> (from, descriptor.getName(), &reader);

    if (found != from.end())
        to[descriptor.getName()] = found->second;
}
} // namespace

// The type name is fixed and the instance name is the caller's; the child stages are named
// "hopping" and "overlapAdd".
WeightedOverlapAddWrapper::WeightedOverlapAddWrapper (std::string nameOfInstance)
    : Algorithm ("WeightedOverlapAddWrapper", std::move (nameOfInstance))
    , AlgorithmWrapper (static_cast<AlgorithmBase&> (*this))
    , hopping ("hopping")
    , overlapAdd ("overlapAdd")
{
    // The wrapped algorithm comes after the two per-channel stages.
    childIndex = -1;

    // checkChildParameters and prepareChild below recognise these two children by their addresses.
    addChild (&hopping);
    addChild (&overlapAdd);

    // These five are exactly the parameters stepParameters copies; one added here only reaches the
    // overlap-add step if it is also copied there.
    declareParameter (descriptors::channelLayoutWithChannels());
    declareParameter (descriptors::blockSize());
    declareParameter (descriptors::hopSize());
    declareParameter (descriptors::analysisWindow());
    declareParameter (descriptors::synthesisWindow());
}

WeightedOverlapAddWrapper::~WeightedOverlapAddWrapper()
{
    AlgorithmWrapper::release();
}

//==============================================================================
ParameterMap WeightedOverlapAddWrapper::stepParameters (const ParameterMap& parameters) const
{
    // Whatever is missing or of the wrong type is left for the step's own check to name.
    ParameterMap step;
    copyAsPlain (step, parameters, descriptors::channelLayoutWithChannels(), *this);
    copyAsPlain (step, parameters, descriptors::blockSize(), *this);
    copyAsPlain (step, parameters, descriptors::hopSize(), *this);
    copyAsPlain (step, parameters, descriptors::analysisWindow(), *this);
    copyAsPlain (step, parameters, descriptors::synthesisWindow(), *this);
    return step;
}

// Only a wrapped algorithm is required at this level; the values themselves are checked per stage
// in checkChildParameters.
Result WeightedOverlapAddWrapper::checkParameters (const ParameterMap&) const
{
    if (getAlgorithm() == nullptr)
        return Result (false, "no algorithm was set");

    return Result (true);
}

Result WeightedOverlapAddWrapper::checkChildParameters (const ParameterMap& parameters, AlgorithmBase& child) const
{
    // Checks run on a temporary stage object, because the per-channel objects are only installed
    // in prepareChild; the hopping check sees the full map.
    if (&child == &hopping)
        return Hopping().checkPrepare (parameters);

    if (&child == &overlapAdd)
        return WeightedOverlapAddStep().checkPrepare (stepParameters (parameters));

    // Any other child, such as the wrapped algorithm, is left to the base class.
    return Algorithm::checkChildParameters (parameters, child);
}

void WeightedOverlapAddWrapper::prepareChild (const ParameterMap& parameters, AlgorithmBase& child)
{
    if (&child == &hopping)
    {
        // New per-channel Hoppings are installed before the stage is prepared, so it prepares one
        // per channel of the current layout.
        installPerChannel<Hopping> (hopping, descriptors::channelLayoutWithChannels().get (parameters, this).get().getNumChannels());
        hopping.prepare (parameters, true);
        return;
    }

    if (&child == &overlapAdd)
    {
        installPerChannel<WeightedOverlapAddStep> (overlapAdd, descriptors::channelLayoutWithChannels().get (parameters, this).get().getNumChannels());
        // Same subset as in the check above, so check and preparation agree.
        overlapAdd.prepare (stepParameters (parameters), true);
        return;
    }

    Algorithm::prepareChild (parameters, child);
}

void WeightedOverlapAddWrapper::prepareImpl (const ParameterMap& parameters)
{
    const auto& layout = descriptors::channelLayoutWithChannels().get (parameters, this).get();
    const int blockSize = descriptors::blockSize().get (parameters, this);
    const auto window = descriptors::analysisWindow().get (parameters, this);

    // getAlgorithm is dereferenced below, so the wrapped algorithm must exist.
    requireAlgorithm();
    // The wrapper's own demand: the layout's channels and exactly blockSize elements per channel.
    const Specification<Buffer> own (layout, NumElementsSpecification::fixed (blockSize));

    // Each buffer meets both the wrapped algorithm's specification and the wrapper's own. With a
    // block size of 1024, for example, frames holds 1024 elements per channel, provided the
    // algorithm accepts that.
    auto input = getAlgorithm()->inputSpecification();
    input.intersect (own);
    auto output = getAlgorithm()->outputSpecification();
    output.intersect (own);

    // frames feeds the wrapped algorithm and processedFrames receives its output; both are
    // allocated here, not in processImpl.
    frames.setLayout (input.getLayout());
    frames.allocate (input.numElements);
    processedFrames.setLayout (output.getLayout());
    processedFrames.allocate (output.numElements);

    analysisWindow = Vector<float>();
    // One coefficient per frame sample, filled by the descriptor's window. The synthesis window
    // reaches only the overlap-add step, through stepParameters.
    analysisWindow = Vector<float> (blockSize);
    window (analysisWindow);
}

//==============================================================================
WeightedOverlapAddWrapper::InputSpecification WeightedOverlapAddWrapper::maxInputSpecification() const
{
    // The input goes first to the hopping stage, so its specification is the wrapper's.
    return hopping.maxInputSpecification();
}

WeightedOverlapAddWrapper::InputSpecification WeightedOverlapAddWrapper::inputSpecification() const
{
    return hopping.inputSpecification();
}

WeightedOverlapAddWrapper::OutputSpecification WeightedOverlapAddWrapper::maxOutputSpecification() const
{
    // The overlap-add stage writes the output, so its specification is the wrapper's.
    return overlapAdd.maxOutputSpecification();
}

WeightedOverlapAddWrapper::OutputSpecification WeightedOverlapAddWrapper::outputSpecification() const
{
    return overlapAdd.outputSpecification();
}

int WeightedOverlapAddWrapper::getLatency() const
{
    requireAlgorithm();
    // Hopping latency plus the wrapped algorithm's; for example 1024 + 0 gives 1024. The
    // overlap-add stage is not counted.
    return hopping.getLatency() + getAlgorithmLatency (*getAlgorithm());
}

void WeightedOverlapAddWrapper::processImpl (const Buffer& input, Buffer& output)
{
    requireAlgorithm();

    // This wrapper's own check has held the input and output against the per-channel stages'
    // specifications, and the frame buffers were made for them: each channel goes straight
    // to its stage (still through the stage's own check), without the per-channel wrappers
    // checking everything once more.
    const auto& framers = hopping.getPerChannelAlgorithms();
    const auto& synthesisers = overlapAdd.getPerChannelAlgorithms();
    // Input channels beyond the number of prepared framers are not framed.
    const auto numChannels = std::min (input.getNumChannels(), static_cast<int> (framers.size()));

    for (int c = 0; c < numChannels; ++c)
    {
        // The framers are the Hoppings this wrapper made in its preparation.
        auto frame = frames.channel (c);
        // The cast holds only because prepareChild installed Hoppings. processWindowed applies
        // analysisWindow while it fills the frame.
        static_cast<Hopping*> (framers[static_cast<std::size_t> (c)])->processWindowed (input.channel (c), frame, analysisWindow);
    }

    // One call processes the frames of all channels together.
    getAlgorithm()->process (frames, processedFrames);

    // The bound takes the smaller of the processed channel count and the synthesiser count.
    for (int c = 0; c < std::min (processedFrames.getNumChannels(), static_cast<int> (synthesisers.size())); ++c)
    {
        auto hop = output.channel (c);
        // Each synthesiser overlap-adds its frame and writes one hop of output for channel c.
        synthesisers[static_cast<std::size_t> (c)]->process (processedFrames.channel (c), hop);
    }
}

} // namespace kostrel
