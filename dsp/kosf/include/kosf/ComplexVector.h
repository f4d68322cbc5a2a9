#pragma once

#include "kosf/Vector.h"

#include <cstddef>
#include <cstdint>

/** One channel's spectrum: `numBins` complex bins stored as interleaved real and
    imaginary parts (bin k at re[2k], im[2k]; im = re + 1).

    For a real FFT of size N the spectrum has N/2 + 1 bins. It converts to and from
    the packed real-FFT layout of CkosfFFT_If (DC, Nyquist, then re/im of bins
    1 .. N/2 - 1), gives magnitudes and phases, and can be set from polar values.
    Copying is not allowed (it would free twice); moving hands the storage over.
    Objects created with new come from the aligned allocator.
*/
class ComplexVector
{
public:
    class Section;

    /** The way one bin is reached: references to its real and imaginary part. */
    template <typename T>
    struct Element
    {
        T& re;
        T& im;
    };

    /** An empty spectrum. */
    ComplexVector() noexcept = default;

    /** numBins zeroed bins from VectorPrimitiveTable.allocateFloats; 0 allocates nothing.
        Throws std::bad_alloc for a negative count, a count whose 2 * numBins floats the
        32-bit counts cannot hold, or when memory runs out, leaving the object empty.
    */
    explicit ComplexVector (std::int32_t numBins);

    virtual ~ComplexVector();

    ComplexVector (const ComplexVector&) = delete;
    ComplexVector& operator= (const ComplexVector&) = delete;
    ComplexVector (ComplexVector&& other) noexcept;
    ComplexVector& operator= (ComplexVector&& other) noexcept;

    std::int32_t size() const noexcept { return numBins; }

    /** A view of `count` bins starting at bin `offset`; not bounds-checked. */
    Section section (std::int32_t offset, std::int32_t count) const noexcept;

    Element<float> operator[] (std::int32_t bin) const noexcept { return {re[2 * bin], im[2 * bin]}; }

    /** output[k] = sqrt(re^2 + im^2) of bin k for k < min(output.size, numBins). */
    void magnitudes (Vector<float>& output) const noexcept;

    /** output[k] = atan2(im, re) of bin k for k < min(output.size, numBins). */
    void phases (Vector<float>& output) const noexcept;

    /** Reads 2 * numBins - 2 floats of packed layout; the imaginary parts of the first
        and last bin become 0.
    */
    void fromPacked (const float* packed) noexcept;

    /** Writes 2 * numBins - 2 floats of packed layout; the imaginary parts of the first
        and last bin are dropped.
    */
    void toPacked (float* packed) const noexcept;

    /** Bin k = magnitudeValues[k] * (cos, sin)(phaseValues[k]) for every bin; both vectors
        must hold at least numBins elements.
    */
    void setPolar (const Vector<float>& magnitudeValues, const Vector<float>& phaseValues) noexcept;

    static void* operator new (std::size_t bytes);
    static void* operator new (std::size_t, void* where) noexcept { return where; }
    static void operator delete (void* object) noexcept;
    static void operator delete (void*, void*) noexcept {}

    std::int32_t numBins = 0;
    float* re = nullptr;
    float* im = nullptr;
    float* storage = nullptr;
};

/** A non-owning view of a run of bins of another spectrum, which must outlive it. */
class ComplexVector::Section : public ComplexVector
{
public:
    /** An empty view. */
    Section() noexcept = default;

    /** Views every bin of `whole`. */
    explicit Section (const ComplexVector& whole) noexcept;

    Section (const Section& other) noexcept;
    Section& operator= (const Section& other) noexcept;
    ~Section() override;
};
