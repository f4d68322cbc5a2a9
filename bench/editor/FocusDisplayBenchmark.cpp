// One frame of the focus display's renderer: the previous frame faded and blurred, then a
// dot for every published point. Points spread over the whole plane with levels from -90
// to 0 dB, as a dense mix publishes them.
//   ./build/release/bench/editor/tova_editor_benchmarks --benchmark_counters_tabular=true

#include "tova/editor/FocusFrame.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <random>

namespace
{
using namespace kostrel::TOVA;

DisplayDataMap makePoints (int count)
{
    std::mt19937 random (17);
    std::uniform_real_distribution<float> azimuth (-1.0f, 1.0f), level (-90.0f, 0.0f), octave (0.0f, 1.0f);

    DisplayData data;
    data.inputLevel = 0.1f;

    for (int i = 0; i < count; ++i)
    {
        DisplayPoint point;
        point.frequency = Frequency (20.0 * std::pow (1000.0, (double) octave (random)));
        point.azimuth = azimuth (random);
        point.amplitude = std::pow (10.0f, level (random) / 20.0f);
        data.points.push_back (point);
    }

    return {{"", data}};
}

void focusDisplayFrame (benchmark::State& state, int width, int height, int numPoints)
{
    const auto points = makePoints (numPoints);
    TrackInfoMap tracks;
    tracks[""].hostColour = 0xff4d88ff;

    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Image back (juce::Image::ARGB, width, height, true);
    FocusFrame frame;
    frame.prepare (width);

    // Reach the steady state of a running display: a cloud built up over many frames.
    for (int i = 0; i < 20; ++i)
        frame.render (image, back, 0.95f, points, tracks);

    for (auto _ : state)
    {
        frame.render (image, back, 0.95f, points, tracks);
        benchmark::DoNotOptimize (image.getPixelAt (width / 2, height / 2));
    }

    state.counters["pixels"] = (double) width * height;
    state.counters["points"] = numPoints;
}
/** The two halves of a frame on their own, to see where its time goes. */
void focusDisplayBlur (benchmark::State& state, int width, int height)
{
    juce::Image source (juce::Image::ARGB, width, height, true);
    juce::Image destination (juce::Image::ARGB, width, height, true);
    source.clear (source.getBounds(), juce::Colour (0x80406080));
    FocusFrame frame;
    frame.prepare (width);

    for (auto _ : state)
    {
        frame.fadeAndBlur (source, destination, 0.95f);
        benchmark::DoNotOptimize (destination.getPixelAt (width / 2, height / 2));
    }
}

void focusDisplayPoints (benchmark::State& state, int width, int height, int numPoints)
{
    const auto points = makePoints (numPoints);
    TrackInfoMap tracks;
    juce::Image image (juce::Image::ARGB, width, height, true);
    FocusFrame frame;
    frame.renderPoints (image, points, tracks);

    for (auto _ : state)
    {
        frame.renderPoints (image, points, tracks);
        benchmark::DoNotOptimize (image.getPixelAt (width / 2, height / 2));
    }
}
} // namespace

void registerEditorFrameBenchmarks();

int main (int argc, char** argv)
{
    // The editor asks the content service for the tutorial list: a fresh copy in a
    // private home's cache answers it, so no request leaves the machine.
    const auto home = juce::File::createTempFile ("tova-bench-home");
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    ::unsetenv ("XDG_CONFIG_HOME");
    const auto cache = home.getChildFile (".config/kostrel/TOVA/Dynamic Content/tovaTutorialVideos.json");
    cache.getParentDirectory().createDirectory();
    cache.replaceWithText ("[]");

    const juce::ScopedJuceInitialiser_GUI juce;
    registerEditorFrameBenchmarks();

    benchmark::RegisterBenchmark ("FocusDisplayFrame/485x446/1705", focusDisplayFrame, 485, 446, 1705)->Unit (benchmark::kMillisecond);
    benchmark::RegisterBenchmark ("FocusDisplayFrame/1808x953/2558", focusDisplayFrame, 1808, 953, 2558)->Unit (benchmark::kMillisecond);

    benchmark::RegisterBenchmark ("FocusDisplayBlur/485x446", focusDisplayBlur, 485, 446)->Unit (benchmark::kMillisecond);
    benchmark::RegisterBenchmark ("FocusDisplayPoints/485x446/1705", focusDisplayPoints, 485, 446, 1705)->Unit (benchmark::kMillisecond);

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    home.deleteRecursively();
    return 0;
}
