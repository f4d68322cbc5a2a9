#pragma once

// The separator's per-frame synthesis written out literally, in plain scalar code: the
// reference that the fast separator is held against.

#include "kostrel/separation/SelectionGainCurve.h"

#include <cmath>
#include <complex>
#include <limits>
#include <utility>
#include <vector>

namespace tova::test
{

/** The selection gain curve as its formulas read: half-open ranges, half-sine bands in dB,
    10^(dB/20), inversion as 1 - g. */
struct LiteralGainCurve
{
    std::pair<float, float> range{-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    float attenuationInDb = 0.0f;
    float transitionLength = 0.0f;
    bool inverted = false;

    static bool within (std::pair<float, float> r, float x) { return r.first <= x && x < r.second; }

    float gainInDb (float x) const
    {
        const float a = attenuationInDb, t = transitionLength;
        const std::pair<float, float> lower{range.first - t, std::max (range.first, range.first - t)};
        const std::pair<float, float> upper{range.second, std::max (range.second + t, range.second)};
        const auto phase = [x] (std::pair<float, float> band)
        { return (x - band.first) / std::fabs (band.second - band.first) * 3.1415927f - 1.5707964f; };

        if (within (range, x))
            return 0.0f;

        if (within (lower, x))
            return (a * std::sin (phase (lower)) - a) * 0.5f;

        if (!within (upper, x))
            return -a;

        return (-a * std::sin (phase (upper)) - a) * 0.5f;
    }

    float gain (float x) const
    {
        const float g = std::pow (10.0f, gainInDb (x) / 20.0f);
        return inverted ? 1.0f - g : g;
    }
};

struct LiteralFrame
{
    std::vector<std::complex<float>> left, right;
    std::vector<float> azimuths, amplitudes;
};

/** One frame through the literal steps: magnitudes, azimuth atan2 (|R|, |L|) * 4/pi - 1,
    combined magnitude, gain (curve in the frequency range, else 0 or 1 when inverted),
    theta from the azimuth, cos/sin of theta times the weighted magnitude, phases by atan2,
    polar synthesis. */
inline LiteralFrame literalSeparation (const std::vector<std::complex<float>>& left, const std::vector<std::complex<float>>& right,
                                       const std::vector<float>& binFrequencies, std::pair<float, float> frequencyRange,
                                       const LiteralGainCurve& curve)
{
    const size_t n = left.size();
    LiteralFrame frame;
    frame.left.resize (n);
    frame.right.resize (n);

    for (size_t i = 0; i < n; ++i)
    {
        const float l = std::sqrt (left[i].real() * left[i].real() + left[i].imag() * left[i].imag());
        const float r = std::sqrt (right[i].real() * right[i].real() + right[i].imag() * right[i].imag());
        const float azimuth = std::atan2 (r, l) * 1.2732395f + -1.0f;
        const float amplitude = std::sqrt (l * l + r * r);

        float g;

        if (frequencyRange.first <= binFrequencies[i] && binFrequencies[i] < frequencyRange.second)
            g = curve.gain (azimuth);
        else
            g = curve.inverted ? 1.0f : 0.0f;

        const float weighted = amplitude * g;
        const float theta = ((azimuth + 1.0f) * 0.5f) * 1.5707964f;
        const float leftMagnitude = std::cos (theta) * weighted;
        const float rightMagnitude = std::sin (theta) * weighted;
        const float leftPhase = std::atan2 (left[i].imag(), left[i].real());
        const float rightPhase = std::atan2 (right[i].imag(), right[i].real());

        frame.left[i] = {leftMagnitude * std::cos (leftPhase), leftMagnitude * std::sin (leftPhase)};
        frame.right[i] = {rightMagnitude * std::cos (rightPhase), rightMagnitude * std::sin (rightPhase)};
        frame.azimuths.push_back (azimuth);
        frame.amplitudes.push_back (amplitude);
    }

    return frame;
}

} // namespace tova::test
