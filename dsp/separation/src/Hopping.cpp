/*
 * Keeps a frame of the last blockSize samples in a ring. Each call takes one hop of new samples
 * into the ring and emits the whole frame oldest first, optionally multiplied by a window.
 * frameStart marks the oldest sample, so a hop overwrites only as many slots as it has samples
 * instead of shifting the frame. prepareImpl sizes the ring and must run before processing; reset
 * zeroes it in place, while resetImpl frees it.
 */
#include "kostrel/separation/Hopping.h"

#include "Descriptors.h"

#include "kosf/VectorPrimitiveTable.h"

#include <algorithm>
#include <cstring>

namespace kostrel
{

namespace
{
void copySamples (float* destination, const float* source, int numSamples) noexcept
{
    if (numSamples > 0)
        std::memcpy (destination, source, sizeof (float) * static_cast<std::size_t> (numSamples));
}
} // namespace

Hopping::Hopping (std::string nameOfInstance)
    : Algorithm ("Hopping", std::move (nameOfInstance))
{
    declareParameter (descriptors::blockSize());
    declareParameter (descriptors::hopSize());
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
    // A new sample first appears at the end of a frame, blockSize - hopSize places after the
    // oldest; e.g. blockSize 1024 and hop 256 give 768.
    return frame.size - hopSize;
}

void Hopping::prepareImpl (const ParameterMap& parameters)
{
    hopSize = descriptors::hopSize().get (parameters, this);
    const int blockSize = descriptors::blockSize().get (parameters, this);

    frame = Vector<float>();
    frameStart = 0;

    // A blockSize of zero or less leaves the frame empty, and both process paths then write
    // nothing.
    if (blockSize > 0)
        frame = Vector<float> (blockSize);
}

void Hopping::reset()
{
    VectorPrimitiveTable.zero (frame.data, frame.size);
    frameStart = 0;
}

void Hopping::resetImpl()
{
    frame = Vector<float>();
    frameStart = 0;
    hopSize = 0;
}

void Hopping::takeHop (const Vector<float>& input) noexcept
{
    const int blockSize = frame.size;
    const int h = input.size;

    if (h >= blockSize)
    {
        // A hop as long as the frame (or longer) leaves only its own last samples in it.
        copySamples (frame.data, input.data + (h - blockSize), blockSize);
        frameStart = 0;
    }
    else if (h > 0)
    {
        // The hop replaces the oldest samples, and the next-oldest become the start.
        const int firstPart = std::min (h, blockSize - frameStart);
        copySamples (frame.data + frameStart, input.data, firstPart);
        copySamples (frame.data, input.data + firstPart, h - firstPart);
        frameStart = (frameStart + h) % blockSize;
    }
}

void Hopping::processImpl (const Vector<float>& input, Vector<float>& output)
{
    if (frame.size <= 0)
        return;

    takeHop (input);

    const int n = std::min (output.size, frame.size);
    // Output starts at the oldest sample and wraps to slot 0, the same split takeHop uses when
    // writing.
    const int firstPart = std::min (n, frame.size - frameStart);
    copySamples (output.data, frame.data + frameStart, firstPart);
    copySamples (output.data + firstPart, frame.data, n - firstPart);
}

void Hopping::processWindowed (const Vector<float>& input, Vector<float>& output, const Vector<float>& window)
{
    const auto check = checkProcessArguments (input, output);

    if (!check.isOk())
        throw AlgorithmExceptions::CannotProcess (this, check.toString());

    if (frame.size > 0)
    {
        takeHop (input);

        // Coefficient 0 meets the oldest sample, and the shortest of output, frame and window
        // bounds the loop.
        const int n = std::min ({output.size, frame.size, window.size});
        const int firstPart = std::min (n, frame.size - frameStart);
        const float* oldest = frame.data + frameStart;
        const float* coefficients = window.data;
        float* out = output.data;

        for (int i = 0; i < firstPart; ++i)
            out[i] = oldest[i] * coefficients[i];

        for (int i = firstPart; i < n; ++i)
            out[i] = frame.data[i - firstPart] * coefficients[i];
    }

    // processed is set even when the frame is empty and nothing was written.
    processed = true;
}

} // namespace kostrel
