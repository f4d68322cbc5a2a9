#pragma once

#include "AlgorithmBase.h"

#include "kosf/Vector.h"

namespace kostrel
{

/** Optional interfaces an algorithm derives from beside its Algorithm base. */
namespace AlgorithmExtensions
{
/** Implemented by algorithms that delay their signal. */
class IntroducesLatency
{
public:
    virtual ~IntroducesLatency() = default;

    /** The delay in samples between input and output. */
    virtual int getLatency() const = 0;
};

/** Implemented by algorithms that multiply their input with an analysis window. */
class AppliesAnalysisWindow
{
public:
    virtual ~AppliesAnalysisWindow() = default;

    virtual const Vector<float>& getAnalysisWindow() const = 0;
};
} // namespace AlgorithmExtensions

/** The latency of any algorithm: its getLatency() when it implements
    AlgorithmExtensions::IntroducesLatency, else 0. */
int getAlgorithmLatency (const AlgorithmBase& algorithm);

} // namespace kostrel
