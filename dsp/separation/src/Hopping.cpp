#include "kostrel/separation/Hopping.h"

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

    std::size_t bytesOf (int numSamples) noexcept { return sizeof (float) * static_cast<std::size_t> (std::max (numSamples, 0)); }
} // namespace

Hopping::Hopping (std::string nameOfInstance)
    : Algorithm ("Hopping", std::move (nameOfInstance))
{
    declareParameter (blockSizeParameter());
    declareParameter (hopSizeParameter());
}

Hopping::~Hopping() = default;

NumElementsSpecification Hopping::inputSpecification() const
{
    return NumElementsSpecification::fixed (hopSize);
}

NumElementsSpecification Hopping::outputSpecification() const
{
    return NumElementsSpecification::fixed (frame.size);
}

int Hopping::getLatency() const
{
    return frame.size - hopSize;
}

void Hopping::prepareImpl (const ParameterMap& parameters)
{
    hopSize = hopSizeParameter().get (parameters, this);
    const int blockSize = blockSizeParameter().get (parameters, this);

    frame = Vector<float>();

    if (blockSize > 0)
        frame = Vector<float> (blockSize);
}

void Hopping::reset()
{
    VectorPrimitiveTable.zero (frame.data, frame.size);
}

void Hopping::resetImpl()
{
    frame = Vector<float>();
    hopSize = 0;
}

void Hopping::processImpl (const Vector<float>& input, Vector<float>& output)
{
    const int blockSize = frame.size;
    const int h = input.size;

    if (h >= blockSize)
    {
        // A hop as long as the frame (or longer) leaves only its own last samples in it.
        std::memcpy (frame.data, input.data + (h - blockSize), bytesOf (blockSize));
    }
    else if (h > 0)
    {
        std::memmove (frame.data, frame.data + h, bytesOf (blockSize - h));
        std::memcpy (frame.data + (blockSize - h), input.data, bytesOf (h));
    }

    std::memcpy (output.data, frame.data, bytesOf (std::min (output.size, blockSize)));
}

} // namespace kostrel
