#pragma once

#include "tova/editor/EditorController.h"
#include "tova/editor/EqButton.h"

#include "kit/widgets/SvgButton.h"

namespace kostrel::TOVA
{
/** The interactive layer on the frequency x azimuth display: draws the selection that
    the range parameters describe, lets the user draw, move and resize it, and carries the
    "EQ", "Invert" and "Discard" buttons at the selection.

    It covers the display's whole area, so its coordinates are display pixels; every
    parameter write goes through the controller, which must outlive it. Message thread
    only.
*/
class SelectionRectangle : public juce::Component, private EditorController::Listener
{
public:
    /** Flags of the selection's parts under the mouse. */
    enum EdgeFlags
    {
        inside = 1,
        topEdge = 2,
        rightEdge = 4,
        bottomEdge = 8,
        leftEdge = 16
    };

    SelectionRectangle (EditorController& controllerToUse, juce::Component& displayToUse);
    ~SelectionRectangle() override;

    void resized() override;
    void paint (juce::Graphics& g) override;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;

    /** The selection less 12 pixels on every side, where a press moves it. */
    juce::Rectangle<int> getInnerArea() const;

    /** Where the buttons sit: above the selection, or inside along its top when it lies
        too close to the display's top. */
    juce::Rectangle<int> getButtonRowArea() const;

    int getHoverEdges() const noexcept { return hoverEdges; }

private:
    void selectionChanged() override;
    void invertChanged() override;
    void eqEnabledChanged() override;
    void trackPropertiesChanged() override {}
    void viewChanged (int) override {}

    void updateHoverEdges (juce::Point<int> mouse);
    void updateMouseCursor();
    void startNewSelection (const juce::MouseEvent& e);
    juce::Rectangle<int> moveSelection (const juce::MouseEvent& e) const;
    juce::Rectangle<int> resizeSelection (const juce::MouseEvent& e) const;
    void repaintLater();

    EditorController& controller;
    juce::Component& display;
    juce::Rectangle<int> selection;
    juce::Point<int> dragOffset;
    int hoverEdges = 0;
    int dragEdges = inside;
    EqButton eqButton;
    SvgButton invertButton;
    SvgButton discardButton;
    bool creatingSelection = false;

    JUCE_DECLARE_NON_COPYABLE (SelectionRectangle)
};
} // namespace kostrel::TOVA
