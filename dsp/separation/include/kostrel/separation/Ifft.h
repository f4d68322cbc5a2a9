#pragma once

#include "FftBase.h"

#include "kostrel/framework/Algorithm.h"

#include <memory>
#include <string>

namespace kostrel
{

/** A spectrum of fftSize/2 + 1 bins back to blockSize samples, undoing the normalisation of
    an Fft prepared with the same parameters: Ifft (Fft (x)) = x times the un-normalised
    analysis window.

    Prepare-time parameters and failures as for Fft. Processing allocates nothing.
*/
class Ifft : public Algorithm<ComplexVector, Vector<float>>
{
public:
    class Impl : public FftBase
    {
    public:
        using FftBase::FftBase;
    };

    explicit Ifft (std::string nameOfInstance = {});
    ~Ifft() override;

    /** Exactly the number of bins when prepared, else unbounded. */
    NumElementsSpecification inputSpecification() const override;

    /** Exactly blockSize samples when prepared, else unbounded. */
    NumElementsSpecification outputSpecification() const override;

    Result checkProcessArguments (const ComplexVector& input, const Vector<float>& output) const override;

    /** The transform of the last preparation, or nullptr. */
    const Impl* getImpl() const noexcept { return impl.get(); }

protected:
    void prepareImpl (const ParameterMap& parameters) override;
    void resetImpl() override;
    void processImpl (const ComplexVector& input, Vector<float>& output) override;

private:
    std::unique_ptr<Impl> impl;
};

} // namespace kostrel
