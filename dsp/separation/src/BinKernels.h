#pragma once

// The per-bin arithmetic of the separator, vectorised for the processor level the vector
// layer selected (AVX when it is in force, else the SSE2 baseline). Each result equals the
// plain formula within float rounding: the transcendental functions are polynomials
// accurate to a few units in the last place, the rest is the same IEEE arithmetic.

namespace kostrel::binkernels
{

/** out[i] = atan2 (right[i], left[i]) * 4/pi - 1 (azimuth from two magnitudes). */
void azimuths (const float* left, const float* right, float* out, int count) noexcept;

/** For interleaved complex bins: squares[k] = re^2 + im^2 of bin k. */
void squaredMagnitudes (const float* bins, float* squares, int numBins) noexcept;

/** From the squared magnitudes of a left and a right spectrum, each bin's azimuth and
    combined magnitude exactly as azimuths() and amplitudes() give them from the magnitudes
    sqrt (square): one pass instead of four. */
void analyseBins (const float* leftSquares, const float* rightSquares, float* azimuthValues, float* amplitudeValues, int numBins) noexcept;

/** out[i] = sqrt (right[i]^2 + left[i]^2). */
void amplitudes (const float* left, const float* right, float* out, int count) noexcept;

/** What the selection gain curve needs to evaluate many azimuths at once. */
struct GainCurveShape
{
    float rangeStart, rangeEnd;
    float lowerBandStart, lowerBandEnd, lowerBandReciprocalWidth;
    float upperBandStart, upperBandEnd, upperBandReciprocalWidth;
    float attenuationInDb;
    float insideGain, outsideGain; // the curve's exact values inside and beyond the bands, inversion applied
    bool inverted;                 // whether the band values are to be inverted
};

/** gains[i] = the curve's gain at azimuths[i]. */
void selectionGains (const GainCurveShape& shape, const float* azimuths, float* gains, int count) noexcept;

/** Interleaved complex bins: out bin k = in bin k * gains[k]. */
void scaleBins (const float* in, float* out, const float* gains, int numBins) noexcept;

} // namespace kostrel::binkernels
