#pragma once

#include "Algorithm.h"
#include "AlgorithmExtensions.h"
#include "MultiChannelLayout.h"
#include "Parameter.h"

#include <vector>

namespace kostrel
{

/** Turns single-channel algorithms, one per channel, into one multichannel algorithm:
    channel i of the input goes through algorithm i into channel i of the output.

    One algorithm may serve several channels; it then runs once per channel, in channel
    order, on the same state. The distinct algorithms are the wrapper's children, in order
    of first appearance. Prepared with the required "channelLayout" parameter, whose channel
    count must equal the number of per-channel algorithms.
*/
template <typename In, typename Out>
class MultiMonoAlgorithmWrapper : public Algorithm<MultiChannel<In>, MultiChannel<Out>>,
                                  public AlgorithmExtensions::IntroducesLatency
{
public:
    using ChannelAlgorithm = Algorithm<In, Out>;
    using Base = Algorithm<MultiChannel<In>, MultiChannel<Out>>;
    using InputSpecification = typename Base::InputSpecification;
    using OutputSpecification = typename Base::OutputSpecification;

    explicit MultiMonoAlgorithmWrapper (std::string nameOfInstance);
    ~MultiMonoAlgorithmWrapper() override;

    /** Installs the per-channel algorithms (entry i processes channel i). With takeOwnership
        the wrapper deletes each distinct algorithm once, when it is replaced or destroyed;
        algorithms of the previous list that are in the new one are kept, never deleted.
        Throws AlgorithmExceptions::InvalidArgument for an empty list, changing nothing.
    */
    void setAlgorithms (const std::vector<ChannelAlgorithm*>& algorithms, bool takeOwnership);

    /** Unlinks the algorithms, deleting them when owned. */
    void clearAlgorithms();

    const std::vector<ChannelAlgorithm*>& getPerChannelAlgorithms() const noexcept { return perChannelAlgorithms; }
    const std::vector<ChannelAlgorithm*>& getDistinctAlgorithms() const noexcept { return distinctAlgorithms; }

    /** The layout of the last preparation; "empty" before. */
    const MultiChannelLayout& getPreparedLayout() const noexcept { return *preparedLayout; }

    InputSpecification maxInputSpecification() const override;
    InputSpecification inputSpecification() const override;
    OutputSpecification maxOutputSpecification() const override;
    OutputSpecification outputSpecification() const override;

    /** "was not prepared" before preparation; then the input against inputSpecification()
        (prefix "invalid input buffer") and the output against outputSpecification() (prefix
        "invalid output buffer"); when still ok, each channel algorithm's own check on its
        channel. A buffer with more channels than algorithms, or an output with fewer
        channels than the input, is refused. */
    Result checkProcessArguments (const MultiChannel<In>& input, const MultiChannel<Out>& output) const override;

    /** The common latency of the algorithms; throws AlgorithmExceptions::InvalidState when
        they differ or when none are set. */
    int getLatency() const override;

protected:
    Result checkParameters (const ParameterMap& parameters) const override;
    void prepareImpl (const ParameterMap& parameters) override;
    void processImpl (const MultiChannel<In>& input, MultiChannel<Out>& output) override;

private:
    void requireAlgorithms() const;
    void unlinkAlgorithms (const std::vector<ChannelAlgorithm*>& algorithmsToKeep);
    Result checkChannelCounts (const MultiChannel<In>& input, const MultiChannel<Out>& output) const;

    template <typename Buffer>
    Specification<MultiChannel<Buffer>> combinedSpecification (NumElementsSpecification (ChannelAlgorithm::*operation)() const,
                                                               const char* incompatibilityDetails) const;

    std::vector<ChannelAlgorithm*> perChannelAlgorithms;
    std::vector<ChannelAlgorithm*> distinctAlgorithms;
    bool ownsAlgorithms = false;
    const MultiChannelLayout* preparedLayout = &ChannelLayouts::empty();
};

extern template class MultiMonoAlgorithmWrapper<Vector<float>, Vector<float>>;
extern template class MultiMonoAlgorithmWrapper<Vector<float>, ComplexVector>;
extern template class MultiMonoAlgorithmWrapper<ComplexVector, Vector<float>>;

} // namespace kostrel
