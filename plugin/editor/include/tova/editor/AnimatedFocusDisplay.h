#pragma once

#include "tova/editor/EditorController.h"
#include "tova/editor/FocusFrame.h"
#include "tova/editor/SelectionRectangle.h"

#include <atomic>
#include <memory>

namespace kostrel::TOVA
{
/** The frequency x azimuth plane: a dark panel with a grid on which the incoming signal
    shows as a fading cloud of dots in the track's colour, with the selection on top.

    Frames are drawn on a renderer thread that runs only while the engine reports input
    signal; a 50 ms timer on the message thread starts and stops it. The message thread
    only paints the finished frame. The controller must outlive the display.
*/
class AnimatedFocusDisplay : public juce::Component, private juce::Timer
{
public:
    /** Produces the frames the display shows. */
    class Renderer
    {
    public:
        explicit Renderer (AnimatedFocusDisplay& owner)
            : display (&owner)
        {
        }

        virtual ~Renderer() = default;

        /** Starts or stops producing frames. Message thread. */
        virtual bool setActive (bool active) = 0;

        /** Draws the background, the grid and the last frame. Message thread. */
        virtual void paint (juce::Graphics& g) = 0;

    protected:
        AnimatedFocusDisplay* display;
        juce::Image image;

        JUCE_DECLARE_NON_COPYABLE (Renderer)
    };

    /** Draws the frames in software on its own thread, "Animated focus display".

        The thread starts and stops only on the message thread; the destructor joins it.
        After each frame it waits until the message thread has painted, so it never
        runs ahead of the screen and stops drawing while the editor is hidden.
        Lock order: imageLock first, then one engine lock at a time.
    */
    class SoftwareRenderer final : public Renderer, public juce::Thread, private juce::AsyncUpdater
    {
    public:
        explicit SoftwareRenderer (AnimatedFocusDisplay& owner);
        ~SoftwareRenderer() override;

        bool setActive (bool active) override;
        void paint (juce::Graphics& g) override;

        /** A copy of the frame last drawn; null while no frame exists. */
        juce::Image getFrame() const;

    private:
        void run() override;
        void handleAsyncUpdate() override;
        void renderFrame (juce::Image& back, double& lastFrameMs);

        juce::CriticalSection imageLock;
        FocusFrame frame;

        JUCE_DECLARE_NON_COPYABLE (SoftwareRenderer)
    };

    explicit AnimatedFocusDisplay (EditorController& controllerToUse);
    ~AnimatedFocusDisplay() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The display mapping with this display's size. */
    int xFromAzimuth (float azimuth) const noexcept;
    int yFromFrequency (Frequency frequency) const noexcept;

    /** The size as last laid out, readable from the renderer thread. */
    int getFrameWidth() const noexcept { return frameWidth.load (std::memory_order_relaxed); }
    int getFrameHeight() const noexcept { return frameHeight.load (std::memory_order_relaxed); }

    EditorController& getController() noexcept { return controller; }
    Renderer* getRenderer() noexcept { return renderer.get(); }

private:
    void timerCallback() override;

    // Declared first, so they outlive the renderer's thread, which reads them.
    std::atomic<int> frameWidth{0};
    std::atomic<int> frameHeight{0};

    std::unique_ptr<Renderer> renderer;
    EditorController& controller;
    SelectionRectangle selectionRectangle;
    bool hadSignal = false;

    JUCE_DECLARE_NON_COPYABLE (AnimatedFocusDisplay)
};
} // namespace kostrel::TOVA
