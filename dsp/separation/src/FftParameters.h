#pragma once

#include "Descriptors.h"

#include "kostrel/separation/FftBase.h"

namespace kostrel::FftParameters
{

/** The descriptors declared by both Fft and Ifft, in their order of declaration. */
const Parameter<int>& blockSize();
const OptionalParameter<int>& zeroPadFactor();
const Parameter<WindowFunction>& analysisWindow();
const OptionalParameter<FftNormalizationMethod::Enum>& normalizationMethod();

} // namespace kostrel::FftParameters
