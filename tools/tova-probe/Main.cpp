// Prints the processor level the vector layer chose and checks that an FFT made at that
// level transforms a known signal correctly and inverts it. Exit code 0 only when it does.

#include "kosf/CkosfFFT.h"
#include "kosf/Vector.h"
#include "kosf/VectorPrimitiveTable.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace
{
const char* levelName (std::int32_t level)
{
    switch (level)
    {
        case 0:
            return "generic";
        case 3:
            return "SSE2";
        case 4:
            return "SSE3";
        case 5:
            return "SSE4.2";
        case 6:
            return "AVX";
        default:
            return "unknown";
    }
}

struct RoundTrip
{
    bool created = false;
    float binError = 0.0f;
    float roundTripError = 0.0f;
};

/** A cosine at bin `bin` plus a small offset: its packed spectrum is N * offset in slot 0,
    N/2 in the bin's real part and nothing elsewhere.
*/
RoundTrip checkRoundTrip (std::int32_t fftSize, std::int32_t bin)
{
    RoundTrip result;
    CkosfFFT_If* fft = nullptr;

    if (VectorPrimitiveTable.createFft (&fft, fftSize, 1, CkosfFFT_If::windowRectangular) != kosfStatusOk || fft == nullptr)
        return result;

    result.created = true;
    const auto n = static_cast<float> (fftSize);
    const float offset = 0.25f;
    Vector<float> signal (fftSize), spectrum (fftSize), restored (fftSize);

    for (std::int32_t j = 0; j < fftSize; ++j)
        signal[j] = offset + std::cos (2.0f * 3.14159265358979f * static_cast<float> ((j * bin) % fftSize) / n);

    fft->forward (spectrum.data, signal.data);

    for (std::int32_t i = 0; i < fftSize; ++i)
    {
        auto expected = 0.0f;

        if (i == 0)
            expected = n * offset;
        else if (i == 2 * bin)
            expected = n / 2.0f;

        result.binError = std::fmax (result.binError, std::fabs (spectrum[i] - expected) / n);
    }

    fft->inverse (restored.data, spectrum.data);

    for (std::int32_t j = 0; j < fftSize; ++j)
        result.roundTripError = std::fmax (result.roundTripError, std::fabs (restored[j] / n - signal[j]));

    VectorPrimitiveTable.destroyFft (&fft);
    return result;
}
} // namespace

int main()
{
    selectVectorPrimitives (-1);
    std::printf ("Vector level: %d (%s)\n", vectorPrimitiveLevel, levelName (vectorPrimitiveLevel));

    constexpr std::int32_t fftSize = 4096;
    constexpr float tolerance = 1.0e-5f;
    RoundTrip check;

    try
    {
        check = checkRoundTrip (fftSize, 37);
    }
    catch (const std::bad_alloc&)
    {
        std::printf ("FFT round trip: FAILED (out of memory)\n");
        return EXIT_FAILURE;
    }

    if (!check.created)
    {
        std::printf ("FFT round trip: FAILED (no FFT object of size %d)\n", fftSize);
        return EXIT_FAILURE;
    }

    const bool ok = check.binError < tolerance && check.roundTripError < tolerance;
    std::printf ("FFT round trip (N = %d): %s (spectrum error %.2e, round-trip error %.2e, tolerance %.0e)\n",
                 fftSize, ok ? "OK" : "FAILED",
                 static_cast<double> (check.binError), static_cast<double> (check.roundTripError),
                 static_cast<double> (tolerance));
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
