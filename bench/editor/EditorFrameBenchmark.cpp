// The message thread's share of one focus-display frame in the full editor window: the
// region the display repaints (window and content fill, grid, the blit of the renderer's
// frame, the selection on top), drawn with the software renderer while the renderer
// thread keeps a cloud of a panned mix on screen.
//   ./build/release/bench/editor/tova_editor_benchmarks --benchmark_filter=EditorFramePaint

#include "tova/editor/Editor.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
using namespace kostrel::TOVA;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

/** Plays a few blocks of five tones spread across the stereo field. */
void playMix (Processor& processor, juce::int64& position, int numBlocks)
{
    juce::AudioBuffer<float> buffer (4, blockSize);
    juce::MidiBuffer midi;
    const double frequencies[] = {110.0, 440.0, 1000.0, 3000.0, 8000.0};
    const double azimuths[] = {-0.8, -0.4, 0.0, 0.4, 0.8};

    for (int b = 0; b < numBlocks; ++b)
    {
        buffer.clear();

        for (int s = 0; s < 5; ++s)
        {
            const auto angle = (azimuths[s] + 1.0) * juce::MathConstants<double>::pi / 4.0;

            for (int i = 0; i < blockSize; ++i)
            {
                const auto v = 0.15 * std::sin (juce::MathConstants<double>::twoPi * frequencies[s] * (double) (position + i) / sampleRate);
                buffer.addSample (0, i, (float) (v * std::cos (angle)));
                buffer.addSample (1, i, (float) (v * std::sin (angle)));
            }
        }

        position += blockSize;
        processor.processBlock (buffer, midi);
    }
}

bool hasFrame (Editor& editor)
{
    auto& display = editor.getFocusView().getDisplay();
    auto* renderer = dynamic_cast<AnimatedFocusDisplay::SoftwareRenderer*> (display.getRenderer());
    const auto frame = renderer != nullptr ? renderer->getFrame() : juce::Image();
    return frame.isValid() && frame.getWidth() == display.getWidth() && frame.getHeight() == display.getHeight();
}

void editorFramePaint (benchmark::State& state, int width, int height)
{
    Processor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    *processor.getFreqLowParameter() = 200.0f;
    *processor.getFreqHighParameter() = 5000.0f;
    *processor.getAzimuthLeftParameter() = -0.5f;
    *processor.getAzimuthRightParameter() = 0.5f;

    Editor editor (processor);
    editor.setSize (width, height);

    // Let the renderer thread build up a cloud at this size.
    juce::int64 position = 0;
    const auto deadline = juce::Time::getMillisecondCounter() + 20000;

    for (int round = 0; juce::Time::getMillisecondCounter() < deadline && (round < 40 || !hasFrame (editor)); ++round)
    {
        playMix (processor, position, 4);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    if (!hasFrame (editor))
    {
        state.SkipWithError ("the renderer drew no frame");
        return;
    }

    auto& display = editor.getFocusView().getDisplay();
    const auto region = editor.getLocalArea (&display, display.getLocalBounds());
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.reduceClipRegion (region);
        editor.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (region.getCentreX(), region.getCentreY()));
    }

    state.counters["displayPixels"] = (double) region.getWidth() * region.getHeight();
}
} // namespace

/** Registers the window benchmarks; called from the benchmark program's main. */
void registerEditorFrameBenchmarks()
{
    benchmark::RegisterBenchmark ("EditorFramePaint/597x573", editorFramePaint, 597, 573)->Unit (benchmark::kMillisecond);
    benchmark::RegisterBenchmark ("EditorFramePaint/1920x1080", editorFramePaint, 1920, 1080)->Unit (benchmark::kMillisecond);
}
