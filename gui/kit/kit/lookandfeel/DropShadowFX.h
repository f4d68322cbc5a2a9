#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kostrel
{
/** A soft shadow behind a component, its owner.

    The shadow is painted into a separate window, named "Shadow", that ignores the mouse and
    sits directly behind the owner, 40 pixels larger on every side: a sibling inside the owner's
    parent, or a desktop window of its own when the owner is on the desktop. It follows the
    owner's moves, resizes, visibility, stacking and parent changes, and exists only while the
    owner is showing and not empty.

    The object keeps a plain pointer to its owner and stops listening to it only when it is
    destroyed, so the owner must outlive it. Message thread only.
*/
class DropShadowFX : private juce::ComponentListener
{
public:
    /** The description is kept; the window paints the kit's fixed shadow. */
    explicit DropShadowFX (const juce::DropShadow& shadowDescription);
    ~DropShadowFX() override;

    /** Starts casting the shadow of this component (not null); a new owner replaces the old. */
    void setOwner (juce::Component* newOwner);

    /** The shadow window, or null while there is none. */
    juce::Component* getShadowWindow() const noexcept;

    /** The window into which the shadow is painted. */
    class ShadowWindow : public juce::Component
    {
    public:
        explicit ShadowWindow (juce::Component& ownerToFollow);
        ~ShadowWindow() override;

        void paint (juce::Graphics& g) override;

        static constexpr int margin = 40;

    private:
        juce::Component::SafePointer<juce::Component> owner;
        const juce::DropShadow shadow{juce::Colour (0x90000000), 4, {0, 0}};

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShadowWindow)
    };

private:
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void componentBroughtToFront (juce::Component& component) override;
    void componentVisibilityChanged (juce::Component& component) override;
    void componentChildrenChanged (juce::Component& component) override;
    void componentParentHierarchyChanged (juce::Component& component) override;

    void attachToOwnersParent();
    void updateWindow();
    bool isPlacedForOwner (const juce::Component& shadowWindow) const;
    void createWindow();
    void deleteWindow();

    juce::Component* owner = nullptr;
    juce::DropShadow shadowDescription;
    juce::Component::SafePointer<juce::Component> window;
    bool reentrant = false;
    juce::WeakReference<juce::Component> ownerParent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DropShadowFX)
};
} // namespace kostrel
