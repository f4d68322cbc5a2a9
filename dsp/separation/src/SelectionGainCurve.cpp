#include "kostrel/separation/SelectionGainCurve.h"

#include "FastMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace kostrel
{

namespace
{
    constexpr float pi = 3.1415927f;
    constexpr float halfPi = 1.5707964f;

    bool contains (const SelectionGainCurve::Range& range, float x) noexcept
    {
        return range.first <= x && x < range.second;
    }

    float phaseIn (const SelectionGainCurve::Range& band, float x) noexcept
    {
        return (x - band.first) / std::fabs (band.second - band.first) * pi - halfPi;
    }

    // NaN and infinite settings would turn the curve into NaN for every bin they touch, and
    // so the audio; they are refused like negative ones.
    bool isAcceptable (float value) noexcept
    {
        return std::isfinite (value) && value >= 0.0f;
    }

    void requireAttenuation (float fAttenuationInDb)
    {
        if (! isAcceptable (fAttenuationInDb))
            throw std::invalid_argument ("fAttenuationInDb must be greater or equal than 0");
    }

    void requireTransitionLength (float fTransitionLength)
    {
        if (! isAcceptable (fTransitionLength))
            throw std::invalid_argument ("fTransitionLength must be greater or equal than 0");
    }
} // namespace

SelectionGainCurve::SelectionGainCurve()
    : range (-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity())
{
    deriveBands();
}

SelectionGainCurve::SelectionGainCurve (Range rangeToUse, float fAttenuationInDb, float fTransitionLength, bool shouldBeInverted)
    : range (rangeToUse)
    , attenuationInDb (fAttenuationInDb)
    , transitionLength (fTransitionLength)
    , inverted (shouldBeInverted)
{
    requireAttenuation (fAttenuationInDb);
    requireTransitionLength (fTransitionLength);
    deriveBands();
}

void SelectionGainCurve::setRange (Range newRange)
{
    range = newRange;
    deriveBands();
}

void SelectionGainCurve::setAttenuationInDb (float fAttenuationInDb)
{
    requireAttenuation (fAttenuationInDb);
    attenuationInDb = fAttenuationInDb;
}

void SelectionGainCurve::setTransitionLength (float fTransitionLength)
{
    requireTransitionLength (fTransitionLength);
    transitionLength = fTransitionLength;
    deriveBands();
}

void SelectionGainCurve::deriveBands() noexcept
{
    const float t = transitionLength;
    lowerBand = { range.first - t, std::max (range.first, range.first - t) };
    upperBand = { range.second, std::max (range.second + t, range.second) };
}

float SelectionGainCurve::getGainInDb (float x) const noexcept
{
    const float a = attenuationInDb;

    if (contains (range, x))
        return 0.0f;

    if (contains (lowerBand, x))
        return (a * std::sin (phaseIn (lowerBand, x)) - a) * 0.5f;

    if (! contains (upperBand, x))
        return -a;

    return (-a * std::sin (phaseIn (upperBand, x)) - a) * 0.5f;
}

float SelectionGainCurve::getGain (float x) const noexcept
{
    const float g = std::pow (10.0f, getGainInDb (x) / 20.0f);
    return inverted ? 1.0f - g : g;
}

void SelectionGainCurve::getGains (const float* azimuths, float* gains, int numValues) const noexcept
{
    using namespace fastmath;

    // The two constant levels are exactly what getGain() gives; only the bands need the
    // polynomial sine and power.
    const float a = attenuationInDb;
    const auto insideGain = _mm_set1_ps (std::pow (10.0f, 0.0f / 20.0f));
    const auto outsideGain = _mm_set1_ps (std::pow (10.0f, -a / 20.0f));
    const auto attenuation = _mm_set1_ps (a);
    const auto negatedAttenuation = _mm_set1_ps (-a);
    const auto one = _mm_set1_ps (1.0f);
    const auto half = _mm_set1_ps (0.5f);
    const auto twenty = _mm_set1_ps (20.0f);
    const auto vPi = _mm_set1_ps (pi);
    const auto vHalfPi = _mm_set1_ps (halfPi);
    const auto invert = inverted ? _mm_castsi128_ps (_mm_set1_epi32 (-1)) : _mm_setzero_ps();

    const auto lo = _mm_set1_ps (range.first), hi = _mm_set1_ps (range.second);
    const auto lowerStart = _mm_set1_ps (lowerBand.first), lowerEnd = _mm_set1_ps (lowerBand.second);
    const auto upperStart = _mm_set1_ps (upperBand.first), upperEnd = _mm_set1_ps (upperBand.second);
    const auto lowerWidth = _mm_set1_ps (std::fabs (lowerBand.second - lowerBand.first));
    const auto upperWidth = _mm_set1_ps (std::fabs (upperBand.second - upperBand.first));

    auto kernel = [&] (__m128 x, __m128) noexcept
    {
        const auto inRange = _mm_and_ps (_mm_cmpge_ps (x, lo), _mm_cmplt_ps (x, hi));
        const auto inLower = _mm_and_ps (_mm_cmpge_ps (x, lowerStart), _mm_cmplt_ps (x, lowerEnd));
        const auto inUpper = _mm_and_ps (_mm_cmpge_ps (x, upperStart), _mm_cmplt_ps (x, upperEnd));

        const auto start = select (inLower, lowerStart, upperStart);
        const auto width = select (inLower, lowerWidth, upperWidth);
        const auto phi = _mm_sub_ps (_mm_mul_ps (_mm_div_ps (_mm_sub_ps (x, start), width), vPi), vHalfPi);
        const auto amount = select (inLower, attenuation, negatedAttenuation);
        const auto dB = _mm_mul_ps (_mm_sub_ps (_mm_mul_ps (amount, sinOfHalfTurn (phi)), attenuation), half);
        const auto bandGain = exp10OfNonPositive (_mm_div_ps (dB, twenty));

        auto g = select (_mm_or_ps (inLower, inUpper), bandGain, outsideGain);
        g = select (inRange, insideGain, g);
        return select (invert, _mm_sub_ps (one, g), g);
    };

    forEachFour (gains, azimuths, azimuths, numValues, kernel);
}

} // namespace kostrel
