/*
 * Sits between the editor's components and the processor. It maps a pixel selection rectangle on
 * the display onto four float parameters and back: low and high frequency on a logarithmic y axis,
 * left and right azimuth on a linear x axis. It wraps its edits in host change gestures and
 * forwards the bool parameters and track data. Parameter and track callbacks that arrive off the
 * message thread are stored as bits in pendingChanges and replayed by handleAsyncUpdate.
 * setDisplayBounds must be given the display size before pixel coordinates mean anything, and
 * endAllGestures closes the gestures that setSelection opens.
 */
#include "tova/editor/EditorController.h"

#include "tova/processor/Parameters.h"

#include <cmath>

namespace kostrel::TOVA
{
namespace
{
float rangeStart (const juce::AudioParameterFloat& parameter)
{
    const auto& range = parameter.getNormalisableRange();
    // The lowest legal value of the parameter, snapped to the range's steps; rangeEnd below gives
    // the highest.
    return range.snapToLegalValue (range.convertFrom0to1 (0.0f));
}

float rangeEnd (const juce::AudioParameterFloat& parameter)
{
    const auto& range = parameter.getNormalisableRange();
    return range.snapToLegalValue (range.convertFrom0to1 (1.0f));
}

const float lowestFrequency = (float) displayFrequencyRange.getStart().getValue();
const float highestFrequency = (float) displayFrequencyRange.getEnd().getValue();
// The logarithms of the display range are taken once, so each pixel mapping needs only one log or
// exp call.
const float logLowestFrequency = std::log (lowestFrequency);
const float logFrequencySpan = std::log (highestFrequency) - logLowestFrequency;
} // namespace

EditorController::EditorController (ViewHost& window, Processor& processorToUse)
    : editor (window)
    , processor (processorToUse)
{
    // The controller listens to the four selection edges, invert, bypass and track changes. The
    // destructor removes exactly the same set.
    processor.getFreqLowParameter()->addListener (this);
    processor.getFreqHighParameter()->addListener (this);
    processor.getAzimuthLeftParameter()->addListener (this);
    processor.getAzimuthRightParameter()->addListener (this);
    processor.getInvertParameter()->addListener (this);
    processor.getBypassParameter()->addListener (this);
    processor.addTrackChangeListener (this);
}

EditorController::~EditorController()
{
    // Each parameter's listener lock covers its calls, so once removed here no thread
    // can still be inside this object's callback.
    processor.getFreqLowParameter()->removeListener (this);
    processor.getFreqHighParameter()->removeListener (this);
    processor.getAzimuthLeftParameter()->removeListener (this);
    processor.getAzimuthRightParameter()->removeListener (this);
    processor.getInvertParameter()->removeListener (this);
    processor.getBypassParameter()->removeListener (this);
    processor.removeTrackChangeListener (this);
    // Drops any queued handleAsyncUpdate, so none can run on the destroyed controller.
    cancelPendingUpdate();

    // A host left in touch mode would keep ignoring its own automation.
    endAllGestures();
}

//==============================================================================
void EditorController::addListener (Listener* listener)
{
    // Null listeners are ignored.
    if (listener != nullptr)
        listeners.add (listener);
}

void EditorController::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void EditorController::showView (int view)
{
    // The editor switches pages first, so listeners already see the new view when they are told.
    editor.showView (view);
    listeners.call ([view] (Listener& l)
                    { l.viewChanged (view); });
}

//==============================================================================
void EditorController::setSelection (juce::Rectangle<int>& r)
{
    // The rectangle is clipped to the display and, being a reference, the caller gets back the
    // clipped version.
    r = r.getIntersection (displayBounds);

    if (r == selection)
        return;

    const auto old = selection;
    selection = r;

    auto* freqLow = processor.getFreqLowParameter();
    auto* freqHigh = processor.getFreqHighParameter();
    auto* azimuthLeft = processor.getAzimuthLeftParameter();
    auto* azimuthRight = processor.getAzimuthRightParameter();

    // These are the values written for an empty selection: both frequencies at their range starts
    // and both azimuths at 0, so the edges meet.
    float low = rangeStart (*freqLow), high = rangeStart (*freqHigh), left = 0.0f, right = 0.0f;

    if (!r.isEmpty())
    {
        // y grows downwards, so the bottom edge is the low frequency and the top edge the high
        // one.
        low = (float) frequencyFromY (r.getBottom()).getValue();
        high = (float) frequencyFromY (r.getY()).getValue();
        left = azimuthFromX (r.getX());
        right = azimuthFromX (r.getRight());
    }

    // Writing only the edges that moved is what keeps a drag from touching the other
    // parameters; but from or to the empty selection an unmoved edge would keep a value
    // that no longer matches what is drawn.
    const auto writeAll = old.isEmpty() || r.isEmpty();

    if (writeAll || old.getBottom() != r.getBottom())
        setParameterInGesture (freqLow, low);

    if (writeAll || old.getY() != r.getY())
        setParameterInGesture (freqHigh, high);

    if (writeAll || old.getX() != r.getX())
        setParameterInGesture (azimuthLeft, left);

    if (writeAll || old.getRight() != r.getRight())
        setParameterInGesture (azimuthRight, right);

    // Listeners are only told when the clipped rectangle actually differs from the previous
    // selection.
    listeners.call ([] (Listener& l)
                    { l.selectionChanged(); });
}

void EditorController::clearSelection()
{
    juce::Rectangle<int> empty;
    setSelection (empty);
}

void EditorController::setDisplayBounds (juce::Rectangle<int> bounds)
{
    if (bounds == displayBounds)
        return;

    displayBounds = bounds;
    // All four edges are rebuilt, because every pixel position depends on the display size.
    updateSelectionFromParameters (Edges::all());
}

void EditorController::updateSelectionFromParameters (Edges edges)
{
    const auto rebuilt = makeSelectionFromParameters (edges);

    if (rebuilt == selection)
        return;

    selection = rebuilt;
    listeners.call ([] (Listener& l)
                    { l.selectionChanged(); });
}

juce::Rectangle<int> EditorController::makeSelectionFromParameters (Edges edges) const
{
    const auto& freqLow = *processor.getFreqLowParameter();
    const auto& freqHigh = *processor.getFreqHighParameter();
    const auto& azimuthLeft = *processor.getAzimuthLeftParameter();
    const auto& azimuthRight = *processor.getAzimuthRightParameter();

    const auto low = freqLow.get(), high = freqHigh.get(), left = azimuthLeft.get(), right = azimuthRight.get();

    // The full range on all four parameters also means there is nothing to draw. Frequencies are
    // compared as Frequency values rather than as raw floats.
    const auto isFullRange = Frequency ((double) low) == Frequency ((double) rangeStart (freqLow)) && Frequency ((double) high) == Frequency ((double) rangeEnd (freqHigh)) && left == rangeStart (azimuthLeft) && right == rangeEnd (azimuthRight);

    // Crossed or equal edges pass the audio through, so nothing may be drawn for them.
    if (isFullRange || rangesDescribeNoSelection (low, high, left, right))
        return {};

    auto x0 = xFromAzimuth (left), x1 = xFromAzimuth (right);
    // The top edge comes from the high frequency and the bottom edge from the low one.
    auto y0 = yFromFrequency (Frequency ((double) high)), y1 = yFromFrequency (Frequency ((double) low));

    // An edge the editor is dragging stays under the mouse; an empty selection has no
    // edges to keep.
    if (!selection.isEmpty())
    {
        // An edge set to false in edges keeps its current pixel position.
        if (!edges.left)
            x0 = selection.getX();
        if (!edges.right)
            x1 = selection.getRight();
        if (!edges.top)
            y0 = selection.getY();
        if (!edges.bottom)
            y1 = selection.getBottom();
    }

    // If an edge has crossed its opposite, jmax collapses the rectangle to zero width or height
    // instead of flipping it.
    return juce::Rectangle<int>::leftTopRightBottom (x0, y0, juce::jmax (x0, x1), juce::jmax (y0, y1));
}

//==============================================================================
int EditorController::xFromAzimuth (float azimuth) const noexcept { return xFromAzimuth (azimuth, displayBounds.getWidth()); }
float EditorController::azimuthFromX (int x) const noexcept { return azimuthFromX (x, displayBounds.getWidth()); }
int EditorController::yFromFrequency (Frequency frequency) const noexcept { return yFromFrequency (frequency, displayBounds.getHeight()); }
Frequency EditorController::frequencyFromY (int y) const noexcept { return frequencyFromY (y, displayBounds.getHeight()); }

int EditorController::xFromAzimuth (float azimuth, int width) noexcept
{
    // The azimuth is clamped to [-1, 1], and NaN fails the comparison and becomes -1. With a width
    // of 200, an azimuth of 0.5 gives x 150.
    const auto a = azimuth >= -1.0f ? juce::jmin (azimuth, 1.0f) : -1.0f;
    return juce::roundToInt ((float) juce::jmax (width, 0) * (a + 1.0f) * 0.5f);
}

float EditorController::azimuthFromX (int x, int width) noexcept
{
    if (width <= 0)
        return 0.0f;

    // The inverse mapping, left unclamped: x 150 of 200 gives 0.5, and x outside the width gives
    // values beyond ±1.
    return 2.0f * (float) x / (float) width - 1.0f;
}

int EditorController::yFromFrequency (Frequency frequency, int height) noexcept
{
    const auto hz = (float) frequency.getValue();
    // The frequency is clamped to the display range, and NaN becomes the lowest frequency. t runs
    // from 0 at the bottom to 1 at the top, so a frequency at the geometric mean of the range
    // lands at half height.
    const auto f = hz >= lowestFrequency ? juce::jmin (hz, highestFrequency) : lowestFrequency;
    const auto t = (std::log (f) - logLowestFrequency) / logFrequencySpan;
    return juce::roundToInt ((1.0f - t) * (float) juce::jmax (height, 0));
}

Frequency EditorController::frequencyFromY (int y, int height) noexcept
{
    // In single precision the formula gives 19999.992 Hz at the top; only the exact end
    // of the range stands for half the sample rate.
    if (height <= 0 || y <= 0)
        return displayFrequencyRange.getEnd();

    // At or below the bottom edge, the exact start of the range is returned.
    if (y >= height)
        return displayFrequencyRange.getStart();

    // For example, y = height / 2 gives the geometric mean of the display range.
    return Frequency ((double) std::exp ((1.0f - (float) y / (float) height) * logFrequencySpan + logLowestFrequency));
}

//==============================================================================
void EditorController::setParameterInGesture (juce::AudioParameterFloat* parameter, float value)
{
    // Each parameter gets one gesture, opened on its first write. It stays open across further
    // writes until endAllGestures.
    if (std::find (gestureParameters.begin(), gestureParameters.end(), parameter) == gestureParameters.end())
    {
        gestureParameters.push_back (parameter);
        parameter->beginChangeGesture();
    }

    *parameter = value;
}

void EditorController::endAllGestures()
{
    // Swapped out first: a host may call back into the editor while a gesture ends.
    std::vector<juce::AudioParameterFloat*> open;
    open.swap (gestureParameters);

    for (auto* parameter : open)
        parameter->endChangeGesture();
}

void EditorController::setBoolInGesture (juce::AudioParameterBool& parameter, bool value)
{
    // Each call is one complete gesture; the value is only written when it differs, so an
    // unchanged value still produces a begin and end pair but no change.
    parameter.beginChangeGesture();

    if (parameter.get() != value)
        parameter = value;

    parameter.endChangeGesture();
}

// The EQ is enabled when bypass is off, so the value is inverted both ways.
void EditorController::setEqEnabled (bool enabled) { setBoolInGesture (*processor.getBypassParameter(), !enabled); }
// Reads the normalised value through the base parameter class; anything below 0.5 counts as not
// bypassed.
bool EditorController::isEqEnabled() const { return static_cast<const juce::AudioProcessorParameter*> (processor.getBypassParameter())->getValue() < 0.5f; }
void EditorController::setInverted (bool inverted) { setBoolInGesture (*processor.getInvertParameter(), inverted); }
bool EditorController::isInverted() const { return static_cast<const juce::AudioProcessorParameter*> (processor.getInvertParameter())->getValue() >= 0.5f; }

//==============================================================================
bool EditorController::getInputHasSignal() const noexcept { return processor.getInputHasSignal(); }
void EditorController::setMuteInvertedOutput (bool shouldMute) noexcept { processor.setMuteInvertedOutput (shouldMute); }
bool EditorController::getMuteInvertedOutput() const noexcept { return processor.getMuteInvertedOutput(); }
DisplayDataMap EditorController::getDisplayData() const { return processor.getDisplayData(); }
TrackInfoMap EditorController::getTrackInfo() const { return processor.getTrackInfo(); }
void EditorController::setUserTrackName (const juce::String& name) { processor.setUserTrackName (name); }
void EditorController::setUserTrackColour (juce::uint32 argb) { processor.setUserTrackColour (argb); }
void EditorController::useHostTrackColour() { processor.useHostTrackColour(); }
juce::SharedResourcePointer<DynamicContentService>& EditorController::getDynamicContent() noexcept { return processor.getDynamicContent(); }

//==============================================================================
void EditorController::parameterValueChanged (int parameterIndex, float)
{
    // On the message thread the change is handled at once.
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        handleParameterChanged (parameterIndex);
        return;
    }

    // Only indices 0 to 30 have a bit. Several changes before the async update collapse into one
    // handling per parameter.
    if (juce::isPositiveAndBelow (parameterIndex, 31))
    {
        pendingChanges.fetch_or (1u << parameterIndex, std::memory_order_relaxed);
        triggerAsyncUpdate();
    }
}

void EditorController::parameterGestureChanged (int, bool) {}

void EditorController::trackPropertiesChanged()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        notifyTrackPropertiesChanged();
        return;
    }

    pendingChanges.fetch_or (trackChangeBit, std::memory_order_relaxed);
    triggerAsyncUpdate();
}

void EditorController::handleAsyncUpdate()
{
    // Taking and clearing the bits in one step means any change flagged during handling triggers a
    // fresh update rather than being lost.
    const auto changes = pendingChanges.exchange (0, std::memory_order_relaxed);

    for (int index = 0; index < 31; ++index)
        if ((changes & (1u << index)) != 0)
            handleParameterChanged (index);

    if ((changes & trackChangeBit) != 0)
        notifyTrackPropertiesChanged();
}

void EditorController::handleParameterChanged (int parameterIndex)
{
    // Listed as top, right, bottom and left edges.
    juce::AudioParameterFloat* const edgeParameters[] = {processor.getFreqHighParameter(),
                                                         processor.getAzimuthRightParameter(),
                                                         processor.getFreqLowParameter(),
                                                         processor.getAzimuthLeftParameter()};

    for (auto* parameter : edgeParameters)
    {
        if (parameter->getParameterIndex() != parameterIndex)
            continue;

        // The editor's own drag decides where its edges are.
        if (isInGesture (parameter))
            return;

        // Edges that are being dragged keep their pixel positions; the others follow their
        // parameters.
        Edges edges;
        edges.top = !isInGesture (processor.getFreqHighParameter());
        edges.right = !isInGesture (processor.getAzimuthRightParameter());
        edges.bottom = !isInGesture (processor.getFreqLowParameter());
        edges.left = !isInGesture (processor.getAzimuthLeftParameter());
        updateSelectionFromParameters (edges);
        return;
    }

    // Parameters other than the four edges only produce a notification.
    if (parameterIndex == processor.getInvertParameter()->getParameterIndex())
        listeners.call ([] (Listener& l)
                        { l.invertChanged(); });
    else if (parameterIndex == processor.getBypassParameter()->getParameterIndex())
        listeners.call ([] (Listener& l)
                        { l.eqEnabledChanged(); });
}

void EditorController::notifyTrackPropertiesChanged()
{
    listeners.call ([] (Listener& l)
                    { l.trackPropertiesChanged(); });
}

bool EditorController::isInGesture (const juce::AudioProcessorParameter* parameter) const
{
    return std::find (gestureParameters.begin(), gestureParameters.end(), parameter) != gestureParameters.end();
}
} // namespace kostrel::TOVA
