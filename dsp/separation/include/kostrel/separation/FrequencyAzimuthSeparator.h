#pragma once

#include "AzimuthEstimator.h"
#include "MonoAmplitudeEstimator.h"
#include "SelectionGainCurve.h"
#include "StereoSeparationIf.h"

#include "kostrel/framework/Algorithm.h"

#include <string>
#include <utility>

namespace kostrel
{

/** The spectral heart of the separation: per FFT frame it takes the left and right spectra
    (numBins = fftLength/2 + 1 bins each, layout "Stereo") and writes both with every bin
    scaled by its gain, phases kept. The gain is the selection curve's at the bin's azimuth
    when the bin's frequency lies in the selected range [lower, upper), otherwise 0 (1 when
    the selection is inverted).

    Prepare-time parameters: "channelLayout" (the global "Stereo" layout), "sampleRate"
    (float > 0), "fftLength" (int > 0). Run-time parameters (each survives frames but not a
    reset, which restores the full frequency range, azimuth [-1, 1), 20 dB, transition 0.5,
    not inverted):
    - "selection" (StereoSeparationIf::FrequencyAzimuthRectangle): refused with
      std::invalid_argument when the frequencies leave [0, sampleRate/2] or the azimuths
      leave [-1, 1]; a reversed pair becomes an empty range at its first value.
    - "selectionShouldBeInverted" (bool), "attenuationInDb" (float >= 0),
      "transitionLength" (float >= 0).
    A value of the wrong type throws kostrel::bad_any_cast; NaN bounds, attenuations and
    transition lengths are refused like values out of range.

    Aux output "frequencyAndAzimuthPointInfos" (const StereoSeparationIf::PointInfoList*):
    one point per bin of the last frame; the list stays valid and unchanged until the next
    process, prepare, reset or release of this separator.

    The azimuths and combined magnitudes are those AzimuthEstimator and MonoAmplitudeEstimator
    (the two children) give, computed in one pass: for the selected frequencies while
    processing, for the other bins only when the aux output is asked for. Processing
    allocates nothing.
*/
class FrequencyAzimuthSeparator : public Algorithm<MultiChannel<ComplexVector>, MultiChannel<ComplexVector>>
{
public:
    using PointInfoList = StereoSeparationIf::PointInfoList;

    explicit FrequencyAzimuthSeparator (std::string nameOfInstance = {});
    ~FrequencyAzimuthSeparator() override;

    /** Restores the default selection and clears the work buffers. */
    void reset() override;

    /** Exactly numBins elements, layout "Stereo". */
    InputSpecification inputSpecification() const override;
    OutputSpecification outputSpecification() const override;

    int getNumBins() const noexcept { return numBins; }
    float getSampleRate() const noexcept { return sampleRate; }

    /** The centre frequency of every bin: i * sampleRate / fftLength. */
    const Vector<float>& getBinFrequencies() const noexcept { return binFrequencies; }

    /** The selected frequency range [lower, upper). */
    std::pair<float, float> getFrequencyRange() const noexcept { return frequencyRange; }
    bool isInverted() const noexcept { return inverted; }
    const SelectionGainCurve& getGainCurve() const noexcept { return gainCurve; }

protected:
    Result checkChildParameters (const ParameterMap& parameters, AlgorithmBase& child) const override;
    void prepareChild (const ParameterMap& parameters, AlgorithmBase& child) override;
    void prepareImpl (const ParameterMap& parameters) override;
    ResultWithFlag setParameterImpl (const std::string& parameterName, const any& value) override;
    any computeAuxOutputImpl (const std::string& outputName) override;
    void resetImpl() override;
    void processImpl (const MultiChannel<ComplexVector>& input, MultiChannel<ComplexVector>& output) override;

private:
    ParameterMap amplitudeEstimatorParameters (const ParameterMap& parameters) const;
    std::pair<int, int> selectedBins() const noexcept;
    void analyse (int fromBin, int toBin) noexcept;
    void computeGains (int fromBin, int toBin) noexcept;
    void applySelection (const StereoSeparationIf::FrequencyAzimuthRectangle& selection);

    float sampleRate = 0.0f;
    int numBins = 0;
    MultiChannel<Vector<float>> squaredMagnitudes; // per channel, |bin|^2 of the current frame
    AzimuthEstimator azimuthEstimator;
    Vector<float> azimuths;
    MonoAmplitudeEstimator amplitudeEstimator;
    Vector<float> amplitudes;
    std::pair<float, float> frequencyRange{0.0f, 0.0f};
    bool inverted = false;
    Vector<float> binFrequencies;
    SelectionGainCurve gainCurve;
    PointInfoList pointInfos;
    Vector<float> gains;

    // The gains need the azimuths of the selected bins only; those of the other bins, and
    // the combined magnitudes, are analysed when the aux output asks for them.
    std::pair<int, int> analysedBins{0, 0};
    bool allBinsAnalysed = true;
};

} // namespace kostrel
