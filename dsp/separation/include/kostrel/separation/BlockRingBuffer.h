#pragma once

#include "kostrel/framework/MultiChannel.h"

namespace kostrel
{

/** A circular sample buffer with one ring per channel and one read and one write position
    shared by all channels; it moves whole blocks in and out.

    A buffer made for bufferLength samples holds at most bufferLength of them (one slot
    always stays empty). Every misuse throws std::runtime_error with a fixed message, and all
    checks of an operation come before any copying, so a refused call changes nothing.
    Only initialize() and release() allocate. Not thread-safe.
*/
class BlockRingBuffer
{
public:
    /** Uninitialised: no channels, no room. */
    BlockRingBuffer();

    BlockRingBuffer (const BlockRingBuffer&) = delete;
    BlockRingBuffer& operator= (const BlockRingBuffer&) = delete;

    /** Sizes the buffer for bufferLength samples of numChannels channels and pre-fills it
        with initialLatency zeros (0 <= initialLatency < bufferLength). Reuses the storage
        when its shape is unchanged. */
    void initialize (int bufferLength, int numChannels, int initialLatency);

    /** Empties the buffer and pre-fills it with initialLatency zeros. */
    void resetLatency (int initialLatency);

    /** Back to the uninitialised state; frees the storage. */
    void release();

    /** True when at least numSamples samples are buffered. */
    bool canGet (int numSamples) const noexcept { return getNumAvailable() >= numSamples; }

    /** Appends the block's samples (section length of each channel). */
    void put (const MultiChannel<Vector<float>>& block);

    /** Removes the oldest samples into the block, filling its section completely. */
    void get (MultiChannel<Vector<float>>& block);

    /** Single channel: writes to out the oldest out.size samples of the stream made of the
        buffered samples followed by in, and keeps the rest. in and out may be the very same
        storage when they have the same size; storage that overlaps otherwise is refused. */
    void putAndGet (const Vector<float>& in, Vector<float>& out);

    int getNumChannels() const noexcept { return storage.getNumChannels(); }

    /** bufferLength + 1; 0 while uninitialised. */
    int getLength() const noexcept { return length; }

    /** Samples buffered per channel. */
    int getNumAvailable() const noexcept;

    /** Samples that can still be put. */
    int getNumFree() const noexcept;

private:
    void checkLatency (int initialLatency) const;
    void fillLatency (int initialLatency);
    void copyIn (int channel, const float* source, int numSamples) noexcept;
    void copyOut (int channel, float* destination, int numSamples) const noexcept;
    void putAndGetInPlace (float* samples, int numSamples) noexcept;

    int length = 0;
    int readPosition = 0;
    int writePosition = 0;
    MultiChannel<Vector<float>> storage;
};

} // namespace kostrel
