#pragma once

#include "tova/processor/BuildIdentity.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace kostrel::TOVA
{
/** A frequency in Hz.

    Built either from a double or from an unsigned 64-bit integer, which is converted to
    the nearest double (never to a negative value, however large it is).
*/
class Frequency
{
public:
    constexpr Frequency() noexcept = default;
    constexpr explicit Frequency (double hz) noexcept
        : value (hz)
    {
    }
    constexpr explicit Frequency (std::uint64_t hz) noexcept
        : value (static_cast<double> (hz))
    {
    }

    constexpr double getValue() const noexcept { return value; }

    constexpr bool operator<(Frequency other) const noexcept { return value < other.value; }
    constexpr bool operator> (Frequency other) const noexcept { return value > other.value; }
    constexpr bool operator<= (Frequency other) const noexcept { return value <= other.value; }
    constexpr bool operator>= (Frequency other) const noexcept { return value >= other.value; }
    constexpr bool operator== (Frequency other) const noexcept { return value == other.value; }
    constexpr bool operator!= (Frequency other) const noexcept { return value != other.value; }

private:
    double value = 0.0;
};

/** The fixed 20 Hz to 20000 Hz range of the published display points and of every
    logarithmic frequency axis of the editor. */
inline const juce::Range<Frequency> displayFrequencyRange{Frequency (std::uint64_t{20}), Frequency (20000.0)};

/** The track colour shown when neither the user nor the host gave one: opaque white. */
inline const juce::Colour fallbackTrackColour{0xffffffffu};

/** The plug-in's identity as hosts see it: the values the format wrappers are built with,
    for the code that needs them itself. */
namespace ProductIdentity
{
inline constexpr const char* pluginName = TOVA_PLUGIN_NAME;
inline constexpr const char* manufacturerName = TOVA_MANUFACTURER_NAME;
inline constexpr const char* manufacturerCode = TOVA_MANUFACTURER_CODE;
inline constexpr const char* pluginCode = TOVA_PLUGIN_CODE;
inline constexpr const char* versionString = TOVA_VERSION_STRING;
inline constexpr int versionCode = TOVA_VERSION_CODE;
} // namespace ProductIdentity

/** "TOVA - Version 1.1.3+<seven-character revision tag> - <architecture>", built anew on
    every call; shown by the help and preferences pages. */
juce::String getVersionText();
} // namespace kostrel::TOVA
