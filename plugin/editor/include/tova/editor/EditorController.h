#pragma once

#include "tova/processor/Processor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <vector>

namespace kostrel::TOVA
{
/** The one object through which the editor's views talk to the processor.

    It turns the four range parameters into a selection rectangle in display pixels and
    back, writes parameters inside the host's change gestures, switches the window's views
    and hands the views what they read from the engine. Views hear about changes through
    EditorController::Listener.

    Threads: everything runs on the message thread, except the parameter and track
    callbacks, which may arrive on any thread (the audio thread included). Off the message
    thread they only set an atomic bit and trigger an update this object owns, whose
    message exists in advance: they allocate nothing and never wait for the editor. The
    controller must outlive every view registered with it.
*/
class EditorController final : private juce::AudioProcessorParameter::Listener,
                               private Processor::TrackChangeListener,
                               private juce::AsyncUpdater
{
public:
    /** What the editor's views hear about. Called on the message thread. */
    class Listener
    {
    public:
        virtual void selectionChanged() = 0;
        virtual void invertChanged() = 0;
        virtual void eqEnabledChanged() = 0;
        virtual void trackPropertiesChanged() = 0;
        virtual void viewChanged (int view) = 0;

    protected:
        ~Listener() = default;
    };

    /** The window that shows one of the editor's views. */
    class ViewHost
    {
    public:
        /** Makes exactly this view visible and lays the window out again. */
        virtual void showView (int view) = 0;

    protected:
        ~ViewHost() = default;
    };

    /** The views' indices for showView. */
    enum View
    {
        focusView = 0,
        colourSelectorView = 1,
        helpView = 2,
        preferencesView = 3
    };

    /** Edges of the selection to be recomputed from their parameters. */
    struct Edges
    {
        bool top = false;
        bool right = false;
        bool bottom = false;
        bool left = false;

        static Edges all() noexcept { return {true, true, true, true}; }
    };

    EditorController (ViewHost& window, Processor& processorToUse);

    /** Ends the gestures still open, so the host leaves its touch mode. */
    ~EditorController() override;

    //==============================================================================
    /** Null and duplicates are ignored. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** Shows the view in the window, then tells the listeners. */
    void showView (int view);

    //==============================================================================
    /** The selection in display pixels; empty when the ranges pass everything through. */
    juce::Rectangle<int> getSelection() const noexcept { return selection; }

    /** Writes the parameters of a new selection inside change gestures; r is clipped to
        the display and holds the clipped rectangle on return. */
    void setSelection (juce::Rectangle<int>& r);

    /** Sets the ranges to pass-through. */
    void clearSelection();

    /** The display's area, (0, 0, width, height); recomputes the selection when it changes. */
    void setDisplayBounds (juce::Rectangle<int> bounds);
    juce::Rectangle<int> getDisplayBounds() const noexcept { return displayBounds; }

    /** Rebuilds the selection from the four range parameters. An edge not flagged keeps
        its pixel position, provided the selection is not empty. */
    void updateSelectionFromParameters (Edges edges);

    //==============================================================================
    /** The display mapping for the current display size. Out-of-range or NaN inputs map to
        the display's nearest border. */
    int xFromAzimuth (float azimuth) const noexcept;
    float azimuthFromX (int x) const noexcept;
    int yFromFrequency (Frequency frequency) const noexcept;
    Frequency frequencyFromY (int y) const noexcept;

    /** The same mapping for any display size, for the focus display and its labels. */
    static int xFromAzimuth (float azimuth, int width) noexcept;
    static float azimuthFromX (int x, int width) noexcept;
    static int yFromFrequency (Frequency frequency, int height) noexcept;
    static Frequency frequencyFromY (int y, int height) noexcept;

    //==============================================================================
    /** Opens the parameter's change gesture unless it is open already, then sets it. */
    void setParameterInGesture (juce::AudioParameterFloat* parameter, float value);

    /** Ends every gesture opened by setParameterInGesture. */
    void endAllGestures();

    void setEqEnabled (bool enabled);
    bool isEqEnabled() const;
    void setInverted (bool inverted);
    bool isInverted() const;

    //==============================================================================
    bool getInputHasSignal() const noexcept;
    void setMuteInvertedOutput (bool shouldMute) noexcept;
    bool getMuteInvertedOutput() const noexcept;

    /** Copies taken under the engine's locks; safe on the renderer thread as well. */
    DisplayDataMap getDisplayData() const;
    TrackInfoMap getTrackInfo() const;

    void setUserTrackName (const juce::String& name);
    void setUserTrackColour (juce::uint32 argb);
    void useHostTrackColour();

    juce::SharedResourcePointer<DynamicContentService>& getDynamicContent() noexcept;

private:
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;
    void trackPropertiesChanged() override;
    void handleAsyncUpdate() override;

    void handleParameterChanged (int parameterIndex);
    void notifyTrackPropertiesChanged();
    bool isInGesture (const juce::AudioProcessorParameter* parameter) const;
    juce::Rectangle<int> makeSelectionFromParameters (Edges edges) const;
    void setBoolInGesture (juce::AudioParameterBool& parameter, bool value);

    /** Bits of changes announced off the message thread: one per parameter index, and
        trackChangeBit. */
    static constexpr juce::uint32 trackChangeBit = 1u << 31;

    ViewHost& editor;
    Processor& processor;
    juce::ListenerList<Listener> listeners;
    juce::Rectangle<int> displayBounds;
    juce::Rectangle<int> selection;
    std::vector<juce::AudioParameterFloat*> gestureParameters;
    std::atomic<juce::uint32> pendingChanges{0};

    JUCE_DECLARE_NON_COPYABLE (EditorController)
};
} // namespace kostrel::TOVA
