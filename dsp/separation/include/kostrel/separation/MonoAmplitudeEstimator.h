#pragma once

#include "kostrel/framework/Algorithm.h"

#include <string>

namespace kostrel
{

/** The combined magnitude of every FFT bin: sqrt (|L|^2 + |R|^2).

    Prepared with "magnitudeVectorLength" (int > 0, required), the number of bins n.
    Input: two channels of n magnitudes; output: n values. Allocates nothing while processing.
*/
class MonoAmplitudeEstimator : public Algorithm<MultiChannel<Vector<float>>, Vector<float>>
{
public:
    explicit MonoAmplitudeEstimator (std::string nameOfInstance = {});
    ~MonoAmplitudeEstimator() override;

    /** Exactly n elements, exactly 2 channels, no layout (n = 0 unless prepared). */
    InputSpecification inputSpecification() const override;

    /** Exactly n elements. */
    OutputSpecification outputSpecification() const override;

protected:
    void prepareImpl (const ParameterMap& parameters) override;
    void resetImpl() override;
    void processImpl (const MultiChannel<Vector<float>>& input, Vector<float>& output) override;

private:
    Vector<float> squaredLeft;
};

} // namespace kostrel
