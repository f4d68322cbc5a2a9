#include "kostrel/separation/WeightedOverlapAddStep.h"

#include "Descriptors.h"

#include "kosf/VectorPrimitiveTable.h"

#include <algorithm>
#include <cstring>

namespace kostrel
{

namespace
{
    const Parameter<int>& blockSizeParameter()
    {
        static const Parameter<int> descriptor ("blockSize", descriptors::greaterThanZero());
        return descriptor;
    }

    const Parameter<int>& hopSizeParameter()
    {
        static const Parameter<int> descriptor ("hopSize", descriptors::greaterThanZero());
        return descriptor;
    }

    const Parameter<WindowFunction>& analysisWindowParameter()
    {
        static const Parameter<WindowFunction> descriptor ("analysisWindow", descriptors::notTheNullWindow());
        return descriptor;
    }

    const Parameter<WindowFunction>& synthesisWindowParameter()
    {
        static const Parameter<WindowFunction> descriptor ("synthesisWindow", descriptors::notTheNullWindow());
        return descriptor;
    }

    Vector<float> zeroedVector (int size)
    {
        return size >= 1 ? Vector<float> (size) : Vector<float>();
    }

    /** Moves the accumulated values h samples towards the start and clears the freed end. */
    void shiftOut (Vector<float>& accumulator, int h) noexcept
    {
        const int keep = accumulator.size - h;
        std::memmove (accumulator.data, accumulator.data + h, sizeof (float) * static_cast<std::size_t> (keep));
        VectorPrimitiveTable.zero (accumulator.data + keep, h);
    }
} // namespace

WeightedOverlapAddStep::WeightedOverlapAddStep (std::string nameOfInstance)
    : Algorithm ("WeightedOverlapAddStep", std::move (nameOfInstance))
{
    declareParameter (blockSizeParameter());
    declareParameter (hopSizeParameter());
    declareParameter (analysisWindowParameter());
    declareParameter (synthesisWindowParameter());
}

WeightedOverlapAddStep::~WeightedOverlapAddStep() = default;

NumElementsSpecification WeightedOverlapAddStep::inputSpecification() const
{
    return NumElementsSpecification::fixed (frame.size);
}

NumElementsSpecification WeightedOverlapAddStep::outputSpecification() const
{
    return NumElementsSpecification::fixed (hopSize);
}

void WeightedOverlapAddStep::prepareImpl (const ParameterMap& parameters)
{
    const int blockSize = blockSizeParameter().get (parameters, this);
    const int newHopSize = hopSizeParameter().get (parameters, this);
    const auto analysis = analysisWindowParameter().get (parameters, this);
    const auto synthesis = synthesisWindowParameter().get (parameters, this);

    frame = Vector<float>();
    outputAccumulator = Vector<float>();
    windowAccumulator = Vector<float>();
    windowProduct = Vector<float>();
    synthesisWindow = Vector<float>();

    frame = zeroedVector (blockSize);
    outputAccumulator = zeroedVector (blockSize);
    windowAccumulator = zeroedVector (blockSize);
    windowProduct = zeroedVector (blockSize);
    synthesisWindow = zeroedVector (blockSize);
    hopSize = newHopSize;

    analysis (windowProduct);
    synthesis (synthesisWindow);
    VectorPrimitiveTable.multiply (windowProduct.data, synthesisWindow.data, windowProduct.size);
}

void WeightedOverlapAddStep::resetImpl()
{
    frame = Vector<float>();
    outputAccumulator = Vector<float>();
    windowAccumulator = Vector<float>();
    windowProduct = Vector<float>();
    synthesisWindow = Vector<float>();
    hopSize = 0;
}

void WeightedOverlapAddStep::processImpl (const Vector<float>& input, Vector<float>& output)
{
    const int blockSize = frame.size;
    const float* in = input.data;
    const float* window = synthesisWindow.data;
    const float* product = windowProduct.data;
    float* accumulated = outputAccumulator.data;
    float* weights = windowAccumulator.data;

    // Copy, window and accumulate in one pass: the same roundings as in three.
    for (int i = 0; i < blockSize; ++i)
    {
        accumulated[i] += in[i] * window[i];
        weights[i] += product[i];
    }

    // A hop longer than the frame has nothing accumulated beyond the frame.
    const int h = std::min (output.size, blockSize);

    for (int i = 0; i < h; ++i)
        output.data[i] = accumulated[i] / weights[i];

    VectorPrimitiveTable.zero (output.data + h, output.size - h);

    shiftOut (outputAccumulator, h);
    shiftOut (windowAccumulator, h);
}

} // namespace kostrel
