#pragma once

#include "kostrel/framework/Algorithm.h"
#include "kostrel/framework/AlgorithmExtensions.h"
#include "kostrel/framework/AlgorithmWrapper.h"
#include "kostrel/framework/MultiMonoAlgorithmWrapper.h"

#include <string>

namespace kostrel
{

/** Weighted overlap-add around a multichannel frame algorithm: hops of hopSize samples per
    channel become overlapping frames of blockSize samples (one Hopping per channel), are
    multiplied by the analysis window, transformed by the wrapped algorithm, and rebuilt into
    hops with the synthesis window, divided by the accumulated window product (one
    WeightedOverlapAddStep per channel). With an identity frame algorithm the output is the
    input delayed by blockSize - hopSize.

    Prepare-time parameters: "channelLayout" (with channels), "blockSize", "hopSize",
    "analysisWindow", "synthesisWindow". The wrapper reads its analysis window with the
    scoped look-up, so a map can give it one under "<instance name>::analysisWindow" and the
    algorithms inside another under the plain name. Set the wrapped algorithm before
    preparing. Processing allocates nothing.
*/
class WeightedOverlapAddWrapper : public Algorithm<MultiChannel<Vector<float>>, MultiChannel<Vector<float>>>,
                                  public AlgorithmWrapper<MultiChannel<Vector<float>>, MultiChannel<Vector<float>>>,
                                  public AlgorithmExtensions::IntroducesLatency
{
public:
    using Buffer = MultiChannel<Vector<float>>;

    explicit WeightedOverlapAddWrapper (std::string nameOfInstance = {});
    ~WeightedOverlapAddWrapper() override;

    using AlgorithmBase::release;

    /** The per-channel Hopping's specifications. */
    InputSpecification maxInputSpecification() const override;
    InputSpecification inputSpecification() const override;

    /** The per-channel overlap-add steps' specifications. */
    OutputSpecification maxOutputSpecification() const override;
    OutputSpecification outputSpecification() const override;

    /** blockSize - hopSize plus the wrapped algorithm's latency. */
    int getLatency() const override;

protected:
    Result checkParameters (const ParameterMap& parameters) const override;
    Result checkChildParameters (const ParameterMap& parameters, AlgorithmBase& child) const override;
    void prepareChild (const ParameterMap& parameters, AlgorithmBase& child) override;
    void prepareImpl (const ParameterMap& parameters) override;
    void processImpl (const Buffer& input, Buffer& output) override;

private:
    ParameterMap stepParameters (const ParameterMap& parameters) const;

    MultiMonoAlgorithmWrapper<Vector<float>, Vector<float>> hopping;
    MultiMonoAlgorithmWrapper<Vector<float>, Vector<float>> overlapAdd;
    Buffer frames;
    Buffer processedFrames;
    Vector<float> analysisWindow;
};

} // namespace kostrel
