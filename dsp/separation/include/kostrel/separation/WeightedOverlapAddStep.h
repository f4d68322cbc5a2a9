#pragma once

#include "kostrel/framework/Algorithm.h"

#include <string>

namespace kostrel
{

/** The single-channel synthesis stage of weighted overlap-add: takes one frame of blockSize
    samples per call, multiplies it by the synthesis window, adds it to an output accumulator,
    and outputs the first hopSize accumulated samples divided by the accumulated product of
    analysis and synthesis window of the frames that covered them.

    After prepare and reset the step stands as if silence had been flowing through it: the
    window products of the earlier (silent) frames are already counted, so every output sample
    is divided by the full overlap of windows. (Dividing the first hop by the product of one
    frame's window edges alone, which are close to 0, would blow rounding noise and spectral
    changes up into a loud click.)

    Prepare-time parameters "blockSize", "hopSize" (ints > 0), "analysisWindow" and
    "synthesisWindow" (window functions), all required. reset() clears the accumulator.
    Processing allocates nothing.
*/
class WeightedOverlapAddStep : public Algorithm<Vector<float>, Vector<float>>
{
public:
    explicit WeightedOverlapAddStep (std::string nameOfInstance = {});
    ~WeightedOverlapAddStep() override;

    /** Exactly blockSize elements. */
    NumElementsSpecification inputSpecification() const override;

    /** Exactly hopSize elements. */
    NumElementsSpecification outputSpecification() const override;

protected:
    void prepareImpl (const ParameterMap& parameters) override;
    void resetImpl() override;
    void processImpl (const Vector<float>& input, Vector<float>& output) override;

private:
    Vector<float> outputAccumulator; // a ring: the oldest sample at accumulatorStart
    int accumulatorStart = 0;
    Vector<float> windowSums; // per output sample of a hop, 1 / the sum of the window products over it
    int hopSize = 0;
    Vector<float> windowProduct;
    Vector<float> synthesisWindow;
};

} // namespace kostrel
