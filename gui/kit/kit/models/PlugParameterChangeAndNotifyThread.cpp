#include "kit/models/PlugParameterChangeAndNotifyThread.h"

#include <cmath>
#include <memory>
#include <vector>

namespace kostrel
{
namespace
{
/** The value at two decimals, truncated; in float, as the values are floats. */
float inHundredths (float value)
{
    return std::trunc (100.0f * value);
}

bool differsAtTwoDecimals (float a, float b)
{
    return !(inHundredths (a) == inHundredths (b));
}

/** Carries a parameter whose last reference has gone to the message thread and deletes it
    there: a parameter is an AsyncUpdater, whose update may be under way on that thread. A
    message that is never delivered deletes it as it goes; one that cannot be posted (no
    message loop left) deletes it on the posting thread. */
struct ParameterDeletion final : juce::MessageManager::MessageBase
{
    explicit ParameterDeletion (PlugParameter* unreferenced)
        : parameter (unreferenced)
    {
    }

    void messageCallback() override { parameter.reset(); }

    std::unique_ptr<PlugParameter> parameter;
};

/** Drops one reference to each parameter without ever deleting one off the message thread. */
void dropReferences (juce::ReferenceCountedArray<PlugParameter>& parameters)
{
    if (parameters.isEmpty() || juce::MessageManager::existsAndIsCurrentThread())
    {
        parameters.clear();
        return;
    }

    // The array's release would delete a parameter whose last reference it holds; an extra
    // reference per parameter lets the array go, and dropping those tells which were the last.
    std::vector<PlugParameter*> held;
    held.reserve ((size_t) parameters.size());

    for (auto* parameter : parameters)
    {
        parameter->incReferenceCount();
        held.push_back (parameter);
    }

    parameters.clear();

    for (auto* parameter : held)
        if (parameter->decReferenceCountWithoutDeleting())
            (new ParameterDeletion (parameter))->post();
}
} // namespace

PlugParameterChangeAndNotifyThread::PlugParameterChangeAndNotifyThread (int pollIntervalMs)
    : juce::Thread ("ThreadedPluginParameterObserver")
    , intervalMs (juce::jmax (1, pollIntervalMs))
{
}

PlugParameterChangeAndNotifyThread::~PlugParameterChangeAndNotifyThread()
{
    stopThread (1000);
    releaseParameters();
}

bool PlugParameterChangeAndNotifyThread::addParameter (PlugParameter::Ptr parameter)
{
    if (parameter == nullptr || isThreadRunning())
        return false;

    parameter->markObserved();

    const juce::ScopedLock sl (lock);
    lastValues.add (parameter->getValue());
    parameters.add (std::move (parameter));
    return true;
}

int PlugParameterChangeAndNotifyThread::getNumParameters() const
{
    const juce::ScopedLock sl (lock);
    return parameters.size();
}

void PlugParameterChangeAndNotifyThread::run()
{
    while (!threadShouldExit())
    {
        pollOnce();
        wait (intervalMs);
    }

    releaseParameters();
}

void PlugParameterChangeAndNotifyThread::pollOnce()
{
    for (int i = 0; i < parameters.size(); ++i)
    {
        const PlugParameter::Ptr parameter (parameters[i]);
        const auto value = parameter->getValue();

        if (i < lastValues.size() && !differsAtTwoDecimals (value, lastValues.getUnchecked (i)))
            continue;

        parameter->notifyListenersAsync();

        if (i < lastValues.size())
            lastValues.set (i, value);
        else
            lastValues.add (value);
    }
}

void PlugParameterChangeAndNotifyThread::releaseParameters()
{
    juce::ReferenceCountedArray<PlugParameter> released;

    {
        const juce::ScopedLock sl (lock);

        for (auto* parameter : parameters)
            parameter->clearObserved();

        released.swapWith (parameters);
        lastValues.clear();
    }

    dropReferences (released);
}
} // namespace kostrel
