/*
 * Holds the parts of the FFT interface shared by every level: rounding a size up to a power of
 * two, filling the analysis window, deriving the transform's order, replacing the window
 * coefficients, and aligned allocation of the objects themselves. The window holds blockSize
 * floats. It comes from the vector table's allocator, and the destructor returns it through the
 * same table. makeWindow and setWindow both need the window already allocated.
 */
#include "kosf/CkosfFFT.h"

#include "FftFactory.h"
#include "kosf/VectorMemory.h"
#include "kosf/VectorPrimitiveTable.h"

#include <cmath>
#include <cstring>

// Gives the smallest power of two at least n, capped at 2^30 so the shift can never overflow. For
// example, n 1000 gives 1024, n of 1 or less gives 1, and any n above 2^30 gives 2^30.
std::int32_t kosf::nextPowerOfTwo (std::int32_t n) noexcept
{
    std::int32_t power = 1;

    while (power < n && power <= (0x7fffffff >> 1))
        power <<= 1;

    return power;
}

CkosfFFT_If::~CkosfFFT_If()
{
    VectorPrimitiveTable.freeFloats (&window);
}

void CkosfFFT_If::makeWindow (std::int32_t windowType)
{
    constexpr float pi = 3.14159265358979323846f;
    const auto n = blockSize;
    const auto nf = static_cast<float> (n);

    switch (windowType)
    {
        case windowRectangular:
            for (std::int32_t i = 0; i < n; ++i)
                window[i] = 1.0f;
            break;

        // The sine and Hann shapes divide by n + 1 and use i + 1, so neither end reaches zero.
        // Hamming and Blackman divide by n - 1 and reach their end values.
        case windowSine:
            for (std::int32_t i = 0; i < n; ++i)
                window[i] = std::sin (pi * static_cast<float> (i + 1) / (nf + 1.0f));
            break;

        case windowHann:
            for (std::int32_t i = 0; i < n; ++i)
                window[i] = (1.0f - std::cos (2.0f * pi * static_cast<float> (i + 1) / (nf + 1.0f))) * 0.5f;
            break;

        case windowHamming:
            for (std::int32_t i = 0; i < n; ++i)
                window[i] = 0.54f - 0.46f * std::cos (2.0f * pi * static_cast<float> (i) / (nf - 1.0f));
            break;

        case windowBlackman:
            for (std::int32_t i = 0; i < n; ++i)
            {
                const auto x = 2.0f * pi * static_cast<float> (i) / (nf - 1.0f);
                window[i] = 0.42f - 0.5f * std::cos (x) + 0.08f * std::cos (2.0f * x);
            }
            break;

        // Only the first n/2 values are computed, and each is mirrored to the other end. For n =
        // 4, h is 1.5: i = 0 gives 0 and i = 1 gives 0.667, so the window is 0, 0.667, 0.667, 0.
        case windowTriangle:
        case windowSquaredTriangle:
        {
            const auto h = (nf - 1.0f) * 0.5f;

            for (std::int32_t i = 0; i < n / 2; ++i)
            {
                auto value = 1.0f - (h - static_cast<float> (i)) / h;

                if (windowType == windowSquaredTriangle)
                    value *= value;

                window[i] = value;
                window[n - 1 - i] = value;
            }
            break;
        }

        case windowZero:
            VectorPrimitiveTable.zero (window, n);
            break;

        default:
            break;
    }
}

// Counts the bits up to the highest set bit of fftSize, then subtracts one, which is log2 of a
// power of two. For example, 1024 has 11 bits, giving 10. A fftSize of 0 gives -1.
std::int32_t CkosfFFT_If::order() const noexcept
{
    std::int32_t digits = 0;

    for (auto n = static_cast<std::uint32_t> (fftSize); n != 0; n >>= 1)
        ++digits;

    return digits - 1;
}

// A null pointer zeroes the window. Otherwise blockSize floats are copied, so coefficients must
// hold at least that many.
void CkosfFFT_If::setWindow (const float* coefficients)
{
    if (coefficients == nullptr)
        VectorPrimitiveTable.zero (window, blockSize);
    else
        std::memcpy (window, coefficients, sizeof (float) * static_cast<std::size_t> (blockSize));
}

// The class's own new and delete pair allocateAligned with freeAligned, so these objects must be
// released through this delete.
void* CkosfFFT_If::operator new (std::size_t bytes)
{
    return allocateAligned (static_cast<std::int32_t> (bytes), 8);
}

void CkosfFFT_If::operator delete (void* object) noexcept
{
    freeAligned (object);
}
