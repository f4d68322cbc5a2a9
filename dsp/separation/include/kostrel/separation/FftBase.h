#pragma once

#include "WindowFunctions.h"

#include "kosf/Vector.h"

class CkosfFFT_If;

namespace kostrel
{

/** How the analysis window of the FFT algorithms is scaled; the value type of
    "normalizationMethod". Any other value behaves as None. */
namespace FftNormalizationMethod
{
enum Enum
{
    None = 0,      // window unscaled
    Amplitude = 1, // 2 / sum of the window: a sinusoid on a bin shows its amplitude
    Energy = 2     // 2 / sqrt (fftSize * sum of the squared window)
};
} // namespace FftNormalizationMethod

/** A real FFT object of the vector layer with its normalised window and a packed-spectrum
    buffer, shared by Fft and Ifft.

    fftSize = blockSize * zeroPadFactor. Throws std::runtime_error "Could not instantiate
    FFT!" when the vector layer refuses the sizes (blockSize not a power of two or not a
    multiple of 4, zeroPadFactor not a power of two), std::bad_alloc when memory runs out.
*/
class FftBase
{
public:
    FftBase (int blockSize, int zeroPadFactor, WindowFunction windowFunction, FftNormalizationMethod::Enum normalizationMethod);
    virtual ~FftBase();

    FftBase (const FftBase&) = delete;
    FftBase& operator= (const FftBase&) = delete;

    int getBlockSize() const noexcept;
    int getFftSize() const noexcept;

    /** fftSize / 2 + 1 (fftSize is even here). */
    int getNumBins() const noexcept;

    WindowFunction getWindowFunction() const noexcept { return windowFunction; }
    FftNormalizationMethod::Enum getNormalizationMethod() const noexcept { return normalizationMethod; }

    /** The window scale s: 1 for None. */
    float getScale() const noexcept { return scale; }

    /** The normalised window the forward transform multiplies its input with (blockSize). */
    const Vector<float>& getWindow() const noexcept { return window; }

    /** What the transform's spectrum still has to be multiplied with. A window whose
        coefficients are all equal is not applied sample by sample: the transform runs
        unwindowed and its spectrum takes the one coefficient (the same within float rounding,
        and a pass over the samples less). 1 for every other window. */
    float getSpectrumScale() const noexcept { return spectrumScale; }

    CkosfFFT_If& getTransform() const noexcept { return *fft; }
    Vector<float>& getBuffer() noexcept { return buffer; }

private:
    CkosfFFT_If* fft = nullptr;
    Vector<float> buffer;
    WindowFunction windowFunction;
    FftNormalizationMethod::Enum normalizationMethod;
    float scale = 1.0f;
    Vector<float> window;
    float spectrumScale = 1.0f;
};

} // namespace kostrel
