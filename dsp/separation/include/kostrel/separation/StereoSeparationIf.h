#pragma once

#include "kostrel/framework/FloatRange.h"

#include <vector>

/** The types through which the separation and its users talk about the selection. */
class StereoSeparationIf
{
public:
    /** The selection: a frequency range in Hz (min = lower edge, max = upper edge) and an
        azimuth range within -1..+1 (min = left edge, max = right edge). It is the value of
        the separator's run-time parameter "selection".
    */
    struct FrequencyAzimuthRectangle
    {
        FloatRange m_FrequencyRange;
        FloatRange m_AzimuthRange;

        bool operator== (const FrequencyAzimuthRectangle& other) const noexcept
        {
            return m_FrequencyRange.min == other.m_FrequencyRange.min && m_FrequencyRange.max == other.m_FrequencyRange.max && m_AzimuthRange.min == other.m_AzimuthRange.min && m_AzimuthRange.max == other.m_AzimuthRange.max;
        }

        bool operator!= (const FrequencyAzimuthRectangle& other) const noexcept { return !operator== (other); }
    };

    /** One analysis point per FFT bin, in bin order (rising frequency). */
    struct FrequencyAzimuthPointInfo
    {
        float frequency = 0.0f;  // centre frequency of the bin in Hz
        float azimuth = 0.0f;    // -1 (left only) .. +1 (right only)
        bool isSelected = false; // inside the selection rectangle (inversion not applied)
        float amplitude = 0.0f;  // sqrt(|L|^2 + |R|^2) before any gain
    };

    /** The value type of the aux output "frequencyAndAzimuthPointInfos" is a pointer to
        const PointInfoList. */
    using PointInfoList = std::vector<FrequencyAzimuthPointInfo>;

    virtual ~StereoSeparationIf() = default;
};
