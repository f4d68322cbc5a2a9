#pragma once

#include "kostrel/framework/Algorithm.h"

#include <string>

namespace kostrel
{

/** The single-channel synthesis stage of weighted overlap-add: takes one frame of blockSize
    samples per call, multiplies it by the synthesis window, adds it to an output accumulator
    and the product of analysis and synthesis window to a window accumulator, and outputs the
    first hopSize accumulated samples divided by the accumulated window.

    Prepare-time parameters "blockSize", "hopSize" (ints > 0), "analysisWindow" and
    "synthesisWindow" (window functions), all required. reset() clears the accumulators.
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
    Vector<float> frame;
    Vector<float> outputAccumulator;
    Vector<float> windowAccumulator;
    int hopSize = 0;
    Vector<float> windowProduct;
    Vector<float> synthesisWindow;
};

} // namespace kostrel
