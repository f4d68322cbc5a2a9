/*
 * Reduces a two-channel input to one vector of amplitudes that combine left and right element by
 * element. The only state is squaredLeft, whose size, set from magnitudeVectorLength in
 * prepareImpl, fixes the element count of both input and output.
 */
#include "kostrel/separation/MonoAmplitudeEstimator.h"

#include "BinKernels.h"
#include "Descriptors.h"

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
    // Before prepareImpl, or after resetImpl, squaredLeft is empty and the fixed count is 0.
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

    // Lengths below 1 leave the vector empty.
    if (n >= 1)
        squaredLeft = Vector<float> (n);
}

void MonoAmplitudeEstimator::resetImpl()
{
    squaredLeft = Vector<float>();
}

void MonoAmplitudeEstimator::processImpl (const MultiChannel<Vector<float>>& input, Vector<float>& output)
{
    // Channel 0 is read as left and channel 1 as right; the output length alone bounds the pass,
    // so both channels must be at least that long.
    const auto left = input.channel (0);
    const auto right = input.channel (1);

    // Squaring both, adding and taking the root in one pass: the roundings of four passes.
    binkernels::amplitudes (left.data, right.data, output.data, output.size);
}

} // namespace kostrel
