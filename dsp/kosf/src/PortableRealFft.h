#pragma once

#include <cstdint>

namespace kosf
{
/** A real FFT that runs on any processor: Takuya Ooura's split-radix real DFT (the rdft
    routine of his fft4g package, free for any use), in single precision, with the
    standard sign convention.

    direction +1: a holds n real samples; on return the packed spectrum [X0, X(n/2),
    Re X1, Im X1, ...], Xk = sum of x[j] * e^(-2*pi*i*j*k/n), unscaled.
    direction -1: a holds a packed spectrum; on return (n/2) times the signal.

    n is a power of two, at least 4. ip holds at least 2 + sqrt(n/2) integers, w at least
    n/2 floats; setting ip[0] = 0 makes the next call build the tables, which later calls
    of the same or a smaller size reuse. Allocates nothing.
*/
void rdft (std::int32_t n, std::int32_t direction, float* a, std::int32_t* ip, float* w) noexcept;
} // namespace kosf
