/*
 * Tests the animated focus display and the focus view that frames it with label strips. The
 * fixture prepares the processor at 48 kHz with 512-sample blocks, feeds it silence or a 1 kHz
 * sine on two of four channels, and builds a 461 x 372 display on the controller. The display
 * tests check the grid painted in silence, that the renderer thread runs only while published
 * display data carries audible points, the repaint when the signal stops, the join on close, and
 * that displays without area get no frames. A stress test runs audio, host and message threads
 * together before closing a live view, and the view tests check where the strips and their labels
 * sit.
 */
#include "EditorFixtures.h"

#include "tova/editor/AnimatedFocusDisplay.h"
#include "tova/editor/FocusView.h"

#include "plugin/processor/ProcessorHarness.h"
#include "support/MessageLoop.h"
#include "support/Pixels.h"
#include "support/Watchdog.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tova::test
{
namespace
{
using namespace kostrel::TOVA;

// Expected pixel colours, compared exactly rather than within a tolerance.
const juce::Colour background (0xff212226);
const juce::Colour grid (0xff2e3237);
// Used both to prepare the processor and as the length of every fed buffer.
constexpr int blockSize = 512;
constexpr double sampleRate = 48000.0;

/** A prepared processor fed with silence or a 1 kHz tone in the centre, and a display of
    461 x 372 on its controller. */
class FocusDisplayFixture : public ControllerFixture
{
protected:
    FocusDisplayFixture()
    {
        prepare (processor, sampleRate, blockSize);
        // Built on the fixture's controller and sized like the display of the default editor, so
        // grid rows such as 161 for 1000 Hz hold here.
        display = std::make_unique<AnimatedFocusDisplay> (controller);
        display->setSize (461, 372);
    }

    ~FocusDisplayFixture() override { display.reset(); }

    void processBlocks (bool withSignal, int count = 1)
    {
        juce::AudioBuffer<float> buffer (4, blockSize);
        juce::MidiBuffer midi;

        for (int b = 0; b < count; ++b)
        {
            // Cleared every block, so a silent block is all zeros and channels 2 and 3 always stay
            // silent.
            buffer.clear();

            if (withSignal)
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < blockSize; ++i)
                        buffer.setSample (c, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (double) (phase + i) / sampleRate));

            phase += blockSize;
            processor.processBlock (buffer, midi);
        }
    }

    /** Feeds the tone until the engine has published audible points. */
    [[nodiscard]] bool publishTone()
    {
        // Up to 40 rounds of 8 blocks, i.e. 320 blocks or about 3.4 s of audio at 48 kHz, with 20
        // ms pauses. It returns on the first point above 0.01 in the entry under the empty key.
        for (int attempt = 0; attempt < 40; ++attempt)
        {
            processBlocks (true, 8);
            const auto data = processor.getDisplayData();
            const auto entry = data.find ("");

            if (entry != data.end())
                for (const auto& p : entry->second.points)
                    if (p.amplitude > 0.01f)
                        return true;

            juce::Thread::sleep (20);
        }

        return false;
    }

    juce::Thread& rendererThread() { return *dynamic_cast<juce::Thread*> (display->getRenderer()); }

    juce::Image paintDisplay() { return render (*display, juce::Colours::transparentBlack); }

    /** A pixel that no grid line crosses, inside the dot of the 1 kHz tone. */
    juce::Point<int> nearTheTone() const { return {display->xFromAzimuth (0.0f) + 3, display->yFromFrequency (Frequency (1000.0)) + 3}; }

    std::unique_ptr<AnimatedFocusDisplay> display;
    int phase = 0;
};

//==============================================================================
TEST_F (FocusDisplayFixture, PaintsBackgroundAndGridWhileSilent)
{
    processBlocks (false, 4);
    // 150 ms of message loop gives the display time to start a thread if silence wrongly did so.
    runMessageLoopFor (150);
    EXPECT_FALSE (rendererThread().isThreadRunning()) << "no thread in silence";

    const auto image = paintDisplay();
    EXPECT_EQ (image.getPixelAt (1, 1), background);

    // Vertical lines near the quarters of the 461-pixel width: 115, 230 and 346.
    for (const auto x : {115, 230, 346})
        EXPECT_EQ (image.getPixelAt (x, 5), grid) << x;

    EXPECT_EQ (image.getPixelAt (5, 161), grid) << "1000 Hz";
    EXPECT_EQ (image.getPixelAt (5, 350), grid) << "30 Hz";
    EXPECT_EQ (image.getPixelAt (5, 371), background) << "the 20 Hz line lies below the display";

    int lines = 0;

    for (int y = 0; y < 372; ++y)
        lines += image.getPixelAt (5, y) == grid ? 1 : 0;

    // 26 lines are 30 to 90 Hz (7), 100 to 900 Hz (9), 1 to 9 kHz (9) and 10 kHz (1), each
    // crossing column 5 once.
    EXPECT_EQ (lines, 26) << "30 Hz to 10 kHz in 1-2-3-...-9 steps";
}

TEST_F (FocusDisplayFixture, RendererRunsOnlyWhileTheInputCarriesSignal)
{
    ASSERT_TRUE (publishTone());
    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return rendererThread().isThreadRunning(); },
                                      1000));
    EXPECT_EQ (rendererThread().getThreadName(), "Animated focus display");

    juce::Image painted;
    // Repaints on every poll and keeps the last image, so the saved picture is the one that
    // passed.
    const auto cloud = [&]
    {
        painted = paintDisplay();
        const auto p = nearTheTone();
        return painted.getPixelAt (p.x, p.y) != background;
    };
    EXPECT_TRUE (runMessageLoopUntil (cloud, 3000)) << "a dot of the tone is drawn";
    savePng (painted, "focus-display", "tone");

    // A single silent block must stop the thread within 300 ms.
    processBlocks (false);
    EXPECT_TRUE (runMessageLoopUntil ([this]
                                      { return !rendererThread().isThreadRunning(); },
                                      300))
        << "joined at the first silent tick";

    const auto silent = paintDisplay();
    const auto p = nearTheTone();
    EXPECT_EQ (silent.getPixelAt (p.x, p.y), background) << "only background and grid";
}

/** Notes every area a component asks to have repainted, and paints nothing. */
struct RepaintRecorder : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    // A 2^20-pixel square, so a full invalidation contains any display's bounds.
    bool invalidateAll() override { return invalidate ({0, 0, 1 << 20, 1 << 20}); }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.add (area);
        return true;
    }
    void releaseResources() override {}

    juce::RectangleList<int> areas;
};

TEST_F (FocusDisplayFixture, AsksToBeRepaintedWhenTheSignalStops)
{
    // Never painted, the renderer draws one frame, asks for it to be shown and then waits:
    // after that, the display's own repaint is the only one.
    auto* recorder = new RepaintRecorder();
    // juce's Component takes ownership of the cached image and deletes it, so the raw new does not
    // leak.
    display->setCachedComponentImage (recorder);
    // Made visible so its repaint requests reach the recorder.
    display->setVisible (true);

    ASSERT_TRUE (publishTone());
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return rendererThread().isThreadRunning() && !recorder->areas.isEmpty(); },
                                      3000))
        << "the first frame asked to be shown";
    runMessageLoopFor (100);
    // Cleared after the first frame has settled, so only requests made after the signal stops are
    // counted.
    recorder->areas.clear();

    processBlocks (false);
    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return !rendererThread().isThreadRunning(); },
                                      3000));
    EXPECT_TRUE (recorder->areas.containsRectangle (display->getLocalBounds())) << "the cloud is taken off at once";
}

TEST_F (FocusDisplayFixture, ClosingWhileRenderingJoinsTheThread)
{
    ASSERT_TRUE (publishTone());
    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return rendererThread().isThreadRunning(); },
                                      1000));
    // One paint takes a frame while the renderer runs, so the close happens mid-rendering.
    paintDisplay();
    runMessageLoopFor (60);

    // The watchdog fails the test if destroying the display hangs for 5 s.
    const Watchdog watchdog (5000, "closing the display");
    display.reset();
}

TEST_F (FocusDisplayFixture, DisplaysWithoutAreaOrTooLargeGetNoFrames)
{
    ASSERT_TRUE (publishTone());

    // No area, zero height, and a width of 9000: the thread still starts on the published tone,
    // but the renderer must hold no frame for any of them.
    for (const auto& size : {juce::Point<int> (0, 0), {461, 0}, {9000, 100}})
    {
        display->setSize (size.x, size.y);
        ASSERT_TRUE (runMessageLoopUntil ([this]
                                          { return rendererThread().isThreadRunning(); },
                                          1000));
        runMessageLoopFor (150);

        auto* renderer = dynamic_cast<AnimatedFocusDisplay::SoftwareRenderer*> (display->getRenderer());
        EXPECT_TRUE (renderer->getFrame().isNull()) << size.toString();
    }

    // Back at 461 x 372, a valid frame must appear within 2 s of paints.
    display->setSize (461, 372);
    auto* renderer = dynamic_cast<AnimatedFocusDisplay::SoftwareRenderer*> (display->getRenderer());
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      {
                                          paintDisplay();
                                          return renderer->getFrame().isValid(); },
                                      2000));
}

//==============================================================================
// The threads of a live editor at once: the audio thread switching between signal and
// silence, the message thread pumping, resizing and painting, a host thread changing
// track properties and parameters; then the view closes while its renderer runs.
TEST (FocusDisplayStress, ThreadsOfALiveEditor)
{
    Processor processor;
    FakeWindow window;
    prepare (processor, sampleRate, blockSize);

    std::atomic<bool> running{true};
    std::atomic<bool> signal{true};

    // The two channels run at different rates, 0.05 and 0.1 radians per sample, with 2 ms between
    // blocks.
    std::thread audio ([&]
                       {
                           juce::AudioBuffer<float> buffer (4, blockSize);
                           juce::MidiBuffer midi;
                           int phase = 0;

                           while (running.load())
                           {
                               buffer.clear();

                               if (signal.load())
                                   for (int c = 0; c < 2; ++c)
                                       for (int i = 0; i < blockSize; ++i)
                                           buffer.setSample (c, i, 0.3f * (float) std::sin (0.05 * (phase + i) * (c + 1)));

                               phase += blockSize;
                               processor.processBlock (buffer, midi);
                               std::this_thread::sleep_for (std::chrono::milliseconds (2));
                           } });

    {
        EditorController controller (window, processor);

        std::thread host ([&]
                          {
                              for (int i = 0; running.load(); ++i)
                              {
                                  juce::AudioProcessor::TrackProperties properties;
                                  properties.name = "Track " + juce::String (i);
                                  // The alpha stays at 0xff, and i * 7919 varies the colour
                                  // channels from one change to the next.
                                  properties.colour = juce::Colour ((juce::uint32) (0xff000000u | (juce::uint32) (i * 7919)));
                                  processor.updateTrackProperties (properties);
                                  // Normalised values cycle within 0 to 0.245 for the low
                                  // frequency and 0.6 to 0.825 for the right azimuth.
                                  processor.getFreqLowParameter()->setValueNotifyingHost ((float) (i % 50) / 200.0f);
                                  processor.getAzimuthRightParameter()->setValueNotifyingHost (0.6f + (float) (i % 10) / 40.0f);
                                  std::this_thread::sleep_for (std::chrono::milliseconds (3));
                              } });

        auto view = std::make_unique<FocusView> (controller);
        const auto start = juce::Time::getMillisecondCounter();

        for (int step = 0; juce::Time::getMillisecondCounter() - start < 2000; ++step)
        {
            // In each 45-step cycle, 30 steps carry signal and 15 are silent, so the renderer
            // starts and stops repeatedly.
            signal = (step / 15) % 3 != 2;
            // The view cycles through widths 300 to 540 and heights 250 to 370, resizing the
            // display while it renders.
            view->setSize (300 + (step % 7) * 40, 250 + (step % 5) * 30);

            render (*view, juce::Colours::transparentBlack);

            // Every fourth step sets a selection and ends its gestures, as a finished drag would.
            if (step % 4 == 0)
            {
                juce::Rectangle<int> r (20 + step % 30, 30, 80, 60);
                controller.setSelection (r);
                controller.endAllGestures();
            }

            runMessageLoopFor (10);
        }

        // Forced on so that the view closes while its renderer thread is running.
        signal = true;
        EXPECT_TRUE (runMessageLoopUntil ([&]
                                          { return view->getDisplay().getRenderer() != nullptr && dynamic_cast<juce::Thread*> (view->getDisplay().getRenderer())->isThreadRunning(); },
                                          5000))
            << "the renderer runs as the view closes";

        {
            const Watchdog watchdog (5000, "closing the focus view");
            view.reset();
        }

        // Stops both loops; the host is joined inside the block, so no host change is in flight
        // when the controller is destroyed.
        running = false;
        host.join();
    }

    // The audio thread is joined after the controller is gone but while the processor still
    // exists.
    audio.join();
    runMessageLoopFor (20);
}

//==============================================================================
/** A strip's labels, in child order. */
std::vector<juce::Label*> labelsOf (juce::Component& strip) { return findAll<juce::Label> (strip, {ofType<juce::Label>()}); }

class FocusViewFixture : public ControllerFixture
{
protected:
    /** The view's strips in child order: top then bottom, left then right. */
    AzimuthGridLabels& azimuthStrip (size_t index) { return *findAll<AzimuthGridLabels> (view, {ofType<AzimuthGridLabels>()}).at (index); }
    // Strips are found by type in child order: index 0 is the left strip and 1 the right.
    FrequencyGridLabels& frequencyStrip (size_t index) { return *findAll<FrequencyGridLabels> (view, {ofType<FrequencyGridLabels>()}).at (index); }
    AzimuthGridLabels& topStrip() { return azimuthStrip (0); }
    AzimuthGridLabels& bottomStrip() { return azimuthStrip (1); }
    FrequencyGridLabels& leftStrip() { return frequencyStrip (0); }
    FrequencyGridLabels& rightStrip() { return frequencyStrip (1); }

    FocusView view{controller};
};

TEST_F (FocusViewFixture, FramesTheDisplayWithItsLabelStrips)
{
    view.setSize (525, 420);

    // At 525 x 420, the display sits 31 from the left and 24 from the top, and the strips fill the
    // rest: 31 + 461 + 33 = 525 across and 24 + 372 + 24 = 420 down.
    EXPECT_EQ (view.getDisplay().getBounds(), juce::Rectangle<int> (31, 24, 461, 372));
    EXPECT_EQ (view.getDisplayArea(), juce::Rectangle<int> (31, 24, 461, 372));
    EXPECT_EQ (topStrip().getBounds(), juce::Rectangle<int> (31, 0, 461, 24));
    EXPECT_EQ (bottomStrip().getBounds(), juce::Rectangle<int> (31, 396, 461, 24));
    EXPECT_EQ (leftStrip().getBounds(), juce::Rectangle<int> (0, 24, 32, 372));
    EXPECT_EQ (rightStrip().getBounds(), juce::Rectangle<int> (492, 24, 33, 372));

    juce::Rectangle<int> selection (171, 176, 59, 48);
    controller.setSelection (selection);
    controller.endAllGestures();
    savePng (render (view, juce::Colour (0xff1b2028)), "focus-display", "view");
    // The controller's display bounds come from the view's display, so a selection set here uses
    // display coordinates.
    EXPECT_EQ (controller.getDisplayBounds(), juce::Rectangle<int> (0, 0, 461, 372)) << "the selection follows the display";
}

TEST_F (FocusViewFixture, FrequencyLabelsSitOnTheirGridLines)
{
    view.setSize (525, 420);

    const char* texts[] = {"50", "100", "200", "500", "1 k", "2 k", "5 k", "10 k"};
    const double hz[] = {50, 100, 200, 500, 1000, 2000, 5000, 10000};

    for (int i = 0; i < FrequencyGridLabels::numLabels; ++i)
    {
        for (auto* strip : {&leftStrip(), &rightStrip()})
        {
            auto& label = *labelsOf (*strip).at ((size_t) i);
            EXPECT_EQ (label.getText(), texts[i]);
            // Each label is 10 pixels tall and starts 5 above its grid line, so it is centred on
            // the line.
            EXPECT_EQ (label.getY(), view.getDisplay().yFromFrequency (Frequency (hz[i])) - 5) << texts[i];
            EXPECT_EQ (label.getHeight(), 10);
            EXPECT_EQ (label.getWidth(), strip->getWidth());
            EXPECT_EQ (label.getFont().getHeight(), 13.0f);
            EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0xff7a8599));
        }
    }

    // 156 + 5 = 161, the 1000 Hz grid row that the silent display paints.
    EXPECT_EQ (labelsOf (leftStrip()).at (4)->getY(), 156) << "1 k";
    EXPECT_EQ (labelsOf (leftStrip()).at (4)->getJustificationType(), juce::Justification (juce::Justification::centredRight));
    EXPECT_EQ (labelsOf (rightStrip()).at (4)->getJustificationType(), juce::Justification (juce::Justification::centredLeft));
}

TEST_F (FocusViewFixture, AzimuthLabelsSitAtTheEndsAndTheMiddle)
{
    view.setSize (525, 420);
    const auto labels = labelsOf (topStrip());
    ASSERT_EQ (labels.size(), 3u);

    EXPECT_EQ (labels[0]->getText(), "L");
    EXPECT_EQ (labels[1]->getText(), "C");
    EXPECT_EQ (labels[2]->getText(), "R");
    // 20-pixel labels at the ends and the middle of a 461-pixel strip: 0, 220 = (461 - 20) / 2
    // rounded down, and 441 = 461 - 20.
    EXPECT_EQ (labels[0]->getBounds(), juce::Rectangle<int> (0, 0, 20, 24));
    EXPECT_EQ (labels[1]->getBounds(), juce::Rectangle<int> (220, 0, 20, 24));
    EXPECT_EQ (labels[2]->getBounds(), juce::Rectangle<int> (441, 0, 20, 24));

    AzimuthGridLabels narrow;
    narrow.setSize (15, 24);
    ASSERT_EQ (labelsOf (narrow).size(), 3u);

    // On a strip narrower than 20 pixels, every label takes the whole width at x 0.
    for (auto* label : labelsOf (narrow))
        EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (0, 0, 15, 24)) << label->getText();
}

TEST_F (FocusViewFixture, NarrowViewGivesADisplayWithoutWidth)
{
    view.setSize (60, 200);

    // 60 - 31 - 29 leaves no width for the display, and 200 - 24 - 24 gives a height of 152; the
    // right strip gets the remaining 29 pixels starting at 31.
    EXPECT_EQ (view.getDisplay().getBounds(), juce::Rectangle<int> (31, 24, 0, 152));
    EXPECT_EQ (topStrip().getWidth(), 0);
    EXPECT_EQ (rightStrip().getBounds(), juce::Rectangle<int> (31, 24, 29, 152));
    EXPECT_EQ (labelsOf (topStrip()).at (1)->getWidth(), 0);
}
} // namespace
} // namespace tova::test
