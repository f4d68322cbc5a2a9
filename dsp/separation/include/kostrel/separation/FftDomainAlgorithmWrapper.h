#pragma once

#include "Fft.h"
#include "Ifft.h"

#include "kostrel/framework/Algorithm.h"
#include "kostrel/framework/AlgorithmExtensions.h"
#include "kostrel/framework/AlgorithmWrapper.h"
#include "kostrel/framework/MultiMonoAlgorithmWrapper.h"

#include <string>

namespace kostrel
{

/** Lets a spectral algorithm work on multichannel frames: every channel of a frame is
    transformed to a spectrum, the wrapped algorithm gets all channels' spectra together, and
    its output spectra are transformed back into frames. One Fft and one Ifft serve every
    channel, one channel after the other. Adds no latency of its own.

    Prepare-time parameters: "channelLayout" plus those of Fft and Ifft. Set the wrapped
    algorithm (from MultiChannel<ComplexVector> to the same) before preparing; it is prepared
    after both spectrum buffers exist. Processing allocates nothing.
*/
class FftDomainAlgorithmWrapper : public Algorithm<MultiChannel<Vector<float>>, MultiChannel<Vector<float>>>,
                                  public AlgorithmWrapper<MultiChannel<ComplexVector>, MultiChannel<ComplexVector>>,
                                  public AlgorithmExtensions::AppliesAnalysisWindow,
                                  public AlgorithmExtensions::IntroducesLatency
{
public:
    using Buffer = MultiChannel<Vector<float>>;
    using Spectra = MultiChannel<ComplexVector>;

    explicit FftDomainAlgorithmWrapper (std::string nameOfInstance = {});
    ~FftDomainAlgorithmWrapper() override;

    using AlgorithmBase::release;

    /** The per-channel forward transform's specification. */
    InputSpecification inputSpecification() const override;

    /** The per-channel inverse transform's specification. */
    OutputSpecification outputSpecification() const override;

    /** The forward transform's; throws "was not prepared" before preparation. */
    const Vector<float>& getAnalysisWindow() const override;

    /** The wrapped algorithm's latency. */
    int getLatency() const override;

    /** The spectra given to the wrapped algorithm, and what it wrote. */
    const Spectra& getSpectra() const noexcept { return spectra; }
    const Spectra& getProcessedSpectra() const noexcept { return processedSpectra; }

protected:
    Result checkParameters (const ParameterMap& parameters) const override;
    Result checkChildParameters (const ParameterMap& parameters, AlgorithmBase& child) const override;
    void prepareChild (const ParameterMap& parameters, AlgorithmBase& child) override;
    void processImpl (const Buffer& input, Buffer& output) override;

private:
    Fft fft;
    Ifft ifft;
    MultiMonoAlgorithmWrapper<Vector<float>, ComplexVector> fftPerChannel;
    MultiMonoAlgorithmWrapper<ComplexVector, Vector<float>> ifftPerChannel;
    Spectra spectra;
    Spectra processedSpectra;
};

} // namespace kostrel
