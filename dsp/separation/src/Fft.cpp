/*
 * Computes the forward real FFT of one frame into a complex spectrum. It declares the four
 * descriptors it shares with Ifft. prepareImpl reads them and builds an Impl that owns the
 * transform, its window and a work buffer. Until it is prepared, sizes are unbounded and the
 * window getters throw. Each block is transformed into the packed buffer and then unpacked into
 * the bins, with a constant-window scale applied during unpacking.
 */
#include "kostrel/separation/Fft.h"

#include "FftParameters.h"

#include "kosf/CkosfFFT.h"

namespace kostrel
{

Fft::Fft (std::string nameOfInstance)
    : Algorithm ("Fft", std::move (nameOfInstance))
{
    for (const ParameterBase& descriptor : FftParameters::declaredByBoth())
        declareParameter (descriptor);
}

Fft::~Fft() = default;

NumElementsSpecification Fft::inputSpecification() const
{
    // Fixed sizes only exist once Impl does; before prepare any length is accepted.
    return impl != nullptr ? NumElementsSpecification::fixed (impl->getBlockSize()) : NumElementsSpecification::unbounded();
}

NumElementsSpecification Fft::outputSpecification() const
{
    return impl != nullptr ? NumElementsSpecification::fixed (impl->getNumBins()) : NumElementsSpecification::unbounded();
}

Result Fft::checkProcessArguments (const Vector<float>& input, const ComplexVector& output) const
{
    return Algorithm::checkProcessArguments (input, output);
}

const Vector<float>& Fft::getAnalysisWindow() const
{
    if (impl == nullptr)
        throw AlgorithmExceptions::InvalidState (this, "was not prepared");

    return impl->getWindow();
}

WindowFunction Fft::getAnalysisWindowFunction() const
{
    if (impl == nullptr)
        throw AlgorithmExceptions::InvalidState (this, "was not prepared");

    return impl->getWindowFunction();
}

void Fft::prepareImpl (const ParameterMap& parameters)
{
    // The settings are read before the old transform is dropped, so a read that throws leaves a
    // working Impl in place.
    const auto settings = FftParameters::read (parameters, this);

    // The old transform is released before the new one is built, so the two never exist at once;
    // if the constructor throws, impl stays empty.
    resetImpl();
    impl = std::make_unique<Impl> (settings.blockSize, settings.zeroPadFactor, settings.window, settings.normalizationMethod);
}

void Fft::resetImpl()
{
    impl.reset();
}

void Fft::processImpl (const Vector<float>& input, ComplexVector& output)
{
    // Assumes prepareImpl has run; impl is dereferenced without a check.
    auto& buffer = impl->getBuffer();
    impl->getTransform().forward (buffer.data, input.data);

    const float scale = impl->getSpectrumScale();

    // An exact 1 means no normalization to apply, so the packed data is unpacked as it is.
    if (scale == 1.0f)
    {
        output.fromPacked (buffer.data);
        return;
    }

    // The packed layout is the interleaved one with the Nyquist value in slot 1.
    const float* packed = buffer.data;
    float* bins = output.re;
    // Example: numBins 5 gives last 4; the loop copies indices 2 to 7 (bins 1 to 3), DC comes from
    // packed[0], and bin 4 (indices 8 and 9) takes the Nyquist value from packed[1].
    const int last = output.numBins - 1;

    // With fewer than two bins, no DC/Nyquist pair exists to unpack, so nothing is written.
    if (last < 1)
        return;

    for (int i = 2; i < 2 * last; ++i)
        bins[i] = packed[i] * scale;

    bins[0] = packed[0] * scale;
    bins[1] = 0.0f;
    bins[2 * last] = packed[1] * scale;
    bins[2 * last + 1] = 0.0f;
}

} // namespace kostrel
