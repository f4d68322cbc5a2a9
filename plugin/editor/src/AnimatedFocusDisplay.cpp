#include "tova/editor/AnimatedFocusDisplay.h"

namespace kostrel::TOVA
{
namespace
{
constexpr int signalCheckPeriodMs = 50;
constexpr int frameSleepMs = 50;

/** Milliseconds of a clock that never goes backwards. */
double monotonicMs() noexcept
{
    return juce::Time::getMillisecondCounterHiRes();
}
} // namespace

//==============================================================================
AnimatedFocusDisplay::SoftwareRenderer::SoftwareRenderer (AnimatedFocusDisplay& owner)
    : Renderer (owner)
    , juce::Thread ("Animated focus display")
{
}

AnimatedFocusDisplay::SoftwareRenderer::~SoftwareRenderer()
{
    if (isThreadRunning())
        stopThread (-1);

    cancelPendingUpdate();

    const juce::ScopedLock lock (imageLock);
    image = {};
}

bool AnimatedFocusDisplay::SoftwareRenderer::setActive (bool active)
{
    if (active && !isThreadRunning())
        return startThread();

    if (!active && isThreadRunning())
        return stopThread (-1);

    return true;
}

void AnimatedFocusDisplay::SoftwareRenderer::paint (juce::Graphics& g)
{
    const auto width = display->getWidth(), height = display->getHeight();
    FocusFrame::drawBackgroundAndGrid (g, width, height);

    {
        const juce::ScopedLock lock (imageLock);

        if (isThreadRunning() && image.isValid() && !g.getClipBounds().isEmpty())
            g.drawImageAt (image, 0, 0);
    }

    // The renderer may draw the next frame now that this one has been shown.
    notify();
}

juce::Image AnimatedFocusDisplay::SoftwareRenderer::getFrame() const
{
    const juce::ScopedLock lock (imageLock);
    return image.isValid() ? image.createCopy() : juce::Image();
}

void AnimatedFocusDisplay::SoftwareRenderer::handleAsyncUpdate()
{
    display->repaint (display->getLocalBounds());
}

void AnimatedFocusDisplay::SoftwareRenderer::run()
{
    // A restarted thread begins from nothing and a fresh time base, so no stale cloud
    // comes back.
    auto lastFrameMs = monotonicMs();

    {
        const juce::ScopedLock lock (imageLock);
        image = {};
    }

    juce::Image back;

    while (!threadShouldExit())
    {
        renderFrame (back, lastFrameMs);

        triggerAsyncUpdate();
        juce::Thread::sleep (frameSleepMs);
        wait (-1);
    }

    back = {};
}

void AnimatedFocusDisplay::SoftwareRenderer::renderFrame (juce::Image& back, double& lastFrameMs)
{
    const auto width = display->getFrameWidth(), height = display->getFrameHeight();

    // A display without area, or too large to draw, gets no frames and costs no memory.
    if (!FocusFrame::isDrawableSize (width, height))
        return;

    // Copied before the image is locked, so a paint waits only for the drawing.
    auto& controller = display->getController();
    const auto tracks = controller.getTrackInfo();
    const auto points = controller.getDisplayData();

    const juce::ScopedLock lock (imageLock);

    if (image.isNull() || image.getWidth() != width || image.getHeight() != height)
    {
        image = juce::Image (juce::Image::ARGB, width, height, true);
        back = juce::Image (juce::Image::ARGB, width, height, true);
        frame.prepare (width);
    }

    const auto now = monotonicMs();
    const auto fade = FocusFrame::fadeFactor (now - lastFrameMs);
    lastFrameMs = now;

    frame.render (image, back, fade, points, tracks);
}

//==============================================================================
AnimatedFocusDisplay::AnimatedFocusDisplay (EditorController& controllerToUse)
    : renderer (std::make_unique<SoftwareRenderer> (*this))
    , controller (controllerToUse)
    , selectionRectangle (controllerToUse, *this)
{
    addAndMakeVisible (selectionRectangle);
    startTimer (signalCheckPeriodMs);
}

AnimatedFocusDisplay::~AnimatedFocusDisplay()
{
    stopTimer();
}

void AnimatedFocusDisplay::resized()
{
    frameWidth.store (getWidth(), std::memory_order_relaxed);
    frameHeight.store (getHeight(), std::memory_order_relaxed);
    selectionRectangle.setBounds (0, 0, getWidth(), getHeight());
}

void AnimatedFocusDisplay::paint (juce::Graphics& g)
{
    if (renderer != nullptr)
        renderer->paint (g);
}

void AnimatedFocusDisplay::timerCallback()
{
    const auto hasSignal = controller.getInputHasSignal();
    renderer->setActive (hasSignal);

    // paint shows the cloud only while the thread runs: it vanishes at once.
    if (hadSignal && !hasSignal)
        repaint (getLocalBounds());

    hadSignal = hasSignal;
}

int AnimatedFocusDisplay::xFromAzimuth (float azimuth) const noexcept
{
    return EditorController::xFromAzimuth (azimuth, getWidth());
}

int AnimatedFocusDisplay::yFromFrequency (Frequency frequency) const noexcept
{
    return EditorController::yFromFrequency (frequency, getHeight());
}
} // namespace kostrel::TOVA
