/*
 * Turns a spectrum of interleaved real and imaginary bins back into a block of samples. It repacks
 * the bins into the transform's buffer and scales them by 1 / fftSize and 1 / the Impl's scale
 * along the way; sizes and transform belong to the Impl that prepareImpl builds.
 */
#include "kostrel/separation/Ifft.h"

#include "FftParameters.h"

#include "kosf/CkosfFFT.h"

#include <algorithm>

namespace kostrel
{

Ifft::Ifft (std::string nameOfInstance)
    : Algorithm ("Ifft", std::move (nameOfInstance))
{
    for (const ParameterBase& descriptor : FftParameters::declaredByBoth())
        declareParameter (descriptor);
}

Ifft::~Ifft() = default;

NumElementsSpecification Ifft::inputSpecification() const
{
    // Before prepareImpl there is no Impl, so both sizes are unbounded.
    return impl != nullptr ? NumElementsSpecification::fixed (impl->getNumBins()) : NumElementsSpecification::unbounded();
}

NumElementsSpecification Ifft::outputSpecification() const
{
    return impl != nullptr ? NumElementsSpecification::fixed (impl->getBlockSize()) : NumElementsSpecification::unbounded();
}

Result Ifft::checkProcessArguments (const ComplexVector& input, const Vector<float>& output) const
{
    return Algorithm::checkProcessArguments (input, output);
}

void Ifft::prepareImpl (const ParameterMap& parameters)
{
    const auto settings = FftParameters::read (parameters, this);

    // Freeing the old Impl first leaves impl null if building the new one throws.
    resetImpl();
    impl = std::make_unique<Impl> (settings.blockSize, settings.zeroPadFactor, settings.window, settings.normalizationMethod);
}

void Ifft::resetImpl()
{
    impl.reset();
}

void Ifft::processImpl (const ComplexVector& input, Vector<float>& output)
{
    auto& buffer = impl->getBuffer();
    const int fftSize = impl->getFftSize();
    // E.g. fftSize 8 and scale 2 give a factor of 1/16.
    const float factor = (1.0f / static_cast<float> (fftSize)) * (1.0f / impl->getScale());

    // The packed layout is the interleaved one with the Nyquist value in slot 1; converting
    // and scaling in one pass gives the same values as converting, then scaling.
    const float* bins = input.re;
    float* packed = buffer.data;
    // E.g. 5 bins give last 4: packed[1] takes bins[8], the Nyquist real part, and slots 2 to 7
    // take bins[2] to bins[7], so bins[1] and bins[9] are not carried over.
    const int last = input.numBins - 1;

    if (last >= 1)
    {
        packed[0] = bins[0] * factor;
        packed[1] = bins[2 * last] * factor;

        for (int i = 2; i < 2 * last; ++i)
            packed[i] = bins[i] * factor;
    }

    // Slots past the packed values are scaled where they stand, and so is the whole buffer when
    // there is one bin or none.
    for (int i = 2 * std::max (last, 0); i < fftSize; ++i)
        packed[i] *= factor;

    impl->getTransform().inverse (output.data, buffer.data);
}

} // namespace kostrel
