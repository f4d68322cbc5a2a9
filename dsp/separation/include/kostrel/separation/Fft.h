#pragma once

#include "FftBase.h"

#include "kostrel/framework/Algorithm.h"
#include "kostrel/framework/AlgorithmExtensions.h"

#include <memory>
#include <string>

namespace kostrel
{

/** One channel's frame of blockSize samples to a spectrum of fftSize/2 + 1 bins
    (fftSize = blockSize * zeroPadFactor), after multiplying the frame by the normalised
    analysis window.

    Prepare-time parameters: "blockSize" (int > 0, required), "zeroPadFactor" (int > 0,
    default 1), "analysisWindow" (window function, required), "normalizationMethod"
    (FftNormalizationMethod::Enum, default None). Preparing throws std::runtime_error
    "Could not instantiate FFT!" for sizes the vector layer cannot transform. A reset
    rebuilds the transform. Processing allocates nothing.
*/
class Fft : public Algorithm<Vector<float>, ComplexVector>,
            public AlgorithmExtensions::AppliesAnalysisWindow
{
public:
    class Impl : public FftBase
    {
    public:
        using FftBase::FftBase;
    };

    explicit Fft (std::string nameOfInstance = {});
    ~Fft() override;

    /** Exactly blockSize samples when prepared, else unbounded. */
    NumElementsSpecification inputSpecification() const override;

    /** Exactly the number of bins when prepared, else unbounded. */
    NumElementsSpecification outputSpecification() const override;

    Result checkProcessArguments (const Vector<float>& input, const ComplexVector& output) const override;

    /** The normalised window the frame is multiplied with; throws
        AlgorithmExceptions::InvalidState "was not prepared" before preparation. */
    const Vector<float>& getAnalysisWindow() const override;

    /** The window function of the last preparation; throws like getAnalysisWindow(). */
    WindowFunction getAnalysisWindowFunction() const;

    /** The transform of the last preparation, or nullptr. */
    const Impl* getImpl() const noexcept { return impl.get(); }

protected:
    void prepareImpl (const ParameterMap& parameters) override;
    void resetImpl() override;
    void processImpl (const Vector<float>& input, ComplexVector& output) override;

private:
    std::unique_ptr<Impl> impl;
};

} // namespace kostrel
