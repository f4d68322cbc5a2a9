#pragma once

#include <utility>

namespace kostrel
{

/** Maps an azimuth (-1 left only, 0 centre, +1 right only) to a linear gain: 1 inside the
    selected range, a half-sine fall (in dB) to the attenuation across a transition band just
    outside each edge, the attenuation beyond. Inversion replaces a gain g by 1 - g.

    All ranges are half-open, lower <= x < upper. A plain value type; getGain() allocates
    nothing and evaluates at most one sine and one power.
*/
class SelectionGainCurve
{
public:
    /** (lower, upper) */
    using Range = std::pair<float, float>;

    /** Range (-inf, +inf), attenuation 0 dB, transition length 0, not inverted. */
    SelectionGainCurve();

    /** Throws std::invalid_argument for a negative attenuation ("fAttenuationInDb must be
        greater or equal than 0"), then for a negative transition length ("fTransitionLength
        must be greater or equal than 0"). */
    SelectionGainCurve (Range range, float fAttenuationInDb, float fTransitionLength, bool inverted);

    void setRange (Range newRange);

    /** Throws std::invalid_argument for a negative value, keeping the stored one. */
    void setAttenuationInDb (float fAttenuationInDb);

    /** Throws std::invalid_argument for a negative value, keeping the stored one. */
    void setTransitionLength (float fTransitionLength);

    void setInverted (bool shouldBeInverted) noexcept { inverted = shouldBeInverted; }

    Range getRange() const noexcept { return range; }
    float getAttenuationInDb() const noexcept { return attenuationInDb; }
    float getTransitionLength() const noexcept { return transitionLength; }
    bool isInverted() const noexcept { return inverted; }

    /** [lower - transitionLength, lower) */
    Range getLowerBand() const noexcept { return lowerBand; }

    /** [upper, upper + transitionLength) */
    Range getUpperBand() const noexcept { return upperBand; }

    /** The curve in dB (0 or below); inversion is not applied. */
    float getGainInDb (float azimuth) const noexcept;

    /** 10^(dB / 20), then 1 - that when inverted. */
    float getGain (float azimuth) const noexcept;

    /** getGain() of numValues azimuths at once, equal to it within float rounding; several
        times faster, for the per-bin work of a whole FFT frame. */
    void getGains (const float* azimuths, float* gains, int numValues) const noexcept;

private:
    void deriveBands() noexcept;

    Range range;
    float attenuationInDb = 0.0f;
    float transitionLength = 0.0f;
    bool inverted = false;
    Range lowerBand;
    Range upperBand;
};

} // namespace kostrel
