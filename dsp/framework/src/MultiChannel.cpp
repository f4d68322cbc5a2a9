/*
 * Implements the channel storage behind multi-channel buffers. SharedMultiChannelData holds a list
 * of channel containers, and MultiChannelVector views it through one offset and length that every
 * channel() section uses. allocate() keeps the existing channels when their count, size and
 * ownership fit, and otherwise builds a new list; wrapChannelPointers() instead points the
 * channels at memory supplied by the caller. copyFrom() and fill() work on the current section of
 * each channel.
 */
#include "kostrel/framework/MultiChannel.h"

#include "kostrel/framework/AlgorithmExceptions.h"

#include <algorithm>
#include <cstring>

namespace kostrel
{

namespace
{
// These overloads let the templates below treat real and complex channels alike; a complex channel
// always counts as owning its bins.
int elementCountOf (const Vector<float>& channel) noexcept { return channel.size; }
int elementCountOf (const ComplexVector& channel) noexcept { return channel.numBins; }

bool ownsItsElements (const Vector<float>& channel) noexcept { return channel.ownsData; }
bool ownsItsElements (const ComplexVector&) noexcept { return true; }

Vector<float>::Section sectionOf (const Vector<float>& channel, int offset, int length) noexcept
{
    return Vector<float>::Section (channel.data, offset, length);
}

ComplexVector::Section sectionOf (const ComplexVector& channel, int offset, int length) noexcept
{
    return channel.section (offset, length);
}

template <typename T>
std::unique_ptr<T> makeZeroedChannel (int numElements)
{
    return std::make_unique<T> (numElements);
}
} // namespace

template <typename T>
T& SharedMultiChannelData<T>::getChannel (int index) const
{
    // Negative and too-large indices throw before the list is touched.
    if (index < 0 || index >= numChannels)
        throw AlgorithmExceptions::InvalidArgument ("channel index out of bounds");

    return *(*channels)[static_cast<std::size_t> (index)];
}

template <typename Container, typename ElementRef, typename Derived>
void MultiChannelVector<Container, ElementRef, Derived>::allocate (const NumElementsSpecification& specification)
{
    const int numChannels = layout->getNumChannels();
    const int numElements = specification.getFixedSize();

    // When the channel count matches but fewer than one element is asked for, the size test below
    // is skipped and the channels are kept as they are.
    bool keepChannels = numChannels == storage.getNumChannels();

    if (keepChannels && numChannels >= 1 && numElements >= 1)
    {
        // Channels that view memory of someone else (wrapped blocks) are never taken as
        // storage of the requested size.
        for (int i = 0; i < numChannels && keepChannels; ++i)
        {
            const auto& existing = storage.getChannel (i);
            keepChannels = elementCountOf (existing) == numElements && ownsItsElements (existing);
        }
    }

    if (!keepChannels)
    {
        // Built completely before anything is replaced: a failed allocation leaves the
        // buffer as it was, and the count is published only with the new list.
        auto newChannels = std::make_unique<typename SharedMultiChannelData<Container>::ChannelList>();
        newChannels->reserve (static_cast<std::size_t> (std::max (numChannels, 0)));

        for (int i = 0; i < numChannels; ++i)
            newChannels->push_back (makeZeroedChannel<Container> (numElements));

        storage.setChannels (std::move (newChannels));
    }

    data = &storage;
    sectionOffset = 0;
    // The view spans all elements of channel 0, or nothing when there are no channels.
    sectionLength = storage.getNumChannels() >= 1 ? elementCountOf (storage.getChannel (0)) : 0;
}

template <typename Container, typename ElementRef, typename Derived>
typename MultiChannelVector<Container, ElementRef, Derived>::ChannelSection
MultiChannelVector<Container, ElementRef, Derived>::channel (int index) const
{
    // Every channel is cut with the same offset and length.
    return sectionOf (data->getChannel (index), sectionOffset, sectionLength);
}

// The member templates are defined only in this file, so the buffer types used elsewhere are
// instantiated here.
template class SharedMultiChannelData<Vector<float>>;
template class SharedMultiChannelData<ComplexVector>;
template class MultiChannelVector<Vector<float>, float&, MultiChannel<Vector<float>>>;
template class MultiChannelVector<ComplexVector, ComplexVector::Element<float>, MultiChannel<ComplexVector>>;

//==============================================================================
void MultiChannel<Vector<float>>::copyFrom (const MultiChannel& source)
{
    // The channel count, the section length and the very same layout object must all match before
    // any sample is copied.
    if (getNumChannels() != source.getNumChannels())
        throw AlgorithmExceptions::InvalidState (this, "cannot copy: different number of channels");

    if (sectionLength != source.sectionLength)
        throw AlgorithmExceptions::InvalidState (this, "cannot copy: different number of elements");

    if (layout != source.layout)
        throw AlgorithmExceptions::InvalidState (this, "cannot copy: different channel layouts");

    if (getNumChannels() < 1 || sectionLength < 1)
        return;

    for (int i = 0; i < getNumChannels(); ++i)
    {
        const auto from = source.channel (i);
        const auto to = channel (i);

        // memmove allows overlapping sections; channels without memory are skipped.
        if (from.data != nullptr && to.data != nullptr)
            std::memmove (to.data, from.data, static_cast<std::size_t> (sectionLength) * sizeof (float));
    }
}

void MultiChannel<Vector<float>>::fill (float value)
{
    for (int i = 0; i < getNumChannels(); ++i)
    {
        const auto section = channel (i);

        if (section.data == nullptr)
            continue;

        // Zeroed first so every sample ends up exactly equal to value.
        VectorPrimitiveTable.zero (section.data, section.size);
        VectorPrimitiveTable.addScalar (section.data, value, section.size);
    }
}

void MultiChannel<Vector<float>>::wrapChannelPointers (const MultiChannelLayout& newLayout,
                                                       int numSamples,
                                                       float* const* channelPointers,
                                                       bool owns)
{
    // allocate() with zero elements yields one channel object per layout channel, and these are
    // then bound to the caller's pointers, so channelPointers must hold that many entries.
    layout = &newLayout;
    allocate (NumElementsSpecification::fixed (0));

    for (int i = 0; i < getNumChannels(); ++i)
    {
        // The owns flag is passed to every channel; a null pointer array leaves each channel
        // without storage and the length at zero.
        if (channelPointers != nullptr)
            storage.getChannel (i).setStorage (channelPointers[i], numSamples, owns);
        else
            storage.getChannel (i).setStorage (nullptr, 0, false);
    }

    sectionOffset = 0;
    sectionLength = channelPointers != nullptr ? numSamples : 0;
}

} // namespace kostrel
