#pragma once

#include "MultiChannel.h"
#include "MultiChannelLayout.h"
#include "NumElementsSpecification.h"
#include "Result.h"

namespace kostrel
{

/** What an algorithm accepts or produces for one buffer type. */
template <typename Buffer>
class Specification;

/** The specification of a multichannel buffer: the element count of every channel, the
    channel count and, optionally, a channel layout that a buffer must have (by identity).

    The default accepts every buffer. Built from a layout, a generic layout is enforced by
    its channel count and a named one by identity. The layout referred to must outlive the
    specification (the global and shared layouts do).
*/
template <typename T>
class Specification<MultiChannel<T>>
{
public:
    /** Unbounded, no layout: accepts every buffer. */
    Specification() = default;

    Specification (const MultiChannelLayout& layout, const NumElementsSpecification& elements);

    /** Checks the buffer's channel count against a fixed count, then (unless that count
        differed) its layout, then every channel's element count; never throws. */
    Result check (const MultiChannel<T>& buffer) const;

    /** Narrows to what both accept. Throws AlgorithmExceptions::InvalidArgument, leaving the
        specification unchanged, when they are incompatible: element counts without overlap,
        channel counts that disagree (a named layout counts as its number of channels), or
        two different layouts. */
    void intersect (const Specification& other);

    /** The layout a buffer of this specification must have: the shared generic layout of a
        fixed channel count, else the set layout; throws AlgorithmExceptions::InvalidState
        when there is neither. */
    const MultiChannelLayout& getLayout() const;

    NumElementsSpecification numElements;
    NumElementsSpecification numChannels;
    const MultiChannelLayout* channelLayout = nullptr;

private:
    bool constrainsChannels() const noexcept { return numChannels.isFixed() || channelLayout != nullptr; }
    NumElementsSpecification effectiveChannelCount() const;
};

extern template class Specification<MultiChannel<Vector<float>>>;
extern template class Specification<MultiChannel<ComplexVector>>;

} // namespace kostrel
