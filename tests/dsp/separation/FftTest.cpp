/*
 * Tests the forward and inverse transforms and the wrapper that runs a spectral algorithm between
 * them. fftParameters builds the map both transforms are prepared with: block size, zero-pad
 * factor, analysis window and normalisation. transform runs one frame and returns its bins as
 * std::complex, and messageOf turns a thrown exception into its text. The Fft tests cover
 * normalisation, windowing, round trips, zero padding, refused sizes and argument checks. The
 * FftDomainAlgorithmWrapper tests add a channel layout and a pass-through spectral algorithm, and
 * expect each channel back unchanged.
 */
#include "SeparationTestSupport.h"

#include "kostrel/separation/Fft.h"
#include "kostrel/separation/FftDomainAlgorithmWrapper.h"
#include "kostrel/separation/Ifft.h"
#include "kostrel/separation/WindowFunctions.h"

#include "kostrel/framework/AlgorithmExceptions.h"

#include <gtest/gtest.h>

#include <complex>

using namespace kostrel;

namespace
{

ParameterMap fftParameters (int blockSize, WindowFunction window, FftNormalizationMethod::Enum method, int zeroPadFactor = 1)
{
    return {{"blockSize", any (blockSize)},
            {"zeroPadFactor", any (zeroPadFactor)},
            {"analysisWindow", any (window)},
            {"normalizationMethod", any (method)}};
}

std::vector<std::complex<float>> transform (Fft& fft, std::vector<float> frame)
{
    // The bin count comes from the prepared output specification, which is blockSize / 2 + 1 here;
    // for example, 8 samples give 5 bins.
    const int numBins = fft.outputSpecification().getFixedSize();
    ComplexVector spectrum (numBins);
    Vector<float>::Section in (frame.data(), 0, int (frame.size()));
    fft.process (in, spectrum);

    std::vector<std::complex<float>> bins;

    for (int k = 0; k < numBins; ++k)
        bins.emplace_back (spectrum[k].re, spectrum[k].im);

    return bins;
}

// Returns the exception's text, or a fixed marker when nothing is thrown, so a comparison with an
// expected message fails visibly.
std::string messageOf (const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const std::exception& e)
    {
        return e.what();
    }

    return "(nothing thrown)";
}

} // namespace

TEST (Fft, AnImpulseHasAFlatSpectrumScaledByTheNormalisation)
{
    struct Case
    {
        FftNormalizationMethod::Enum method;
        float expected;
    };

    // An impulse has every bin equal to 1 before scaling. For 8 samples, Amplitude and Energy both
    // scale it to 0.25, and the out-of-range value 3 is expected to leave it unscaled, like None.
    for (const auto& c : {Case{FftNormalizationMethod::None, 1.0f}, Case{FftNormalizationMethod::Amplitude, 0.25f},
                          Case{FftNormalizationMethod::Energy, 2.0f / 8.0f}, Case{FftNormalizationMethod::Enum (3), 1.0f}})
    {
        Fft fft ("fft");
        fft.prepare (fftParameters (8, &makeRectangularWindow, c.method), true);
        const auto bins = transform (fft, {1, 0, 0, 0, 0, 0, 0, 0});
        // Eight samples give 8 / 2 + 1 = 5 bins, from DC to Nyquist.
        ASSERT_EQ (bins.size(), 5u);

        for (const auto& bin : bins)
        {
            EXPECT_NEAR (bin.real(), c.expected, 1.0e-6f) << "method " << c.method;
            EXPECT_EQ (bin.imag(), 0.0f);
        }
    }
}

TEST (Fft, AmplitudeNormalisationShowsASinusoidsAmplitudeInItsBin)
{
    // A cosine of amplitude 0.7 completing 5 cycles in 64 samples falls in bin 5. Amplitude
    // normalisation must read 0.7 there, to within 1e-5 with the rectangular window and within
    // 0.02 with Hann.
    for (const WindowFunction window : {&makeRectangularWindow, &makeHannWindow})
    {
        Fft fft ("fft");
        fft.prepare (fftParameters (64, window, FftNormalizationMethod::Amplitude), true);
        std::vector<float> frame (64);

        for (int i = 0; i < 64; ++i)
            frame[size_t (i)] = 0.7f * std::cos (2.0f * float (M_PI) * 5.0f * float (i) / 64.0f);

        const auto bins = transform (fft, frame);
        EXPECT_NEAR (std::abs (bins[5]), 0.7f, window == &makeRectangularWindow ? 1.0e-5f : 0.02f);
    }
}

TEST (Fft, ForwardThenInverseGivesTheFrameTimesTheWindow)
{
    const auto frame = tova::test::whiteNoise (32, 5);

    for (const WindowFunction window : {&makeRectangularWindow, &makeHannWindow})
    {
        // The window function fills a block-sized vector with its coefficients, and the round trip
        // below is compared against them.
        Vector<float> coefficients (32);
        window (coefficients);

        for (const auto method : {FftNormalizationMethod::None, FftNormalizationMethod::Amplitude, FftNormalizationMethod::Energy})
        {
            Fft fft ("fft");
            Ifft ifft ("ifft");
            fft.prepare (fftParameters (32, window, method), true);
            ifft.prepare (fftParameters (32, window, method), true);

            ComplexVector spectrum (17);
            std::vector<float> input = frame, output (32);
            Vector<float>::Section in (input.data(), 0, 32), out (output.data(), 0, 32);
            fft.process (in, spectrum);
            // For every normalisation the inverse undoes the scale but not the window, so output
            // sample i must equal frame[i] times coefficient i.
            ifft.process (spectrum, out);

            for (int i = 0; i < 32; ++i)
                ASSERT_NEAR (output[size_t (i)], frame[size_t (i)] * coefficients[i], 1.0e-6f) << "method " << method << ", sample " << i;
        }
    }
}

TEST (Fft, ZeroPaddingGivesMoreBinsAndTheInverseReturnsTheBlock)
{
    Fft fft ("fft");
    Ifft ifft ("ifft");
    // A zero-pad factor of 2 makes the 8-sample block a 16-point transform with 16 / 2 + 1 = 9
    // bins. The inverse still returns 8 samples, which is the original block.
    fft.prepare (fftParameters (8, &makeRectangularWindow, FftNormalizationMethod::None, 2), true);
    ifft.prepare (fftParameters (8, &makeRectangularWindow, FftNormalizationMethod::None, 2), true);

    EXPECT_EQ (fft.outputSpecification(), NumElementsSpecification::fixed (9));
    EXPECT_EQ (ifft.inputSpecification(), NumElementsSpecification::fixed (9));
    EXPECT_EQ (ifft.outputSpecification(), NumElementsSpecification::fixed (8));

    const std::vector<float> frame{1, -2, 3, 0.5f, 0, 0, 2, 1};
    ComplexVector spectrum (9);
    std::vector<float> input = frame, output (8);
    Vector<float>::Section in (input.data(), 0, 8), out (output.data(), 0, 8);
    fft.process (in, spectrum);
    ifft.process (spectrum, out);

    for (size_t i = 0; i < 8; ++i)
        EXPECT_NEAR (output[i], frame[i], 1.0e-6f);
}

TEST (Fft, SizesTheVectorLayerCannotTransformAreRefused)
{
    // Block sizes 6 and 12 are refused at prepare with the same message and leave no
    // implementation behind.
    for (const int blockSize : {6, 12})
    {
        Fft fft ("fft");
        EXPECT_EQ (messageOf ([&]
                              { fft.prepare (fftParameters (blockSize, &makeRectangularWindow, FftNormalizationMethod::None), true); }),
                   "Could not instantiate FFT!");
        EXPECT_EQ (fft.getImpl(), nullptr);
    }

    Ifft ifft ("ifft");
    // For the inverse, the refused size comes from block size together with zero-pad factor: 8
    // with factor 3 is refused, and so is 2^20 with factor 2^14.
    EXPECT_EQ (messageOf ([&]
                          { ifft.prepare (fftParameters (8, &makeRectangularWindow, FftNormalizationMethod::None, 3), true); }),
               "Could not instantiate FFT!");
    EXPECT_EQ (messageOf ([&]
                          { ifft.prepare (fftParameters (1 << 20, &makeRectangularWindow, FftNormalizationMethod::None, 1 << 14), true); }),
               "Could not instantiate FFT!");
}

TEST (Fft, AnalysisWindowNeedsAPreparation)
{
    Fft fft ("fft");
    // Asking for the analysis window before prepare throws with a not-prepared message.
    EXPECT_NE (messageOf ([&]
                          { fft.getAnalysisWindow(); })
                   .find ("was not prepared"),
               std::string::npos);

    fft.prepare (fftParameters (8, &makeHannWindow, FftNormalizationMethod::Amplitude), true);
    // After prepare, the chosen window function is kept and the window holds one coefficient per
    // block sample.
    EXPECT_EQ (fft.getAnalysisWindowFunction(), WindowFunction (&makeHannWindow));
    EXPECT_EQ (fft.getAnalysisWindow().size, 8);
}

TEST (Fft, RefusesFramesAndSpectraOfTheWrongSize)
{
    Fft fft ("fft");
    fft.prepare (fftParameters (8, &makeRectangularWindow, FftNormalizationMethod::None), true);
    std::vector<float> samples (8);
    ComplexVector fourBins (4), fiveBins (5);
    Vector<float>::Section seven (samples.data(), 0, 7), eight (samples.data(), 0, 8);

    // An 8-sample block needs exactly 8 input samples and 5 output bins. Each mismatch is named as
    // an invalid input or an invalid output.
    EXPECT_NE (fft.checkProcessArguments (seven, fiveBins).toString().find ("invalid input"), std::string::npos);
    EXPECT_NE (fft.checkProcessArguments (eight, fourBins).toString().find ("invalid output"), std::string::npos);
    EXPECT_TRUE (fft.checkProcessArguments (eight, fiveBins).isOk());
}

//==============================================================================
namespace
{

// The channel layout is added to the transform parameters. With a rectangular window and amplitude
// normalisation, the round trip returns the frame itself.
ParameterMap domainParameters (int blockSize, const MultiChannelLayout& layout)
{
    auto map = fftParameters (blockSize, &makeRectangularWindow, FftNormalizationMethod::Amplitude);
    map["channelLayout"] = any (ChannelLayoutRef (layout));
    return map;
}

} // namespace

TEST (FftDomainAlgorithmWrapper, APassThroughSpectrumReturnsTheFrames)
{
    // Stereo, mono and a generic three-channel layout check that the wrapper handles more than one
    // channel count.
    for (const auto* layout : {static_cast<const MultiChannelLayout*> (&ChannelLayouts::stereo()),
                               static_cast<const MultiChannelLayout*> (&ChannelLayouts::mono()),
                               &MultiChannelLayout::getGeneric (3)})
    {
        FftDomainAlgorithmWrapper wrapper ("domain");
        tova::test::SpectrumPassThrough pass;
        wrapper.setAlgorithm (&pass, false);
        wrapper.prepare (domainParameters (64, *layout), true);

        const int numChannels = layout->getNumChannels();
        std::vector<std::vector<float>> input, output;

        for (int c = 0; c < numChannels; ++c)
        {
            input.push_back (tova::test::whiteNoise (64, unsigned (c)));
            output.emplace_back (64);
        }

        tova::test::BlockView in (input, *layout), out (output, *layout);
        wrapper.process (in.at (0, 64), out.at (0, 64));

        // One 64-sample block makes exactly one call to the wrapped algorithm. The spectra keep
        // the very layout object the wrapper was prepared with, compared by address.
        EXPECT_EQ (pass.calls, 1);
        EXPECT_EQ (&wrapper.getSpectra().getLayout(), layout);

        // The forward and inverse transforms cancel for this window and normalisation, so every
        // channel comes back within 1e-6.
        for (int c = 0; c < numChannels; ++c)
            for (size_t i = 0; i < 64; ++i)
                ASSERT_NEAR (output[size_t (c)][i], input[size_t (c)][i], 1.0e-6f) << layout->getName() << " " << c << " " << i;
    }
}

TEST (FftDomainAlgorithmWrapper, StereoSpectraOfTheChainSize)
{
    FftDomainAlgorithmWrapper wrapper ("domain");
    tova::test::SpectrumPassThrough pass;
    wrapper.setAlgorithm (&pass, false);
    wrapper.prepare (domainParameters (4096, ChannelLayouts::stereo()), true);

    EXPECT_EQ (&wrapper.getSpectra().getLayout(), &ChannelLayouts::stereo());
    EXPECT_EQ (wrapper.getSpectra().getNumChannels(), 2);
    // A 4096-sample block gives 4096 / 2 + 1 = 2049 bins, both in the spectra and in the processed
    // spectra, and the wrapper reports no latency of its own.
    EXPECT_EQ (wrapper.getSpectra().getSectionLength(), 2049);
    EXPECT_EQ (wrapper.getProcessedSpectra().getSectionLength(), 2049);
    EXPECT_EQ (wrapper.getLatency(), 0);
    EXPECT_EQ (wrapper.getAnalysisWindow().size, 4096);
}

TEST (FftDomainAlgorithmWrapper, WithoutAWrappedAlgorithmPreparationFails)
{
    FftDomainAlgorithmWrapper wrapper ("domain");
    // Without a wrapped algorithm, prepare fails, and getLatency then throws InvalidState instead
    // of returning a value.
    EXPECT_NE (messageOf ([&]
                          { wrapper.prepare (domainParameters (64, ChannelLayouts::stereo()), true); })
                   .find ("no algorithm was set"),
               std::string::npos);
    EXPECT_THROW (wrapper.getLatency(), AlgorithmExceptions::InvalidState);
}

TEST (FftDomainAlgorithmWrapper, SizesThatCannotBeTransformedAreRefused)
{
    FftDomainAlgorithmWrapper wrapper ("domain");
    tova::test::SpectrumPassThrough pass;
    wrapper.setAlgorithm (&pass, false);
    // A block of 48 samples cannot be transformed, so the wrapper passes on the transform's
    // message and stays unprepared.
    EXPECT_EQ (messageOf ([&]
                          { wrapper.prepare (domainParameters (48, ChannelLayouts::stereo()), true); }),
               "Could not instantiate FFT!");
    EXPECT_FALSE (wrapper.isPrepared());
}
