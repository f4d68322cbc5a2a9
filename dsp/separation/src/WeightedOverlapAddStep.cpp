#include "kostrel/separation/WeightedOverlapAddStep.h"

#include "Descriptors.h"

#include "kosf/VectorPrimitiveTable.h"

#include <algorithm>

namespace kostrel
{

namespace
{
Vector<float> zeroedVector (int size)
{
    return size >= 1 ? Vector<float> (size) : Vector<float>();
}
} // namespace

WeightedOverlapAddStep::WeightedOverlapAddStep (std::string nameOfInstance)
    : Algorithm ("WeightedOverlapAddStep", std::move (nameOfInstance))
{
    declareParameter (descriptors::blockSize());
    declareParameter (descriptors::hopSize());
    declareParameter (descriptors::analysisWindow());
    declareParameter (descriptors::synthesisWindow());
}

WeightedOverlapAddStep::~WeightedOverlapAddStep() = default;

NumElementsSpecification WeightedOverlapAddStep::inputSpecification() const
{
    return NumElementsSpecification::fixed (outputAccumulator.size);
}

NumElementsSpecification WeightedOverlapAddStep::outputSpecification() const
{
    return NumElementsSpecification::fixed (hopSize);
}

void WeightedOverlapAddStep::prepareImpl (const ParameterMap& parameters)
{
    const int blockSize = descriptors::blockSize().get (parameters, this);
    const int newHopSize = descriptors::hopSize().get (parameters, this);
    const auto analysis = descriptors::analysisWindow().get (parameters, this);
    const auto synthesis = descriptors::synthesisWindow().get (parameters, this);

    resetImpl();

    outputAccumulator = zeroedVector (blockSize);
    windowProduct = zeroedVector (blockSize);
    synthesisWindow = zeroedVector (blockSize);
    windowSums = zeroedVector (std::min (newHopSize, blockSize));
    hopSize = newHopSize;

    analysis (windowProduct);
    synthesis (synthesisWindow);
    VectorPrimitiveTable.multiply (windowProduct.data, synthesisWindow.data, windowProduct.size);

    // Output sample i of a hop was covered by the frames that put window product
    // i + j * hopSize on it, j hops ago; summed oldest first, as they arrive. Kept as the
    // reciprocal: multiplying by it moves a result by at most one rounding from dividing.
    for (int i = 0; i < windowSums.size; ++i)
    {
        float sum = 0.0f;

        for (int j = (blockSize - 1 - i) / hopSize; j >= 0; --j)
            sum += windowProduct.data[i + j * hopSize];

        windowSums.data[i] = 1.0f / sum;
    }
}

void WeightedOverlapAddStep::resetImpl()
{
    outputAccumulator = Vector<float>();
    windowSums = Vector<float>();
    windowProduct = Vector<float>();
    synthesisWindow = Vector<float>();
    accumulatorStart = 0;
    hopSize = 0;
}

void WeightedOverlapAddStep::processImpl (const Vector<float>& input, Vector<float>& output)
{
    const int blockSize = outputAccumulator.size;
    const int untilWrap = blockSize - accumulatorStart;
    float* const ring = outputAccumulator.data;
    const float* in = input.data;
    const float* window = synthesisWindow.data;

    // Frame sample i meets the accumulator at ring[i + offset]: offset start before the wrap,
    // -untilWrap after it.
    const auto forEachSegment = [&] (int from, int to, auto&& function)
    {
        const int split = std::clamp (untilWrap, from, to);
        function (accumulatorStart, from, split);
        function (-untilWrap, split, to);
    };

    // The first h samples of the frame complete their accumulation and leave; the rest only
    // accumulate. A hop longer than the frame has nothing accumulated beyond the frame.
    const int h = std::min (output.size, windowSums.size);
    const float* scale = windowSums.data;
    float* out = output.data;

    forEachSegment (0, h, [&] (int offset, int from, int to)
                    {
        for (int i = from; i < to; ++i)
        {
            out[i] = (ring[i + offset] + in[i] * window[i]) * scale[i];
            ring[i + offset] = 0.0f;
        } });

    forEachSegment (h, blockSize, [&] (int offset, int from, int to)
                    {
        for (int i = from; i < to; ++i)
            ring[i + offset] += in[i] * window[i]; });

    VectorPrimitiveTable.zero (output.data + h, output.size - h);
    accumulatorStart = blockSize > 0 ? (accumulatorStart + h) % blockSize : 0;
}

} // namespace kostrel
