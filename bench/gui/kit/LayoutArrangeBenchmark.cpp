// Laying out section trees built from markup: a deep chain of nested sections and a wide list
// of siblings with spacers between them. Each iteration builds the tree from its markup (which
// lays it out at its natural size), lays it out in a window-sized area and deletes it. The
// siblings are also added straight to a section that already has a size, as a panel's content
// root has.
//   taskset -c 2 ./build/release/bench/gui/kit/tova_kit_benchmarks --benchmark_filter=LayoutDeep\|LayoutWide

#include "kit/layout/Section.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
using kostrel::Layout::Section;

/** "Level { Level { … Level … } }", depth sections in all. */
std::string nestedMarkup (int depth)
{
    std::string markup;
    for (int level = 1; level < depth; ++level)
        markup += "Level { ";
    markup += "Level";
    for (int level = 1; level < depth; ++level)
        markup += " }";
    return markup;
}

/** One list section holding count items, with spacers of 2 to 6 pixels between them. */
std::string wideMarkup (int count)
{
    std::string markup = "List childSpacerSize=[2 6] { Item";
    for (int item = 1; item < count; ++item)
        markup += ", Item";
    markup += " }";
    return markup;
}

void layOutMarkup (benchmark::State& state, const std::string& markup, juce::Rectangle<int> area)
{
    for (auto _ : state)
    {
        Section root ("root");
        root.addMarkup (markup);
        root.setBounds (area);
        benchmark::DoNotOptimize (root.getChildren().getFirst()->getBounds());
    }
}

void layoutWideIntoSized (benchmark::State& state)
{
    std::string markup = "Item";
    for (int item = 1; item < (int) state.range (0); ++item)
        markup += ", Item";

    for (auto _ : state)
    {
        Section root ("root");
        root.setBounds ({0, 0, 800, 100000});
        root.addMarkup (markup);
        benchmark::DoNotOptimize (root.getChildren().getFirst()->getBounds());
    }
}

void layoutDeep (benchmark::State& state)
{
    layOutMarkup (state, nestedMarkup ((int) state.range (0)), {0, 0, 1024, 768});
}

void layoutWide (benchmark::State& state)
{
    // Tall enough that the list grows beyond its minimum and the spacers take part.
    layOutMarkup (state, wideMarkup ((int) state.range (0)), {0, 0, 800, 100000});
}
} // namespace

/** Registers the layout arrange benchmarks; called from the benchmark program's main. */
void registerLayoutArrangeBenchmarks()
{
    benchmark::RegisterBenchmark ("LayoutDeep", layoutDeep)->Arg (2000)->Unit (benchmark::kMillisecond);
    benchmark::RegisterBenchmark ("LayoutWide", layoutWide)->Arg (20000)->Unit (benchmark::kMillisecond);
    benchmark::RegisterBenchmark ("LayoutWideIntoSized", layoutWideIntoSized)->Arg (20000)->Unit (benchmark::kMillisecond);
}
