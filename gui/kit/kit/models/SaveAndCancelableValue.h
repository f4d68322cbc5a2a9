#pragma once

#include <juce_core/juce_core.h>

namespace kostrel
{
/** A current value kept next to a saved one: setValue changes the current value and tells the
    listeners (the last registered first); cancel goes back to the saved value.

    Instances exist for juce::File (compared by full path, ignoring case) and juce::String
    (compared exactly). The saved value comes from a source the caller keeps alive. Listeners
    are told when the value is being deleted. Message thread only.
*/
template <typename ValueType>
class SaveAndCancelableValue
{
public:
    /** Where the saved value comes from. */
    class SavedSource
    {
    public:
        virtual ~SavedSource() = default;
        virtual ValueType getSavedValue() const = 0;
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void valueChanged (SaveAndCancelableValue& value) = 0;
        virtual void valueBeingDeleted (SaveAndCancelableValue& value) = 0;
    };

    explicit SaveAndCancelableValue (const SavedSource* source, ValueType initialValue = {})
        : savedSource (source)
        , current (std::move (initialValue))
    {
    }

    ~SaveAndCancelableValue()
    {
        listeners.call ([this] (Listener& l)
                        { l.valueBeingDeleted (*this); });
    }

    const ValueType& getValue() const noexcept { return current; }

    /** Stores a value that differs from the current one and tells the listeners. */
    void setValue (const ValueType& newValue)
    {
        if (isSameValue (newValue, current))
            return;

        current = newValue;
        callValueChanged();
    }

    /** Goes back to the saved value (when there is a source) and drops what was pending. */
    void cancel()
    {
        if (savedSource != nullptr)
            setValue (savedSource->getSavedValue());

        pendingValues.clear();
        hasPendingValues = false;
    }

    /** Tells every listener that the value changed, whether it did or not. */
    void callValueChanged()
    {
        listeners.call ([this] (Listener& l)
                        { l.valueChanged (*this); });
    }

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

    static bool isSameValue (const juce::File& a, const juce::File& b)
    {
        return a.getFullPathName().equalsIgnoreCase (b.getFullPathName());
    }

    static bool isSameValue (const juce::String& a, const juce::String& b) { return a == b; }

private:
    const SavedSource* savedSource;
    ValueType current;
    juce::Array<ValueType> pendingValues;
    bool hasPendingValues = false;
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE (SaveAndCancelableValue)
};
} // namespace kostrel
