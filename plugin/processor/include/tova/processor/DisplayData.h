#pragma once

#include "tova/processor/ProductConstants.h"

#include <map>
#include <vector>

namespace kostrel::TOVA
{
/** One analysis point of the display: an FFT bin's frequency, stereo position and level. */
struct DisplayPoint
{
    Frequency frequency;    ///< Hz
    float azimuth = 0.0f;   ///< -1 left to +1 right
    float amplitude = 0.0f; ///< linear combined magnitude
};

/** What the engine publishes for the editor's display. */
struct DisplayData
{
    float inputLevel = 0.0f; ///< mean RMS of the input channels of the last block
    std::vector<DisplayPoint> points;
};

/** The published display data by key; only the key "" is used. */
using DisplayDataMap = std::map<juce::String, DisplayData>;
} // namespace kostrel::TOVA
