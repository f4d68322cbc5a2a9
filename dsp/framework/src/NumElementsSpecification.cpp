/*
 * Describes an allowed element count as an inclusive range whose lower and upper bounds are each
 * optional, a missing bound meaning no limit on that side. Factories build fixed or unbounded
 * ranges, and contains() and check() test a single count. overlap() combines two ranges;
 * checkCompatible() uses it to decide whether they share a count, and intersect() narrows one in
 * place, throwing when they do not.
 */
#include "kostrel/framework/NumElementsSpecification.h"

#include "kostrel/framework/AlgorithmExceptions.h"

#include <algorithm>
#include <limits>
#include <sstream>

namespace kostrel
{

NumElementsSpecification NumElementsSpecification::fixed (std::int32_t count)
{
    NumElementsSpecification specification;
    specification.minimum = count;
    specification.maximum = count;
    return specification;
}

NumElementsSpecification NumElementsSpecification::exactlyOrUnbounded (const std::optional<std::int32_t>& count)
{
    return count.has_value() ? fixed (*count) : unbounded();
}

NumElementsSpecification NumElementsSpecification::unbounded() { return {}; }

bool NumElementsSpecification::isFixed() const noexcept
{
    // Both bounds must be present and equal: [4, 4] is fixed, but [4, unbounded) is not.
    return minimum.has_value() && maximum.has_value() && *minimum == *maximum;
}

std::int32_t NumElementsSpecification::getFixedSize() const
{
    if (!isFixed())
        throw AlgorithmExceptions::InvalidState (this, "the number of elements is not set to a fixed value");

    return *minimum;
}

bool NumElementsSpecification::contains (std::int32_t count) const noexcept
{
    // Bounds are inclusive, so [2, 5] contains 2 and 5 but not 6; a missing bound rejects nothing
    // on its side.
    return !((minimum.has_value() && count < *minimum) || (maximum.has_value() && count > *maximum));
}

std::string NumElementsSpecification::toString() const
{
    std::ostringstream text;
    // A missing bound prints as the int32 limit, so an unbounded range reads [-2147483648,
    // 2147483647].
    text << "[" << minimum.value_or (std::numeric_limits<std::int32_t>::min())
         << ", " << maximum.value_or (std::numeric_limits<std::int32_t>::max()) << "]";
    return text.str();
}

Result NumElementsSpecification::check (std::int32_t count) const
{
    if (contains (count))
        return Result (true);

    std::ostringstream text;
    text << "actual size: " << count << "; specified size: " << toString();
    return Result (false, text.str());
}

NumElementsSpecification NumElementsSpecification::overlap (const NumElementsSpecification& other) const
{
    NumElementsSpecification result;

    // A bound of the result is set only when at least one side has it, using the larger minimum
    // and the smaller maximum, so [2, 8] and [5, unbounded) give [5, 8].
    if (minimum.has_value() || other.minimum.has_value())
        result.minimum = std::max (minimum.value_or (std::numeric_limits<std::int32_t>::min()),
                                   other.minimum.value_or (std::numeric_limits<std::int32_t>::min()));

    if (maximum.has_value() || other.maximum.has_value())
        result.maximum = std::min (maximum.value_or (std::numeric_limits<std::int32_t>::max()),
                                   other.maximum.value_or (std::numeric_limits<std::int32_t>::max()));

    // Disjoint ranges meet in the single value of the larger minimum; checkCompatible()
    // then finds that value outside one of them.
    if (result.minimum.has_value() && result.maximum.has_value() && *result.minimum >= *result.maximum)
        result.maximum = *result.minimum;

    return result;
}

Result NumElementsSpecification::checkCompatible (const NumElementsSpecification& other) const
{
    if (*this == other)
        return Result (true);

    const auto common = overlap (other);

    // Only a collapsed overlap can fail. For [2, 5] and [7, 9], overlap() gives [7, 7], and 7 lies
    // outside [2, 5]. Touching ranges such as [2, 5] and [5, 9] give [5, 5], which both contain.
    if (common.isFixed() && !(contains (*common.minimum) && other.contains (*common.minimum)))
        return Result (false, "size: " + toString() + "; other size: " + other.toString());

    return Result (true);
}

void NumElementsSpecification::intersect (const NumElementsSpecification& other)
{
    const auto compatible = checkCompatible (other);

    if (!compatible.isOk())
        throw AlgorithmExceptions::InvalidArgument (this, "these specifications are not compatible: " + compatible.toString());

    *this = overlap (other);
}

NumElementsSpecification NumElementsSpecification::intersected (const NumElementsSpecification& other) const
{
    auto copy = *this;
    copy.intersect (other);
    return copy;
}

} // namespace kostrel
