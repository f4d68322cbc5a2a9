/** Registers the layout arrange benchmarks; called from the benchmark program's main. */
void registerLayoutArrangeBenchmarks()
{
}
