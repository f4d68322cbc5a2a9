/*
 * Implements a floating panel whose lifetime follows the way it was shown. show() picks a place,
 * joins the parent or the desktop, attaches to a BasePeer or another desktop window, and enters a
 * modal state when set modal; runModal() sets runningModalLoop first, so the same show() leaves
 * ownership with the caller. While shown, the panel listens to its attached component and its
 * parent, and dismiss() closes or deletes it when either goes away. The dismissed flag, set once
 * by detach, stops drags and re-layouts afterwards.
 */
#include "kit/panels/Panel.h"

#include "kit/lookandfeel/kosLookAndFeel.h"
#include "kit/panels/BasePeer.h"

namespace kostrel
{
namespace
{
// Template copied into each panel's shadow: radius 4, no offset.
const juce::DropShadow panelShadow (juce::Colour (0x90000000), 4, {0, 0});

juce::Rectangle<int> centredIn (juce::Rectangle<int> area, int width, int height)
{
    // Integer centring that rounds toward zero: width 400 in an area at x 0 and 500 wide gives x
    // 50; a size larger than the area gives a negative offset.
    return {area.getX() + (area.getWidth() - width) / 2, area.getY() + (area.getHeight() - height) / 2, width, height};
}

// Depth-first in child order; the first BasePeer found is returned as a component.
juce::Component* findBasePeerBelow (juce::Component& component)
{
    for (auto* child : component.getChildren())
    {
        if (dynamic_cast<BasePeer*> (child) != nullptr)
            return child;

        if (auto* found = findBasePeerBelow (*child))
            return found;
    }

    return nullptr;
}

// A plain function, because callFunctionOnMessageThread takes a function pointer and a void*;
// show() runs with an empty target area.
void* showPanel (void* panel)
{
    static_cast<Panel*> (panel)->show();
    return nullptr;
}
} // namespace

Panel::Panel (juce::Rectangle<int> bounds, juce::Component* parent)
    : juce::Component ("Panel")
    , parentToShowIn (parent)
    , shadow (panelShadow)
    , defaultBounds (bounds)
{
    setBounds (defaultBounds);
    setOpaque (false);
    shadow.setOwner (this);

    // Adopts the parent's look-and-feel, so drawing and the casts to the kit's look-and-feel
    // follow the parent's.
    if (parent != nullptr && &parent->getLookAndFeel() != &getLookAndFeel())
        setLookAndFeel (&parent->getLookAndFeel());
}

Panel::~Panel()
{
    // A panel deleted by its owner must not stay a listener of the component it was attached to.
    detach();

    // parentToShowIn is weak, so a parent that is already deleted is skipped.
    if (auto* parent = parentToShowIn.get())
        parent->removeComponentListener (this);

    // The callback is the modal manager's once handed over; until then it is ours.
    delete modalCallback;
}

//==============================================================================
void Panel::show (juce::Rectangle<int> targetArea)
{
    // Found before placing, because placeForTarget falls back to the attached window's screen
    // bounds.
    attachedTo = findBasePeer();
    placeForTarget (targetArea);
    resized();

    // Ownership is decided here: under runModal the caller owns the panel, otherwise it deletes
    // itself.
    selfOwned = !runningModalLoop;

    if (auto* parent = parentToShowIn.get())
    {
        setVisible (true);
        parent->addAndMakeVisible (this);
        setAlwaysOnTop (true);

        if (selfOwned)
        {
            // Removed first so repeated show() calls register once; the parent listener lets
            // componentBeingDeleted take the panel down with its parent.
            parent->removeComponentListener (this);
            parent->addComponentListener (this);
        }
    }
    else
    {
        addToDesktop (0);
    }

    attachToBaseComponent();

    if (modal)
    {
        if (!isCurrentlyModal (false))
        {
            // The callback is handed over once; exchange clears the member, so the destructor does
            // not delete it as well.
            auto* callback = std::exchange (modalCallback, nullptr);
            // The panel is deleted when dismissed only if it owns itself; a runModal panel stays
            // with its caller.
            enterModalState (true, callback, !runningModalLoop);
        }

        toFront (true);
    }
    else
    {
        toFront (true);
        setVisible (true);
    }

    // In a plug-in the host's windows would otherwise cover the panel.
    if (juce::JUCEApplicationBase::getInstance() == nullptr)
        setAlwaysOnTop (true);
}

void Panel::placeForTarget (juce::Rectangle<int> targetArea)
{
    const auto width = defaultBounds.getWidth();
    const auto height = defaultBounds.getHeight();

    // Order: a non-empty target, then the parent with the panel shrunk to fit it, then the
    // attached window on screen, then the display under the mouse; when none applies the bounds
    // stay. A 300 by 200 parent gives a 300 by 200 panel at 0,0.
    if (targetArea.getWidth() > 0 && targetArea.getHeight() > 0)
        setBounds (centredIn (targetArea, width, height));
    else if (auto* parent = parentToShowIn.get())
        // A parent smaller than the panel would cut its top and left edges off.
        setBounds (centredIn (parent->getLocalBounds(), juce::jmin (width, parent->getWidth()),
                              juce::jmin (height, parent->getHeight())));
    else if (auto* base = attachedTo.get())
        setBounds (centredIn (base->getScreenBounds(), getWidth(), getHeight()));
    else if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (
                 juce::Desktop::getMousePosition()))
        setBounds (centredIn (display->userArea, getWidth(), getHeight()));
}

void Panel::attachToBaseComponent()
{
    auto& desktop = juce::Desktop::getInstance();

    if (attachedTo == nullptr)
    {
        // Never the panel itself, nor the window of its own shadow: their going is the panel's.
        for (int i = 0; i < desktop.getNumComponents(); ++i)
        {
            auto* candidate = desktop.getComponent (i);

            if (candidate != this && candidate != shadow.getShadowWindow())
            {
                attachedTo = candidate;
                break;
            }
        }
    }

    auto* target = attachedTo.get();

    // A target that is the panel or one of its children would report the panel's own hiding, so it
    // is dropped.
    if (target == this || (target != nullptr && isParentOf (target)))
        attachedTo = nullptr;
    else if (target != nullptr)
        target->addComponentListener (this);
}

int Panel::runModal (juce::Rectangle<int> targetArea)
{
    runningModalLoop = true;
    const SafePointer<Panel> self (this);

    show (targetArea);

    // Checked before the loop, since a panel deleted during show() must not be used.
    if (self == nullptr)
        return 0;

    // A nested loop can stall a host's window while it runs; nothing in the product shows a
    // panel, and the callers need the result in place.
    runModalLoop();

    // Read from the panel after the loop rather than from runModalLoop's return, so overrides of
    // getResult apply.
    return self != nullptr ? self->getResult() : 0;
}

void Panel::showOnMessageThread()
{
    juce::MessageManager::getInstance()->callFunctionOnMessageThread (&showPanel, this);
}

void Panel::closeWithResult (int newResult)
{
    // Stored first, so getResult sees it whether the panel leaves a modal state or is deleted.
    result = newResult;

    // Modal and caller-owned panels only leave the modal state; that ends runModal's loop, or lets
    // the modal manager delete a self-owned modal panel.
    if (isCurrentlyModal (false) || !selfOwned)
    {
        exitModalState (newResult);
        return;
    }

    // Not modal, so no modal manager deletes it; the caller (a button of its own, say) may
    // still be running.
    detach();
    // The SafePointer skips the deletion if the panel has already gone.
    juce::MessageManager::callAsync ([panel = SafePointer<Panel> (this)]
                                     { delete panel.getComponent(); });
}

int Panel::detach()
{
    if (auto* target = attachedTo.get())
        target->removeComponentListener (this);

    attachedTo = nullptr;
    // exchange returns the old flag: 0 on the first call, 1 afterwards.
    return dismissed.exchange (1);
}

void Panel::dismiss()
{
    detach();

    // A runModal panel is only closed with result 0, leaving deletion to its caller.
    if (runningModalLoop)
        closeWithResult (0);
    else if (selfOwned)
        delete this;
}

//==============================================================================
juce::Component* Panel::findBasePeer()
{
    auto& desktop = juce::Desktop::getInstance();
    const auto mouse = juce::Desktop::getMousePosition();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        auto* component = desktop.getComponent (i);

        if (component == nullptr || component == this)
            continue;

        // A window whose content is a BasePeer is taken wherever the mouse is; a deeper BasePeer
        // only when the mouse is over it.
        if (auto* window = dynamic_cast<juce::ResizableWindow*> (component))
            if (auto* content = window->getContentComponent())
                if (dynamic_cast<BasePeer*> (content) != nullptr)
                    return content;

        if (auto* found = findBasePeerBelow (*component))
            if (found->getScreenBounds().contains (mouse))
                return found;
    }

    return nullptr;
}

juce::Point<int> Panel::clampIntoParent (juce::Point<int> topLeft, juce::Rectangle<int> panelSize,
                                         juce::Rectangle<int> parentSize)
{
    // A parent of 500 by 400 and a panel of 400 by 380 allow x in 0..100 and y in 0..20; a panel
    // larger than its parent is pinned at 0.
    const auto maxX = juce::jmax (0, parentSize.getWidth() - panelSize.getWidth());
    const auto maxY = juce::jmax (0, parentSize.getHeight() - panelSize.getHeight());
    return {juce::jlimit (0, maxX, topLeft.x), juce::jlimit (0, maxY, topLeft.y)};
}

// The offset of the press inside the panel, so the panel moves with the grab point.
void Panel::mouseDown (const juce::MouseEvent& event) { dragStart = event.getMouseDownPosition(); }

void Panel::mouseDrag (const juce::MouseEvent& event)
{
    if (dismissed.load() != 0)
        return;

    const auto screen = event.getScreenPosition();

    if (auto* parent = getParentComponent())
    {
        // Clipped to the parent, so a panel larger than its parent shrinks while it is dragged.
        const auto size = getLocalBounds().getIntersection (parent->getLocalBounds().withZeroOrigin());
        const auto topLeft = clampIntoParent (parent->getLocalPoint (nullptr, screen) - dragStart, size,
                                              parent->getLocalBounds());
        setBounds (size.withPosition (topLeft));
    }
    else
    {
        // A desktop window is moved in screen coordinates directly.
        setTopLeftPosition (screen - dragStart);
    }
}

void Panel::mouseDoubleClick (const juce::MouseEvent&)
{
    if (closeOnDoubleClick)
        close();
}

bool Panel::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey && modal)
        close();

    // True for every key, so no key press reaches components behind the panel.
    return true;
}

void Panel::broughtToFront()
{
    if (dismissed.load() == 0)
        resized();
}

// No event reaches other components while the panel is modal; input elsewhere goes to
// inputAttemptWhenModal.
bool Panel::canModalEventBeSentToComponent (const juce::Component*) { return false; }

void Panel::inputAttemptWhenModal()
{
    if (dismissOnOutsideClick)
        dismiss();
    else if (isCurrentlyModal (true))
        toFront (true);
}

void Panel::componentVisibilityChanged (juce::Component& component)
{
    // Only the attached component's hiding matters; for the parent only its deletion counts.
    if (&component != attachedTo.get() || component.isShowing())
        return;

    dismiss();
}

void Panel::componentBeingDeleted (juce::Component& component)
{
    if (&component == parentToShowIn.get())
    {
        // The modal manager leaves a child to its parent; a panel that owns itself must go too.
        component.removeComponentListener (this);

        // When the parent is also the attached component, the check below dismisses instead, so
        // dismiss runs once.
        if (selfOwned && &component != attachedTo.get())
        {
            dismiss();
            return;
        }
    }

    if (&component == attachedTo.get())
        dismiss();
}

//==============================================================================
void Panel::paint (juce::Graphics& g) { paintPanel (g, *this); }

void Panel::paintPanel (juce::Graphics& g, juce::Component& panel)
{
    if (auto* kit = dynamic_cast<kosLookAndFeel*> (&panel.getLookAndFeel()))
    {
        kit->drawPanel (g, panel);
        return;
    }

    // Without the kit's look-and-feel: its plain panel colour and corner.
    g.setColour (juce::Colour (0xff333333));
    g.fillRoundedRectangle (panel.getLocalBounds().toFloat(), 6.0f);
}
} // namespace kostrel
