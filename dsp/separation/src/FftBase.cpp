/*
 * Builds the shared FFT core: a blockSize window filled by the window function, an optional
 * normalization folded into that window, and a transform from the vector layer. A constant window
 * lets the transform run rectangular and leaves the constant as spectrumScale. Any other window is
 * handed to the transform to apply. The transform is owned through a raw pointer that is released
 * on failure and in the destructor. The file also defines the FftParameters descriptors and the
 * reader that Fft and Ifft share.
 */
#include "kostrel/separation/FftBase.h"

#include "FftParameters.h"

#include "kosf/CkosfFFT.h"
#include "kosf/VectorPrimitiveTable.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace kostrel
{

namespace
{
// Every construction failure throws this single error.
[[noreturn]] void refuse() { throw std::runtime_error ("Could not instantiate FFT!"); }

// Creates the transform or throws, and never returns null. Example: blockSize 65536 with
// zeroPadFactor 65536 multiplies to 2^32, which exceeds the int32 maximum and is refused.
CkosfFFT_If* createTransform (int blockSize, int zeroPadFactor, std::int32_t windowType)
{
    // Sizes whose product does not fit are refused before the vector layer sees them.
    if (std::int64_t (blockSize) * zeroPadFactor > std::numeric_limits<std::int32_t>::max())
        refuse();

    CkosfFFT_If* transform = nullptr;
    const auto status = VectorPrimitiveTable.createFft (&transform, blockSize, zeroPadFactor, windowType);

    if (status != kosfStatusOk || transform == nullptr)
    {
        // A status error can still leave a transform allocated, so it is destroyed before
        // throwing.
        if (transform != nullptr)
            VectorPrimitiveTable.destroyFft (&transform);

        refuse();
    }

    return transform;
}

// An empty window is never treated as constant; a single sample always is.
bool isConstant (const Vector<float>& coefficients) noexcept
{
    for (int i = 1; i < coefficients.size; ++i)
        if (coefficients.data[i] != coefficients.data[0])
            return false;

    return coefficients.size > 0;
}

// Amplitude gives 2 / sum; a window of four ones gives 2 / 4 = 0.5. Energy gives 2 / sqrt(sum of
// squares × blockSize × zeroPadFactor); four ones with factor 1 give 2 / sqrt(4 × 4) = 0.5. Any
// other method gives 1.
float scaleFor (FftNormalizationMethod::Enum method, const Vector<float>& window, int blockSize, int zeroPadFactor)
{
    if (method == FftNormalizationMethod::Amplitude)
    {
        float sum = 0.0f;

        for (int i = 0; i < window.size; ++i)
            sum += window.data[i];

        return 2.0f / sum;
    }

    if (method == FftNormalizationMethod::Energy)
    {
        float rms = 0.0f;
        VectorPrimitiveTable.rms (window.data, &rms, window.size);
        // rms² × n recovers the sum of squares from the RMS returned by the vector layer.
        const float sumOfSquares = rms * rms * static_cast<float> (window.size);
        return 2.0f / std::sqrt (sumOfSquares * (static_cast<float> (blockSize) * static_cast<float> (zeroPadFactor)));
    }

    return 1.0f;
}
} // namespace

FftBase::FftBase (int blockSize, int zeroPadFactor, WindowFunction windowFunctionToUse, FftNormalizationMethod::Enum method)
    : windowFunction (windowFunctionToUse)
    , normalizationMethod (method)
{
    // Checked before anything is allocated, so no transform exists yet to release.
    if (blockSize < 1 || zeroPadFactor < 1)
        refuse();

    window = Vector<float> (blockSize);

    if (windowFunction != nullptr)
        windowFunction (window);

    scale = scaleFor (method, window, blockSize, zeroPadFactor);

    // Folding the scale into the window normalizes the spectrum without a separate pass; None
    // keeps the window as filled.
    if (method == FftNormalizationMethod::Amplitude || method == FftNormalizationMethod::Energy)
        VectorPrimitiveTable.multiplyScalar (window.data, scale, window.size);

    // Example: four ones under Amplitude become four 0.5s, which are constant, so the transform
    // runs rectangular and spectrumScale becomes 0.5.
    const bool constantWindow = isConstant (window);
    fft = createTransform (blockSize, zeroPadFactor, constantWindow ? CkosfFFT_If::windowRectangular : CkosfFFT_If::windowZero);

    // A constructor that throws never runs its destructor, so the raw transform must be released
    // here before rethrowing.
    try
    {
        buffer = Vector<float> (fft->fftSize);

        if (constantWindow)
            spectrumScale = window.data[0];
        else
            fft->setWindow (window.data);
    }
    catch (...)
    {
        VectorPrimitiveTable.destroyFft (&fft);
        throw;
    }
}

FftBase::~FftBase()
{
    if (fft != nullptr)
        VectorPrimitiveTable.destroyFft (&fft);
}

int FftBase::getBlockSize() const noexcept { return fft->blockSize; }
int FftBase::getFftSize() const noexcept { return fft->fftSize; }
// Example: an fftSize of 8 gives 5 bins, and an fftSize of 9 also gives 5.
int FftBase::getNumBins() const noexcept { return fft->fftSize % 2 == 0 ? fft->fftSize / 2 + 1 : (fft->fftSize + 1) / 2; }

//==============================================================================
namespace FftParameters
{
// Defaults to 1, which means no zero padding; only values above 0 are accepted.
const OptionalParameter<int>& zeroPadFactor()
{
    static const OptionalParameter<int> descriptor ("zeroPadFactor", 1, descriptors::greaterThanZero());
    return descriptor;
}

const OptionalParameter<FftNormalizationMethod::Enum>& normalizationMethod()
{
    // Defaults to None and has no validator.
    static const OptionalParameter<FftNormalizationMethod::Enum> descriptor ("normalizationMethod", FftNormalizationMethod::None);
    return descriptor;
}

// The same order as read(), so declaration and reading stay in step.
std::array<std::reference_wrapper<const ParameterBase>, 4> declaredByBoth()
{
    return {descriptors::blockSize(), zeroPadFactor(), descriptors::analysisWindow(), normalizationMethod()};
}

Settings read (const ParameterMap& parameters, const AlgorithmBase* algorithm)
{
    Settings settings{};
    settings.blockSize = descriptors::blockSize().get (parameters, algorithm);
    settings.zeroPadFactor = zeroPadFactor().get (parameters, algorithm);
    settings.window = descriptors::analysisWindow().get (parameters, algorithm);
    settings.normalizationMethod = normalizationMethod().get (parameters, algorithm);
    return settings;
}
} // namespace FftParameters

} // namespace kostrel
