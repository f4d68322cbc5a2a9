#pragma once

#include "kit/models/PlugParameter.h"

namespace kostrel
{
/** A background thread, "ThreadedPluginParameterObserver", that polls parameters for value
    changes that do not come through their setValue (a source that the host or the processor
    changes) and has each changed parameter notify its listeners on the message thread.

    Only changes that show at two decimals are reported, at most once per poll interval.
    While watched, a parameter leaves its own notifications to this thread; when the thread
    stops, every parameter is released and notifies directly again.

    Add parameters before starting the thread: the list is not locked, so addParameter
    refuses while the thread runs. Start and stop it from the message thread.
*/
class PlugParameterChangeAndNotifyThread : public juce::Thread
{
public:
    explicit PlugParameterChangeAndNotifyThread (int pollIntervalMs = 50);
    ~PlugParameterChangeAndNotifyThread() override;

    /** Watches the parameter from now on; false (and nothing done) while the thread runs. */
    bool addParameter (PlugParameter::Ptr parameter);

    int getNumParameters() const;

    void run() override;

private:
    void pollOnce();
    void releaseParameters();

    juce::ReferenceCountedArray<PlugParameter> parameters;
    juce::Array<float> lastValues;
    const int intervalMs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlugParameterChangeAndNotifyThread)
};
} // namespace kostrel
