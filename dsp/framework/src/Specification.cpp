/*
 * Checks multichannel buffers against a required channel count or named channel layout, plus a
 * range of section lengths, and narrows one such specification by another. A generic layout is
 * kept only as its channel count, while a named layout is kept by address. check() and intersect()
 * therefore compare named layouts by identity, and getLayout() turns the stored form back into a
 * layout. The explicit instantiations at the end cover float and complex vectors.
 */
#include "kostrel/framework/Specification.h"

#include "kostrel/framework/AlgorithmExceptions.h"

#include <sstream>

namespace kostrel
{

template <typename T>
Specification<MultiChannel<T>>::Specification (const MultiChannelLayout& layout, const NumElementsSpecification& elements)
    : numElements (elements)
{
    // Only a pointer to a named layout is stored, so that layout must outlive this specification.
    if (layout.isGeneric())
        numChannels = NumElementsSpecification::fixed (layout.getNumChannels());
    else
        channelLayout = &layout;
}

template <typename T>
Result Specification<MultiChannel<T>>::check (const MultiChannel<T>& buffer) const
{
    Result result (true);
    const auto& bufferLayout = buffer.getLayout();

    if (numChannels.isFixed() && numChannels.getFixedSize() != bufferLayout.getNumChannels())
    {
        std::ostringstream text;
        text << "actual number of channels: " << bufferLayout.getNumChannels()
             << "; specified number of channels: " << numChannels.toString();
        result.addError (text.str());
    }
    else if (channelLayout != nullptr && !channelLayout->isGeneric() && channelLayout->getNumChannels() >= 1 && &bufferLayout != channelLayout)
    {
        result.addError ("actual channel layout: " + bufferLayout.getName() + "; specified channel layout: " + channelLayout->getName());
    }

    const auto elementCheck = numElements.check (buffer.getSectionLength());

    // The element result is merged once per channel. A 2-channel buffer of the wrong length
    // reports the message twice, and a buffer without channels reports no length error.
    for (int i = 0; i < buffer.getNumChannels(); ++i)
        result.merge (elementCheck);

    return result;
}

template <typename T>
NumElementsSpecification Specification<MultiChannel<T>>::effectiveChannelCount() const
{
    // A named layout stands for its number of channels; a layout without channels
    // constrains nothing, as in check().
    if (!numChannels.isFixed() && channelLayout != nullptr && channelLayout->getNumChannels() >= 1)
        return NumElementsSpecification::fixed (channelLayout->getNumChannels());

    return numChannels;
}

template <typename T>
void Specification<MultiChannel<T>>::intersect (const Specification& other)
{
    auto result = numElements.checkCompatible (other.numElements);

    if (constrainsChannels() || other.constrainsChannels())
    {
        result.mergeWithPrefix ("number of channels does not match", effectiveChannelCount().checkCompatible (other.effectiveChannelCount()));

        // Two different named layouts conflict even when their channel counts agree.
        if (channelLayout != nullptr && other.channelLayout != nullptr && channelLayout != other.channelLayout)
            result.addError ("channel layout does not match");
    }

    if (!result.isOk())
        throw AlgorithmExceptions::InvalidArgument (this, "these specifications are not compatible");

    // Narrowed on a copy, so a failure below leaves this specification unchanged.
    auto narrowed = *this;
    narrowed.numElements.intersect (other.numElements);

    if (other.constrainsChannels())
    {
        // Whether other's getLayout() would be a named layout, without building a shared
        // generic layout for a count that may not have one.
        const bool otherHasNamedLayout = !other.numChannels.isFixed() && other.channelLayout != nullptr && !other.channelLayout->isGeneric();

        // When this side has no channel constraint, or the other side names a layout, the other
        // side's channel count and layout replace this one's together.
        if (!constrainsChannels() || otherHasNamedLayout)
        {
            narrowed.numChannels = other.numChannels;
            narrowed.channelLayout = other.channelLayout;
            *this = narrowed;
            return;
        }
    }

    // While a named layout is kept, its count is left as is; otherwise the two counts are
    // intersected.
    if (narrowed.channelLayout == nullptr)
        narrowed.numChannels.intersect (other.numChannels);

    *this = narrowed;
}

template <typename T>
const MultiChannelLayout& Specification<MultiChannel<T>>::getLayout() const
{
    // A fixed count takes priority over a stored layout and yields the shared generic layout for
    // that count.
    if (numChannels.isFixed())
        return MultiChannelLayout::getGeneric (static_cast<unsigned int> (numChannels.getFixedSize()));

    if (channelLayout != nullptr)
        return *channelLayout;

    throw AlgorithmExceptions::InvalidState (this, "either a channel layout or a fixed number of channels must be set");
}

template class Specification<MultiChannel<Vector<float>>>;
template class Specification<MultiChannel<ComplexVector>>;

} // namespace kostrel
