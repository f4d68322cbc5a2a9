#pragma once

#include "tova/processor/DisplayData.h"

#include <memory>
#include <vector>

namespace kostrel::TOVA
{
/** The selection as the separator receives it: a frequency range in Hz, an azimuth range
    within -1..+1, and whether the complement is kept. */
struct SeparatorSelection
{
    float frequencyLow = 0.0f;
    float frequencyHigh = 0.0f;
    float azimuthLeft = -1.0f;
    float azimuthRight = 1.0f;
    bool inverted = false;
};

/** The host channels of one slice, two per view. A null input reads silence; a null
    output is written to a scratch buffer that nobody reads. */
struct SliceChannels
{
    const float* input[2]{};
    float* mainOutput[2]{};
    float* invertedOutput[2]{};
};

/** The engine's signal chains: the wet chain (block-size adapter around the stereo
    separation) that produces the kept part, and the dry chain (a delay per channel)
    that lines the input up with it, plus the work buffers both need.

    Not thread-safe: prepare, release and process must not overlap. process allocates
    nothing and never writes more than the prepared maximum block size.
*/
class SignalPath
{
public:
    SignalPath();
    ~SignalPath();

    /** Prepares both chains for the sample rate and the largest slice; returns the
        latency in samples. sampleRate must be > 0 and maximumBlockSize >= 1. */
    int prepare (double sampleRate, int maximumBlockSize);

    /** Un-prepares both chains and frees their buffers. */
    void release();

    bool isPrepared() const noexcept;
    int getMaximumBlockSize() const noexcept { return maximumBlockSize; }

    /** The separation's FFT length N of the last preparation; 0 when unprepared. */
    int getFrameLength() const noexcept { return frameLength; }

    /** The largest number of display points one frame can produce. */
    size_t getMaximumNumPoints() const noexcept { return frameLength > 0 ? (size_t) frameLength / 2 + 1 : 0; }

    /** Sends the selection to the separator for the next slices. */
    void setSelection (const SeparatorSelection& selection);

    /** Runs one slice of at most getMaximumBlockSize() samples through both chains and
        applies the output rule: with passThrough the main output carries the delayed dry
        signal and the inverted output is silent; otherwise the inverted output carries
        the delayed dry signal minus the main output, or silence when muted. The main
        output may be the same memory as the input. */
    void process (const SliceChannels& channels, int numSamples, bool passThrough, bool muteInvertedOutput);

    /** Refills points with the separator's analysis points inside displayFrequencyRange.
        Returns false, leaving points unchanged, when the separator has none to give. */
    bool collectDisplayPoints (std::vector<DisplayPoint>& points);

private:
    struct Chains;
    std::unique_ptr<Chains> chains;
    int maximumBlockSize = 0;
    int frameLength = 0;
};
} // namespace kostrel::TOVA
