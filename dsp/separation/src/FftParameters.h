#pragma once

#include "Descriptors.h"

#include "kostrel/separation/FftBase.h"

#include <array>
#include <functional>

namespace kostrel::FftParameters
{

const OptionalParameter<int>& zeroPadFactor();
const OptionalParameter<FftNormalizationMethod::Enum>& normalizationMethod();

/** The descriptors declared by both Fft and Ifft, in their order of declaration. */
std::array<std::reference_wrapper<const ParameterBase>, 4> declaredByBoth();

/** What both read before building their transform. */
struct Settings
{
    int blockSize;
    int zeroPadFactor;
    WindowFunction window;
    FftNormalizationMethod::Enum normalizationMethod;
};

/** Reads every descriptor with the algorithm's scoped look-up, in the order of declaration;
    throws as TypedParameterBase::get(). */
Settings read (const ParameterMap& parameters, const AlgorithmBase* algorithm);

} // namespace kostrel::FftParameters
