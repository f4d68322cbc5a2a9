#pragma once

#include "MultiChannelLayout.h"
#include "NumElementsSpecification.h"

#include "kosf/ComplexVector.h"
#include "kosf/Vector.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kostrel
{

/** The abstract base of multichannel buffers. */
class MultiChannelBase
{
public:
    virtual ~MultiChannelBase() = default;

    virtual int getNumChannels() const = 0;

    /** True when the buffer uses its own channel store. */
    virtual bool ownsData() const = 0;

protected:
    MultiChannelBase() = default;
    MultiChannelBase (const MultiChannelBase&) = delete;
    MultiChannelBase& operator= (const MultiChannelBase&) = delete;
};

//==============================================================================
/** The channel store of a multichannel buffer: owned channel objects (Vector<float> or
    ComplexVector). The channel count never exceeds the number of channel objects held.
*/
template <typename T>
class SharedMultiChannelData
{
public:
    using ChannelList = std::vector<std::unique_ptr<T>>;

    SharedMultiChannelData() = default;
    virtual ~SharedMultiChannelData() { clear(); }

    SharedMultiChannelData (const SharedMultiChannelData&) = delete;
    SharedMultiChannelData& operator= (const SharedMultiChannelData&) = delete;

    int getNumChannels() const noexcept { return numChannels; }

    /** The channel object at index; throws AlgorithmExceptions::InvalidArgument
        "channel index out of bounds" (no thrower) for an index outside the store. */
    T& getChannel (int index) const;

    /** Deletes every channel object (each frees the samples it owns) and drops the list. */
    void clear() noexcept
    {
        numChannels = 0;
        channels.reset();
    }

    /** Replaces every channel object by a complete new list. Callers build the list first,
        so a failure while building leaves the store as it was. */
    void setChannels (std::unique_ptr<ChannelList> newChannels) noexcept
    {
        clear();
        channels = std::move (newChannels);
        numChannels = channels != nullptr ? static_cast<int> (channels->size()) : 0;
    }

private:
    int numChannels = 0;
    std::unique_ptr<ChannelList> channels;
};

//==============================================================================
/** Channels in one store, seen through a common section [offset, offset + length) of each
    channel object, with a channel layout.

    Buffers are sized once during preparation with allocate(); processing reaches channels
    through channel(), which makes non-owning sections and allocates nothing. A section
    must not outlive the buffer or its next sizing. Buffers are not copied.
*/
template <typename Container, typename ElementRef, typename Derived>
class MultiChannelVector : public MultiChannelBase
{
public:
    using ChannelType = Container;
    using ChannelSection = typename Container::Section;
    using ElementReference = ElementRef;

    ~MultiChannelVector() override { storage.clear(); }

    int getNumChannels() const override { return data->getNumChannels(); }
    bool ownsData() const override { return data == &storage; }

    /** The layout; "empty" until the owner sets another. */
    const MultiChannelLayout& getLayout() const noexcept { return *layout; }

    /** Sets the layout that the next allocate() sizes the buffer for. */
    void setLayout (const MultiChannelLayout& newLayout) noexcept { layout = &newLayout; }

    int getSectionOffset() const noexcept { return sectionOffset; }
    int getSectionLength() const noexcept { return sectionLength; }

    /** The channel store in use. */
    SharedMultiChannelData<Container>& getData() const noexcept { return *data; }

    /** Gives every channel of the layout the specification's fixed number of zeroed elements.
        Keeps the existing channel objects when the channel count is unchanged and either
        there are no channels, the request is for fewer than 1 element, or the channels
        already own that many. Throws AlgorithmExceptions::InvalidState for a range that is
        not a single value and std::bad_alloc when memory runs out; in both cases the buffer
        is left as it was.
    */
    void allocate (const NumElementsSpecification& specification);

    /** A non-owning view of the section of channel index; throws
        AlgorithmExceptions::InvalidArgument "channel index out of bounds". */
    ChannelSection channel (int index) const;

protected:
    MultiChannelVector() { allocate (NumElementsSpecification::fixed (0)); }

    const MultiChannelLayout* layout = &ChannelLayouts::empty();
    SharedMultiChannelData<Container> storage;
    SharedMultiChannelData<Container>* data = &storage;
    int sectionOffset = 0;
    int sectionLength = 0;
};

template <typename T>
class MultiChannel;

/** A multichannel block of samples. */
template <>
class MultiChannel<Vector<float>> : public MultiChannelVector<Vector<float>, float&, MultiChannel<Vector<float>>>
{
public:
    MultiChannel() = default;

    /** Copies every channel's section from source. Throws AlgorithmExceptions::InvalidState,
        copying nothing, when the channel counts, section lengths or layouts (by identity)
        differ, tested in that order. */
    void copyFrom (const MultiChannel& source);

    /** Sets every sample of every channel's section to exactly value. */
    void fill (float value);

    /** Makes the buffer view external channel memory: numSamples samples at each of
        channelPointers[0 .. layout's channel count). Allocates nothing once the channel
        count is stable; owns = true hands the blocks over (they must come from
        allocateAligned). Without pointers the channels are left without storage and the
        section is empty, so no view reaches memory of an earlier block.
    */
    void wrapChannelPointers (const MultiChannelLayout& newLayout, int numSamples, float* const* channelPointers, bool owns);
};

/** A multichannel spectrum. */
template <>
class MultiChannel<ComplexVector> : public MultiChannelVector<ComplexVector, ComplexVector::Element<float>, MultiChannel<ComplexVector>>
{
public:
    MultiChannel() = default;
};

extern template class SharedMultiChannelData<Vector<float>>;
extern template class SharedMultiChannelData<ComplexVector>;
extern template class MultiChannelVector<Vector<float>, float&, MultiChannel<Vector<float>>>;
extern template class MultiChannelVector<ComplexVector, ComplexVector::Element<float>, MultiChannel<ComplexVector>>;

} // namespace kostrel
