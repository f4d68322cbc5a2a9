#pragma once

#include "tova/processor/Parameters.h"

#include "SignalPath.h"

namespace kostrel::TOVA
{
/** What one block is processed with: the selection sent to the separator and whether the
    output rule passes the delayed dry signal through. */
struct BlockSettings
{
    SeparatorSelection selection;
    bool passThrough = false;

    /** The settings for the given parameter values at the given sample rate.

        Pass-through when bypassed or when the selection is empty (FreqHigh <= FreqLow, or
        AzimuthLeft >= AzimuthRight). The selection: FreqHigh above half the sample rate, or
        at the top of its range, stands for half the sample rate; equal frequency edges mean
        the whole plane, not inverted; a reversed frequency pair is sent as it is (it selects
        nothing). */
    static BlockSettings fromParameters (const ParameterValues& values, double sampleRate) noexcept;
};
} // namespace kostrel::TOVA
