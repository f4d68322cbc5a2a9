#pragma once

#include "Any.h"
#include "Result.h"

#include <cstdint>
#include <string>

namespace kostrel
{

/** A closed range of element counts (samples or bins) with optional ends; also used as a
    range of channel counts. An absent minimum means no lower bound, an absent maximum no
    upper bound. Written as "[minimum, maximum]", absent ends as -2147483648 and 2147483647.
*/
class NumElementsSpecification
{
public:
    /** Unbounded. */
    NumElementsSpecification() = default;

    static NumElementsSpecification fixed (std::int32_t count);
    static NumElementsSpecification exactlyOrUnbounded (const std::optional<std::int32_t>& count);
    static NumElementsSpecification unbounded();

    /** True when both ends are present and equal. */
    bool isFixed() const noexcept;

    /** The fixed count; throws AlgorithmExceptions::InvalidState when the range is not a single value. */
    std::int32_t getFixedSize() const;

    /** Ok when the count lies in the range, else "actual size: <count>; specified size: <range>". */
    Result check (std::int32_t count) const;

    /** Ok when the ranges overlap (touching in one value counts), else
        "size: <this>; other size: <other>". */
    Result checkCompatible (const NumElementsSpecification& other) const;

    /** Narrows the range to the overlap; throws AlgorithmExceptions::InvalidArgument, leaving the
        range unchanged, when there is none. */
    void intersect (const NumElementsSpecification& other);

    /** A copy narrowed to the overlap; throws like intersect(). */
    NumElementsSpecification intersected (const NumElementsSpecification& other) const;

    /** "[minimum, maximum]". */
    std::string toString() const;

    bool operator== (const NumElementsSpecification& other) const noexcept
    {
        return minimum == other.minimum && maximum == other.maximum;
    }

    bool operator!= (const NumElementsSpecification& other) const noexcept { return !operator== (other); }

    optional<std::int32_t> minimum;
    optional<std::int32_t> maximum;

private:
    NumElementsSpecification overlap (const NumElementsSpecification& other) const;
    bool contains (std::int32_t count) const noexcept;
};

} // namespace kostrel
