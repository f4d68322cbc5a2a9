/*
 * A multichannel first-in-first-out store of float samples over bufferLength + 1 slots per
 * channel, with one read and one write position shared by all channels. initialize or resetLatency
 * preloads zeros so that the first samples taken out are silence; put and get then move whole
 * blocks of every channel, and putAndGet exchanges a single-channel block both ways in one call,
 * in place when input and output are the same storage. Refused calls throw std::runtime_error
 * before any position moves.
 */
#include "kostrel/separation/BlockRingBuffer.h"

#include "kosf/VectorPrimitiveTable.h"
#include "kostrel/framework/MultiChannelLayout.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace kostrel
{

namespace
{
void copySamples (float* destination, const float* source, int numSamples) noexcept
{
    if (numSamples > 0)
        std::memcpy (destination, source, sizeof (float) * static_cast<std::size_t> (numSamples));
}

// Half-open byte ranges overlap when each starts before the other ends; an empty range overlaps
// nothing.
bool overlap (const float* a, int sizeA, const float* b, int sizeB) noexcept
{
    if (sizeA <= 0 || sizeB <= 0)
        return false;

    const auto startA = reinterpret_cast<std::uintptr_t> (a);
    const auto startB = reinterpret_cast<std::uintptr_t> (b);
    return startA < startB + sizeof (float) * static_cast<std::size_t> (sizeB) && startB < startA + sizeof (float) * static_cast<std::size_t> (sizeA);
}
} // namespace

BlockRingBuffer::BlockRingBuffer() = default;

void BlockRingBuffer::initialize (int bufferLength, int numChannels, int initialLatency)
{
    if (numChannels < 1)
        throw std::runtime_error ("numChannels must be greater than 0");

    if (bufferLength < 1)
        throw std::runtime_error ("bufferLength must be greater than 0");

    // The extra slot must still be countable.
    if (bufferLength == std::numeric_limits<int>::max())
        throw std::runtime_error ("bufferLength is too large");

    storage.setLayout (MultiChannelLayout::getGeneric (static_cast<unsigned int> (numChannels)));
    // One slot more than asked: equal positions mean empty, so the ring holds at most length - 1 =
    // bufferLength samples; bufferLength 4 uses 5 slots.
    storage.allocate (NumElementsSpecification::fixed (bufferLength + 1));
    length = bufferLength + 1;

    checkLatency (initialLatency);
    fillLatency (initialLatency);
}

void BlockRingBuffer::resetLatency (int initialLatency)
{
    if (length == 0)
        throw std::runtime_error ("instance is not initialized");

    checkLatency (initialLatency);
    fillLatency (initialLatency);
}

void BlockRingBuffer::release()
{
    length = 0;
    readPosition = 0;
    writePosition = 0;
    storage.setLayout (ChannelLayouts::empty());
    storage.allocate (NumElementsSpecification::fixed (0));
}

void BlockRingBuffer::checkLatency (int initialLatency) const
{
    // With bufferLength 4 this accepts 0 to 3, so at least one slot of space stays free.
    if (initialLatency < 0 || initialLatency >= length - 1)
        throw std::runtime_error ("initialLatency must be equal or greater than 0 and less than bufferLength");
}

void BlockRingBuffer::fillLatency (int initialLatency)
{
    // Both positions restart, so whatever the ring held is dropped and it holds exactly
    // initialLatency zeros from slot 0 onward.
    readPosition = 0;
    writePosition = initialLatency;

    for (int i = 0; i < getNumChannels(); ++i)
        VectorPrimitiveTable.zero (storage.channel (i).data, initialLatency);
}

int BlockRingBuffer::getNumAvailable() const noexcept
{
    const int available = writePosition - readPosition;
    // Wraps a negative difference: length 5, read 3, write 1 gives 3 samples, in slots 3, 4 and 0.
    return available < 0 ? available + length : available;
}

int BlockRingBuffer::getNumFree() const noexcept
{
    return length > 0 ? length - 1 - getNumAvailable() : 0;
}

//==============================================================================
void BlockRingBuffer::copyIn (int channel, const float* source, int numSamples) noexcept
{
    float* ring = storage.getData().getChannel (channel).data;
    // Writes from writePosition and continues at slot 0 past the end: length 5, write 3 and 4
    // samples fill slots 3, 4, 0, 1. Moving the position is left to the caller.
    const int firstPart = std::min (numSamples, length - writePosition);
    copySamples (ring + writePosition, source, firstPart);
    copySamples (ring, source + firstPart, numSamples - firstPart);
}

void BlockRingBuffer::copyOut (int channel, float* destination, int numSamples) const noexcept
{
    const float* ring = storage.getData().getChannel (channel).data;
    const int firstPart = std::min (numSamples, length - readPosition);
    copySamples (destination, ring + readPosition, firstPart);
    copySamples (destination + firstPart, ring, numSamples - firstPart);
}

void BlockRingBuffer::put (const MultiChannel<Vector<float>>& block)
{
    const int n = block.getSectionLength();

    if (block.getNumChannels() != getNumChannels())
        throw std::runtime_error ("Block has incorrect number of channels.");

    if (getNumFree() < n)
        throw std::runtime_error ("Block is too big to copy it to the buffer.");

    // A block of no samples passes the checks and changes nothing.
    if (n < 1)
        return;

    for (int i = 0; i < getNumChannels(); ++i)
        copyIn (i, block.channel (i).data, n);

    // Moved once after all channels are copied, so every channel keeps the same positions.
    writePosition = (writePosition + n) % length;
}

void BlockRingBuffer::get (MultiChannel<Vector<float>>& block)
{
    const int n = block.getSectionLength();

    if (block.getNumChannels() != getNumChannels())
        throw std::runtime_error ("Block has incorrect number of channels.");

    if (getNumAvailable() < n)
        throw std::runtime_error ("Not enough samples to fill the block.");

    if (n < 1)
        return;

    for (int i = 0; i < getNumChannels(); ++i)
        copyOut (i, block.channel (i).data, n);

    readPosition = (readPosition + n) % length;
}

void BlockRingBuffer::putAndGet (const Vector<float>& in, Vector<float>& out)
{
    // Negative sizes count as 0.
    const int a = std::max (in.size, 0);
    const int b = std::max (out.size, 0);
    const int available = getNumAvailable();

    if (getNumChannels() != 1)
        throw std::runtime_error ("Instance was initialized with more than one channel. You need to provide multi-channel data.");

    // Only the net change has to fit: putting a and taking b needs a - b free slots or b - a
    // available samples, since output can come straight from input.
    if (getNumFree() < a - b || available < b - a)
        throw std::runtime_error ("Cannot put and get given blocks.");

    const bool sameStorage = in.data == out.data && a == b;

    if (!sameStorage && overlap (in.data, a, out.data, b))
        throw std::runtime_error ("Input and output blocks must be the same storage or must not overlap.");

    if (a <= 0 && b <= 0)
        return;

    if (sameStorage)
    {
        putAndGetInPlace (out.data, a);
        return;
    }

    // direct counts the output samples the ring cannot supply, taken from the start of the input
    // instead: available 2, a 5, b 4 gives direct 2.
    const int direct = std::max (0, b - available);

    if (b <= available)
    {
        // Reading first matters: the check lets a exceed the free space by up to b, and those
        // extra inputs land on the slots from readPosition that are being handed out.
        copyOut (0, out.data, b);
        copyIn (0, in.data, a);
    }
    else
    {
        copyOut (0, out.data, available);
        copySamples (out.data + available, in.data, direct);
        copyIn (0, in.data + direct, a - direct);
    }

    // Each position moves by what passed through the ring; in the example above the write moves 3
    // and the read 2, leaving 3 available.
    writePosition = (writePosition + a - direct) % length;
    readPosition = (readPosition + b - direct) % length;
}

// Called above with equal sizes, so the number available stays fixed and each input replaces a
// sample handed out. With an empty ring both positions coincide and the loop would hand out stale
// slot contents; returning leaves the block as it is, as if every sample passed straight through.
void BlockRingBuffer::putAndGetInPlace (float* samples, int numSamples) noexcept
{
    // Sample by sample, each input is taken before its slot of the block is overwritten.
    if (getNumAvailable() == 0)
        return;

    float* ring = storage.getData().getChannel (0).data;

    for (int i = 0; i < numSamples; ++i)
    {
        const float incoming = samples[i];
        samples[i] = ring[readPosition];
        ring[writePosition] = incoming;
        // Both positions wrap at length in step, so the gap between them, the number available,
        // never changes during the loop.
        readPosition = readPosition + 1 == length ? 0 : readPosition + 1;
        writePosition = writePosition + 1 == length ? 0 : writePosition + 1;
    }
}

} // namespace kostrel
