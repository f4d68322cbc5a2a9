/*
 * Attenuates or keeps stereo spectral bins according to a rectangle in frequency and azimuth. Each
 * block squares both channels' magnitudes. It then finds the run of bins whose frequency lies in
 * the selected range, estimates azimuth and amplitude for that run only, and gets gains from the
 * gain curve over those azimuths. Bins outside the run get 0, or 1 when inverted. Both channels
 * are scaled by those gains. Runtime parameters move the rectangle and shape the curve. The
 * point-info aux output first analyses the bins a block skipped, then reports every bin. The
 * amplitude estimator child is prepared from its own derived parameter map.
 */
#include "kostrel/separation/FrequencyAzimuthSeparator.h"

#include "BinKernels.h"
#include "Descriptors.h"

#include "kosf/VectorPrimitiveTable.h"
#include "kostrel/framework/MultiChannelLayout.h"

#include <algorithm>
#include <stdexcept>

namespace kostrel
{

namespace
{
using Rectangle = StereoSeparationIf::FrequencyAzimuthRectangle;
using PointInfoPointer = const StereoSeparationIf::PointInfoList*;

// Only the stereo layout passes, since processing reads exactly channels 0 and 1.
const Parameter<ChannelLayoutRef>& layoutParameter()
{
    static const Parameter<ChannelLayoutRef> descriptor (
        "channelLayout", std::make_unique<IsEqualTo<ChannelLayoutRef>> (ChannelLayoutRef (ChannelLayouts::stereo())));
    return descriptor;
}

const Parameter<float>& sampleRateParameter()
{
    static const Parameter<float> descriptor ("sampleRate", std::make_unique<IsGreaterThan<float>> (0.0f));
    return descriptor;
}

const Parameter<int>& fftLengthParameter()
{
    static const Parameter<int> descriptor ("fftLength", descriptors::greaterThanZero());
    return descriptor;
}

// The four runtime parameters below have no validators; applySelection checks the rectangle
// itself.
const Parameter<Rectangle>& selectionParameter()
{
    static const Parameter<Rectangle> descriptor ("selection");
    return descriptor;
}

const Parameter<bool>& invertedParameter()
{
    static const Parameter<bool> descriptor ("selectionShouldBeInverted");
    return descriptor;
}

const Parameter<float>& attenuationParameter()
{
    static const Parameter<float> descriptor ("attenuationInDb");
    return descriptor;
}

const Parameter<float>& transitionLengthParameter()
{
    static const Parameter<float> descriptor ("transitionLength");
    return descriptor;
}

// The output is a pointer into this separator's own list, which the next call overwrites and the
// next prepare reallocates.
const Parameter<PointInfoPointer>& pointInfosOutput()
{
    static const Parameter<PointInfoPointer> descriptor ("frequencyAndAzimuthPointInfos");
    return descriptor;
}

// Sizes below 1 give an empty vector rather than a request for zero or fewer elements.
Vector<float> zeroedVector (int size)
{
    return size >= 1 ? Vector<float> (size) : Vector<float>();
}

void zero (Vector<float>& vector) noexcept
{
    VectorPrimitiveTable.zero (vector.data, vector.size);
}

// The range is half-open: with range [0, 1), the value 1 is not within.
bool isWithin (const std::pair<float, float>& range, float x) noexcept
{
    return range.first <= x && x < range.second;
}
} // namespace

FrequencyAzimuthSeparator::FrequencyAzimuthSeparator (std::string nameOfInstance)
    : Algorithm ("FrequencyAzimuthSeparator", std::move (nameOfInstance))
{
    addChild (&azimuthEstimator, LinkOptions{false, false});
    addChild (&amplitudeEstimator, LinkOptions{false, false});

    declareParameter (layoutParameter());
    declareParameter (sampleRateParameter());
    declareParameter (fftLengthParameter());
    declareRuntimeParameter (selectionParameter());
    declareRuntimeParameter (invertedParameter());
    declareRuntimeParameter (attenuationParameter());
    declareRuntimeParameter (transitionLengthParameter());
    declareAuxOutput (pointInfosOutput());
}

FrequencyAzimuthSeparator::~FrequencyAzimuthSeparator() = default;

//==============================================================================
ParameterMap FrequencyAzimuthSeparator::amplitudeEstimatorParameters (const ParameterMap& parameters) const
{
    // Example: an fftLength of 1024 gives 513 magnitudes, and 1023 gives 512.
    const int fftLength = fftLengthParameter().get (parameters, this);
    return {{"magnitudeVectorLength", any (fftLength / 2 + 1)}};
}

Result FrequencyAzimuthSeparator::checkChildParameters (const ParameterMap& parameters, AlgorithmBase& child) const
{
    if (&child != &amplitudeEstimator)
        return Algorithm::checkChildParameters (parameters, child);

    // A missing or refused "fftLength" is reported by this separator's own check.
    if (!fftLengthParameter().check (parameters, this).isOk())
        return Result (true);

    return child.checkPrepare (amplitudeEstimatorParameters (parameters));
}

void FrequencyAzimuthSeparator::prepareChild (const ParameterMap& parameters, AlgorithmBase& child)
{
    if (&child != &amplitudeEstimator)
    {
        Algorithm::prepareChild (parameters, child);
        return;
    }

    // The child never sees the separator's map, only the derived "magnitudeVectorLength".
    child.prepare (amplitudeEstimatorParameters (parameters), true);
}

void FrequencyAzimuthSeparator::prepareImpl (const ParameterMap& parameters)
{
    const float newSampleRate = sampleRateParameter().get (parameters, this);
    const int fftLength = fftLengthParameter().get (parameters, this);
    const int newNumBins = fftLength / 2 + 1;

    squaredMagnitudes.setLayout (ChannelLayouts::stereo());
    squaredMagnitudes.allocate (NumElementsSpecification::fixed (newNumBins));

    azimuths = Vector<float>();
    amplitudes = Vector<float>();
    azimuths = zeroedVector (newNumBins);
    amplitudes = zeroedVector (newNumBins);

    binFrequencies = zeroedVector (newNumBins);

    for (int i = 0; i < newNumBins; ++i)
        binFrequencies.data[i] = static_cast<float> (i);

    // Bin i lies at i × sampleRate / fftLength; at 48000 Hz with 1024 points, bin 1 is 46.875 Hz
    // and bin 512 is 24000 Hz.
    VectorPrimitiveTable.multiplyScalar (binFrequencies.data, newSampleRate / static_cast<float> (fftLength), newNumBins);

    pointInfos.assign (static_cast<std::size_t> (newNumBins), StereoSeparationIf::FrequencyAzimuthPointInfo{});
    gains = zeroedVector (newNumBins);

    // Stored last, after every allocation has succeeded.
    sampleRate = newSampleRate;
    numBins = newNumBins;
}

void FrequencyAzimuthSeparator::reset()
{
    for (int c = 0; c < squaredMagnitudes.getNumChannels(); ++c)
    {
        auto channel = squaredMagnitudes.channel (c);
        zero (channel);
    }

    zero (azimuths);
    zero (amplitudes);
    zero (gains);
    analysedBins = {0, 0};
    // Everything was just zeroed, so the skipped-bin pass in computeAuxOutputImpl has nothing to
    // do.
    allBinsAnalysed = true;

    // The max keeps the range non-negative when sampleRate is still 0; the upper end is exclusive,
    // so a bin exactly at sampleRate / 2 falls outside the run.
    frequencyRange = {0.0f, std::max (sampleRate * 0.5f, 0.0f)};
    inverted = false;
    gainCurve = SelectionGainCurve ({-1.0f, 1.0f}, 20.0f, 0.5f, false);
}

void FrequencyAzimuthSeparator::resetImpl()
{
    azimuths = Vector<float>();
    amplitudes = Vector<float>();
    binFrequencies = Vector<float>();
    gains = Vector<float>();
    numBins = 0;
    analysedBins = {0, 0};
    allBinsAnalysed = true;

    // An empty layout with 0 elements releases the magnitude buffers while the object stays usable
    // for the next prepare.
    squaredMagnitudes.setLayout (ChannelLayouts::empty());
    squaredMagnitudes.allocate (NumElementsSpecification::fixed (0));
}

FrequencyAzimuthSeparator::InputSpecification FrequencyAzimuthSeparator::inputSpecification() const
{
    // The input and output specifications are identical: stereo, with fftLength / 2 + 1 bins.
    return InputSpecification (ChannelLayouts::stereo(), NumElementsSpecification::fixed (numBins));
}

FrequencyAzimuthSeparator::OutputSpecification FrequencyAzimuthSeparator::outputSpecification() const
{
    return inputSpecification();
}

//==============================================================================
void FrequencyAzimuthSeparator::applySelection (const Rectangle& selection)
{
    const float fLo = selection.m_FrequencyRange.min;
    const float fHi = selection.m_FrequencyRange.max;
    const float aL = selection.m_AzimuthRange.min;
    const float aR = selection.m_AzimuthRange.max;

    // Written so that a NaN bound fails the test too: it lies within no range.
    if (!(fLo >= 0.0f) || !(fHi <= sampleRate * 0.5f))
        throw std::invalid_argument ("m_FrequencyRange must lie entirely within [0, sampleRate/2]");

    if (!(aL >= -1.0f) || !(aR <= 1.0f))
        throw std::invalid_argument ("m_AzimuthRange must lie entirely within [-1, 1]");

    // Both checks come before any change, so a throw leaves the old selection. A reversed bound
    // collapses to an empty range; fLo 1000 with fHi 500 gives [1000, 1000), which selects no bin.
    gainCurve.setRange ({aL, std::max (aL, aR)});
    frequencyRange = {fLo, std::max (fLo, fHi)};
}

ResultWithFlag FrequencyAzimuthSeparator::setParameterImpl (const std::string& parameterName, const any& value)
{
    // Names this separator does not handle return the single-argument result; handled ones return
    // with the second argument true.
    if (parameterName == selectionParameter().getName())
        applySelection (value.get<Rectangle>());
    else if (parameterName == invertedParameter().getName())
    {
        const bool shouldBeInverted = value.get<bool>();
        gainCurve.setInverted (shouldBeInverted);
        // Kept beside the curve because computeGains needs it to choose the gain for bins outside
        // the run.
        inverted = shouldBeInverted;
    }
    else if (parameterName == attenuationParameter().getName())
        gainCurve.setAttenuationInDb (value.get<float>());
    else if (parameterName == transitionLengthParameter().getName())
        gainCurve.setTransitionLength (value.get<float>());
    else
        return ResultWithFlag (true);

    return ResultWithFlag (Result (true), true);
}

any FrequencyAzimuthSeparator::computeAuxOutputImpl (const std::string& outputName)
{
    if (outputName != pointInfosOutput().getName())
        return {};

    // processImpl analysed only the selected run. Example: with 513 bins and a run {10, 200}, bins
    // 0 to 9 and 200 to 512 are analysed here.
    if (!allBinsAnalysed)
    {
        analyse (0, analysedBins.first);
        analyse (analysedBins.second, numBins);
        allBinsAnalysed = true;
    }

    const auto azimuthRange = gainCurve.getRange();
    const auto count = std::min (static_cast<int> (pointInfos.size()), numBins);

    for (int i = 0; i < count; ++i)
    {
        const float frequency = binFrequencies.data[i];
        const float azimuth = azimuths.data[i];
        // Selected means within both half-open ranges, the curve's azimuth range and
        // frequencyRange.
        pointInfos[static_cast<std::size_t> (i)] = {frequency, azimuth,
                                                    isWithin (azimuthRange, azimuth) && isWithin (frequencyRange, frequency),
                                                    amplitudes.data[i]};
    }

    return any (static_cast<PointInfoPointer> (&pointInfos));
}

//==============================================================================
std::pair<int, int> FrequencyAzimuthSeparator::selectedBins() const noexcept
{
    // The bin frequencies rise with the index, so the selected ones form one run.
    const auto* first = binFrequencies.data;
    const auto* last = first + numBins;
    // The negated test treats a NaN frequency as below the range. Example: at 48000 Hz and 1024
    // points with a range of [1000, 2000), bin 21 is 984.375 Hz and bin 22 is 1031.25, while bin
    // 42 is 1968.75 and bin 43 is 2015.625, so this returns {22, 43}.
    const auto* runStart = std::partition_point (first, last, [this] (float f)
                                                 { return !(f >= frequencyRange.first); });
    const auto* runEnd = std::partition_point (runStart, last, [this] (float f)
                                               { return f < frequencyRange.second; });
    return {static_cast<int> (runStart - first), static_cast<int> (runEnd - first)};
}

void FrequencyAzimuthSeparator::analyse (int fromBin, int toBin) noexcept
{
    // An empty run, such as one from a collapsed range, analyses nothing.
    if (fromBin >= toBin)
        return;

    const auto left = squaredMagnitudes.channel (0);
    const auto right = squaredMagnitudes.channel (1);
    binkernels::analyseBins (left.data + fromBin, right.data + fromBin, azimuths.data + fromBin, amplitudes.data + fromBin, toBin - fromBin);
}

void FrequencyAzimuthSeparator::computeGains (int fromBin, int toBin) noexcept
{
    // Inverted selection keeps what lies outside the run and lets the curve treat the inside.
    const float outside = inverted ? 1.0f : 0.0f;
    std::fill (gains.data, gains.data + fromBin, outside);
    std::fill (gains.data + toBin, gains.data + numBins, outside);
    // The curve sees only the selected run's azimuths; the fills above cover every other bin.
    gainCurve.getGains (azimuths.data + fromBin, gains.data + fromBin, toBin - fromBin);
}

void FrequencyAzimuthSeparator::processImpl (const MultiChannel<ComplexVector>& input, MultiChannel<ComplexVector>& output)
{
    for (int c = 0; c < 2; ++c)
    {
        const auto spectrum = input.channel (c);
        const auto squares = squaredMagnitudes.channel (c);
        // Squared magnitudes are written for no more bins than the input spectrum holds.
        binkernels::squaredMagnitudes (spectrum.re, squares.data, std::min (numBins, spectrum.numBins));
    }

    const auto selected = selectedBins();
    analyse (selected.first, selected.second);
    analysedBins = selected;
    // Recording the run lets computeAuxOutputImpl analyse exactly the bins this block skipped.
    allBinsAnalysed = selected.first == 0 && selected.second == numBins;

    computeGains (selected.first, selected.second);

    // Rebuilding each channel from cos/sin of the bin's azimuth angle times the gain-weighted
    // combined magnitude gives back |L| g and |R| g with the input's phases: the same as
    // scaling every bin by its gain, without the transcendental functions.
    for (int c = 0; c < 2; ++c)
    {
        const auto in = input.channel (c);
        auto out = output.channel (c);
        // The count is limited by all three lengths, so a shorter input or output never overruns.
        binkernels::scaleBins (in.re, out.re, gains.data, std::min (numBins, std::min (in.numBins, out.numBins)));
    }
}

} // namespace kostrel
