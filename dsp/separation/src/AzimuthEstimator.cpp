/*
 * Turns a two-channel block into one azimuth per sample by handing both channels to the vectorised
 * azimuth kernel; the argument check adds a matching length to the framework's own checks.
 */
#include "kostrel/separation/AzimuthEstimator.h"

#include "BinKernels.h"

namespace kostrel
{

AzimuthEstimator::AzimuthEstimator (std::string nameOfInstance)
    : Algorithm ("AzimuthEstimator", std::move (nameOfInstance))
{
}

AzimuthEstimator::~AzimuthEstimator() = default;

AzimuthEstimator::InputSpecification AzimuthEstimator::inputSpecification() const
{
    InputSpecification spec;
    spec.numChannels = NumElementsSpecification::fixed (2);
    return spec;
}

Result AzimuthEstimator::checkProcessArguments (const MultiChannel<Vector<float>>& input, const Vector<float>& output) const
{
    auto result = Algorithm::checkProcessArguments (input, output);

    // The kernel writes left.size values into output, so this match keeps the two lengths equal
    // before processing.
    if (output.size != input.getSectionLength())
        result.addError ("number of samples in of input and output must match");

    return result;
}

void AzimuthEstimator::processImpl (const MultiChannel<Vector<float>>& input, Vector<float>& output)
{
    const auto left = input.channel (0);
    const auto right = input.channel (1);
    binkernels::azimuths (left.data, right.data, output.data, left.size);
}

} // namespace kostrel
