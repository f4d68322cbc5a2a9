/*
 * Builds a fixed stereo chain in which overlapAdd carries an FFT-domain wrapper around a
 * FrequencyAzimuthSeparator. Processing, specifications and latency are all forwarded to
 * overlapAdd. makeParameters derives the whole parameter set from one sample rate.
 */
#include "kostrel/separation/StereoSeparationAlgorithm.h"

#include "kostrel/separation/FftBase.h"
#include "kostrel/separation/WindowFunctions.h"

#include "kostrel/framework/MultiChannelLayout.h"
#include "kostrel/framework/Parameter.h"

#include <memory>

namespace kostrel
{

namespace
{
const Parameter<float>& sampleRateParameter()
{
    static const Parameter<float> descriptor ("sampleRate");
    return descriptor;
}
} // namespace

StereoSeparationAlgorithm::StereoSeparationAlgorithm()
    : Algorithm ("StereoSeparationAlgorithm", std::string())
    , overlapAdd (std::string())
{
    // The inner pieces are moved into their wrappers, and the chain is complete before overlapAdd
    // is registered as a child.
    auto spectralDomain = std::make_unique<FftDomainAlgorithmWrapper> (std::string());
    spectralDomain->setAlgorithm (std::make_unique<FrequencyAzimuthSeparator> (std::string()));
    overlapAdd.setAlgorithm (std::move (spectralDomain));

    addChild (&overlapAdd);
    declareParameter (sampleRateParameter());
}

StereoSeparationAlgorithm::~StereoSeparationAlgorithm() = default;

// The length doubles as the rate crosses each threshold: 44100 and 48000 give 4096, 96000 gives
// 8192, and anything below 32000 gives 2048.
int StereoSeparationAlgorithm::fftLengthFor (float sampleRate) noexcept
{
    if (sampleRate < 32000.0f)
        return 2048;

    if (sampleRate < 64000.0f)
        return 4096;

    if (sampleRate < 128000.0f)
        return 8192;

    if (sampleRate < 256000.0f)
        return 16384;

    return 32768;
}

ParameterMap StereoSeparationAlgorithm::makeParameters (float sampleRate) const
{
    const int fftLength = fftLengthFor (sampleRate);
    const auto hann = static_cast<WindowFunction> (&makeHannWindow);
    const auto rectangular = static_cast<WindowFunction> (&makeRectangularWindow);

    ParameterMap parameters;
    // The channel layout is stereo whatever the rate.
    parameters["channelLayout"] = any (ChannelLayoutRef (ChannelLayouts::stereo()));
    parameters["blockSize"] = any (fftLength);
    // Hops of half the frame length make successive frames overlap by half.
    parameters["hopSize"] = any (fftLength / 2);
    // The key qualified by overlapAdd gives it a Hann analysis window, apart from the plain
    // analysisWindow entry below, which is rectangular.
    parameters[instanceKey (overlapAdd, "analysisWindow")] = any (hann);
    parameters["synthesisWindow"] = any (hann);
    parameters["zeroPadFactor"] = any (1);
    parameters["analysisWindow"] = any (rectangular);
    parameters["normalizationMethod"] = any (FftNormalizationMethod::Amplitude);
    parameters["sampleRate"] = any (sampleRate);
    parameters["fftLength"] = any (fftLength);
    return parameters;
}

StereoSeparationAlgorithm::InputSpecification StereoSeparationAlgorithm::maxInputSpecification() const
{
    return overlapAdd.maxInputSpecification();
}

StereoSeparationAlgorithm::InputSpecification StereoSeparationAlgorithm::inputSpecification() const
{
    return overlapAdd.inputSpecification();
}

StereoSeparationAlgorithm::OutputSpecification StereoSeparationAlgorithm::maxOutputSpecification() const
{
    return overlapAdd.maxOutputSpecification();
}

StereoSeparationAlgorithm::OutputSpecification StereoSeparationAlgorithm::outputSpecification() const
{
    return overlapAdd.outputSpecification();
}

int StereoSeparationAlgorithm::getLatency() const
{
    return overlapAdd.getLatency();
}

void StereoSeparationAlgorithm::processImpl (const Buffer& input, Buffer& output)
{
    overlapAdd.process (input, output);
}

} // namespace kostrel
