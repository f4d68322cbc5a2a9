#include "kostrel/separation/SelectionGainCurve.h"

#include "BinKernels.h"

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
    if (!isAcceptable (fAttenuationInDb))
        throw std::invalid_argument ("fAttenuationInDb must be greater or equal than 0");
}

void requireTransitionLength (float fTransitionLength)
{
    if (!isAcceptable (fTransitionLength))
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
    lowerBand = {range.first - t, std::max (range.first, range.first - t)};
    upperBand = {range.second, std::max (range.second + t, range.second)};
}

float SelectionGainCurve::getGainInDb (float x) const noexcept
{
    const float a = attenuationInDb;

    if (contains (range, x))
        return 0.0f;

    if (contains (lowerBand, x))
        return (a * std::sin (phaseIn (lowerBand, x)) - a) * 0.5f;

    if (!contains (upperBand, x))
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
    // The two constant levels are exactly what getGain() gives; only the bands need the
    // polynomial sine and power. Multiplying by reciprocals instead of dividing moves a
    // result by at most one rounding.
    const float lowerBandReciprocalWidth = 1.0f / std::fabs (lowerBand.second - lowerBand.first);
    const float upperBandReciprocalWidth = 1.0f / std::fabs (upperBand.second - upperBand.first);

    // A band narrower than 1 / FLT_MAX has no finite reciprocal width, and its start would
    // come out as 0 * inf = NaN; such curves go the plain way. An empty band is never asked
    // for its phase.
    const auto lacksReciprocal = [] (const Range& band, float reciprocal)
    { return band.first < band.second && !std::isfinite (reciprocal); };

    if (lacksReciprocal (lowerBand, lowerBandReciprocalWidth) || lacksReciprocal (upperBand, upperBandReciprocalWidth))
    {
        for (int i = 0; i < numValues; ++i)
            gains[i] = getGain (azimuths[i]);

        return;
    }

    binkernels::GainCurveShape shape;
    shape.rangeStart = range.first;
    shape.rangeEnd = range.second;
    shape.lowerBandStart = lowerBand.first;
    shape.lowerBandEnd = lowerBand.second;
    shape.lowerBandReciprocalWidth = lowerBandReciprocalWidth;
    shape.upperBandStart = upperBand.first;
    shape.upperBandEnd = upperBand.second;
    shape.upperBandReciprocalWidth = upperBandReciprocalWidth;
    shape.attenuationInDb = attenuationInDb;
    shape.insideGain = std::pow (10.0f, 0.0f / 20.0f);
    shape.outsideGain = std::pow (10.0f, -attenuationInDb / 20.0f);
    shape.inverted = inverted;

    if (inverted)
    {
        shape.insideGain = 1.0f - shape.insideGain;
        shape.outsideGain = 1.0f - shape.outsideGain;
    }

    binkernels::selectionGains (shape, azimuths, gains, numValues);
}

} // namespace kostrel
