#pragma once

#include "kostrel/framework/Algorithm.h"

#include <string>

namespace kostrel
{

/** The stereo position of every FFT bin from its left and right magnitudes:
    azimuth = atan2 (|R|, |L|) * 4/pi - 1, from -1 (left only) through 0 (equal level)
    to +1 (right only). A bin with both magnitudes 0 gets -1.

    Input: two channels of magnitudes (channel 0 left, channel 1 right), any length;
    output: one value per bin. Declares no parameters; allocates nothing while processing.
*/
class AzimuthEstimator : public Algorithm<MultiChannel<Vector<float>>, Vector<float>>
{
public:
    explicit AzimuthEstimator (std::string nameOfInstance = {});
    ~AzimuthEstimator() override;

    /** Any number of elements, exactly 2 channels, no layout. */
    InputSpecification inputSpecification() const override;

    /** The framework's check, plus "number of samples in of input and output must match"
        when the output's length differs from the input's. */
    Result checkProcessArguments (const MultiChannel<Vector<float>>& input, const Vector<float>& output) const override;

protected:
    void processImpl (const MultiChannel<Vector<float>>& input, Vector<float>& output) override;
};

} // namespace kostrel
