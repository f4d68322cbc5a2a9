/*
 * Tests two estimators that read a two-channel buffer of magnitudes and write one value per bin.
 * AzimuthEstimator turns the left/right balance into a position between -1 and 1, and
 * MonoAmplitudeEstimator combines both magnitudes into one. fillMagnitudes builds the generic
 * two-channel input, and estimate runs an estimator on it and returns the output as plain samples.
 * The azimuth tests repeat under every kernel level that tova::test::kernelLevels lists, holding
 * each level for one pass, and compare against an atan2 formula within float rounding.
 */
#include "SeparationTestSupport.h"

#include "kostrel/separation/AzimuthEstimator.h"
#include "kostrel/separation/MonoAmplitudeEstimator.h"

#include "kostrel/framework/AlgorithmExceptions.h"

#include <gtest/gtest.h>

#include <random>

using namespace kostrel;
using tova::test::Samples;

namespace
{

// The buffer is sized by left's length, so right must hold at least that many values.
void fillMagnitudes (Samples& magnitudes, const std::vector<float>& left, const std::vector<float>& right)
{
    magnitudes.setLayout (MultiChannelLayout::getGeneric (2));
    magnitudes.allocate (NumElementsSpecification::fixed (int (left.size())));
    std::copy (left.begin(), left.end(), magnitudes.channel (0).data);
    std::copy (right.begin(), right.end(), magnitudes.channel (1).data);
}

std::vector<float> estimate (Algorithm<Samples, Vector<float>>& estimator, const std::vector<float>& left, const std::vector<float>& right)
{
    Samples magnitudes;
    fillMagnitudes (magnitudes, left, right);
    Vector<float> out (int (left.size()));
    estimator.process (magnitudes, out);
    return tova::test::samplesOf (out);
}

} // namespace

TEST (AzimuthEstimator, PositionsFromLeftOnlyToRightOnly)
{
    for (const auto level : tova::test::kernelLevels())
    {
        const tova::test::ScopedKernelLevel kernels (level);
        AzimuthEstimator estimator;
        estimator.prepare ({}, true);

        // Traced through azimuth = atan2(right, left) * 1.2732395 - 1: (1, 0) gives -1, (0, 1)
        // gives 1, equal levels give 0, and (3, 1) gives about -0.59. The pair of 1e-30 values
        // checks that tiny equal magnitudes still read as centre.
        const auto azimuths = estimate (estimator, {1, 0, 0.5f, 0, 3, 1.0e-30f}, {0, 1, 0.5f, 0, 1, 1.0e-30f});
        EXPECT_EQ (azimuths[0], -1.0f);
        EXPECT_NEAR (azimuths[1], 1.0f, 1.0e-6f);
        EXPECT_NEAR (azimuths[2], 0.0f, 1.0e-6f);
        // When both magnitudes are zero, atan2(0, 0) is 0, which maps to -1.
        EXPECT_EQ (azimuths[3], -1.0f) << "silence counts as left";
        EXPECT_NEAR (azimuths[4], std::atan2 (1.0f, 3.0f) * 1.2732395f - 1.0f, 1.0e-6f);
        EXPECT_NEAR (azimuths[5], 0.0f, 1.0e-6f);
    }
}

TEST (AzimuthEstimator, FollowsTheFormulaWithinFloatRounding)
{
    // A fixed seed keeps the run repeatable. Magnitudes span e^-20 to e^20, and every seventh bin
    // has equal channels so that the centre is hit exactly.
    std::mt19937 random (8);
    std::uniform_real_distribution<float> exponent (-20.0f, 20.0f);
    std::vector<float> left (4001), right (4001);

    for (size_t i = 0; i < left.size(); ++i)
    {
        left[i] = std::exp (exponent (random));
        right[i] = i % 7 == 0 ? left[i] : std::exp (exponent (random));
    }

    for (const auto level : tova::test::kernelLevels())
    {
        const tova::test::ScopedKernelLevel kernels (level);
        AzimuthEstimator estimator;
        estimator.prepare ({}, true);
        const auto azimuths = estimate (estimator, left, right);

        for (size_t i = 0; i < left.size(); ++i)
            ASSERT_NEAR (azimuths[i], std::atan2 (right[i], left[i]) * 1.2732395f - 1.0f, 4.0e-7f) << left[i] << ", " << right[i] << ", level " << level;
    }
}

TEST (AzimuthEstimator, NeedsTwoChannelsAndAMatchingOutput)
{
    AzimuthEstimator estimator;
    estimator.prepare ({}, true);
    Samples magnitudes;
    fillMagnitudes (magnitudes, {1, 2, 3}, {1, 2, 3});
    Vector<float> shorter (2);

    // A two-sample output is refused for three bins of input, with the message searched for below.
    const auto check = estimator.checkProcessArguments (magnitudes, shorter);
    EXPECT_NE (check.toString().find ("number of samples in of input and output must match"), std::string::npos) << check.toString();

    Samples mono;
    mono.setLayout (MultiChannelLayout::getGeneric (1));
    mono.allocate (NumElementsSpecification::fixed (3));
    Vector<float> out (3);
    // A single channel of magnitudes is refused too, because the estimator needs a left and a
    // right channel.
    EXPECT_FALSE (estimator.checkProcessArguments (mono, out).isOk());
}

TEST (MonoAmplitudeEstimator, CombinesBothMagnitudes)
{
    MonoAmplitudeEstimator estimator;
    estimator.prepare ({{"magnitudeVectorLength", any (3)}}, true);
    // The amplitude is sqrt(l^2 + r^2): (3, 4) gives 5, silence gives 0, and 1e-3 in both channels
    // gives sqrt(2) * 1e-3.
    const auto amplitudes = estimate (estimator, {3, 0, 1.0e-3f}, {4, 0, 1.0e-3f});

    EXPECT_EQ (amplitudes[0], 5.0f);
    EXPECT_EQ (amplitudes[1], 0.0f);
    EXPECT_FLOAT_EQ (amplitudes[2], std::sqrt (2.0f) * 1.0e-3f);
}

TEST (MonoAmplitudeEstimator, NeedsAPositiveLengthAndSizesItsSpecificationsByIt)
{
    MonoAmplitudeEstimator refused;
    // A zero length and a missing magnitudeVectorLength are both refused at prepare.
    EXPECT_THROW (refused.prepare ({{"magnitudeVectorLength", any (0)}}, true), AlgorithmExceptions::CannotPrepare);
    EXPECT_THROW (refused.prepare ({}, true), AlgorithmExceptions::CannotPrepare);

    MonoAmplitudeEstimator estimator;
    estimator.prepare ({{"magnitudeVectorLength", any (5)}}, true);
    // The input specification takes the prepared length, so a four-element output for five bins is
    // reported as an invalid output.
    EXPECT_EQ (estimator.inputSpecification().numElements, NumElementsSpecification::fixed (5));

    Samples magnitudes;
    fillMagnitudes (magnitudes, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5});
    Vector<float> four (4);
    EXPECT_NE (estimator.checkProcessArguments (magnitudes, four).toString().find ("invalid output"), std::string::npos);

    // release drops the specification back to a fixed size of 0.
    estimator.release();
    EXPECT_EQ (estimator.inputSpecification().numElements, NumElementsSpecification::fixed (0));
}
