/** Registers the layout markup benchmarks; called from the benchmark program's main. */
void registerLayoutMarkupBenchmarks()
{
}
