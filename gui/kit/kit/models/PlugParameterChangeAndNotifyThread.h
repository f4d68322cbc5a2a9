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

    Add parameters before starting the thread: addParameter refuses while the thread runs.
    Start and stop it from the message thread. When the thread holds the last reference to a
    parameter, the parameter is deleted on the message thread, never on this one.
*/
class PlugParameterChangeAndNotifyThread : public juce::Thread
{
public:
    explicit PlugParameterChangeAndNotifyThread (int pollIntervalMs = 50);
    ~PlugParameterChangeAndNotifyThread() override;

    /** Watches the parameter from now on; false (and nothing done) while the thread runs. */
    bool addParameter (PlugParameter::Ptr parameter);

    /** The number of watched parameters; 0 once the thread has stopped. Any thread. */
    int getNumParameters() const;

    void run() override;

private:
    void pollOnce();
    void releaseParameters();

    // While the thread runs only the thread changes the list; the lock is for those who read
    // its size meanwhile and for the thread's release of it at its end.
    juce::ReferenceCountedArray<PlugParameter> parameters;
    juce::Array<float> lastValues;
    const int intervalMs;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlugParameterChangeAndNotifyThread)
};
} // namespace kostrel
