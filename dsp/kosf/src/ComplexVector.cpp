/*
 * Owns an interleaved spectrum of numBins bins in one block of 2 * numBins floats. re points at
 * the block and im one float further, so bin k is re[2k] and im[2k]. Moves hand the block over and
 * leave the source empty. A Section is a view over a range of bins that shares another vector's
 * pointers. fromPacked and toPacked convert to and from the packed real-FFT layout, whose first
 * pair holds the DC and Nyquist real parts. Magnitudes and phases go through the SSE2 kernels.
 */
#include "kosf/ComplexVector.h"

#include "ComplexKernels.h"
#include "kosf/VectorMemory.h"
#include "kosf/VectorPrimitiveTable.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

ComplexVector::ComplexVector (std::int32_t binCount)
{
    // Beyond half the int range the float count 2 * binCount would overflow; such a
    // spectrum is as unobtainable as exhausted memory.
    if (binCount < 0 || binCount > std::numeric_limits<std::int32_t>::max() / 2)
        throwBadAllocation();

    // Zero bins allocates nothing.
    if (binCount == 0)
        return;

    auto* block = VectorPrimitiveTable.allocateFloats (2 * binCount);

    if (block == nullptr)
        throwBadAllocation();

    // A new vector starts as an all-zero spectrum.
    VectorPrimitiveTable.zero (block, 2 * binCount);
    storage = block;
    re = block;
    im = block + 1;
    numBins = binCount;
}

ComplexVector::~ComplexVector()
{
    numBins = 0;
    re = nullptr;
    im = nullptr;

    if (storage != nullptr)
    {
        freeAligned (storage);
        storage = nullptr;
    }
}

ComplexVector::ComplexVector (ComplexVector&& other) noexcept
    : numBins (std::exchange (other.numBins, 0))
    , re (std::exchange (other.re, nullptr))
    , im (std::exchange (other.im, nullptr))
    , storage (std::exchange (other.storage, nullptr))
{
}

ComplexVector& ComplexVector::operator= (ComplexVector&& other) noexcept
{
    if (this != &other)
    {
        // The old block is freed before the other's is taken. Skipping self-move keeps an object
        // from freeing its own block.
        freeAligned (storage);
        numBins = std::exchange (other.numBins, 0);
        re = std::exchange (other.re, nullptr);
        im = std::exchange (other.im, nullptr);
        storage = std::exchange (other.storage, nullptr);
    }

    return *this;
}

// The view shares the owner's memory and checks no bounds: offset plus count must stay within
// numBins, and the view is only usable while the owner keeps its block.
ComplexVector::Section ComplexVector::section (std::int32_t offset, std::int32_t count) const noexcept
{
    Section view (*this);
    view.re = re + 2 * offset;
    view.im = im + 2 * offset;
    view.numBins = count;
    return view;
}

void ComplexVector::magnitudes (Vector<float>& output) const noexcept
{
    // Writes min(output.size, numBins) values and leaves the rest of output untouched.
    const auto count = output.size < numBins ? output.size : numBins;

    if (count > 0)
        kosf::interleavedMagnitudes (output.data, re, count);
}

void ComplexVector::phases (Vector<float>& output) const noexcept
{
    const auto count = output.size < numBins ? output.size : numBins;

    if (count > 0)
        kosf::interleavedPhases (output.data, re, count);
}

// For numBins 5 (an 8-point transform), the 8 packed floats are moved into re[0..7], so packed[1],
// the Nyquist value, lands in im[0]. It is then moved to re[8], and the imaginary parts of DC and
// Nyquist are cleared. memmove allows packed to overlap this vector's block. Fewer than two bins
// leaves the vector unchanged.
void ComplexVector::fromPacked (const float* packed) noexcept
{
    if (numBins < 2)
        return;

    const auto last = numBins - 1;
    std::memmove (re, packed, sizeof (float) * static_cast<std::size_t> (2 * last));
    re[2 * last] = im[0];
    im[0] = 0.0f;
    im[2 * last] = 0.0f;
}

// Copies the first numBins - 1 bins and then overwrites slot 1 (Im of DC) with the Nyquist real
// part. The imaginary parts of DC and Nyquist are dropped.
void ComplexVector::toPacked (float* packed) const noexcept
{
    if (numBins < 2)
        return;

    const auto last = numBins - 1;
    std::memmove (packed, re, sizeof (float) * static_cast<std::size_t> (2 * last));
    packed[1] = re[2 * last];
}

// Reads numBins entries from each input, so both must hold at least that many.
void ComplexVector::setPolar (const Vector<float>& magnitudeValues, const Vector<float>& phaseValues) noexcept
{
    for (std::int32_t k = 0; k < numBins; ++k)
    {
        const auto magnitude = magnitudeValues.data[k];
        const auto phase = phaseValues.data[k];
        re[2 * k] = magnitude * std::cos (phase);
        im[2 * k] = magnitude * std::sin (phase);
    }
}

void* ComplexVector::operator new (std::size_t bytes)
{
    return allocateAligned (static_cast<std::int32_t> (bytes), 8);
}

void ComplexVector::operator delete (void* object) noexcept
{
    freeAligned (object);
}

// Copies only the count and the pointers, never storage, so a section does not own the block it
// views.
ComplexVector::Section::Section (const ComplexVector& whole) noexcept
{
    numBins = whole.numBins;
    re = whole.re;
    im = whole.im;
}

ComplexVector::Section::Section (const Section& other) noexcept
    : Section (static_cast<const ComplexVector&> (other))
{
}

ComplexVector::Section& ComplexVector::Section::operator= (const Section& other) noexcept
{
    numBins = other.numBins;
    re = other.re;
    im = other.im;
    return *this;
}

ComplexVector::Section::~Section() = default;
