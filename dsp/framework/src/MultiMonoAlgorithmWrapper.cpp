/*
 * Runs one mono algorithm per channel of a multi-channel buffer: entry i of the per-channel list
 * processes channel i, and one algorithm may serve several channels. The distinct algorithms are
 * linked as children, so the base class prepares, resets and releases each of them once. The
 * channel layout parameter fixes the channel count, which must equal the number of list entries at
 * prepare time. The wrapper's specifications and latency combine those of the distinct algorithms;
 * if ownership is taken, the wrapper deletes them when they are replaced or when it is destroyed.
 */
#include "kostrel/framework/MultiMonoAlgorithmWrapper.h"

#include "kostrel/framework/AlgorithmExceptions.h"

#include <algorithm>
#include <sstream>

namespace kostrel
{

namespace
{
template <typename T>
bool contains (const std::vector<T*>& list, const T* item)
{
    return std::find (list.begin(), list.end(), item) != list.end();
}

std::string channelCountMismatch (std::size_t actual, std::size_t expected)
{
    std::ostringstream text;
    text << "invalid number of channels: " << actual << "; expected: " << expected;
    return text.str();
}
} // namespace

template <typename In, typename Out>
MultiMonoAlgorithmWrapper<In, Out>::MultiMonoAlgorithmWrapper (std::string nameOfInstance)
    : Base ("MultiMonoAlgorithmWrapper", std::move (nameOfInstance))
{
    // Declared so it is listed among the wrapper's parameters; its value is tested in
    // checkParameters() below.
    this->declareParameter (channelLayoutParameter());
}

template <typename In, typename Out>
MultiMonoAlgorithmWrapper<In, Out>::~MultiMonoAlgorithmWrapper()
{
    // Deletes the algorithms only if the last setAlgorithms() call took ownership.
    clearAlgorithms();
}

//==============================================================================
template <typename In, typename Out>
void MultiMonoAlgorithmWrapper<In, Out>::setAlgorithms (const std::vector<ChannelAlgorithm*>& algorithms, bool takeOwnership)
{
    // An empty list is refused before anything changes.
    if (algorithms.empty())
        throw AlgorithmExceptions::InvalidArgument (this, "You must set at least one algorithm!");

    // Example: {a, b, a} gives distinct {a, b}, children a then b, and channels 0 and 2 sharing a.
    std::vector<ChannelAlgorithm*> distinct;

    for (auto* algorithm : algorithms)
        if (!contains (distinct, algorithm))
            distinct.push_back (algorithm);

    // Both lists are built before unlinking; if algorithms refers to this wrapper's own list,
    // unlinkAlgorithms() would clear it.
    auto perChannel = algorithms;

    // The previous algorithms are unlinked, and those owned before are deleted unless they appear
    // in the new list.
    unlinkAlgorithms (distinct);

    perChannelAlgorithms = std::move (perChannel);
    distinctAlgorithms = std::move (distinct);
    // The ownership flag covers the whole new list, including algorithms that were owned before.
    ownsAlgorithms = takeOwnership;

    // Each goes to the front, so the children end up in order of first appearance.
    for (auto it = distinctAlgorithms.rbegin(); it != distinctAlgorithms.rend(); ++it)
        this->addChild (*it, LinkOptions{}, 0);
}

template <typename In, typename Out>
void MultiMonoAlgorithmWrapper<In, Out>::clearAlgorithms()
{
    // With an empty keep list, every owned algorithm is deleted.
    unlinkAlgorithms ({});
}

template <typename In, typename Out>
void MultiMonoAlgorithmWrapper<In, Out>::unlinkAlgorithms (const std::vector<ChannelAlgorithm*>& algorithmsToKeep)
{
    // The member lists are emptied and ownership switched off before any delete, so the wrapper
    // never lists a deleted algorithm; clear() after the move puts the moved-from vector in a
    // known empty state.
    const auto previous = std::move (distinctAlgorithms);
    const bool ownedPrevious = ownsAlgorithms;

    distinctAlgorithms.clear();
    perChannelAlgorithms.clear();
    ownsAlgorithms = false;

    for (auto* algorithm : previous)
    {
        this->removeChild (algorithm);

        if (ownedPrevious && !contains (algorithmsToKeep, algorithm))
            delete algorithm;
    }
}

template <typename In, typename Out>
void MultiMonoAlgorithmWrapper<In, Out>::requireAlgorithms() const
{
    if (perChannelAlgorithms.empty())
        throw AlgorithmExceptions::InvalidState (this, "no algorithms were set");
}

//==============================================================================
template <typename In, typename Out>
Result MultiMonoAlgorithmWrapper<In, Out>::checkParameters (const ParameterMap& parameters) const
{
    // Replaces the base check of declared parameters: only the channel layout is tested, and only
    // once a list of algorithms exists.
    if (perChannelAlgorithms.empty())
        return Result (false, "no algorithm was set");

    const auto& descriptor = channelLayoutParameter();
    auto presence = descriptor.check (parameters, this);

    if (!presence.isOk())
        return presence;

    const auto& layout = descriptor.get (parameters, this).get();

    // Example: a stereo layout with three list entries fails with "invalid number of channels: 2;
    // expected: 3".
    if (static_cast<std::size_t> (layout.getNumChannels()) == perChannelAlgorithms.size())
        return Result (true);

    return Result (false, channelCountMismatch (static_cast<std::size_t> (layout.getNumChannels()), perChannelAlgorithms.size()));
}

template <typename In, typename Out>
void MultiMonoAlgorithmWrapper<In, Out>::prepareImpl (const ParameterMap& parameters)
{
    // Only the layout's address is kept. The specifications below read it, so they need a prepared
    // wrapper, and the layout object must outlive the preparation.
    preparedLayout = &channelLayoutParameter().get (parameters, this).get();
}

//==============================================================================
template <typename In, typename Out>
template <typename Buffer>
Specification<MultiChannel<Buffer>> MultiMonoAlgorithmWrapper<In, Out>::combinedSpecification (
    NumElementsSpecification (ChannelAlgorithm::*operation)() const,
    const char* incompatibilityDetails) const
{
    requireAlgorithms();

    Specification<MultiChannel<Buffer>> specification (*preparedLayout, NumElementsSpecification::unbounded());
    // Starts from the algorithm of channel 0. With more than one channel, every distinct
    // algorithm, the first included, must be compatible with the range gathered so far, which then
    // narrows to the intersection.
    specification.numElements = (perChannelAlgorithms.front()->*operation)();

    // A single channel takes its algorithm's specification unchanged.
    if (perChannelAlgorithms.size() > 1)
    {
        for (const auto* algorithm : distinctAlgorithms)
        {
            const auto elements = (algorithm->*operation)();

            if (!specification.numElements.checkCompatible (elements).isOk())
                throw AlgorithmExceptions::InvalidState (this, incompatibilityDetails);

            specification.numElements.intersect (elements);
        }
    }

    return specification;
}

template <typename In, typename Out>
typename MultiMonoAlgorithmWrapper<In, Out>::InputSpecification MultiMonoAlgorithmWrapper<In, Out>::maxInputSpecification() const
{
    return combinedSpecification<In> (&ChannelAlgorithm::maxInputSpecification,
                                      "all algorithms must have compatible maximum input specifications");
}

template <typename In, typename Out>
typename MultiMonoAlgorithmWrapper<In, Out>::InputSpecification MultiMonoAlgorithmWrapper<In, Out>::inputSpecification() const
{
    return combinedSpecification<In> (&ChannelAlgorithm::inputSpecification,
                                      "all algorithms must have compatible input specifications");
}

template <typename In, typename Out>
typename MultiMonoAlgorithmWrapper<In, Out>::OutputSpecification MultiMonoAlgorithmWrapper<In, Out>::maxOutputSpecification() const
{
    return combinedSpecification<Out> (&ChannelAlgorithm::maxOutputSpecification,
                                       "all algorithms must have compatible output specifications");
}

template <typename In, typename Out>
typename MultiMonoAlgorithmWrapper<In, Out>::OutputSpecification MultiMonoAlgorithmWrapper<In, Out>::outputSpecification() const
{
    return combinedSpecification<Out> (&ChannelAlgorithm::outputSpecification,
                                       "all algorithms must have compatible output specifications");
}

//==============================================================================
template <typename In, typename Out>
Result MultiMonoAlgorithmWrapper<In, Out>::checkChannelCounts (const MultiChannel<In>& input, const MultiChannel<Out>& output) const
{
    // Example: three input channels with two list entries fail, and two input channels into a
    // one-channel output fail under the prefix "invalid output buffer". Extra output channels are
    // allowed.
    const auto numInputChannels = static_cast<std::size_t> (input.getNumChannels());
    const auto numOutputChannels = static_cast<std::size_t> (output.getNumChannels());
    Result result (true);

    // The per-channel loop must never reach past the list of algorithms or the output.
    if (numInputChannels > perChannelAlgorithms.size())
        result.addError (channelCountMismatch (numInputChannels, perChannelAlgorithms.size()));

    if (numOutputChannels < numInputChannels)
        result.mergeWithPrefix ("invalid output buffer", Result (false, channelCountMismatch (numOutputChannels, numInputChannels)));

    return result;
}

template <typename In, typename Out>
Result MultiMonoAlgorithmWrapper<In, Out>::checkProcessArguments (const MultiChannel<In>& input, const MultiChannel<Out>& output) const
{
    // Without preparation the per-channel algorithms may not be prepared either (a Delay
    // checks only lengths and would run on an uninitialised ring).
    if (!this->isPrepared())
        return Result (false, "was not prepared");

    Result result (true);
    result.mergeWithPrefix ("invalid input buffer", inputSpecification().check (input));
    result.mergeWithPrefix ("invalid output buffer", outputSpecification().check (output));

    // Failed buffer specifications or an empty input stop here, so the per-channel checks run only
    // on buffers that fit.
    if (!result.isOk() || input.getNumChannels() < 1)
        return result;

    result.merge (checkChannelCounts (input, output));

    if (!result.isOk())
        return result;

    for (int i = 0; i < input.getNumChannels(); ++i)
    {
        const auto inputChannel = input.channel (i);
        const auto outputChannel = output.channel (i);
        // Each channel is checked by the algorithm that will process it, so a shared algorithm is
        // checked once for each channel it serves.
        result.merge (perChannelAlgorithms[static_cast<std::size_t> (i)]->checkProcessArguments (inputChannel, outputChannel));
    }

    return result;
}

template <typename In, typename Out>
void MultiMonoAlgorithmWrapper<In, Out>::processImpl (const MultiChannel<In>& input, MultiChannel<Out>& output)
{
    // An empty input does nothing, whatever the output.
    if (input.getNumChannels() < 1)
        return;

    // The loop below indexes the algorithm list and the output by channel, so the counts are
    // tested here and a mismatch throws CannotProcess with the collected text.
    const auto counts = checkChannelCounts (input, output);

    if (!counts.isOk())
        throw AlgorithmExceptions::CannotProcess (this, counts.toString());

    for (int i = 0; i < input.getNumChannels(); ++i)
    {
        const auto inputChannel = input.channel (i);
        auto outputChannel = output.channel (i);
        // A shared algorithm processes its channels one after another, in channel order.
        perChannelAlgorithms[static_cast<std::size_t> (i)]->process (inputChannel, outputChannel);
    }
}

template <typename In, typename Out>
int MultiMonoAlgorithmWrapper<In, Out>::getLatency() const
{
    requireAlgorithms();

    // Every distinct algorithm must report the same latency as the algorithm of channel 0, or
    // InvalidState is thrown; algorithms without the latency extension count as zero.
    const int latency = getAlgorithmLatency (*perChannelAlgorithms.front());

    for (const auto* algorithm : distinctAlgorithms)
        if (getAlgorithmLatency (*algorithm) != latency)
            throw AlgorithmExceptions::InvalidState (this, "all algorithms must have the same latency");

    return latency;
}

// The input and output pairs compiled here are real to real, real to complex and complex to real.
template class MultiMonoAlgorithmWrapper<Vector<float>, Vector<float>>;
template class MultiMonoAlgorithmWrapper<Vector<float>, ComplexVector>;
template class MultiMonoAlgorithmWrapper<ComplexVector, Vector<float>>;

} // namespace kostrel
