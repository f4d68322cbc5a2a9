/*
 * Tests FrequencyAzimuthSeparator, which takes a stereo spectrum and keeps, attenuates or zeroes
 * each bin according to where its frequency and azimuth fall relative to a selection rectangle. It
 * also exposes per-bin point information as an auxiliary output. StereoSpectrum builds seeded test
 * spectra, and pointsOf reads the points after a frame. The main test compares every output bin
 * against tova::test::literalSeparation, driven by a LiteralGainCurve set up like the separator.
 * The remaining tests pin down selection edges, inversion, parameter checks, reset, bin
 * frequencies, the order prepare, process, computeAuxOutput, preparation refusals and the child
 * estimators.
 */
#include "ReferenceSeparator.h"
#include "SeparationTestSupport.h"

#include "kostrel/separation/FrequencyAzimuthSeparator.h"

#include "kostrel/framework/AlgorithmExceptions.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

using namespace kostrel;
using tova::test::Spectra;
using Rectangle = StereoSeparationIf::FrequencyAzimuthRectangle;
using PointInfos = const StereoSeparationIf::PointInfoList*;

namespace
{

// These are the three parameters prepare needs; later tests remove or change one of them to check
// the refusals.
ParameterMap separatorParameters (float sampleRate, int fftLength)
{
    return {{"channelLayout", any (ChannelLayoutRef (ChannelLayouts::stereo()))},
            {"sampleRate", any (sampleRate)},
            {"fftLength", any (fftLength)}};
}

// Takes the frequency range in Hz first, then the azimuth range.
Rectangle rectangle (float fLo, float fHi, float aL, float aR) { return {FloatRange (fLo, fHi), FloatRange (aL, aR)}; }

/** A stereo spectrum pair with a test case per bin: random levels and pans, silent bins,
    hard-panned bins and bins of equal level. */
struct StereoSpectrum
{
    // Each bin's combined magnitude is 10^level, between 1e-3 and 1e3. It is split between the
    // channels as the cos and sin of the pan angle, so l^2 + r^2 equals the magnitude squared, and
    // each channel gets its own random phase.
    explicit StereoSpectrum (int numBins, unsigned seed = 1)
    {
        buffer.setLayout (ChannelLayouts::stereo());
        buffer.allocate (NumElementsSpecification::fixed (numBins));
        std::mt19937 random (seed);
        std::uniform_real_distribution<float> level (-3.0f, 3.0f), pan (0.0f, 1.5707964f), phase (-3.1f, 3.1f);

        for (int k = 0; k < numBins; ++k)
        {
            const float magnitude = std::pow (10.0f, level (random));
            float angle = pan (random);

            // Every 11th bin from 3 is forced hard left, every 13th bin from 5 hard right, and
            // every 17th bin from 2 silent in both channels. Where these rules meet, silence wins.
            if (k % 11 == 3)
                angle = 0.0f; // left only

            if (k % 13 == 5)
                angle = 1.5707964f; // right only

            const float l = k % 17 == 2 ? 0.0f : magnitude * std::cos (angle);
            const float r = k % 17 == 2 ? 0.0f : magnitude * std::sin (angle);
            const auto leftBin = std::polar (l, phase (random));
            const auto rightBin = std::polar (r, phase (random));
            buffer.channel (0)[k].re = leftBin.real();
            buffer.channel (0)[k].im = leftBin.imag();
            buffer.channel (1)[k].re = rightBin.real();
            buffer.channel (1)[k].im = rightBin.imag();
        }
    }

    // Copies one channel out as std::complex values for the reference computation.
    std::vector<std::complex<float>> channel (int c) const
    {
        std::vector<std::complex<float>> bins;

        for (int k = 0; k < buffer.getSectionLength(); ++k)
            bins.emplace_back (buffer.channel (c)[k].re, buffer.channel (c)[k].im);

        return bins;
    }

    Spectra buffer;
};

void sizeOutput (Spectra& output, int numBins)
{
    output.setLayout (ChannelLayouts::stereo());
    output.allocate (NumElementsSpecification::fixed (numBins));
}

// Checks that the points are available with the expected pointer type before dereferencing what
// computeAuxOutput returns.
const StereoSeparationIf::PointInfoList& pointsOf (FrequencyAzimuthSeparator& separator)
{
    const auto check = separator.checkAuxOutput ("frequencyAndAzimuthPointInfos", &typeid (PointInfos));
    EXPECT_TRUE (check.result.isOk()) << check.result.toString();
    return *separator.computeAuxOutput ("frequencyAndAzimuthPointInfos").get<PointInfos>();
}

// One row of the comparison table: a label for failure messages, the rectangle, the inversion
// flag, and the gain curve's attenuation and transition.
struct Selection
{
    const char* what;
    Rectangle rectangle;
    bool inverted;
    float attenuation, transition;
};

} // namespace

TEST (FrequencyAzimuthSeparator, OutputEqualsTheLiteralSynthesisWithinFloatRounding)
{
    const float sampleRate = 48000.0f;
    // At 48 kHz, 4096 samples give 2049 bins spaced 11.71875 Hz apart.
    const int fftLength = 4096, numBins = 2049;

    // The rows cover an interior rectangle and its inversion, the whole plane, and a zero
    // transition. They also cover a zero-width line in both ranges, reversed azimuths, and a
    // rectangle one bin spacing wide at the lowest frequencies near hard left.
    const Selection selections[] = {
        {"middle of the plane", rectangle (3000.0f, 9000.0f, -0.5f, 0.5f), false, 30.0f, 0.25f},
        {"middle inverted", rectangle (3000.0f, 9000.0f, -0.5f, 0.5f), true, 30.0f, 0.25f},
        {"full rectangle", rectangle (0.0f, 24000.0f, -1.0f, 1.0f), false, 30.0f, 0.25f},
        {"hard edges", rectangle (100.0f, 20000.0f, -0.2f, 0.7f), false, 60.0f, 0.0f},
        {"a thin line", rectangle (500.0f, 500.0f, 0.3f, 0.3f), true, 12.0f, 0.6f},
        {"reversed azimuths", rectangle (0.0f, 24000.0f, 0.4f, -0.4f), false, 30.0f, 0.5f},
        {"left edge", rectangle (0.0f, 11.71875f, -1.0f, -0.9f), false, 200.0f, 1.0f},
    };

    for (const auto level : tova::test::kernelLevels())
        for (const auto& s : selections)
        {
            const tova::test::ScopedKernelLevel kernels (level);
            FrequencyAzimuthSeparator separator;
            separator.prepare (separatorParameters (sampleRate, fftLength), true);
            // Each runtime parameter of the row must be accepted before the frame is processed.
            ASSERT_TRUE (separator.setParameter ("attenuationInDb", any (s.attenuation)).isOk());
            ASSERT_TRUE (separator.setParameter ("transitionLength", any (s.transition)).isOk());
            ASSERT_TRUE (separator.setParameter ("selection", any (s.rectangle)).isOk());
            ASSERT_TRUE (separator.setParameter ("selectionShouldBeInverted", any (s.inverted)).isOk());

            const StereoSpectrum input (numBins);
            Spectra output;
            sizeOutput (output, numBins);
            separator.process (input.buffer, output);

            tova::test::LiteralGainCurve curve;
            const float aL = s.rectangle.m_AzimuthRange.min, aR = s.rectangle.m_AzimuthRange.max;
            const float fLo = s.rectangle.m_FrequencyRange.min, fHi = s.rectangle.m_FrequencyRange.max;
            // The reference mirrors how the separator treats a reversed range: the upper end is
            // raised to the lower one, so azimuths 0.4 to -0.4 become 0.4 to 0.4.
            curve.range = {aL, std::max (aL, aR)};
            curve.attenuationInDb = s.attenuation;
            curve.transitionLength = s.transition;
            curve.inverted = s.inverted;

            std::vector<float> binFrequencies;

            // Bin k lies at k * (sampleRate / fftLength), the same expression that the frequency
            // assertion below compares exactly.
            for (int k = 0; k < numBins; ++k)
                binFrequencies.push_back (float (k) * (sampleRate / float (fftLength)));

            const auto expected = tova::test::literalSeparation (input.channel (0), input.channel (1), binFrequencies, {fLo, std::max (fLo, fHi)}, curve);
            const auto& points = pointsOf (separator);

            for (int k = 0; k < numBins; ++k)
            {
                // Relative to the bin's combined magnitude: the literal path itself rounds through
                // cos/sin of the azimuth angle.
                const float scale = expected.amplitudes[size_t (k)] + 1.0e-30f;
                const std::complex<float> left (output.channel (0)[k].re, output.channel (0)[k].im);
                const std::complex<float> right (output.channel (1)[k].re, output.channel (1)[k].im);
                // Errors are divided by the bin's combined magnitude. For silent bins the scale is
                // 1e-30, so their output must be zero to within about 2e-36.
                ASSERT_LE (std::abs (left - expected.left[size_t (k)]) / scale, 2.0e-6f) << s.what << ", bin " << k << ", level " << level;
                ASSERT_LE (std::abs (right - expected.right[size_t (k)]) / scale, 2.0e-6f) << s.what << ", bin " << k << ", level " << level;

                // The points must carry the input bin's azimuth and combined magnitude, and
                // exactly the bin's frequency.
                ASSERT_NEAR (points[size_t (k)].azimuth, expected.azimuths[size_t (k)], 4.0e-7f) << s.what << ", bin " << k << ", level " << level;
                ASSERT_NEAR (points[size_t (k)].amplitude, expected.amplitudes[size_t (k)], 2.0e-7f * scale) << s.what << ", bin " << k << ", level " << level;
                ASSERT_EQ (points[size_t (k)].frequency, binFrequencies[size_t (k)]);
            }
        }
}

TEST (FrequencyAzimuthSeparator, TheFullRectangleKeepsEveryBinBelowNyquist)
{
    FrequencyAzimuthSeparator separator;
    separator.prepare (separatorParameters (48000.0f, 4096), true);
    separator.setParameter ("attenuationInDb", any (30.0f));
    separator.setParameter ("transitionLength", any (0.25f));
    separator.setParameter ("selection", any (rectangle (0.0f, 24000.0f, -1.0f, 1.0f)));

    const StereoSpectrum input (2049, 4);
    Spectra output;
    sizeOutput (output, 2049);
    separator.process (input.buffer, output);

    // With the whole plane selected, each bin up to 2047 passes unchanged to within 1e-6 of its
    // own magnitude. Bin 2048 sits at exactly 24000 Hz, the range's upper end, and is zeroed.
    for (int c = 0; c < 2; ++c)
    {
        for (int k = 0; k < 2048; ++k)
        {
            const float re = input.buffer.channel (c)[k].re, im = input.buffer.channel (c)[k].im;
            const float tolerance = 1.0e-6f * std::hypot (re, im);
            ASSERT_NEAR (output.channel (c)[k].re, re, tolerance) << c << " " << k;
            ASSERT_NEAR (output.channel (c)[k].im, im, tolerance) << c << " " << k;
        }

        EXPECT_EQ (output.channel (c)[2048].re, 0.0f) << "the Nyquist bin lies outside the half-open range";
    }
}

TEST (FrequencyAzimuthSeparator, AHardLeftSourceOutsideTheSelectionLosesTheAttenuation)
{
    FrequencyAzimuthSeparator separator;
    // A 64-point transform gives 33 bins spaced 750 Hz apart. The selection covers every frequency
    // but only azimuths -0.5 to 0.5.
    separator.prepare (separatorParameters (48000.0f, 64), true);
    separator.setParameter ("attenuationInDb", any (30.0f));
    separator.setParameter ("transitionLength", any (0.25f));
    separator.setParameter ("selection", any (rectangle (0.0f, 24000.0f, -0.5f, 0.5f)));

    Spectra input, output;
    sizeOutput (input, 33);
    sizeOutput (output, 33);
    // Bin 5 holds 2 - 1i in the left channel only, which gives azimuth -1 (outside the selection)
    // and a combined magnitude of sqrt(5).
    input.channel (0)[5].re = 2.0f;
    input.channel (0)[5].im = -1.0f;
    input.channel (1)[7].re = 1.0f; // equal level in bin 7: centre
    input.channel (0)[7].re = 1.0f;

    separator.process (input, output);

    // 30 dB of attenuation is a gain of 10^(-30/20), about 0.0316, applied to both the real and
    // imaginary parts. The empty right channel stays 0.
    const float g = std::pow (10.0f, -30.0f / 20.0f);
    EXPECT_NEAR (output.channel (0)[5].re, 2.0f * g, 1.0e-6f);
    EXPECT_NEAR (output.channel (0)[5].im, -1.0f * g, 1.0e-6f);
    EXPECT_EQ (output.channel (1)[5].re, 0.0f);
    // The centred bin 7 lies inside the selection and comes through exactly.
    EXPECT_EQ (output.channel (0)[7].re, 1.0f);
    EXPECT_EQ (output.channel (1)[7].re, 1.0f);

    const auto& points = pointsOf (separator);
    EXPECT_EQ (points[5].azimuth, -1.0f);
    EXPECT_FALSE (points[5].isSelected);
    EXPECT_NEAR (points[5].amplitude, std::sqrt (5.0f), 1.0e-6f);
    EXPECT_TRUE (points[7].isSelected);
    EXPECT_EQ (points[0].azimuth, -1.0f) << "a silent bin counts as left";
    EXPECT_EQ (points[0].amplitude, 0.0f);
}

TEST (FrequencyAzimuthSeparator, InvertedKeepsWhatLiesOutsideTheFrequencyRange)
{
    FrequencyAzimuthSeparator separator;
    // A sample rate of 64 with a 64-point transform puts bin k at k Hz, so the selection covers
    // the bins from 10 to 20 Hz.
    separator.prepare (separatorParameters (64.0f, 64), true);
    separator.setParameter ("attenuationInDb", any (30.0f));
    separator.setParameter ("transitionLength", any (0.25f));
    separator.setParameter ("selection", any (rectangle (10.0f, 20.0f, -0.5f, 0.5f)));
    separator.setParameter ("selectionShouldBeInverted", any (true));

    Spectra input, output;
    sizeOutput (input, 33);
    sizeOutput (output, 33);

    // Every azimuth is then 0, which is inside the azimuth range, so only frequency decides which
    // bins lie inside.
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < 33; ++k)
            input.channel (c)[k].re = 1.0f; // every bin centred

    separator.process (input, output);

    // With inversion, bins outside the frequency range pass unchanged, while bin 15, inside both
    // ranges, comes out as exactly 0 rather than 30 dB down.
    EXPECT_EQ (output.channel (0)[5].re, 1.0f) << "below the range";
    EXPECT_EQ (output.channel (0)[15].re, 0.0f) << "inside the rectangle";
    EXPECT_EQ (output.channel (1)[25].re, 1.0f) << "above the range";
    EXPECT_FALSE (pointsOf (separator)[5].isSelected);
    EXPECT_TRUE (pointsOf (separator)[15].isSelected) << "inversion is not applied to the points";
}

TEST (FrequencyAzimuthSeparator, SelectionBoundsAreChecked)
{
    FrequencyAzimuthSeparator separator;
    separator.prepare (separatorParameters (48000.0f, 4096), true);

    struct Refusal
    {
        Rectangle rectangle;
        const char* message;
    };

    // Frequencies must lie in [0, sampleRate / 2], here [0, 24000], and azimuths in [-1, 1]. NaN
    // fails both checks, and each refusal throws std::invalid_argument with exactly the message
    // listed.
    const Refusal refusals[] = {
        {rectangle (-1.0f, 100.0f, -1.0f, 1.0f), "m_FrequencyRange must lie entirely within [0, sampleRate/2]"},
        {rectangle (0.0f, 24001.0f, -1.0f, 1.0f), "m_FrequencyRange must lie entirely within [0, sampleRate/2]"},
        {rectangle (std::nanf (""), 100.0f, -1.0f, 1.0f), "m_FrequencyRange must lie entirely within [0, sampleRate/2]"},
        {rectangle (0.0f, 100.0f, -1.5f, 1.0f), "m_AzimuthRange must lie entirely within [-1, 1]"},
        {rectangle (0.0f, 100.0f, -1.0f, 1.01f), "m_AzimuthRange must lie entirely within [-1, 1]"},
        {rectangle (0.0f, 100.0f, -1.0f, std::nanf ("")), "m_AzimuthRange must lie entirely within [-1, 1]"},
    };

    // Setting a valid selection first lets the test show that every refusal leaves it in place.
    separator.setParameter ("selection", any (rectangle (100.0f, 200.0f, -0.5f, 0.5f)));

    for (const auto& r : refusals)
    {
        try
        {
            separator.setParameter ("selection", any (r.rectangle));
            ADD_FAILURE() << "accepted " << r.message;
        }
        catch (const std::invalid_argument& e)
        {
            EXPECT_STREQ (e.what(), r.message);
        }
    }

    EXPECT_EQ (separator.getFrequencyRange(), (std::pair<float, float>{100.0f, 200.0f})) << "a refused selection changes nothing";
    EXPECT_EQ (separator.getGainCurve().getRange(), (SelectionGainCurve::Range{-0.5f, 0.5f}));

    // A reversed rectangle is accepted, and each range collapses onto its first value: 5000 to
    // 1000 Hz becomes 5000 to 5000, and azimuths 0.5 to -0.5 become 0.5 to 0.5.
    separator.setParameter ("selection", any (rectangle (5000.0f, 1000.0f, 0.5f, -0.5f)));
    EXPECT_EQ (separator.getFrequencyRange(), (std::pair<float, float>{5000.0f, 5000.0f})) << "a reversed range selects nothing";
    EXPECT_EQ (separator.getGainCurve().getRange(), (SelectionGainCurve::Range{0.5f, 0.5f}));
}

TEST (FrequencyAzimuthSeparator, RuntimeParametersOfTheWrongTypeOrValueAreRefused)
{
    FrequencyAzimuthSeparator separator;
    separator.prepare (separatorParameters (48000.0f, 4096), true);

    // Values must have the exact type. A float given as the rectangle fails the cast, and so do an
    // int for the flag and a double for the attenuation. A negative attenuation or transition
    // throws std::invalid_argument.
    EXPECT_THROW (separator.setParameter ("selection", any (1.0f)), bad_any_cast);
    EXPECT_THROW (separator.setParameter ("selectionShouldBeInverted", any (1)), bad_any_cast);
    EXPECT_THROW (separator.setParameter ("attenuationInDb", any (30.0)), bad_any_cast);
    EXPECT_THROW (separator.setParameter ("attenuationInDb", any (-3.0f)), std::invalid_argument);
    EXPECT_THROW (separator.setParameter ("transitionLength", any (-0.1f)), std::invalid_argument);

    // An unknown name does not throw; it returns a result that is not ok and carries no messages.
    const auto unknown = separator.setParameter ("gain", any (1.0f));
    EXPECT_FALSE (unknown.isOk());
    EXPECT_TRUE (unknown.getMessages().empty());
}

TEST (FrequencyAzimuthSeparator, ResetRestoresTheDefaultSelection)
{
    FrequencyAzimuthSeparator separator;
    separator.prepare (separatorParameters (48000.0f, 4096), true);
    separator.setParameter ("selection", any (rectangle (100.0f, 200.0f, -0.5f, 0.5f)));
    separator.setParameter ("selectionShouldBeInverted", any (true));
    separator.setParameter ("attenuationInDb", any (3.0f));

    // reset brings back the full plane for the prepared rate, no inversion, 20 dB of attenuation
    // and a transition of 0.5.
    separator.reset();
    EXPECT_EQ (separator.getFrequencyRange(), (std::pair<float, float>{0.0f, 24000.0f}));
    EXPECT_FALSE (separator.isInverted());
    EXPECT_EQ (separator.getGainCurve().getRange(), (SelectionGainCurve::Range{-1.0f, 1.0f}));
    EXPECT_EQ (separator.getGainCurve().getAttenuationInDb(), 20.0f);
    EXPECT_EQ (separator.getGainCurve().getTransitionLength(), 0.5f);
}

TEST (FrequencyAzimuthSeparator, BinFrequenciesFollowTheSampleRate)
{
    FrequencyAzimuthSeparator separator;
    separator.prepare (separatorParameters (48000.0f, 4096), true);

    // There are fftLength / 2 + 1 bins at k * 48000 / 4096 Hz: bin 1 lies at 11.71875 and the last
    // at exactly 24000. The input specification is fixed to that count and uses the stereo layout
    // object itself.
    EXPECT_EQ (separator.getNumBins(), 2049);
    EXPECT_EQ (separator.getBinFrequencies()[0], 0.0f);
    EXPECT_EQ (separator.getBinFrequencies()[1], 11.71875f);
    EXPECT_EQ (separator.getBinFrequencies()[2048], 24000.0f);
    EXPECT_EQ (separator.inputSpecification().numElements, NumElementsSpecification::fixed (2049));
    EXPECT_EQ (separator.inputSpecification().channelLayout, &ChannelLayouts::stereo());
}

TEST (FrequencyAzimuthSeparator, PointsNeedAFrameFirst)
{
    FrequencyAzimuthSeparator separator;
    separator.prepare (separatorParameters (48000.0f, 64), true);

    // Before any call to process, the points are unavailable even though the separator is
    // prepared.
    const auto check = separator.checkAuxOutput ("frequencyAndAzimuthPointInfos", &typeid (PointInfos));
    EXPECT_EQ (check.result.toString(), "process() was not called yet");

    Spectra input, output;
    sizeOutput (input, 33);
    sizeOutput (output, 33);
    // Processing any frame makes the points available, one per bin.
    separator.process (input, output);
    EXPECT_TRUE (separator.checkAuxOutput ("frequencyAndAzimuthPointInfos", &typeid (PointInfos)).result.isOk());
    EXPECT_EQ (pointsOf (separator).size(), 33u);
    // Other aux names give no value, and after release the check reports the separator as
    // unprepared.
    EXPECT_FALSE (separator.computeAuxOutput ("somethingElse").hasValue());

    separator.release();
    EXPECT_EQ (separator.checkAuxOutput ("frequencyAndAzimuthPointInfos", &typeid (PointInfos)).result.toString(), "was not prepared");
}

TEST (FrequencyAzimuthSeparator, PointsOfBinsOutsideTheSelectionAreThoseOfTheLastFrame)
{
    // The separator analyses bins outside the selected frequencies only when asked; a new
    // selection after the frame must not change what the points say about that frame.
    FrequencyAzimuthSeparator separator;
    // Again there is 1 Hz per bin. Each frame is processed with the narrow 10 to 20 Hz selection,
    // and the wide one is set only afterwards.
    separator.prepare (separatorParameters (64.0f, 64), true);
    separator.setParameter ("selection", any (rectangle (10.0f, 20.0f, -1.0f, 1.0f)));

    const StereoSpectrum first (33, 1), second (33, 2);
    Spectra output;
    sizeOutput (output, 33);

    for (const auto* spectrum : {&first, &second})
    {
        separator.setParameter ("selection", any (rectangle (10.0f, 20.0f, -1.0f, 1.0f)));
        separator.process (spectrum->buffer, output);
        separator.setParameter ("selection", any (rectangle (0.0f, 32.0f, -1.0f, 1.0f)));

        const auto& points = pointsOf (separator);
        // The reference gets zero frequencies, an empty frequency range and a default curve, so
        // only its azimuths and amplitudes are used here. These cover every bin of the frame,
        // including bins outside the narrow range.
        const auto expected = tova::test::literalSeparation (spectrum->channel (0), spectrum->channel (1), std::vector<float> (33, 0.0f), {0.0f, 0.0f}, {});

        for (size_t k = 0; k < 33; ++k)
        {
            EXPECT_NEAR (points[k].azimuth, expected.azimuths[k], 4.0e-7f) << k;
            EXPECT_NEAR (points[k].amplitude, expected.amplitudes[k], 2.0e-7f * expected.amplitudes[k]) << k;
            // isSelected follows the current rectangle, 0 to 32 Hz and azimuth -1 to 1, with both
            // upper ends excluded, so bin 32 and any bin whose azimuth reaches 1 are out.
            EXPECT_EQ (points[k].isSelected, points[k].azimuth < 1.0f && k < 32) << "selected by the current rectangle, bin " << k;
        }
    }
}

TEST (FrequencyAzimuthSeparator, RefusesAnythingButStereoPreparation)
{
    FrequencyAzimuthSeparator separator;
    auto map = separatorParameters (48000.0f, 4096);
    // A generic two-channel layout is refused; two channels alone are not enough, and the
    // separator requires the stereo layout itself.
    map["channelLayout"] = any (ChannelLayoutRef (MultiChannelLayout::getGeneric (2)));
    EXPECT_THROW (separator.prepare (map, true), AlgorithmExceptions::CannotPrepare);

    // A sample rate of 0 is refused as well.
    map = separatorParameters (0.0f, 4096);
    EXPECT_THROW (separator.prepare (map, true), AlgorithmExceptions::CannotPrepare);

    map = separatorParameters (48000.0f, 4096);
    // Without fftLength, the refusal names the missing parameter.
    map.erase ("fftLength");

    try
    {
        separator.prepare (map, true);
        FAIL();
    }
    catch (const AlgorithmExceptions::CannotPrepare& e)
    {
        EXPECT_NE (std::string (e.what()).find ("Missing required parameter: fftLength"), std::string::npos) << e.what();
    }

    // After the three refusals the separator is still unprepared.
    EXPECT_FALSE (separator.isPrepared());
}

TEST (FrequencyAzimuthSeparator, ItsEstimatorsArePreparedForTheBinCount)
{
    FrequencyAzimuthSeparator separator;
    separator.prepare (separatorParameters (48000.0f, 4096), true);

    // The separator has two children. The second is a MonoAmplitudeEstimator whose output is sized
    // to the 2049 bins, and the first is not given the separator's runtime parameters.
    ASSERT_EQ (separator.getChildren().size(), 2u);
    const auto* amplitude = dynamic_cast<const MonoAmplitudeEstimator*> (separator.getChildren()[1]);
    ASSERT_NE (amplitude, nullptr);
    EXPECT_EQ (amplitude->outputSpecification(), NumElementsSpecification::fixed (2049));
    EXPECT_FALSE (separator.getLinkOptions (separator.getChildren()[0])->forwardRuntimeParameters);
}
