/*
 * Implements the user-interface parameter model. getValue prefers a value set here over the
 * source's. setValue drops non-finite values and changes that do not show at three decimals before
 * it stores anything. A stored change either schedules the model's own message-thread notification
 * or, while an observer thread has marked the model, leaves the notification to that thread's
 * polling. During a gesture, an automatable model also pushes the normalised position to its host
 * parameter.
 */
#include "kit/models/PlugParameter.h"

#include <cmath>

namespace kostrel
{
namespace
{
/** The value at three decimals, truncated; in float, as the values are floats. */
float inThousandths (float value)
{
    // For example, 0.1234 and 0.1239 both give 123 and count as equal; truncation is toward zero,
    // so -0.0004 and 0.0004 both compare as 0.
    return std::trunc (1000.0f * value);
}

constexpr auto relaxed = std::memory_order_relaxed;
} // namespace

PlugParameter::PlugParameter (const juce::String& nameToUse, ValueSource* sourceToUse, float defaultPlainValue,
                              const ScaleDescription& scaleToUse, bool isAutomatableParameter)
    : name (nameToUse)
    , source (sourceToUse)
    , defaultValue (defaultPlainValue)
    , scale (scaleToUse)
    , automatable (isAutomatableParameter)
{
}

PlugParameter::~PlugParameter()
{
    cancelPendingUpdate();
}

float PlugParameter::getValue() const
{
    // Once a value has been set here, it wins even if the source changes later.
    if (currentValueValid.load (relaxed))
        return currentValue.load (relaxed);

    return source != nullptr ? source->getValue() : defaultValue;
}

void PlugParameter::setValue (float plainValue)
{
    if (!std::isfinite (plainValue))
        return;

    // Until a value has been set here, the stored one means nothing: comparing with it would
    // drop a first value that happens to match it, and the host would never hear of it.
    if (currentValueValid.load (relaxed) && inThousandths (plainValue) == inThousandths (currentValue.load (relaxed)))
        return;

    currentValue.store (plainValue, relaxed);
    currentValueValid.store (true, relaxed);

    // An observed parameter does not notify itself: the polling thread sees the new value and
    // calls notifyListenersAsync.
    if (!observed.load (relaxed))
        triggerAsyncUpdate();

    if (automatable && changeGestureActive.load (relaxed))
    {
        if (auto* host = hostParameter.load (relaxed))
        {
            const auto position = scale.valueToPosition (plainValue);
            // The adapter ignores its own setValue while the gesture flag is on, so this write
            // does not come back into the model.
            host->setValue (position);
            // Tells the host's listeners directly, since the host learns of the new value only
            // through this call.
            host->sendValueChangedMessageToListeners (position);
        }
    }
}

float PlugParameter::getDefaultValue() const
{
    return defaultValue;
}

juce::String PlugParameter::getName() const
{
    return name;
}

juce::String PlugParameter::getLabel() const
{
    return {};
}

float PlugParameter::getValueForText (const juce::String& text) const
{
    // The text is read as a plain value; text that is not a number gives 0.
    return (float) text.getDoubleValue();
}

ScaleDescription PlugParameter::getScaleDescription() const
{
    return scale;
}

bool PlugParameter::isChangeGestureActive() const
{
    return changeGestureActive.load (relaxed);
}

bool PlugParameter::isAutomatable() const
{
    return automatable;
}

void PlugParameter::beginChangeGesture()
{
    // The flag is raised before the host hears of the gesture and cleared only after it has heard
    // of the end, so host writes arriving in between are ignored by the adapter.
    changeGestureActive.store (true, relaxed);

    if (automatable)
        if (auto* host = hostParameter.load (relaxed))
            host->beginChangeGesture();
}

void PlugParameter::endChangeGesture()
{
    if (automatable)
        if (auto* host = hostParameter.load (relaxed))
            host->endChangeGesture();

    changeGestureActive.store (false, relaxed);
}

void PlugParameter::setHostParameter (juce::AudioProcessorParameter* parameter)
{
    hostParameter.store (parameter, relaxed);
}

juce::AudioProcessorParameter* PlugParameter::getHostParameter() const
{
    return hostParameter.load (relaxed);
}

void PlugParameter::markObserved()
{
    observed.store (true, relaxed);
}

void PlugParameter::clearObserved()
{
    observed.store (false, relaxed);
}

bool PlugParameter::isObserved() const
{
    return observed.load (relaxed);
}

void PlugParameter::notifyListenersAsync()
{
    triggerAsyncUpdate();
}

void PlugParameter::addListener (Listener* listener)
{
    listeners.add (listener);
}

void PlugParameter::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void PlugParameter::handleAsyncUpdate()
{
    // Listeners receive only the parameter and read the current value from it themselves.
    listeners.call ([this] (Listener& l)
                    { l.parameterChanged (*this); });
}
} // namespace kostrel
