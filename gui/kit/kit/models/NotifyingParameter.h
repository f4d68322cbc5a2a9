#pragma once

#include "kit/models/ScaleDescription.h"
#include "kit/models/ValueConverter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace kostrel
{
/** Converts a normalised value 0..1 to a plain value along a scale, and back. */
class ScaleConverter : public ValueConverter<float, float>
{
public:
    explicit ScaleConverter (ScaleDescription scaleToUse);

    bool convert (const float& normalised, float& plain) const override;
    bool convertBack (const float& plain, float& normalised) const override;

    const ScaleDescription& getScale() const noexcept { return scale; }

private:
    ScaleDescription scale;
};

/** A self-contained host parameter: it keeps its normalised value atomically and tells its
    listeners on the message thread, with the normalised and the plain value.

    setValue may run on any thread (the host's); it writes only atomics. A value outside
    0..1 is limited to it, one that is not a number becomes 0. A number of coming setValue
    calls can be ignored (setIgnoreCount), for instance the echo of a value just sent.
*/
class NotifyingParameter : public juce::AudioProcessorParameter, private juce::AsyncUpdater
{
public:
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void parameterValueChanged (NotifyingParameter& parameter, float normalisedValue, float plainValue) = 0;
    };

    /** numSteps 0 means continuous. */
    NotifyingParameter (ScaleConverter converterToUse, const juce::String& nameToUse, const juce::String& labelToUse,
                        float defaultPlainValueToUse, bool flagToUse = false, int numStepsToUse = 0);
    ~NotifyingParameter() override;

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;
    int getNumSteps() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override;

    float getPlainValue() const;

    /** The value of the flag given at construction; this class does not interpret it. */
    bool getFlag() const noexcept { return flag; }

    /** The next count - 1 calls of setValue are ignored, and the one after is taken; so 1 and
        less ignore nothing. */
    void setIgnoreCount (int count);

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

private:
    void handleAsyncUpdate() override;
    float toPlain (float normalised) const;

    const ScaleConverter converter;
    const juce::String name;
    const juce::String label;
    const float defaultPlainValue;
    const bool flag;
    const int numSteps;
    std::atomic<float> value{0.0f};
    juce::ListenerList<Listener> listeners;
    std::atomic<int> changed{0};
    std::atomic<int> ignoreCount{0};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NotifyingParameter)
};
} // namespace kostrel
