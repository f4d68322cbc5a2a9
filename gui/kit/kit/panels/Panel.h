#pragma once

#include "kit/lookandfeel/DropShadowFX.h"

#include <atomic>

namespace kostrel
{
/** The kit's floating panel: a component with a drop shadow, shown centred over a target, that
    can be dragged, can be modal, and closes when the component it is attached to (the kit's main
    window, see BasePeer) is hidden or deleted.

    Ownership: a panel shown with show() owns itself and deletes itself when dismissed or when its
    attached component goes away; allocate it with new and keep at most a SafePointer. A panel run
    with runModal() belongs to the caller: it is then only closed (result 0), never deleted by
    itself, and runModal() returns its result. Message thread only, except showOnMessageThread().
*/
class Panel : public juce::Component, private juce::ComponentListener
{
public:
    Panel (juce::Rectangle<int> defaultBounds, juce::Component* parentToShowIn);
    ~Panel() override;

    /** Shows the panel centred on the area, or when that is empty on its parent, the kit's main
        window under the mouse, or the display under the mouse. */
    void show (juce::Rectangle<int> targetArea = {});

    /** Shows the panel and runs a modal loop until it closes; returns its result, or 0 when the
        panel was deleted meanwhile. The caller owns the panel. */
    int runModal (juce::Rectangle<int> targetArea = {});

    /** show() with an empty area on the message thread; blocks until it is shown. */
    void showOnMessageThread();

    void closeWithResult (int newResult);
    void close() { closeWithResult (0); }

    /** Stops listening to the attached component; returns whether it had been done before. */
    int detach();

    void setModal (bool shouldBeModal) noexcept { modal = shouldBeModal; }
    bool isModal() const noexcept { return modal; }
    void setDismissOnOutsideClick (bool shouldDismiss) noexcept { dismissOnOutsideClick = shouldDismiss; }
    void setCloseOnDoubleClick (bool shouldClose) noexcept { closeOnDoubleClick = shouldClose; }
    void setModalCallback (juce::ModalComponentManager::Callback* callback) noexcept { modalCallback = callback; }
    bool isRunningModalLoop() const noexcept { return runningModalLoop; }
    juce::Component* getAttachedComponent() const { return attachedTo.get(); }
    juce::Rectangle<int> getDefaultBounds() const noexcept { return defaultBounds; }
    DropShadowFX& getShadow() noexcept { return shadow; }

    /** The kit's main window content under the mouse: the component to attach to. */
    virtual juce::Component* findBasePeer();
    virtual int getResult() const { return result; }

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void broughtToFront() override;
    bool canModalEventBeSentToComponent (const juce::Component* component) override;
    void inputAttemptWhenModal() override;
    void paint (juce::Graphics& g) override;

    /** The panel's background and outline, from the kit's look-and-feel when it has one. */
    static void paintPanel (juce::Graphics& g, juce::Component& panel);

    /** Where a drag may put the panel's top-left corner inside a parent of that size. */
    static juce::Point<int> clampIntoParent (juce::Point<int> topLeft, juce::Rectangle<int> panelSize,
                                             juce::Rectangle<int> parentSize);

protected:
    juce::WeakReference<juce::Component> parentToShowIn;
    int result = 0;

private:
    void componentVisibilityChanged (juce::Component& component) override;
    void componentBeingDeleted (juce::Component& component) override;

    void placeForTarget (juce::Rectangle<int> targetArea);
    void attachToBaseComponent();

    /** Closes a panel run by runModal; otherwise detaches and deletes it. */
    void dismiss();

    DropShadowFX shadow;
    juce::ModalComponentManager::Callback* modalCallback = nullptr;
    bool dismissOnOutsideClick = false;
    bool modal = true;
    bool runningModalLoop = false;
    bool selfOwned = false; ///< shown with show(): it deletes itself
    bool closeOnDoubleClick = false;
    juce::Point<int> dragStart;
    juce::Rectangle<int> defaultBounds;
    juce::WeakReference<juce::Component> attachedTo;
    std::atomic<int> dismissed{0};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Panel)
};
} // namespace kostrel
