#include "kostrel/separation/Fft.h"

#include "FftParameters.h"

#include "kosf/CkosfFFT.h"

namespace kostrel
{

Fft::Fft (std::string nameOfInstance)
    : Algorithm ("Fft", std::move (nameOfInstance))
{
    declareParameter (FftParameters::blockSize());
    declareParameter (FftParameters::zeroPadFactor());
    declareParameter (FftParameters::analysisWindow());
    declareParameter (FftParameters::normalizationMethod());
}

Fft::~Fft() = default;

NumElementsSpecification Fft::inputSpecification() const
{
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
    const int blockSize = FftParameters::blockSize().get (parameters, this);
    const int zeroPadFactor = FftParameters::zeroPadFactor().get (parameters, this);
    const auto window = FftParameters::analysisWindow().get (parameters, this);
    const auto method = FftParameters::normalizationMethod().get (parameters, this);

    resetImpl();
    impl = std::make_unique<Impl> (blockSize, zeroPadFactor, window, method);
}

void Fft::resetImpl()
{
    impl.reset();
}

void Fft::processImpl (const Vector<float>& input, ComplexVector& output)
{
    auto& buffer = impl->getBuffer();
    impl->getTransform().forward (buffer.data, input.data);
    output.fromPacked (buffer.data);
}

} // namespace kostrel
