/*
 * Turns one block's parameter values into the separator selection and the pass-through flag, tying
 * FreqHigh to half the sample rate where needed.
 */
#include "BlockSettings.h"

#include <cmath>

namespace kostrel::TOVA
{
namespace
{
bool isPassThrough (const ParameterValues& values) noexcept
{
    return values.bypass || rangesDescribeNoSelection (values.freqLow, values.freqHigh, values.azimuthLeft, values.azimuthRight);
}

SeparatorSelection makeSelection (const ParameterValues& values, double sampleRate) noexcept
{
    const auto half = (float) (sampleRate * 0.5);
    auto lo = values.freqLow;
    // At 32000 Hz half is 16000, so a FreqHigh of 18000 is cut to 16000.
    auto hi = values.freqHigh > half ? half : values.freqHigh;

    SeparatorSelection selection;

    // With FreqLow 16000 at 32000 Hz, the clamped edges are equal and the whole plane is sent.
    // Pass-through still reads the raw 18000 > 16000, so it is not set.
    if (std::abs (hi - lo) != 0.0f)
    {
        selection.azimuthLeft = values.azimuthLeft;
        selection.azimuthRight = values.azimuthRight;
        selection.inverted = values.invert;
    }
    else
    {
        lo = 0.0f;
        hi = half;
        selection.azimuthLeft = ParameterRanges::azimuthMinimum;
        selection.azimuthRight = ParameterRanges::azimuthMaximum;
        selection.inverted = false;
    }

    // The top of the range stands for half the rate: 20000 at 48000 Hz becomes 24000.
    if (hi == ParameterRanges::frequencyMaximum)
        hi = half;

    selection.frequencyLow = lo;
    selection.frequencyHigh = hi;
    return selection;
}
} // namespace

BlockSettings BlockSettings::fromParameters (const ParameterValues& values, double sampleRate) noexcept
{
    return {makeSelection (values, sampleRate), isPassThrough (values)};
}
} // namespace kostrel::TOVA
