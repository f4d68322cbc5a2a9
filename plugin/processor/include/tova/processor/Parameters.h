#pragma once

namespace kostrel::TOVA
{
/** The ranges and defaults of the six host parameters, shared by the processor that
    creates them and by everything that maps them (the engine, the editor). */
namespace ParameterRanges
{
inline constexpr float frequencyMinimum = 0.0f;

/** The top of FreqLow's and FreqHigh's range. At FreqHigh it stands for half the sample
    rate, so the default selection keeps everything at any rate. */
inline constexpr float frequencyMaximum = 20000.0f;

inline constexpr float azimuthMinimum = -1.0f;
inline constexpr float azimuthMaximum = 1.0f;
} // namespace ParameterRanges

/** The plain values of the six host parameters at one moment. The engine reads them once
    per block, so everything decided for that block agrees. */
struct ParameterValues
{
    float freqLow = ParameterRanges::frequencyMinimum;
    float freqHigh = ParameterRanges::frequencyMaximum;
    float azimuthLeft = ParameterRanges::azimuthMinimum;
    float azimuthRight = ParameterRanges::azimuthMaximum;
    bool invert = false;
    bool bypass = false;
};

/** True when the four range values describe no selection: the frequency edges are equal or
    crossed (FreqHigh <= FreqLow), or the azimuth edges are (AzimuthLeft >= AzimuthRight).
    The engine then passes the delayed dry signal through, and the editor draws nothing. */
constexpr bool rangesDescribeNoSelection (float freqLow, float freqHigh, float azimuthLeft, float azimuthRight) noexcept
{
    return freqHigh <= freqLow || azimuthLeft >= azimuthRight;
}
} // namespace kostrel::TOVA
