// Applying layout markup whose constants double at every level: c0 is "c1+c1", c1 is "c2+c2" and
// so on in an expression, and l0 is "[l1 l1]", l1 is "[l2 l2]" and so on as a list. Spelled out,
// n levels stand for 2^n copies of the innermost constant.
//   taskset -c 2 ./build/release/bench/gui/kit/tova_kit_benchmarks --benchmark_filter=LayoutConstants

#include "kit/layout/Section.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <string>

namespace
{
/** Swallows the markup reports, which would otherwise fill the terminal. */
class Silence : private std::streambuf
{
public:
    Silence()
        : previous (std::cerr.rdbuf (this))
    {
    }

    ~Silence() override { std::cerr.rdbuf (previous); }

private:
    int overflow (int c) override { return c; }

    std::streambuf* previous;
};

std::map<std::string, std::string> doublingConstants (int levels)
{
    std::map<std::string, std::string> constants;

    for (int i = 0; i < levels; ++i)
    {
        const auto next = std::to_string (i + 1);
        constants["c" + std::to_string (i)] = "c" + next + "+c" + next;
        constants["l" + std::to_string (i)] = "[l" + next + " l" + next + "]";
    }

    constants["c" + std::to_string (levels)] = "1";
    constants["l" + std::to_string (levels)] = "1";
    return constants;
}

void layoutConstants (benchmark::State& state)
{
    const auto constants = doublingConstants ((int) state.range (0));
    const std::string markup = "S height=<c0> size=l0";

    const Silence silence;

    for (auto _ : state)
    {
        kostrel::Layout::Section root ("root");
        root.addMarkup (markup, constants);
        benchmark::DoNotOptimize (root.getChildren().size());
    }
}
} // namespace

/** Registers the layout markup benchmarks; called from the benchmark program's main. */
void registerLayoutMarkupBenchmarks()
{
    benchmark::RegisterBenchmark ("LayoutConstants", layoutConstants)->Arg (24)->Unit (benchmark::kMillisecond);
}
