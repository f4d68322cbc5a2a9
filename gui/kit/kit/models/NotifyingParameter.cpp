/*
 * Implements the scale converter and the notifying host parameter. setValue, which may run on the
 * host's thread, limits the value to 0..1, swaps it into an atomic and, only when it differs,
 * triggers an async update. handleAsyncUpdate then reads the value again on the message thread and
 * hands the normalised and the plain value to the listeners. Plain values are always derived from
 * the normalised one through the converter.
 */
#include "kit/models/NotifyingParameter.h"

#include <cmath>

namespace kostrel
{
namespace
{
float limitToUnitRange (float value)
{
    if (std::isnan (value) || value < 0.0f)
        return 0.0f;

    return std::min (value, 1.0f);
}
} // namespace

ScaleConverter::ScaleConverter (ScaleDescription scaleToUse)
    : scale (std::move (scaleToUse))
{
}

bool ScaleConverter::convert (const float& normalised, float& plain) const
{
    plain = scale.positionToValue (normalised);
    // The result is always written; the return value only says whether the scale has at least two
    // points, or at least one for convertBack, and the callers here ignore it.
    return scale.getNumPoints() >= 2;
}

bool ScaleConverter::convertBack (const float& plain, float& normalised) const
{
    normalised = scale.valueToPosition (plain);
    return scale.getNumPoints() >= 1;
}

//==============================================================================
NotifyingParameter::NotifyingParameter (ScaleConverter converterToUse, const juce::String& nameToUse,
                                        const juce::String& labelToUse, float defaultPlainValueToUse, bool flagToUse,
                                        int numStepsToUse)
    : converter (std::move (converterToUse))
    , name (nameToUse)
    , label (labelToUse)
    , defaultPlainValue (defaultPlainValueToUse)
    , flag (flagToUse)
    , numSteps (numStepsToUse)
{
    // Starts at the default's normalised position, so getValue equals getDefaultValue until the
    // host sets a value.
    value.store (getDefaultValue());
}

NotifyingParameter::~NotifyingParameter()
{
    cancelPendingUpdate();
}

float NotifyingParameter::getValue() const
{
    return value.load();
}

void NotifyingParameter::setValue (float newValue)
{
    // fetch_sub returns the count before the decrement. After setIgnoreCount (3), the first call
    // sees 3 and the second sees 2, so both are ignored; the third sees 1 and is taken.
    if (ignoreCount.fetch_sub (1) > 1)
        return;

    // With no ignores pending, the decrement above takes the counter to -1; resetting it keeps it
    // from falling further.
    ignoreCount.store (0);

    const auto limited = limitToUnitRange (newValue);

    // exchange stores and compares in one step, so an unchanged value schedules no notification.
    if (value.exchange (limited) == limited)
        return;

    changed.store (1);
    // Several setValue calls before the message thread runs coalesce into one notification
    // carrying the latest value.
    triggerAsyncUpdate();
}

float NotifyingParameter::getDefaultValue() const
{
    auto normalised = 0.0f;
    converter.convertBack (defaultPlainValue, normalised);
    // Limited again, so the host always receives a default within 0..1.
    return limitToUnitRange (normalised);
}

juce::String NotifyingParameter::getText (float normalisedValue, int /*maximumStringLength*/) const
{
    return juce::String (toPlain (normalisedValue));
}

float NotifyingParameter::getValueForText (const juce::String& text) const
{
    auto normalised = 0.0f;
    converter.convertBack ((float) text.getDoubleValue(), normalised);
    return normalised;
}

int NotifyingParameter::getNumSteps() const
{
    // 0 means continuous, which is reported as JUCE's default step count.
    return numSteps == 0 ? juce::AudioProcessor::getDefaultNumParameterSteps() : numSteps;
}

juce::String NotifyingParameter::getName (int /*maximumStringLength*/) const
{
    return name;
}

juce::String NotifyingParameter::getLabel() const
{
    return label;
}

float NotifyingParameter::getPlainValue() const
{
    return toPlain (getValue());
}

void NotifyingParameter::setIgnoreCount (int count)
{
    ignoreCount.store (count);
}

void NotifyingParameter::addListener (Listener* listener)
{
    listeners.add (listener);
}

void NotifyingParameter::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void NotifyingParameter::handleAsyncUpdate()
{
    changed.store (0);
    const auto plain = getPlainValue();
    // Both values are read at delivery rather than at trigger time, so listeners see the newest
    // value.
    const auto normalised = getValue();
    listeners.call ([&] (Listener& l)
                    { l.parameterValueChanged (*this, normalised, plain); });
}

float NotifyingParameter::toPlain (float normalised) const
{
    auto plain = defaultPlainValue;
    converter.convert (normalised, plain);
    return plain;
}
} // namespace kostrel
