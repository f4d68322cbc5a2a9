#pragma once

#include "FftDomainAlgorithmWrapper.h"
#include "FrequencyAzimuthSeparator.h"
#include "StereoSeparationIf.h"
#include "WeightedOverlapAddWrapper.h"

#include "kostrel/framework/Algorithm.h"
#include "kostrel/framework/AlgorithmExtensions.h"
#include "kostrel/framework/ParameterMap.h"

namespace kostrel
{

/** The whole time-domain separation as one algorithm: stereo blocks of one hop (N/2
    samples) in, the kept part as stereo blocks of one hop out, N/2 samples later.

    Inside: weighted overlap-add (Hann analysis and synthesis windows, hop N/2) around an
    FFT-domain wrapper around a FrequencyAzimuthSeparator. Prepare it with makeParameters()
    (add or change entries as needed) and reset-after-prepare; then send the separator's
    run-time parameters ("selection", "selectionShouldBeInverted", "attenuationInDb",
    "transitionLength") through setParameter() and read its aux output
    "frequencyAndAzimuthPointInfos" through computeAuxOutput(). A reset restores the
    separator's default selection, so send the run-time values again after every prepare.

    Not thread-safe; processing allocates nothing.
*/
class StereoSeparationAlgorithm : public Algorithm<MultiChannel<Vector<float>>, MultiChannel<Vector<float>>>,
                                  public AlgorithmExtensions::IntroducesLatency
{
public:
    using Buffer = MultiChannel<Vector<float>>;

    StereoSeparationAlgorithm();
    ~StereoSeparationAlgorithm() override;

    /** The FFT length N for a sample rate: 2048 below 32000 Hz, 4096 below 64000, 8192 below
        128000, 16384 below 256000, else 32768. */
    static int fftLengthFor (float sampleRate) noexcept;

    /** The prepare-time parameters that make the chain work at this sample rate: the
        "Stereo" layout, blockSize N, hopSize N/2, Hann windows for the overlap-add (its
        analysis window under the wrapper's scoped key), a rectangular FFT window, amplitude
        normalisation, zeroPadFactor 1, "sampleRate" and "fftLength". */
    ParameterMap makeParameters (float sampleRate) const;

    /** Those of the overlap-add wrapper: one hop of two channels. */
    InputSpecification maxInputSpecification() const override;
    InputSpecification inputSpecification() const override;
    OutputSpecification maxOutputSpecification() const override;
    OutputSpecification outputSpecification() const override;

    /** N/2 once prepared; before the first preparation the framing has no channels yet and
        this throws AlgorithmExceptions::InvalidState. */
    int getLatency() const override;

protected:
    void processImpl (const Buffer& input, Buffer& output) override;

private:
    WeightedOverlapAddWrapper overlapAdd;
};

} // namespace kostrel
