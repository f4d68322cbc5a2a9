/*
 * Hands display data from the audio thread to readers through one record guarded by a single lock.
 */
#include "DisplayDataExchange.h"

namespace kostrel::TOVA
{
void DisplayDataExchange::reserve (size_t numPoints)
{
    const juce::ScopedLock sl (lock);
    published.points.reserve (numPoints);
}

bool DisplayDataExchange::tryPublish (float inputLevel, const std::vector<DisplayPoint>& points)
{
    // A try-lock, so the audio thread never waits. A held lock costs only this publication.
    const juce::ScopedTryLock stl (lock);

    if (!stl.isLocked())
        return false;

    published.inputLevel = inputLevel;
    // assign reuses the reserved capacity, so nothing is allocated while the points fit.
    published.points.assign (points.begin(), points.end());
    hasPublished = true;
    return true;
}

DisplayDataMap DisplayDataExchange::getCopy() const
{
    DisplayData snapshot;

    {
        const juce::ScopedLock sl (lock);

        if (!hasPublished)
            return {};

        // Copied under the lock, while the map is built after the lock is released.
        snapshot = published;
    }

    DisplayDataMap copy;
    copy.emplace (juce::String(), std::move (snapshot));
    return copy;
}
} // namespace kostrel::TOVA
