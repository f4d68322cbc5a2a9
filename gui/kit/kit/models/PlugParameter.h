#pragma once

#include "kit/models/ScaleDescription.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace kostrel
{
/** One plug-in parameter as a user interface sees it: a plain value, with a scale that maps
    it onto the host's normalised range 0..1.

    Until a value is set here, the value comes from a source (for instance the processor's
    own parameter); once set, the value set here replaces it. Listeners hear of changes on the
    message thread. While a user gesture is in progress (beginChangeGesture to
    endChangeGesture) an automatable parameter forwards each new value to its host parameter,
    and the host's own writes through the adapter are ignored, so the host cannot fight the
    user's drag.

    Used on the message thread, except that the value and the flags may be read from the
    observer thread and written by a host thread through the adapter; they are atomic.
    The source must outlive the parameter; so must the host parameter unless it detaches
    itself (the adapter does).
*/
class PlugParameter : public juce::ReferenceCountedObject, private juce::AsyncUpdater
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<PlugParameter>;

    /** Where the plain value comes from while none has been set here. Called from the
        message thread and from the observer thread. */
    struct ValueSource
    {
        virtual ~ValueSource() = default;
        virtual float getValue() const = 0;
    };

    struct Listener
    {
        virtual ~Listener() = default;
        virtual void parameterChanged (PlugParameter& parameter) = 0;
    };

    /** A null source reads as the default value. */
    PlugParameter (const juce::String& nameToUse, ValueSource* sourceToUse, float defaultPlainValue,
                   const ScaleDescription& scaleToUse, bool isAutomatableParameter);
    ~PlugParameter() override;

    /** The plain value: the one set here, else the source's. */
    float getValue() const;

    /** Takes a plain value from the user. A value equal to the current one at three decimals
        changes nothing; a value that is not finite is ignored. */
    void setValue (float plainValue);

    float getDefaultValue() const;
    juce::String getName() const;
    juce::String getLabel() const;
    float getValueForText (const juce::String& text) const;
    ScaleDescription getScaleDescription() const;

    /** The scale without a copy; it never changes after construction. */
    const ScaleDescription& getScale() const noexcept { return scale; }

    bool isChangeGestureActive() const;
    bool isAutomatable() const;

    void beginChangeGesture();
    void endChangeGesture();

    /** The host-facing parameter told of gesture values; null detaches it. */
    void setHostParameter (juce::AudioProcessorParameter* parameter);
    juce::AudioProcessorParameter* getHostParameter() const;

    /** Set by an observer thread that takes over the notification of changes. */
    void markObserved();
    void clearObserved();
    bool isObserved() const;

    /** Schedules the listeners' notification on the message thread; safe from any thread. */
    void notifyListenersAsync();

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

private:
    void handleAsyncUpdate() override;

    juce::ListenerList<Listener> listeners;
    const juce::String name;
    ValueSource* const source;
    const float defaultValue;
    std::atomic<float> currentValue{0.0f};
    const ScaleDescription scale;
    std::atomic<bool> changeGestureActive{false};
    std::atomic<bool> currentValueValid{false};
    std::atomic<bool> observed{false};
    const bool automatable;
    std::atomic<juce::AudioProcessorParameter*> hostParameter{nullptr};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlugParameter)
};
} // namespace kostrel
