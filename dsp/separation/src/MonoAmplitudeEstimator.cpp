#include "kostrel/separation/MonoAmplitudeEstimator.h"

#include "Descriptors.h"
#include "FastMath.h"

#include "kosf/VectorPrimitiveTable.h"

#include <new>

namespace kostrel
{

namespace
{
    const Parameter<int>& magnitudeVectorLengthParameter()
    {
        static const Parameter<int> descriptor ("magnitudeVectorLength", descriptors::greaterThanZero());
        return descriptor;
    }
} // namespace

MonoAmplitudeEstimator::MonoAmplitudeEstimator (std::string nameOfInstance)
    : Algorithm ("MonoAmplitudeEstimator", std::move (nameOfInstance))
{
    declareParameter (magnitudeVectorLengthParameter());
}

MonoAmplitudeEstimator::~MonoAmplitudeEstimator() = default;

MonoAmplitudeEstimator::InputSpecification MonoAmplitudeEstimator::inputSpecification() const
{
    InputSpecification spec;
    spec.numElements = NumElementsSpecification::fixed (squaredLeft.size);
    spec.numChannels = NumElementsSpecification::fixed (2);
    return spec;
}

MonoAmplitudeEstimator::OutputSpecification MonoAmplitudeEstimator::outputSpecification() const
{
    return NumElementsSpecification::fixed (squaredLeft.size);
}

void MonoAmplitudeEstimator::prepareImpl (const ParameterMap& parameters)
{
    const int n = magnitudeVectorLengthParameter().get (parameters, this);

    squaredLeft = Vector<float>();

    if (n >= 1)
        squaredLeft = Vector<float> (n);
}

void MonoAmplitudeEstimator::resetImpl()
{
    squaredLeft = Vector<float>();
}

void MonoAmplitudeEstimator::processImpl (const MultiChannel<Vector<float>>& input, Vector<float>& output)
{
    const auto left = input.channel (0);
    const auto right = input.channel (1);

    // sqrt (R*R + L*L) per element: the roundings of squaring both, adding and taking the
    // root in separate passes, in one pass.
    fastmath::forEachFour (output.data, left.data, right.data, output.size,
                           [] (__m128 l, __m128 r) noexcept
                           { return _mm_sqrt_ps (_mm_add_ps (_mm_mul_ps (r, r), _mm_mul_ps (l, l))); });
}

} // namespace kostrel
