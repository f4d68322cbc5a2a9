/*
 * Draws and edits the rectangular selection laid over the focus display. The selection lives in
 * the controller, and this component copies it in selectionChanged. The pointer's position against
 * that copy sets the hover edges and cursor, and a drag writes back a new, moved or resized
 * rectangle with setSelection. Mouse-up and double clicks end the open gestures. Three buttons
 * just above the selection, or inside its top when it is too near the top, toggle the effect,
 * toggle inversion and discard the selection. paint shades the area only while the effect is on,
 * but it outlines the selection whenever one exists.
 */
#include "tova/editor/SelectionRectangle.h"

#include "tova/editor/ColourPalette.h"
#include "tova/editor/EditorIcons.h"

#include <map>

namespace kostrel::TOVA
{
namespace
{
// The width in pixels of the grab band on each side of a selection edge.
constexpr int edgeBand = 12;
constexpr float minimumSizeFactor = 0.13f;
constexpr int buttonSize = 25;

SvgButton::Parameters makeButtonParameters (const char* name, const char* normalSvg, const char* secondSvg)
{
    return SvgButton::Parameters (name, normalSvg, secondSvg, juce::DropShadow (juce::Colour(), 1, {}), juce::Justification::centred);
}

// A zero or negative width or height means there is no selection.
bool isEmptySelection (juce::Rectangle<int> r) noexcept
{
    return r.getWidth() <= 0 || r.getHeight() <= 0;
}

juce::MouseCursor::StandardCursorType cursorForEdges (int flags)
{
    using Cursor = juce::MouseCursor;
    // A corner's key is the sum of its two edge keys: top 2 plus left 16 gives 18 for top-left. A
    // key not listed gets the crosshair.
    static const std::map<int, Cursor::StandardCursorType> cursors = {
        {0, Cursor::DraggingHandCursor},
        {1, Cursor::DraggingHandCursor},
        {2, Cursor::TopEdgeResizeCursor},
        {8, Cursor::BottomEdgeResizeCursor},
        {16, Cursor::LeftEdgeResizeCursor},
        {4, Cursor::RightEdgeResizeCursor},
        {18, Cursor::TopLeftCornerResizeCursor},
        {6, Cursor::TopRightCornerResizeCursor},
        {24, Cursor::BottomLeftCornerResizeCursor},
        {12, Cursor::BottomRightCornerResizeCursor},
    };

    const auto found = cursors.find (flags);
    return found != cursors.end() ? found->second : Cursor::CrosshairCursor;
}
} // namespace

SelectionRectangle::SelectionRectangle (EditorController& controllerToUse, juce::Component& displayToUse)
    : controller (controllerToUse)
    , display (displayToUse)
    , invertButton (makeButtonParameters ("Invert", focusIconB1Svg, focusIconC1Svg))
    , discardButton (makeButtonParameters ("Discard", closeIconSvg, nullptr))
{
    // Asks for the opposite of the state shown. The button's toggle is then set in
    // eqEnabledChanged.
    eqButton.onClick = [this]
    { controller.setEqEnabled (!eqButton.getToggleState()); };
    eqButton.setToggleState (controller.isEqEnabled(), juce::dontSendNotification);
    repaintLater();

    // Inverting a bypassed selection would show nothing; it switches the effect on too.
    invertButton.onClick = [this]
    {
        controller.setEqEnabled (true);
        controller.setInverted (!invertButton.getToggleState());
    };
    invertButton.setToggleState (controller.isInverted(), juce::dontSendNotification);
    repaintLater();

    // A click from the keyboard has no mouse-up to end the gestures the clearing opens.
    discardButton.onClick = [this]
    {
        controller.clearSelection();
        controller.endAllGestures();
    };
    // The Discard button passes its mouse events here, so hovering and dragging over it behave as
    // they do over the selection under it. The destructor removes this listener.
    discardButton.addMouseListener (this, false);

    // Reads the selection, sets the buttons' visibility and lays them out before they are added.
    // addChildComponent keeps the visibility set here.
    selectionChanged();

    addChildComponent (eqButton);
    addChildComponent (invertButton);
    addChildComponent (discardButton);

    controller.addListener (this);
}

SelectionRectangle::~SelectionRectangle()
{
    controller.removeListener (this);
    discardButton.removeMouseListener (this);
}

void SelectionRectangle::resized()
{
    const auto bounds = getLocalBounds();

    // Tells the controller the new size only when it differs, which keeps the controller's display
    // bounds equal to this component's size.
    if (controller.getDisplayBounds() != bounds)
        controller.setDisplayBounds (bounds);
}

//==============================================================================
void SelectionRectangle::selectionChanged()
{
    selection = controller.getSelection();
    const auto empty = isEmptySelection (selection);

    repaint();
    // A selection that moves under a still pointer changes which edge the pointer is over, so the
    // hover edges and cursor are worked out again.
    updateHoverEdges (getMouseXYRelative());

    eqButton.setVisible (!empty);
    invertButton.setVisible (!empty);
    discardButton.setVisible (!empty);

    if (empty)
        return;

    juce::FlexBox row;
    row.flexDirection = juce::FlexBox::Direction::row;
    row.items.add (juce::FlexItem (eqButton).withWidth ((float) buttonSize));
    row.items.add (juce::FlexItem().withWidth (5.0f));
    row.items.add (juce::FlexItem (invertButton).withWidth ((float) buttonSize));
    row.items.add (juce::FlexItem().withFlex (1.0f));
    row.items.add (juce::FlexItem (discardButton).withWidth ((float) buttonSize));
    // Puts the effect and invert buttons at the left of the row and Discard at its right end.
    row.performLayout (getButtonRowArea());
}

void SelectionRectangle::invertChanged()
{
    invertButton.setToggleState (controller.isInverted(), juce::dontSendNotification);
    repaintLater();
}

void SelectionRectangle::eqEnabledChanged()
{
    eqButton.setToggleState (controller.isEqEnabled(), juce::dontSendNotification);
    repaintLater();
}

void SelectionRectangle::repaintLater()
{
    // Posts the repaint to the message loop. The safe pointer skips it if this component has
    // already been deleted.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<SelectionRectangle> (this)]
                                     {
                                         if (safe != nullptr)
                                             safe->repaint(); });
}

//==============================================================================
juce::Rectangle<int> SelectionRectangle::getInnerArea() const
{
    // This is the selection shrunk by edgeBand on every side. A selection 20 pixels wide has an
    // inner width of 0, so all of it counts as edge.
    return {selection.getX() + edgeBand, selection.getY() + edgeBand,
            juce::jmax (0, selection.getWidth() - 2 * edgeBand), juce::jmax (0, selection.getHeight() - 2 * edgeBand)};
}

juce::Rectangle<int> SelectionRectangle::getButtonRowArea() const
{
    const auto& s = selection;

    // When the selection is too close to the top, the buttons sit inside its top strip. Otherwise
    // the row sits just above it, from 2 pixels left of it to buttonSize past its right, cut at
    // this component's right edge. With x 100, width 200 and a component 400 wide, the right end
    // is min(325, 400) = 325, so the row starts at 98 and is 227 wide.
    if (s.getY() < buttonSize)
        return {s.getX(), s.getY(), juce::jmax (0, s.getWidth()), buttonSize};

    const auto right = juce::jmin (s.getRight() + buttonSize, getWidth());
    const auto left = juce::jmin (s.getX() - 2, right);
    return {left, s.getY() - buttonSize, juce::jmax (0, right - (s.getX() - 2)), buttonSize};
}

void SelectionRectangle::updateHoverEdges (juce::Point<int> mouse)
{
    const auto& s = selection;
    const auto empty = isEmptySelection (s);

    if (!empty)
        hoverEdges = 0;

    if (getInnerArea().contains (mouse))
    {
        hoverEdges = inside;
    }
    else if (!empty)
    {
        const auto inBand = [&mouse] (int x0, int x1, int y0, int y1)
        { return mouse.x >= x0 && mouse.x < x1 && mouse.y >= y0 && mouse.y < y1; };

        // The bands reach edgeBand beyond the selection's sides, so an edge or corner can also be
        // grabbed just outside it.
        const auto xMin = s.getX() - edgeBand, xMax = s.getRight() + edgeBand;
        const auto yMin = s.getY() - edgeBand, yMax = s.getBottom() + edgeBand;

        // Top and bottom exclude each other, as do left and right, so at most one edge of each
        // kind combines into a corner. On a selection 20 pixels tall the two bands overlap, and
        // top wins in the overlap.
        if (inBand (xMin, xMax, s.getY() - edgeBand, s.getY() + edgeBand))
            hoverEdges |= topEdge;
        else if (inBand (xMin, xMax, s.getBottom() - edgeBand, s.getBottom() + edgeBand))
            hoverEdges |= bottomEdge;

        if (inBand (s.getX() - edgeBand, s.getX() + edgeBand, yMin, yMax))
            hoverEdges |= leftEdge;
        else if (inBand (s.getRight() - edgeBand, s.getRight() + edgeBand, yMin, yMax))
            hoverEdges |= rightEdge;
    }

    updateMouseCursor();
}

void SelectionRectangle::updateMouseCursor()
{
    // During a drag the cursor follows the edges grabbed at the press, not the edges now under the
    // pointer.
    const auto edges = isMouseButtonDown() ? dragEdges : hoverEdges;
    setMouseCursor (isEmptySelection (selection) ? juce::MouseCursor::CrosshairCursor : cursorForEdges (edges));
}

//==============================================================================
// Events forwarded from the Discard button carry its coordinates; every handler works in
// this component's.
void SelectionRectangle::mouseMove (const juce::MouseEvent& event)
{
    updateHoverEdges (event.getEventRelativeTo (this).getPosition());
}

void SelectionRectangle::mouseDown (const juce::MouseEvent& event)
{
    const auto e = event.getEventRelativeTo (this);
    // The edges hovered at the press stay fixed for the whole drag.
    dragEdges = hoverEdges;

    if (isEmptySelection (selection))
        startNewSelection (e);

    // Reads the controller's selection, so the offset includes a box that startNewSelection has
    // just set. moveSelection adds the offset back to keep the grab point under the pointer.
    dragOffset = controller.getSelection().getPosition() - e.getPosition();
}

void SelectionRectangle::mouseDrag (const juce::MouseEvent& event)
{
    const auto e = event.getEventRelativeTo (this);

    if (!e.mouseWasDraggedSinceMouseDown())
        return;

    // While a new selection is being made, each drag rebuilds it from the press point instead of
    // moving or resizing it.
    if (isEmptySelection (selection) || creatingSelection)
    {
        startNewSelection (e);
        return;
    }

    // No edge, or the inside, moves the selection, and any edge flag resizes it.
    auto r = (dragEdges == 0 || dragEdges == inside) ? moveSelection (e) : resizeSelection (e);
    controller.setSelection (r);
}

void SelectionRectangle::mouseUp (const juce::MouseEvent&)
{
    creatingSelection = false;
    controller.endAllGestures();
}

void SelectionRectangle::mouseDoubleClick (const juce::MouseEvent&)
{
    // Only a double click that began in the inner area clears the selection.
    if (dragEdges == inside)
        controller.clearSelection();

    controller.endAllGestures();
}

void SelectionRectangle::startNewSelection (const juce::MouseEvent& e)
{
    creatingSelection = true;

    const auto press = e.mouseDownPosition.roundToInt();
    const auto current = e.getPosition();
    // This is the rectangle spanned by the press point and the current point, whichever way the
    // drag runs.
    const auto drag = juce::Rectangle<int> (juce::jmin (current.x, press.x), juce::jmin (current.y, press.y),
                                            std::abs (press.x - current.x), std::abs (press.y - current.y));

    // A click gives a box of 13 % of the display centred on the press point.
    const auto a = (int) ((float) getWidth() * minimumSizeFactor);
    // A 350 by 250 display gives a = 45 and b = 32, so a click at (100, 100) selects (78, 84) to
    // (123, 116).
    const auto b = (int) ((float) getHeight() * minimumSizeFactor);
    const juce::Rectangle<int> box (press.x - a / 2, press.y - b / 2, a, b);

    auto r = drag;

    // A drag with no extent gets the click box, and any other drag gets its union with the box, so
    // a short drag is never smaller than a click. On a display too small to give a nonzero box,
    // the bare drag is used.
    if (a > 0 && b > 0)
        r = (drag.getWidth() < 1 || drag.getHeight() < 1) ? box : drag.getUnion (box);

    controller.setSelection (r);
}

juce::Rectangle<int> SelectionRectangle::moveSelection (const juce::MouseEvent& e) const
{
    const auto& s = selection;
    auto x = e.x + dragOffset.x;
    auto y = e.y + dragOffset.y;
    // Clamps the position so the selection stays inside the component. A selection wider than the
    // component is pinned to x 0 and cut to the component's width, and the same applies
    // vertically.
    x = x < 0 ? 0 : juce::jmin (x, juce::jmax (0, getWidth() - s.getWidth()));
    y = y < 0 ? 0 : juce::jmin (y, juce::jmax (0, getHeight() - s.getHeight()));
    return {x, y, juce::jmin (getWidth(), s.getWidth()), juce::jmin (getHeight(), s.getHeight())};
}

juce::Rectangle<int> SelectionRectangle::resizeSelection (const juce::MouseEvent& e) const
{
    // 13 % of the width in both directions, rounded: the minimum of an edge drag.
    const auto m = juce::roundToInt ((float) getWidth() * minimumSizeFactor);
    auto left = selection.getX(), top = selection.getY(), right = selection.getRight(), bottom = selection.getBottom();

    // Each dragged edge follows the pointer but stops m pixels short of the opposite edge. On a
    // display 400 wide m = 52, so pulling the top past bottom - 52 leaves the height at 52.
    if ((dragEdges & topEdge) != 0)
        top = juce::jmin (e.y, bottom - m);
    if ((dragEdges & bottomEdge) != 0)
        bottom = juce::jmax (e.y, top + m);
    // Top is settled before bottom and left before right, so bottom and right measure the minimum
    // from the edges already moved.
    if ((dragEdges & leftEdge) != 0)
        left = juce::jmin (e.x, right - m);
    if ((dragEdges & rightEdge) != 0)
        right = juce::jmax (e.x, left + m);

    return juce::Rectangle<int>::leftTopRightBottom (left, top, right, bottom);
}

//==============================================================================
void SelectionRectangle::paint (juce::Graphics& g)
{
    const auto& s = selection;

    if (isEmptySelection (s))
        return;

    const auto inverted = controller.isInverted();
    const auto shade = juce::Colour (colourPalette[14]);

    if (controller.isEqEnabled())
    {
        if (inverted)
        {
            // With inversion on, the selection itself is shaded, and more darkly than the outside
            // is in normal mode.
            g.setColour (shade.withAlpha ((juce::uint8) 230));
            g.fillRect (s);
        }
        else
        {
            // The outside is the component minus the selection, merged into as few rectangles as
            // possible and then filled with the shade.
            juce::RectangleList<int> outside (getLocalBounds());
            outside.subtract (s);
            outside.consolidate();
            g.setColour (shade.withAlpha ((juce::uint8) 153));

            for (const auto& r : outside)
                g.fillRect (r);
        }
    }

    // The outline is half transparent when inverted and opaque otherwise. It is drawn even while
    // the effect is off.
    g.setColour (juce::Colour (colourPalette[13]).withAlpha ((juce::uint8) (inverted ? 128 : 255)));
    g.drawRect (s.toFloat(), 2.0f);
}
} // namespace kostrel::TOVA
