#pragma once

#include <cmath>

namespace kostrel
{
/** Rounds to the nearest integer value, halves to the even neighbour, whatever the
    floating-point rounding mode; the kit's geometry rounds this way everywhere. */
inline float roundHalfToEven (float value) noexcept
{
    if (std::abs (value - std::trunc (value)) == 0.5f)
        return 2.0f * std::round (value * 0.5f);

    return std::round (value);
}
} // namespace kostrel
