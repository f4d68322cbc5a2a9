// The GUI kit's benchmarks:
//   ./build/release/bench/gui/kit/tova_kit_benchmarks --benchmark_filter=Layout

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

// Each registration function is defined in another file of this program and adds its benchmarks to
// the library's list before Initialize runs.
void registerLayoutArrangeBenchmarks();
void registerLayoutMarkupBenchmarks();

int main (int argc, char** argv)
{
    // The GUI initialiser stays alive through registration and every benchmark run, and is torn
    // down only when main returns.
    const juce::ScopedJuceInitialiser_GUI juce;
    registerLayoutArrangeBenchmarks();
    registerLayoutMarkupBenchmarks();

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
