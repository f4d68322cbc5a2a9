/*
 * Lets an algorithm that needs a fixed block size run under a host that delivers blocks of any
 * length up to a maximum. Host samples go into inputRing, each full wrapped block is processed and
 * pushed to outputRing, and the host block is then read back from outputRing, which starts with
 * bufferLatency samples of delay. prepareImpl checks the wrapped algorithm's sizes and channels
 * and sizes the rings. When the wrapped algorithm fixes no size, blocks pass straight through to
 * it.
 */
#include "kostrel/separation/PushWrapper.h"

#include "Descriptors.h"

#include "kostrel/framework/MultiChannelLayout.h"

#include <cstdint>
#include <limits>
#include <numeric>

namespace kostrel
{

namespace
{
const Parameter<int>& blockSizeParameter()
{
    static const Parameter<int> descriptor ("fixedOrMaxInputAndOutputBlockSize", descriptors::greaterThanZero());
    return descriptor;
}

const OptionalParameter<bool>& fixedBlockSizeParameter()
{
    static const OptionalParameter<bool> descriptor ("expectFixedBlockSize", false);
    return descriptor;
}

std::optional<int> fixedCountOf (const NumElementsSpecification& specification)
{
    if (specification.isFixed())
        return specification.getFixedSize();

    return std::nullopt;
}

// Channels come from a fixed channel count first, then from a channel layout; otherwise there is
// no requirement.
template <typename Spec>
std::optional<int> channelCountRequiredBy (const Spec& specification)
{
    if (specification.numChannels.isFixed())
        return specification.numChannels.getFixedSize();

    if (specification.channelLayout != nullptr)
        return specification.channelLayout->getNumChannels();

    return std::nullopt;
}

int ringLength (std::int64_t numSamples, const AlgorithmBase* thrower)
{
    // Callers sum ring lengths in 64 bits, so the sum cannot overflow before this check.
    if (numSamples >= std::numeric_limits<int>::max())
        throw AlgorithmExceptions::CannotPrepare (thrower, "the block sizes are too large");

    return static_cast<int> (numSamples);
}
} // namespace

PushWrapper::PushWrapper (std::string nameOfInstance)
    : Algorithm ("PushWrapper", std::move (nameOfInstance))
    , AlgorithmWrapper (static_cast<AlgorithmBase&> (*this))
    , channelLayout (&ChannelLayouts::empty())
{
    declareParameter (descriptors::channelLayoutWithChannels());
    declareParameter (blockSizeParameter());
    declareParameter (fixedBlockSizeParameter());
}

PushWrapper::~PushWrapper()
{
    AlgorithmWrapper::release();
}

int PushWrapper::bufferLatencyFor (std::optional<int> wrappedBlock, std::optional<int> hostBlock) noexcept
{
    if (!wrappedBlock.has_value() || *wrappedBlock <= 0)
        return 0;

    // With host blocks of unknown length, the full wrapped block is held back.
    if (!hostBlock.has_value() || *hostBlock <= 0)
        return *wrappedBlock;

    // The largest (k * H) mod B over all k; computed without forming H * B.
    return *wrappedBlock - std::gcd (*hostBlock, *wrappedBlock);
}

//==============================================================================
Result PushWrapper::checkParameters (const ParameterMap& parameters) const
{
    auto result = Algorithm::checkParameters (parameters);

    if (getAlgorithm() == nullptr)
        result.addError ("No algorithm was set");

    return result;
}

void PushWrapper::prepareImpl (const ParameterMap& parameters)
{
    const auto& layout = descriptors::channelLayoutWithChannels().get (parameters, this).get();
    const int maxBlockSize = blockSizeParameter().get (parameters, this);
    const bool expectFixed = fixedBlockSizeParameter().get (parameters, this);

    requireAlgorithm();
    const auto wrappedInput = getAlgorithm()->inputSpecification();
    const auto wrappedOutput = getAlgorithm()->outputSpecification();

    if (!wrappedInput.numElements.checkCompatible (wrappedOutput.numElements).isOk())
        throw AlgorithmExceptions::CannotPrepare (this, "The wrapped algorithm must have equal input and output block sizes, or at least one must be optional");

    // Any fixed channel count of the wrapped input or output must equal this layout's count.
    const int numChannels = layout.getNumChannels();
    const auto inputChannels = channelCountRequiredBy (wrappedInput);
    const auto outputChannels = channelCountRequiredBy (wrappedOutput);

    if (inputChannels.has_value() && *inputChannels != numChannels)
        throw AlgorithmExceptions::CannotPrepare (this, "The wrapped algorithm requires an invalid number of input channels");

    if (outputChannels.has_value() && *outputChannels != numChannels)
        throw AlgorithmExceptions::CannotPrepare (this, "The wrapped algorithm requires an invalid number of output channels");

    // The wrapped block size is fixed only if input and output together pin one length.
    const auto newWrappedBlockSize = fixedCountOf (wrappedInput.numElements.intersected (wrappedOutput.numElements));

    // Rings could never fill a block of nothing: the loop that drains them would not end.
    if (newWrappedBlockSize.has_value() && *newWrappedBlockSize < 1)
        throw AlgorithmExceptions::CannotPrepare (this, "The wrapped algorithm must have a block size greater than 0");

    channelLayout = &layout;
    fixedOrMaxBlockSize = maxBlockSize;
    // Only with expectFixedBlockSize is the host block taken to be exactly the maximum; otherwise
    // bufferLatencyFor treats it as unknown.
    hostBlockSize = expectFixed ? std::optional<int> (maxBlockSize) : std::nullopt;
    wrappedBlockSize = newWrappedBlockSize;
    bufferLatency = bufferLatencyFor (wrappedBlockSize, hostBlockSize);

    if (wrappedBlockSize.has_value())
    {
        const int b = *wrappedBlockSize;
        const int m = fixedOrMaxBlockSize;

        // The input ring holds up to b - 1 leftover samples plus a full host block, e.g. m 1000
        // and b 512 give 1511; the output ring holds the primed latency plus a host block.
        inputRing.initialize (ringLength (std::int64_t (m) + b - 1, this), numChannels, 0);
        outputRing.initialize (ringLength (std::int64_t (bufferLatency) + m, this), numChannels, bufferLatency);

        inputBlock.setLayout (inputSpecification().getLayout());
        inputBlock.allocate (NumElementsSpecification::fixed (b));
        outputBlock.setLayout (outputSpecification().getLayout());
        outputBlock.allocate (NumElementsSpecification::fixed (b));
    }
    else
    {
        inputRing.release();
        outputRing.release();
    }

    // Reported latency adds the ring delay to the wrapped algorithm's own.
    latency = getAlgorithmLatency (*getAlgorithm()) + bufferLatency;
}

void PushWrapper::reset()
{
    if (!wrappedBlockSize.has_value())
        return;

    // The output ring restarts with the same delay prepareImpl gave it, so latency stays as
    // reported.
    inputRing.resetLatency (0);
    outputRing.resetLatency (bufferLatency);
}

void PushWrapper::resetImpl()
{
    inputRing.release();
    outputRing.release();
}

//==============================================================================
Specification<PushWrapper::Buffer> PushWrapper::specificationFor (const NumElementsSpecification& elements) const
{
    return Specification<Buffer> (*channelLayout, elements);
}

PushWrapper::InputSpecification PushWrapper::maxInputSpecification() const
{
    return specificationFor (NumElementsSpecification::fixed (fixedOrMaxBlockSize));
}

PushWrapper::OutputSpecification PushWrapper::maxOutputSpecification() const
{
    return maxInputSpecification();
}

PushWrapper::InputSpecification PushWrapper::inputSpecification() const
{
    if (hostBlockSize.has_value())
        return specificationFor (NumElementsSpecification::fixed (*hostBlockSize));

    // Without a fixed host size, any length from 0 to the maximum is accepted.
    NumElementsSpecification elements;
    elements.minimum = 0;
    elements.maximum = std::max (fixedOrMaxBlockSize, 0);
    return specificationFor (elements);
}

PushWrapper::OutputSpecification PushWrapper::outputSpecification() const
{
    return inputSpecification();
}

int PushWrapper::getLatency() const
{
    return latency;
}

//==============================================================================
Result PushWrapper::checkProcessArguments (const Buffer& input, const Buffer& output) const
{
    const auto* wrapped = getAlgorithm();

    if (wrapped == nullptr)
        return Result (false, "no algorithm was set");

    Result result (true);

    try
    {
        const auto wrappedInput = fixedCountOf (wrapped->inputSpecification().numElements);
        const auto wrappedOutput = fixedCountOf (wrapped->outputSpecification().numElements);

        // A wrapped algorithm whose fixed sizes differ from those the rings were sized for is
        // refused here.
        if ((wrappedInput.has_value() && wrappedInput != wrappedBlockSize) || (wrappedOutput.has_value() && wrappedOutput != wrappedBlockSize))
            result.addError ("required input or output block size of the wrapped algorithm has changed");
    }
    catch (const std::exception& e)
    {
        // Errors thrown while querying the wrapped specifications are reported as argument errors
        // instead of escaping.
        result.addError (e.what());
    }

    // Each length alone may lie in the range; unequal ones would drain or overfill a ring.
    if (input.getSectionLength() != output.getSectionLength())
        result.addError ("input and output must be of the same length");

    result.merge (Algorithm::checkProcessArguments (input, output));
    return result;
}

void PushWrapper::processImpl (const Buffer& input, Buffer& output)
{
    // Empty blocks return before the wrapped algorithm or the rings are touched.
    if (input.getSectionLength() == 0 && output.getSectionLength() == 0)
        return;

    auto* wrapped = getAlgorithm();

    if (!wrappedBlockSize.has_value())
    {
        wrapped->process (input, output);
        return;
    }

    const int b = *wrappedBlockSize;
    inputRing.put (input);

    // One host block may complete zero, one or several wrapped blocks; leftovers wait in inputRing
    // for the next call.
    while (inputRing.canGet (b))
    {
        inputRing.get (inputBlock);
        wrapped->process (inputBlock, outputBlock);
        outputRing.put (outputBlock);
    }

    outputRing.get (output);
}

} // namespace kostrel
