#include "kostrel/separation/AzimuthEstimator.h"

#include "FastMath.h"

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

    if (output.size != input.getSectionLength())
        result.addError ("number of samples in of input and output must match");

    return result;
}

void AzimuthEstimator::processImpl (const MultiChannel<Vector<float>>& input, Vector<float>& output)
{
    const auto left = input.channel (0);
    const auto right = input.channel (1);
    const auto scaleFactor = _mm_set1_ps (scale);
    const auto minusOne = _mm_set1_ps (-1.0f);

    // atan2 (right, left), then the scale, then the offset: the same roundings as three
    // passes, in one.
    fastmath::forEachFour (output.data, right.data, left.data, left.size,
                           [&] (__m128 r, __m128 l) noexcept
                           { return _mm_add_ps (_mm_mul_ps (fastmath::atan2 (r, l), scaleFactor), minusOne); });
}

} // namespace kostrel
