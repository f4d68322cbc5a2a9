#pragma once

#include "tova/processor/DisplayData.h"

#include <juce_core/juce_core.h>

namespace kostrel::TOVA
{
/** Hands display data from the audio thread to the editor's renderer.

    The audio thread never waits here: a publication that finds the lock held by a
    reader is skipped. The published storage is reused, so once its capacity covers the
    largest point set (reserve), publishing allocates nothing.
*/
class DisplayDataExchange
{
public:
    /** Grows the published storage to hold this many points. Not on the audio thread. */
    void reserve (size_t numPoints);

    /** Publishes a copy of the level and the points unless a reader holds the lock;
        returns whether it did. Audio thread. */
    bool tryPublish (float inputLevel, const std::vector<DisplayPoint>& points);

    /** A copy of what was published, under key ""; empty before the first publication. */
    DisplayDataMap getCopy() const;

    /** The lock readers hold while copying. */
    const juce::CriticalSection& getLock() const noexcept { return lock; }

private:
    juce::CriticalSection lock;
    DisplayData published;
    bool hasPublished = false;
};
} // namespace kostrel::TOVA
