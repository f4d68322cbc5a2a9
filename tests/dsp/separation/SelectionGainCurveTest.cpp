/*
 * Checks the selection gain curve against hand-computed values. It gives full gain inside a range
 * and the attenuation outside it. Between them lies a band of the transition length on each side,
 * where the dB gain goes from 0 down to minus the attenuation, passing half of it at the band's
 * middle. Inversion turns each linear gain g into 1 - g. A table of characteristic points comes
 * first, then the shape of the dB curve, the setters deriving the bands again, the refusal of bad
 * settings, and the batch evaluation matching single evaluation at every kernel level the
 * processor can run.
 */
#include "SeparationTestSupport.h"

#include "kostrel/separation/SelectionGainCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

using kostrel::SelectionGainCurve;

namespace
{

// Used for the unbounded range case, and as one of the refused settings.
constexpr float infinity = std::numeric_limits<float>::infinity();

// One row of the table: the curve's constructor arguments (range, attenuation in dB, transition
// length, inversion), an azimuth, and the gain expected there as a linear factor.
struct GainCase
{
    const char* what;
    SelectionGainCurve::Range range;
    float attenuation, transition;
    bool inverted;
    float azimuth;
    float expectedGain;
};

// Converts dB to a linear amplitude factor, so -30 dB gives about 0.0316 and -15 dB about 0.178.
float dbToGain (float dB) { return std::pow (10.0f, dB / 20.0f); }

// With range -0.5 to 0.5 and transition 0.25, the lower band spans -0.75 to -0.5 and the upper
// band 0.5 to 0.75. The outer ends of the bands give -30 dB, their middles -15 dB, and the lower
// edge and the upper band's start give full gain. With transition 0, an azimuth just below the
// range and one exactly at its upper end are both attenuated, so the range is half-open. The empty
// range at 0.2 has its lower band from -0.05, whose middle is 0.075.
const GainCase gainCases[] = {
    {"centre of the selection", {-0.5f, 0.5f}, 30.0f, 0.25f, false, 0.0f, 1.0f},
    {"start of the lower band", {-0.5f, 0.5f}, 30.0f, 0.25f, false, -0.75f, dbToGain (-30.0f)},
    {"middle of the lower band", {-0.5f, 0.5f}, 30.0f, 0.25f, false, -0.625f, dbToGain (-15.0f)},
    {"start of the upper band", {-0.5f, 0.5f}, 30.0f, 0.25f, false, 0.5f, 1.0f},
    {"middle of the upper band", {-0.5f, 0.5f}, 30.0f, 0.25f, false, 0.625f, dbToGain (-15.0f)},
    {"beyond the upper band", {-0.5f, 0.5f}, 30.0f, 0.25f, false, 0.9f, dbToGain (-30.0f)},
    {"beyond the lower band", {-0.5f, 0.5f}, 30.0f, 0.25f, false, -1.0f, dbToGain (-30.0f)},
    {"lower edge belongs to the range", {-0.5f, 0.5f}, 30.0f, 0.25f, false, -0.5f, 1.0f},
    {"inverted centre", {-0.5f, 0.5f}, 30.0f, 0.25f, true, 0.0f, 0.0f},
    {"inverted beyond", {-0.5f, 0.5f}, 30.0f, 0.25f, true, 0.9f, 1.0f - dbToGain (-30.0f)},
    {"inverted middle of a band", {-0.5f, 0.5f}, 30.0f, 0.25f, true, -0.625f, 1.0f - dbToGain (-15.0f)},
    {"hard step below", {-0.5f, 0.5f}, 30.0f, 0.0f, false, -0.5001f, dbToGain (-30.0f)},
    {"hard step above", {-0.5f, 0.5f}, 30.0f, 0.0f, false, 0.5f, dbToGain (-30.0f)},
    {"empty range peaks at its point", {0.2f, 0.2f}, 30.0f, 0.25f, false, 0.2f, 1.0f},
    {"empty range falls off beside", {0.2f, 0.2f}, 30.0f, 0.25f, false, 0.075f, dbToGain (-15.0f)},
    {"no attenuation outside", {-0.5f, 0.5f}, 0.0f, 0.25f, false, 0.9f, 1.0f},
    {"no attenuation inverted", {-0.5f, 0.5f}, 0.0f, 0.25f, true, 0.9f, 0.0f},
    {"infinite range", {-infinity, infinity}, 30.0f, 0.25f, false, 0.9f, 1.0f},
};

} // namespace

TEST (SelectionGainCurve, GainsAtTheCharacteristicPoints)
{
    for (const auto& c : gainCases)
    {
        const SelectionGainCurve curve (c.range, c.attenuation, c.transition, c.inverted);
        EXPECT_NEAR (curve.getGain (c.azimuth), c.expectedGain, 1.0e-4f) << c.what;
    }
}

TEST (SelectionGainCurve, DefaultPassesEverything)
{
    // The default curve must give exactly 1, compared without tolerance, even at azimuths far
    // outside -1 to 1.
    const SelectionGainCurve curve;

    for (const float x : {-1.0e6f, -1.0f, 0.0f, 0.999f, 1.0f, 3.0e7f})
        EXPECT_EQ (curve.getGain (x), 1.0f) << x;
}

TEST (SelectionGainCurve, CurveInDbRisesAndFallsMonotonicallyAcrossTheBands)
{
    // The lower band here is -0.6 to -0.2 and the upper band 0.3 to 0.7. The curve is inverted to
    // show that getGainInDb leaves the inversion out.
    const SelectionGainCurve curve ({-0.2f, 0.3f}, 24.0f, 0.4f, true);
    // Starts below any value the curve can give, so the first rising check passes.
    float previous = -100.0f;

    for (float x = -0.6f; x < -0.2f; x += 0.01f)
    {
        const float dB = curve.getGainInDb (x);
        EXPECT_GE (dB, previous) << x;
        EXPECT_LE (dB, 0.0f);
        EXPECT_GE (dB, -24.0f);
        previous = dB;
    }

    EXPECT_FLOAT_EQ (curve.getGainInDb (0.0f), 0.0f) << "inversion is not part of the dB curve";

    // previous carries over from the rising loop, which ends near 0 dB, so the falling check
    // starts from the top.
    for (float x = 0.3f; x < 0.7f; x += 0.01f)
    {
        const float dB = curve.getGainInDb (x);
        EXPECT_LE (dB, previous) << x;
        previous = dB;
    }
}

TEST (SelectionGainCurve, SettersDeriveTheBandsAgain)
{
    SelectionGainCurve curve ({-0.5f, 0.5f}, 30.0f, 0.25f, false);

    // Widening the transition alone moves the lower band to -1.0 to -0.5, whose middle is -0.75.
    curve.setTransitionLength (0.5f);
    EXPECT_NEAR (curve.getGainInDb (-0.75f), -15.0f, 1.0e-4f) << "middle of the wider band without another setRange";

    // With range 0 to 0.1 and transition 0.5, the lower band is -0.5 to 0 (middle -0.25) and the
    // upper band 0.1 to 0.6.
    curve.setRange ({0.0f, 0.1f});
    EXPECT_NEAR (curve.getGainInDb (-0.25f), -15.0f, 1.0e-4f);
    EXPECT_EQ (curve.getGainInDb (0.05f), 0.0f);
    EXPECT_EQ (curve.getUpperBand(), (SelectionGainCurve::Range{0.1f, 0.6f}));

    curve.setAttenuationInDb (12.0f);
    // 0.9 lies beyond the upper band, so the full new attenuation applies.
    EXPECT_FLOAT_EQ (curve.getGainInDb (0.9f), -12.0f);

    curve.setInverted (true);
    // 0.05 lies inside the range, where the inverted gain is 1 - 1 = 0.
    EXPECT_FLOAT_EQ (curve.getGain (0.05f), 0.0f);
}

TEST (SelectionGainCurve, RefusesNegativeAndNonNumericSettingsAndKeepsTheOldOnes)
{
    SelectionGainCurve curve ({-0.5f, 0.5f}, 30.0f, 0.25f, false);

    // Both setters must refuse a negative value, a NaN and an infinity.
    for (const float bad : {-0.1f, std::nanf (""), infinity})
    {
        try
        {
            curve.setAttenuationInDb (bad);
            ADD_FAILURE() << "accepted attenuation " << bad;
        }
        catch (const std::invalid_argument& e)
        {
            EXPECT_STREQ (e.what(), "fAttenuationInDb must be greater or equal than 0");
        }

        try
        {
            curve.setTransitionLength (bad);
            ADD_FAILURE() << "accepted transition length " << bad;
        }
        catch (const std::invalid_argument& e)
        {
            EXPECT_STREQ (e.what(), "fTransitionLength must be greater or equal than 0");
        }
    }

    // After every refusal the curve still has the constructor's settings, down to the -15 dB band
    // middle.
    EXPECT_EQ (curve.getAttenuationInDb(), 30.0f);
    EXPECT_EQ (curve.getTransitionLength(), 0.25f);
    EXPECT_NEAR (curve.getGainInDb (-0.625f), -15.0f, 1.0e-4f);
}

TEST (SelectionGainCurve, ConstructorChecksTheAttenuationFirst)
{
    try
    {
        // Both arguments are bad. The message shows that the attenuation is checked before the
        // transition length.
        SelectionGainCurve curve ({0.0f, 1.0f}, -1.0f, -1.0f, false);
        FAIL();
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_STREQ (e.what(), "fAttenuationInDb must be greater or equal than 0");
    }

    // With a valid attenuation, the bad transition length alone is refused.
    EXPECT_THROW (SelectionGainCurve ({0.0f, 1.0f}, 1.0f, -1.0f, false), std::invalid_argument);
}

// The batch evaluation serves the per-bin work of a whole frame; it must be the same curve.
TEST (SelectionGainCurve, BatchGainsEqualSingleGainsWithinFloatRounding)
{
    // Covers both inversions, an empty range, a range at -1 to 1, a hard step, a range given high
    // before low, and the default curve.
    const SelectionGainCurve curves[] = {
        {{-0.5f, 0.5f}, 30.0f, 0.25f, false},
        {{-0.5f, 0.5f}, 30.0f, 0.25f, true},
        {{0.1f, 0.1f}, 80.0f, 0.7f, false},
        {{-1.0f, 1.0f}, 30.0f, 0.25f, false},
        {{-0.3f, 0.2f}, 6.0f, 0.0f, true},
        {{0.5f, -0.5f}, 20.0f, 0.6f, false},
        // A band narrower than the reciprocal of the largest float: its width has no finite
        // reciprocal, and azimuth 0 sits right at its start.
        {{1.0e-40f, 0.5f}, 30.0f, 1.0e-40f, false},
        {},
    };

    // A fixed seed makes the random azimuths repeat on every run.
    std::mt19937 random (3);
    std::uniform_real_distribution<float> azimuth (-1.2f, 1.2f);
    std::vector<float> azimuths (1003);

    for (auto& a : azimuths)
        a = azimuth (random);

    // Pins the first four azimuths to the lower band start, the upper band start, the upper band
    // end and the centre of the first two curves, where the pieces of the curve meet.
    azimuths[0] = -0.75f;
    azimuths[1] = 0.5f;
    azimuths[2] = 0.75f;
    azimuths[3] = 0.0f;

    for (const auto level : tova::test::kernelLevels())
        for (const auto& curve : curves)
        {
            // The level is set for each curve, so getGains runs under that level's kernels and
            // getGain gives the reference.
            const tova::test::ScopedKernelLevel kernels (level);
            std::vector<float> gains (azimuths.size());
            curve.getGains (azimuths.data(), gains.data(), static_cast<int> (azimuths.size()));

            for (size_t i = 0; i < azimuths.size(); ++i)
                ASSERT_NEAR (gains[i], curve.getGain (azimuths[i]), 1.0e-6f) << "azimuth " << azimuths[i] << ", level " << level;
        }
}
