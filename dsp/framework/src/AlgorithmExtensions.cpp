/*
 * Reports an algorithm's latency when it implements IntroducesLatency, and zero for every other
 * algorithm.
 */
#include "kostrel/framework/AlgorithmExtensions.h"

namespace kostrel
{

int getAlgorithmLatency (const AlgorithmBase& algorithm)
{
    if (const auto* withLatency = dynamic_cast<const AlgorithmExtensions::IntroducesLatency*> (&algorithm))
        return withLatency->getLatency();

    return 0;
}

} // namespace kostrel
