#include "kit/models/PlugParameterChangeAndNotifyThread.h"

#include <cmath>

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
    lastValues.add (parameter->getValue());
    parameters.add (std::move (parameter));
    return true;
}

int PlugParameterChangeAndNotifyThread::getNumParameters() const
{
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
    for (auto* parameter : parameters)
        parameter->clearObserved();

    parameters.clear();
    lastValues.clear();
}
} // namespace kostrel
