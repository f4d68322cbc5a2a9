// The plug-in's editor as a host shows it: the view attached over XEmbed inside a
// top-level host window, the plug-in's messages driven by the host's run loop, audio on a
// thread of its own. The window is read back from the X server (PNGs in editor-host/).
#include "HostAtRest.h"
#include "HostedPlugin.h"
#include "XWindowCapture.h"

#include "support/MessageLoop.h"
#include "support/Pixels.h"
#include "support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

namespace
{
using tova::test::runMessageLoopFor;
using tova::test::runMessageLoopUntil;
using tova::test::savePng;
using tova::test::Watchdog;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

const juce::Colour background (0xff212226);
const juce::Colour grid (0xff2e3237);

/** The host's top-level window: holds the plug-in's view and follows its size. */
class HostWindow final : public juce::Component
{
public:
    explicit HostWindow (juce::AudioProcessorEditor& view)
        : editor (view)
    {
        addAndMakeVisible (editor);
        setSize (editor.getWidth(), editor.getHeight());
        addToDesktop (0);
        setVisible (true);
    }

    ~HostWindow() override { removeFromDesktop(); }

    void childBoundsChanged (juce::Component* child) override
    {
        if (child == &editor)
            setSize (editor.getWidth(), editor.getHeight());
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

private:
    juce::AudioProcessorEditor& editor;
};

/** The host state with the plug-in's stored editor size replaced, or nothing when the
    state does not have the shape JUCE's host and wrapper give it: XML around the
    component's bytes, which are the plug-in's block (four floats, a byte, three
    NUL-terminated texts, the last of them the size, then two bytes) and the wrapper's
    trailer. */
std::optional<juce::MemoryBlock> withEditorSize (const juce::MemoryBlock& hostState, const juce::String& sizeText)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    auto* component = xml != nullptr ? xml->getChildByName ("IComponent") : nullptr;
    juce::MemoryBlock bytes;

    if (component == nullptr || !bytes.fromBase64Encoding (component->getAllSubText()))
        return std::nullopt;

    const auto* data = static_cast<const char*> (bytes.getData());
    size_t position = 17;

    for (int text = 0; text < 2; ++text)
    {
        const auto* end = static_cast<const char*> (std::memchr (data + position, 0, bytes.getSize() - position));

        if (end == nullptr)
            return std::nullopt;

        position = (size_t) (end - data) + 1;
    }

    const auto* sizeEnd = static_cast<const char*> (std::memchr (data + position, 0, bytes.getSize() - position));

    if (sizeEnd == nullptr)
        return std::nullopt;

    juce::MemoryBlock edited (data, position);
    edited.append (sizeText.toRawUTF8(), sizeText.getNumBytesAsUTF8());
    edited.append (sizeEnd, bytes.getSize() - (size_t) (sizeEnd - data));

    component->deleteAllTextElements();
    component->addTextElement (edited.toBase64Encoding());
    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (*xml, state);
    return state;
}

/** The stored editor size text of the host state ("x y w h"), empty when unreadable. */
juce::String editorSizeIn (const juce::MemoryBlock& hostState)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    auto* component = xml != nullptr ? xml->getChildByName ("IComponent") : nullptr;
    juce::MemoryBlock bytes;

    if (component == nullptr || !bytes.fromBase64Encoding (component->getAllSubText()) || bytes.getSize() < 18)
        return {};

    const auto* data = static_cast<const char*> (bytes.getData());
    size_t position = 17;

    for (int text = 0; text < 2 && position < bytes.getSize(); ++text)
        position += std::strlen (data + position) + 1;

    return position < bytes.getSize() ? juce::String (juce::CharPointer_UTF8 (data + position)) : juce::String();
}

/** Plays blocks on a thread of its own at about the pace of real time: a mix of three
    tones panned left, centre and right, or silence. */
class AudioThread
{
public:
    explicit AudioThread (juce::AudioPluginInstance& pluginToUse)
        : plugin (pluginToUse)
        , thread ([this]
                  { run(); })
    {
    }

    ~AudioThread()
    {
        stopping = true;
        thread.join();
    }

    void setPlaying (bool shouldPlay) { playing = shouldPlay; }

private:
    /** Four seconds of the mix: every tone completes whole periods, so it loops seamlessly. */
    static juce::AudioBuffer<float> makeMix()
    {
        juce::AudioBuffer<float> mix (2, 4 * (int) sampleRate);
        mix.clear();
        tova::test::addPannedSine (mix, sampleRate, 300.0, 0.3, -0.7);
        tova::test::addPannedSine (mix, sampleRate, 1200.0, 0.3, 0.0);
        tova::test::addPannedSine (mix, sampleRate, 5000.0, 0.3, 0.7);
        return mix;
    }

    void run()
    {
        const auto channels = juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
        juce::AudioBuffer<float> buffer (channels, blockSize);
        juce::MidiBuffer midi;
        const auto mix = makeMix();
        int position = 0;

        while (!stopping)
        {
            buffer.clear();

            if (playing)
            {
                for (int i = 0; i < blockSize; ++i)
                    for (int c = 0; c < 2; ++c)
                        buffer.setSample (plugin.getChannelIndexInProcessBlockBuffer (true, 0, c), i, mix.getSample (c, (position + i) % mix.getNumSamples()));
            }

            plugin.processBlock (buffer, midi);
            position = (position + blockSize) % mix.getNumSamples();
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    }

    juce::AudioPluginInstance& plugin;
    std::atomic<bool> playing{false};
    std::atomic<bool> stopping{false};
    std::thread thread;
};

/** The plug-in's help page asks its content service for the tutorial list as soon as the
    view opens. A fresh copy in the cache of the test's home (in the build tree) answers it,
    so no request leaves the machine. */
void seedTutorialCache()
{
    const auto file = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                          .getChildFile ("kostrel/TOVA/Dynamic Content/tovaTutorialVideos.json");
    file.getParentDirectory().createDirectory();
    file.replaceWithText (R"([{"title": "TOVA tutorials", "items": [{"title": "Cached tutorial", "url": "https://kostrel.invalid/t/99"}]}])");
    file.setLastModificationTime (juce::Time::getCurrentTime());
}

class HostedEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        seedTutorialCache();
        plugin = tova::test::loadTova (sampleRate, blockSize);
        ASSERT_NE (plugin, nullptr);
        ASSERT_TRUE (tova::test::prepareAndAwaitLatency (*plugin, sampleRate, blockSize));
    }

    void TearDown() override
    {
        closeView();
        audio.reset();

        if (plugin != nullptr)
            plugin->releaseResources();

        plugin.reset();
        runMessageLoopFor (50);
    }

    /** Asks for the view and puts it in a host window; true once the view has its size. */
    [[nodiscard]] bool openView (juce::Point<int> expectedSize)
    {
        closeView();
        view.reset (plugin->createEditorIfNeeded());

        if (view == nullptr)
            return false;

        window = std::make_unique<HostWindow> (*view);
        return runMessageLoopUntil ([&]
                                    { return viewSize() == expectedSize && windowSizeOnScreen() == expectedSize && isPaintedByTheView (capture()); },
                                    10000);
    }

    /** The one place the tests close the view and its host window. They wait first for the
        host to come to rest: JUCE's host side answers a resize of the plug-in's window with
        a posted call into the view, which must still exist when that call runs. */
    void closeView()
    {
        if (window != nullptr && view != nullptr)
        {
            EXPECT_TRUE (tova::test::awaitHostAtRest (*window, viewSize(), 20000))
                << "the host did not come to rest around the view at " << viewSize().toString();
        }

        window.reset();

        if (view != nullptr)
            plugin->editorBeingDeleted (view.get());

        view.reset();
    }

    juce::Point<int> viewSize() const { return {view->getWidth(), view->getHeight()}; }
    juce::Point<int> windowSizeOnScreen() const { return tova::test::getXWindowSize (window->getWindowHandle()); }

    /** What the window shows once the events already read from the server are delivered. */
    juce::Image capture() const
    {
        tova::test::deliverEventsAlreadyRead();
        return tova::test::captureXWindow (window->getWindowHandle());
    }

    /** The display's area in the window: the content box's inset, then the display's
        inside the focus page, less a pixel at each edge. */
    static juce::Rectangle<int> displayArea (juce::Point<int> windowSize)
    {
        return juce::Rectangle<int> (24 + 31, 55 + 24, windowSize.x - 48 - 64, windowSize.y - 55 - 24 - 48).reduced (1);
    }

    /** Whether the plug-in's view has painted the window (before it does, the host's
        black shows). */
    static bool isPaintedByTheView (const juce::Image& image)
    {
        return image.isValid() && image.getPixelAt (5, image.getHeight() / 2) == background && image.getPixelAt (image.getWidth() - 5, image.getHeight() / 2) == background;
    }

    /** Pixels of the display that are neither background nor grid; -1 while the view has
        not painted all of it yet (the host's black still shows somewhere). */
    static int countCloudPixels (const juce::Image& image)
    {
        if (!isPaintedByTheView (image))
            return -1;

        const auto area = displayArea ({image.getWidth(), image.getHeight()});
        int count = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = image.getPixelAt (x, y);

                if (c == juce::Colours::black)
                    return -1;

                if (c != background && c != grid)
                    ++count;
            }
        }

        return count;
    }

    /** The display's part of a captured window. */
    static juce::Image displayOf (const juce::Image& image)
    {
        return image.getClippedImage (displayArea ({image.getWidth(), image.getHeight()})).createCopy();
    }

    /** How many pixels of two images differ; all of them when their sizes differ. */
    static int countDifferences (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return juce::jmax (a.getWidth() * a.getHeight(), b.getWidth() * b.getHeight());

        int count = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;

        return count;
    }

    /** The grid lines of a display: columns and rows drawn wholly in the grid colour. */
    static juce::Point<int> countGridLines (const juce::Image& display)
    {
        const auto isGrid = [&] (int x, int y)
        { return display.getPixelAt (x, y) == grid; };
        juce::Point<int> lines;

        for (int x = 0; x < display.getWidth(); ++x)
        {
            int y = 0;
            while (y < display.getHeight() && isGrid (x, y))
                ++y;
            lines.x += y == display.getHeight() ? 1 : 0;
        }

        for (int y = 0; y < display.getHeight(); ++y)
        {
            int x = 0;
            while (x < display.getWidth() && isGrid (x, y))
                ++x;
            lines.y += x == display.getWidth() ? 1 : 0;
        }

        return lines;
    }

    /** Runs the host's loop until the captured display shows a cloud. */
    [[nodiscard]] bool awaitCloud (juce::Image& captured)
    {
        return runMessageLoopUntil ([&]
                                    {
                                        captured = capture();
                                        return countCloudPixels (captured) > 200; },
                                    20000);
    }

    void load (const juce::MemoryBlock& state) { plugin->setStateInformation (state.getData(), (int) state.getSize()); }

    juce::MemoryBlock currentState() const
    {
        juce::MemoryBlock state;
        plugin->getStateInformation (state);
        return state;
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<AudioThread> audio;
    std::unique_ptr<juce::AudioProcessorEditor> view;
    std::unique_ptr<HostWindow> window;
};

TEST_F (HostedEditor, OpensAndAttachesAtTheDefaultSize)
{
    ASSERT_TRUE (openView ({597, 573})) << viewSize().toString();

    // The first captures may show a display not yet painted throughout (-1): wait for a
    // whole one, which without signal must hold no cloud.
    juce::Image image;
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      {
                                          image = capture();
                                          return countCloudPixels (image) == 0; },
                                      10000))
        << "no signal, no cloud: " << countCloudPixels (image);
    savePng (image, "editor-host", "opened");
}

TEST_F (HostedEditor, APannedMixShowsACloudAndSilenceOnlyBackgroundAndGrid)
{
    ASSERT_TRUE (openView ({597, 573}));
    audio = std::make_unique<AudioThread> (*plugin);
    audio->setPlaying (true);

    juce::Image captured;
    ASSERT_TRUE (awaitCloud (captured)) << countCloudPixels (captured);
    savePng (captured, "editor-host", "cloud");

    audio->setPlaying (false);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      {
                                          captured = capture();
                                          return countCloudPixels (captured) == 0; },
                                      10000));
    savePng (captured, "editor-host", "silence");
}

TEST_F (HostedEditor, WhenTheSignalStopsTheCloudLeavesTheDisplayAsItWasBeforeTheSignal)
{
    ASSERT_TRUE (openView ({597, 573}));

    // Background and grid: the three azimuth lines, and the frequency lines at 30, 40, ...
    // 90, 100, 200, ... 10000 Hz. Under load the first captures may show the display painted
    // only in part: wait for all of it.
    const juce::Point<int> wholeGrid (3, 26);
    juce::Image captured;
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      {
                                          captured = capture();
                                          return countCloudPixels (captured) == 0 && countGridLines (displayOf (captured)) == wholeGrid; },
                                      10000))
        << countCloudPixels (captured) << " cloud pixels, grid lines " << countGridLines (displayOf (captured)).toString();
    const auto before = displayOf (captured);

    audio = std::make_unique<AudioThread> (*plugin);
    audio->setPlaying (true);
    ASSERT_TRUE (awaitCloud (captured)) << countCloudPixels (captured);

    audio->setPlaying (false);
    juce::Image after;
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      {
                                          captured = capture();
                                          after = displayOf (captured);
                                          return countDifferences (after, before) == 0; },
                                      20000))
        << countDifferences (after, before) << " pixels differ from the display before the signal";
    savePng (captured, "editor-host", "signal-stopped");
}

TEST_F (HostedEditor, AStateLoadResizesTheViewAndTheHostWindowFollows)
{
    ASSERT_TRUE (openView ({597, 573}));

    const auto state = withEditorSize (currentState(), "0 0 800 650");
    ASSERT_TRUE (state.has_value());
    load (*state);

    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return viewSize() == juce::Point<int> (800, 650) && windowSizeOnScreen() == juce::Point<int> (800, 650); },
                                      10000))
        << viewSize().toString() << " " << windowSizeOnScreen().toString();
    EXPECT_EQ (window->getBounds().getWidth(), 800);
    EXPECT_EQ (editorSizeIn (currentState()), "0 0 800 650");

    // Under load the server may show a window painted at its edges while the inside still
    // holds the old layout for a moment: wait for the new layout, which without signal
    // holds no cloud.
    juce::Image resized;
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      {
                                          resized = capture();
                                          return countCloudPixels (resized) == 0; },
                                      10000))
        << "no signal, no cloud: " << countCloudPixels (resized);
    savePng (resized, "editor-host", "resized");

    load (*withEditorSize (currentState(), "0 0 0 0"));
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return viewSize() == juce::Point<int> (597, 573); },
                                      10000));
}

TEST_F (HostedEditor, ClosingWhileTheRendererRunsThenReopeningBringsBackSizeAndCloud)
{
    // Without an attached view the plug-in's messages run on a thread of its own, where the
    // load's posted resize goes; the host's loop runs a while before it opens the view.
    load (*withEditorSize (currentState(), "0 0 800 650"));
    runMessageLoopFor (100);
    ASSERT_TRUE (openView ({800, 650}));

    audio = std::make_unique<AudioThread> (*plugin);
    audio->setPlaying (true);
    juce::Image captured;
    ASSERT_TRUE (awaitCloud (captured));

    {
        // Closing first waits (up to 20 s) for the host to come to rest around the view.
        const Watchdog watchdog (30000, "closing the view while audio plays");
        closeView();
        runMessageLoopFor (100);
    }

    ASSERT_TRUE (openView ({800, 650})) << viewSize().toString();
    ASSERT_TRUE (awaitCloud (captured));
    savePng (captured, "editor-host", "reopened");
}
} // namespace
