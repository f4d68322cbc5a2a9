#pragma once

#include <cstddef>
#include <cstdint>

/** A real FFT object of one processor level: blockSize samples, optionally windowed and
    zero-padded to fftSize = blockSize * zeroPad, to a packed spectrum and back.

    Packed layout (N = fftSize floats): [Re X0, Re X(N/2), Re X1, Im X1, ..., Re X(N/2-1),
    Im X(N/2-1)] with Xk = sum of x[j] * e^(-2*pi*i*j*k/N). Neither direction scales, so
    inverse(forward(x)) = N * (windowed x).

    Objects are made and destroyed only through VectorPrimitiveTable.createFft and
    destroyFft of the level that made them. Transforms allocate nothing; one object must
    not run two transforms at once.
*/
class CkosfFFT_If
{
public:
    /** Window types for createFft. */
    enum WindowType : std::int32_t
    {
        windowRectangular = 0,
        windowSine = 1,
        windowHann = 2,
        windowHamming = 3,
        windowBlackman = 4,
        windowTriangle = 5,
        windowSquaredTriangle = 6,
        windowZero = 7
    };

    /** in: blockSize samples; out: fftSize floats, packed. in and out may be the same array. */
    virtual void forward (float* out, const float* in) = 0;

    /** in: fftSize packed floats, left unchanged; out: blockSize samples, fftSize times the
        signal. in and out may be the same array.
    */
    virtual void inverse (float* out, const float* in) = 0;

    /** Builds the transform's own tables and buffers; returns 0 on success. */
    virtual std::int32_t initTransform() = 0;

    /** Releases what initTransform made. */
    virtual void freeTransform() = 0;

    /** Allocates the window and working buffers and makes the window. */
    virtual void init() = 0;

    virtual ~CkosfFFT_If();

    /** Fills the window with one of the WindowType shapes; other values leave it as it is. */
    void makeWindow (std::int32_t windowType);

    /** log2 of fftSize. */
    std::int32_t order() const noexcept;

    /** Copies blockSize coefficients into the window; null zeroes it. */
    void setWindow (const float* coefficients);

    static void* operator new (std::size_t bytes);
    static void operator delete (void* object) noexcept;

    std::int32_t fftSize = 0;
    std::int32_t blockSize = 0;
    float* window = nullptr;
    std::int32_t statusWord = 0;

protected:
    CkosfFFT_If() = default;
    CkosfFFT_If (const CkosfFFT_If&) = delete;
    CkosfFFT_If& operator= (const CkosfFFT_If&) = delete;
};
