/*
 * Tests the stereo separation algorithm from its frame sizes to its audio output. The frame length
 * and latency follow the sample rate, the algorithm has default parameters, and sampleRate is
 * required. WetChain wraps the algorithm in a PushWrapper so that host blocks of any length reach
 * it. Outputs are compared with the input delayed by the adapter's latency, with tone levels
 * measured by a windowed DFT, or with the point infos the chain exposes as an auxiliary output.
 * Used directly, without the adapter, the algorithm must be prepared first and fed blocks of
 * exactly one stereo hop.
 */
#include "SeparationTestSupport.h"

#include "kostrel/separation/PushWrapper.h"
#include "kostrel/separation/StereoSeparationAlgorithm.h"
#include "kostrel/separation/WindowFunctions.h"

#include "kostrel/framework/AlgorithmExceptions.h"

#include <gtest/gtest.h>

#include <complex>
#include <limits>

using namespace kostrel;
using Rectangle = StereoSeparationIf::FrequencyAzimuthRectangle;
using PointInfos = const StereoSeparationIf::PointInfoList*;

namespace
{

// The frequency range is in Hz, followed by the azimuth range on the -1 to 1 scale.
Rectangle rectangle (float fLo, float fHi, float aL, float aR) { return {FloatRange (fLo, fHi), FloatRange (aL, aR)}; }

/** The processor's wet chain: the block-size adapter around the separation, prepared the way
    the engine prepares it. */
struct WetChain
{
    // The adapter is prepared rather than the separation, so it can take blocks of varying length
    // up to maxBlockSize. The attenuation and transition match the 30 dB and 0.25 used in the gain
    // curve tests.
    WetChain (float sampleRate, int maxBlockSize)
    {
        adapter.setAlgorithm (&separation, false);
        auto parameters = separation.makeParameters (sampleRate);
        parameters["fixedOrMaxInputAndOutputBlockSize"] = any (maxBlockSize);
        parameters["expectFixedBlockSize"] = any (false);
        adapter.prepare (parameters, true);
        set ("attenuationInDb", any (30.0f));
        set ("transitionLength", any (0.25f));
    }

    // Goes through the adapter, which must accept the parameter. A refusal fails the test with the
    // parameter's name.
    void set (const std::string& name, const any& value) { ASSERT_TRUE (adapter.setParameter (name, value).isOk()) << name; }

    /** Runs the stereo signal through in host blocks of the given lengths (cycled). */
    std::vector<std::vector<float>> run (std::vector<std::vector<float>> input, const std::vector<int>& lengths)
    {
        // Both channels are taken to have the first channel's length.
        const int total = int (input[0].size());
        std::vector<std::vector<float>> output (2, std::vector<float> (size_t (total)));
        tova::test::BlockView in (input, ChannelLayouts::stereo()), out (output, ChannelLayouts::stereo());

        // Block lengths cycle through the list, and the last block is cut to what remains. A zero
        // entry passes an empty block to the adapter.
        for (int pos = 0, k = 0; pos < total; ++k)
        {
            const int n = std::min (lengths[size_t (k) % lengths.size()], total - pos);
            adapter.process (in.at (pos, n), out.at (pos, n));
            pos += n;
        }

        return output;
    }

    // Declared before adapter, so it is built before the adapter takes its address and destroyed
    // after the adapter.
    StereoSeparationAlgorithm separation;
    PushWrapper adapter{"wet"};
};

/** White noise without content at half the sample rate, faded in: the full rectangle's
    frequency range is half-open, so the Nyquist bin of every frame is removed, and an abrupt
    start would put energy there. */
std::vector<float> noiseBelowNyquist (int numSamples, unsigned seed)
{
    // Four extra samples are needed because each output sample reads five consecutive noise
    // samples.
    const auto noise = tova::test::whiteNoise (numSamples + 4, seed);
    std::vector<float> filtered (static_cast<size_t> (numSamples));

    // (1 + z^-1)^4 / 16: a fourfold zero at half the sample rate.
    for (size_t i = 0; i < filtered.size(); ++i)
        filtered[i] = (noise[i] + 4.0f * noise[i + 1] + 6.0f * noise[i + 2] + 4.0f * noise[i + 3] + noise[i + 4]) / 16.0f * 4.0f;

    // A raised-cosine fade over the first 1024 samples, from 0 towards 1. The signal must be at
    // least that long.
    for (size_t i = 0; i < 1024; ++i)
        filtered[i] *= 0.5f - 0.5f * std::cos (float (M_PI) * float (i) / 1024.0f);

    return filtered;
}

/** The level of a sinusoid of the given frequency in a signal, from its DFT at that frequency
    over a Hann-windowed stretch. */
double toneAmplitude (const std::vector<float>& signal, double frequency, double sampleRate, size_t from, size_t to)
{
    std::complex<double> sum;
    double weights = 0.0;

    for (size_t i = from; i < to; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos (2.0 * M_PI * double (i - from) / double (to - from));
        // The phase uses the absolute index, which only rotates the sum and leaves its magnitude
        // unchanged.
        sum += w * double (signal[i]) * std::polar (1.0, -2.0 * M_PI * frequency * double (i) / sampleRate);
        weights += w;
    }

    // A sinusoid of amplitude A adds about A/2 times the sum of the weights at its own frequency,
    // so doubling and dividing by the weights gives back A.
    return 2.0 * std::abs (sum) / weights;
}

} // namespace

TEST (StereoSeparationAlgorithm, FrameLengthAndLatencyFollowTheSampleRate)
{
    struct Case
    {
        float sampleRate;
        int fftLength;
    };

    // The frame doubles at 32000 Hz and again at each doubling of the rate above 48000 Hz. The
    // 31999 Hz case shows the boundary is exact.
    const Case cases[] = {{22050.0f, 2048}, {31999.0f, 2048}, {32000.0f, 4096}, {44100.0f, 4096}, {48000.0f, 4096}, {96000.0f, 8192}, {192000.0f, 16384}, {384000.0f, 32768}};

    for (const auto& c : cases)
    {
        EXPECT_EQ (StereoSeparationAlgorithm::fftLengthFor (c.sampleRate), c.fftLength) << c.sampleRate;

        StereoSeparationAlgorithm separation;
        separation.prepare (separation.makeParameters (c.sampleRate), true);
        // The latency and the fixed block length on both sides are half the frame, one hop: 2048
        // samples at 44100 Hz, for example.
        EXPECT_EQ (separation.getLatency(), c.fftLength / 2) << c.sampleRate;
        EXPECT_EQ (separation.inputSpecification().numElements, NumElementsSpecification::fixed (c.fftLength / 2));
        EXPECT_EQ (separation.outputSpecification().numElements, NumElementsSpecification::fixed (c.fftLength / 2));
    }
}

TEST (StereoSeparationAlgorithm, ItsParametersHoldTenEntriesOneOfThemScoped)
{
    StereoSeparationAlgorithm separation;
    const auto parameters = separation.makeParameters (44100.0f);

    EXPECT_EQ (parameters.size(), 10u);
    int scoped = 0;

    // Only one key carries the scope separator. It is a scoped analysisWindow set to Hann, while
    // the top-level analysis window is rectangular.
    for (const auto& [key, value] : parameters)
        if (key.find ("::") != std::string::npos)
        {
            ++scoped;
            // "::analysisWindow" has 16 characters, so this compares the key's tail.
            EXPECT_EQ (key.substr (key.size() - 16), "::analysisWindow");
            EXPECT_EQ (value.get<WindowFunction>(), WindowFunction (&makeHannWindow));
        }

    EXPECT_EQ (scoped, 1);
    EXPECT_EQ (parameters.at ("analysisWindow").get<WindowFunction>(), WindowFunction (&makeRectangularWindow));
    EXPECT_EQ (parameters.at ("synthesisWindow").get<WindowFunction>(), WindowFunction (&makeHannWindow));
    EXPECT_EQ (parameters.at ("blockSize").get<int>(), 4096);
    EXPECT_EQ (parameters.at ("hopSize").get<int>(), 2048);
    EXPECT_EQ (parameters.at ("fftLength").get<int>(), 4096);
    EXPECT_EQ (parameters.at ("zeroPadFactor").get<int>(), 1);
    EXPECT_EQ (parameters.at ("sampleRate").get<float>(), 44100.0f);
    EXPECT_EQ (parameters.at ("normalizationMethod").get<FftNormalizationMethod::Enum>(), FftNormalizationMethod::Amplitude);
    EXPECT_EQ (&parameters.at ("channelLayout").get<ChannelLayoutRef>().get(), &ChannelLayouts::stereo());
}

TEST (StereoSeparationAlgorithm, NeedsItsSampleRate)
{
    StereoSeparationAlgorithm separation;
    auto parameters = separation.makeParameters (48000.0f);
    parameters.erase ("sampleRate");

    try
    {
        separation.prepare (parameters, true);
        FAIL();
    }
    catch (const AlgorithmExceptions::CannotPrepare& e)
    {
        // The message must name both the algorithm and the missing parameter.
        EXPECT_NE (std::string (e.what()).find ("[StereoSeparationAlgorithm]"), std::string::npos) << e.what();
        EXPECT_NE (std::string (e.what()).find ("Missing required parameter: sampleRate"), std::string::npos) << e.what();
    }
}

// One test through framing, windows, transforms, separator, overlap-add, adapter and latency.
TEST (StereoSeparationAlgorithm, TheFullRectangleReturnsTheInputDelayedByTheLatency)
{
    for (const float sampleRate : {44100.0f, 48000.0f, 96000.0f})
    {
        const int n = StereoSeparationAlgorithm::fftLengthFor (sampleRate);
        // Twelve frames give room for the latency and for many full overlaps after it.
        const int total = 12 * n;

        const std::vector<std::vector<std::vector<float>>> signals{
            {noiseBelowNyquist (total, 1), noiseBelowNyquist (total, 2)},
            {tova::test::sweep (total, double (sampleRate), 20.0, 0.45 * double (sampleRate)), tova::test::sweep (total, double (sampleRate), 30.0, 0.4 * double (sampleRate), 0.3f)},
        };

        for (const auto& input : signals)
        {
            // Each signal gets a fresh chain, so no state carries over from one signal to the
            // next.
            WetChain chain (sampleRate, 512);
            chain.set ("selection", any (rectangle (0.0f, sampleRate * 0.5f, -1.0f, 1.0f)));
            // Odd lengths, a single sample and an empty block stress the adapter's buffering. 512
            // is the prepared maximum.
            const auto output = chain.run (input, {512, 37, 1, 500, 0});

            const int latency = chain.adapter.getLatency();
            // Through the adapter the delay is the whole frame, twice the algorithm's own one-hop
            // latency.
            ASSERT_EQ (latency, n);

            for (size_t c = 0; c < 2; ++c)
            {
                std::vector<float> delayed (size_t (total), 0.0f);
                // Shifting the input by the latency, with zeros in front, gives the expected
                // output.
                std::copy (input[c].begin(), input[c].end() - latency, delayed.begin() + latency);
                // The comparison starts at the latency, where the delayed input begins. Before
                // that, the output must be near silence.
                EXPECT_LT (tova::test::errorInDb (delayed, output[c], size_t (latency), size_t (total)), -100.0)
                    << sampleRate << " Hz, channel " << c;
                EXPECT_LT (tova::test::levelInDb (output[c], 0, size_t (latency)), -140.0) << "silence before the latency";
            }
        }
    }
}

TEST (StereoSeparationAlgorithm, KeepsTheSelectedToneAndAttenuatesTheOther)
{
    const double sampleRate = 48000.0;
    const int total = 48000;
    const double kept = 1000.0, other = 5000.0;

    // Pans as azimuths: -0.6 (mostly left) and +0.6 (mostly right).
    const auto gainsOf = [] (float azimuth)
    {
        // Maps azimuth -1 to 1 onto an angle of 0 to pi/2. Cosine and sine then give a
        // constant-power pair: -0.6 gives about 0.951 for channel 0 and 0.309 for channel 1.
        const float theta = (azimuth + 1.0f) * 0.5f * 1.5707964f;
        return std::pair<float, float>{std::cos (theta), std::sin (theta)};
    };

    const auto keptTone = tova::test::sine (total, sampleRate, kept, 0.4f);
    const auto otherTone = tova::test::sine (total, sampleRate, other, 0.4f);
    std::vector<std::vector<float>> input (2, std::vector<float> (size_t (total)));

    for (size_t i = 0; i < size_t (total); ++i)
    {
        input[0][i] = keptTone[i] * gainsOf (-0.6f).first + otherTone[i] * gainsOf (0.6f).first;
        input[1][i] = keptTone[i] * gainsOf (-0.6f).second + otherTone[i] * gainsOf (0.6f).second;
    }

    for (const bool inverted : {false, true})
    {
        // At 48000 Hz, blocks of 480 samples do not divide the 2048-sample hop, so hops straddle
        // block borders.
        WetChain chain (float (sampleRate), 480);
        // The 1000 Hz tone at -0.6 lies inside the rectangle. The 5000 Hz tone is inside it in
        // frequency but sits at +0.6, beyond the upper azimuth band of -0.4 to -0.15, so it gets
        // the full 30 dB.
        chain.set ("selection", any (rectangle (500.0f, 8000.0f, -0.8f, -0.4f)));
        chain.set ("selectionShouldBeInverted", any (inverted));
        const auto output = chain.run (input, {480});

        // Measurement starts well after the 4096-sample latency.
        const size_t from = 16384, to = size_t (total);
        const auto levelOf = [&] (const std::vector<std::vector<float>>& signal, double frequency)
        {
            // Combining both channels with hypot makes the level independent of the pan, since the
            // pan law keeps the sum of squares constant.
            return std::hypot (toneAmplitude (signal[0], frequency, sampleRate, from, to), toneAmplitude (signal[1], frequency, sampleRate, from, to));
        };

        const double keptChange = 20.0 * std::log10 (levelOf (output, kept) / levelOf (input, kept));
        const double otherChange = 20.0 * std::log10 (levelOf (output, other) / levelOf (input, other));

        if (inverted)
        {
            EXPECT_LT (keptChange, -40.0) << "the selection is taken out";
            // Inverted, the outside tone gets 1 minus the 30 dB factor: 1 - 0.0316, which is about
            // -0.28 dB.
            EXPECT_NEAR (otherChange, 20.0 * std::log10 (1.0 - std::pow (10.0, -30.0 / 20.0)), 0.5);
        }
        else
        {
            EXPECT_NEAR (keptChange, 0.0, 0.5);
            EXPECT_NEAR (otherChange, -30.0, 0.5);
        }
    }
}

TEST (StereoSeparationAlgorithm, NoClickWhenSignalArrivesRightAfterPreparation)
{
    // The first frame after a reset is half the silence the framing starts with. Dividing its
    // first hop by the edges of a single window would turn the spread of a partial selection
    // into a burst far louder than the input.
    for (const float sampleRate : {48000.0f, 96000.0f})
    {
        StereoSeparationAlgorithm separation;
        // Prepared directly, without the adapter, so every block must be one hop; getLatency gives
        // that hop.
        separation.prepare (separation.makeParameters (sampleRate), true);
        separation.setParameter ("attenuationInDb", any (30.0f));
        separation.setParameter ("transitionLength", any (0.25f));
        separation.setParameter ("selection", any (rectangle (300.0f, 3000.0f, -0.3f, 0.6f)));

        const int hop = separation.getLatency();
        // The inputs peak at no more than 0.5 and 0.2, so an output peak of 1 or more marks a
        // burst.
        std::vector<std::vector<float>> input{tova::test::whiteNoise (4 * hop, 7), tova::test::whiteNoise (4 * hop, 8, 0.2f)};
        std::vector<std::vector<float>> output (2, std::vector<float> (size_t (4 * hop)));
        tova::test::BlockView in (input, ChannelLayouts::stereo()), out (output, ChannelLayouts::stereo());

        for (int pos = 0; pos < 4 * hop; pos += hop)
            separation.process (in.at (pos, hop), out.at (pos, hop));

        for (size_t c = 0; c < 2; ++c)
        {
            const auto peak = *std::max_element (output[c].begin(), output[c].end(), [] (float a, float b)
                                                 { return std::abs (a) < std::abs (b); });
            EXPECT_LT (std::abs (peak), 1.0f) << sampleRate << " Hz, channel " << c;
        }
    }
}

TEST (StereoSeparationAlgorithm, PointsReachTheRootOfTheChain)
{
    WetChain chain (48000.0f, 512);
    chain.set ("selection", any (rectangle (100.0f, 1000.0f, -0.5f, 0.5f)));

    // Before any processing, the aux output reports that it has nothing yet.
    EXPECT_EQ (chain.adapter.checkAuxOutput ("frequencyAndAzimuthPointInfos", &typeid (PointInfos)).result.toString(), "process() was not called yet");

    // 4096 samples at 48000 Hz make one frame. Both channels are equal, so the tone sits at
    // azimuth 0.
    chain.run ({tova::test::sine (4096, 48000.0, 468.75, 0.5f), tova::test::sine (4096, 48000.0, 468.75, 0.5f)}, {512});
    ASSERT_TRUE (chain.adapter.checkAuxOutput ("frequencyAndAzimuthPointInfos", &typeid (PointInfos)).result.isOk());

    const auto& points = *chain.adapter.computeAuxOutput ("frequencyAndAzimuthPointInfos").get<PointInfos>();
    // A 4096-point transform has 4096 / 2 + 1 = 2049 bins, one point per bin.
    ASSERT_EQ (points.size(), 2049u);

    // 468.75 Hz is bin 40; the tone is centred and inside the rectangle.
    EXPECT_EQ (points[40].frequency, 468.75f);
    EXPECT_NEAR (points[40].azimuth, 0.0f, 1.0e-5f);
    EXPECT_TRUE (points[40].isSelected);
    // Amplitude normalisation of the Hann-windowed frame: half the tone's amplitude per channel.
    EXPECT_NEAR (points[40].amplitude, std::sqrt (2.0f) * 0.25f, 0.01f);
    // Bin 200 is 2343.75 Hz, above the rectangle's 1000 Hz limit.
    EXPECT_FALSE (points[200].isSelected);
}

TEST (StereoSeparationAlgorithm, RefusesBlocksThatAreNotOneStereoHop)
{
    StereoSeparationAlgorithm separation;
    separation.prepare (separation.makeParameters (44100.0f), true);

    std::vector<std::vector<float>> stereo (2, std::vector<float> (2048)), mono (1, std::vector<float> (2048));
    tova::test::BlockView stereoView (stereo, ChannelLayouts::stereo()), monoView (mono, ChannelLayouts::mono());
    tova::test::BlockView otherStereo (stereo, ChannelLayouts::stereo());

    // At 44100 Hz the hop is 2048 samples. A 1024-sample stereo block and a 2048-sample mono block
    // must both be refused.
    EXPECT_THROW (separation.process (stereoView.at (0, 1024), otherStereo.at (0, 1024)), AlgorithmExceptions::CannotProcess);
    EXPECT_THROW (separation.process (monoView.at (0, 2048), otherStereo.at (0, 2048)), AlgorithmExceptions::CannotProcess);
}

TEST (StereoSeparationAlgorithm, GarbageInputPassesWithoutLeavingTraces)
{
    // NaN and infinities spoil the frames they fall into, and no more: once they have left
    // the framing, the output is the separation of the clean signal again.
    WetChain chain (48000.0f, 512);
    chain.set ("selection", any (rectangle (200.0f, 5000.0f, -0.5f, 0.5f)));

    const int total = 16 * 4096;
    std::vector<std::vector<float>> input{tova::test::whiteNoise (total, 3), tova::test::whiteNoise (total, 4)};

    // Samples 100 to 119 get NaN in channel 0 and alternating infinities in channel 1. Samples
    // 5000 and 5001 get the largest float and the smallest denormal.
    for (size_t i = 100; i < 120; ++i)
    {
        input[0][i] = std::numeric_limits<float>::quiet_NaN();
        input[1][i] = i % 2 == 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    }

    input[0][5000] = std::numeric_limits<float>::max();
    input[1][5001] = std::numeric_limits<float>::denorm_min();

    const auto output = chain.run (input, {512, 1, 300, 0});
    // Checking starts past the last odd sample at 5001, plus the latency, plus two 4096-sample
    // frames for it to leave the framing.
    const size_t clean = size_t (chain.adapter.getLatency()) + 5001 + 2 * 4096;

    for (size_t c = 0; c < 2; ++c)
        for (size_t t = clean; t < size_t (total); ++t)
        {
            ASSERT_TRUE (std::isfinite (output[c][t])) << "channel " << c << ", sample " << t;
            // The bound of 4 leaves room for the separated noise of amplitude 0.5, while a
            // leftover of the huge input values would exceed it.
            ASSERT_LT (std::abs (output[c][t]), 4.0f) << "channel " << c << ", sample " << t;
        }
}
