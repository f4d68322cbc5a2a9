// Takuya Ooura's real DFT (fft4g package; "You may use, copy, modify and distribute this
// code for any purpose (include commercial use) and without fee."), restated in single
// precision. The published routine sums x[j] * sin(2*pi*j*k/n) for the imaginary parts;
// rdft below flips them so that its spectra carry the usual sign.

#include "PortableRealFft.h"

#include <cmath>
#include <utility>

namespace kosf
{
namespace
{
using Index = std::int32_t;

// Swaps two complex values, each stored as adjacent re/im floats starting at the given float
// index.
void swapPairs (float* a, Index first, Index second) noexcept
{
    std::swap (a[first], a[second]);
    std::swap (a[first + 1], a[second + 1]);
}

/** Bit-reversal permutation of n/2 complex values; ip receives the offset table. */
void bitrv2 (Index n, Index* ip, float* a) noexcept
{
    // Builds the bit-reversed offsets in ip by doubling. Each pass halves l and appends ip[j] + l
    // for the m entries already there, stopping once 8m reaches l.
    ip[0] = 0;
    Index l = n;
    Index m = 1;

    while ((m << 3) < l)
    {
        l >>= 1;

        for (Index j = 0; j < m; ++j)
            ip[m + j] = ip[j] + l;

        m <<= 1;
    }

    const Index m2 = 2 * m;

    // The loop leaves 8m equal to l when log2(n) is odd and equal to 2l when it is even. For
    // example, n = 32 ends with l = 16, m = 2 (odd case); n = 16 ends with l = 8, m = 2 (even
    // case). The odd case needs four swaps per index pair plus one swap of the self-paired middle
    // element.
    if ((m << 3) == l)
    {
        for (Index k = 0; k < m; ++k)
        {
            for (Index j = 0; j < k; ++j)
            {
                Index j1 = 2 * j + ip[k];
                Index k1 = 2 * k + ip[j];
                swapPairs (a, j1, k1);
                j1 += m2;
                k1 += 2 * m2;
                swapPairs (a, j1, k1);
                j1 += m2;
                k1 -= m2;
                swapPairs (a, j1, k1);
                j1 += m2;
                k1 += 2 * m2;
                swapPairs (a, j1, k1);
            }

            const Index j1 = 2 * k + m2 + ip[k];
            swapPairs (a, j1, j1 + m2);
        }
    }
    else
    {
        // Even case: k starts at 1 because k = 0 has no j < k. The second swap repeats the first
        // shifted by m2 floats.
        for (Index k = 1; k < m; ++k)
        {
            for (Index j = 0; j < k; ++j)
            {
                const Index j1 = 2 * j + ip[k];
                const Index k1 = 2 * k + ip[j];
                swapPairs (a, j1, k1);
                swapPairs (a, j1 + m2, k1 + m2);
            }
        }
    }
}

/** Cosine/sine table of the complex transform: nw entries. */
void makewt (Index nw, Index* ip, float* w) noexcept
{
    // ip[0] records the table size, so rdft can tell which sizes it already covers. ip[1] = 1
    // forces rdft to rebuild the cosine table, which lives right after these nw entries and so
    // moves when nw changes.
    ip[0] = nw;
    ip[1] = 1;

    if (nw <= 2)
        return;

    const Index nwh = nw >> 1;
    // delta = (pi/4) / nwh. Entry j holds cos and sin of delta*j, and entry nw - j holds angle
    // pi/2 - delta*j, filled by swapping that pair. The filled table is then reordered by bitrv2.
    const float delta = std::atan (1.0f) / static_cast<float> (nwh);
    w[0] = 1.0f;
    w[1] = 0.0f;
    // The middle entry is the eighth turn, where sine equals cosine, so both floats hold
    // cos(pi/4).
    w[nwh] = std::cos (delta * static_cast<float> (nwh));
    w[nwh + 1] = w[nwh];

    if (nwh > 2)
    {
        for (Index j = 2; j < nwh; j += 2)
        {
            const float x = std::cos (delta * static_cast<float> (j));
            const float y = std::sin (delta * static_cast<float> (j));
            w[j] = x;
            w[j + 1] = y;
            w[nw - j] = y;
            w[nw - j + 1] = x;
        }

        bitrv2 (nw, ip + 2, w);
    }
}

/** Cosine table of the real-data pre- and post-processing: nc entries. */
void makect (Index nc, Index* ip, float* c) noexcept
{
    // ip[1] records nc. c[0] is cos(pi/4), then halved cosines ascend from c[1] and halved sines
    // descend from c[nc-1]. rftfsub reads 0.5 - c[nc-kk] and c[kk] as one twiddle.
    ip[1] = nc;

    if (nc <= 1)
        return;

    const Index nch = nc >> 1;
    const float delta = std::atan (1.0f) / static_cast<float> (nch);
    c[0] = std::cos (delta * static_cast<float> (nch));
    c[nch] = 0.5f * c[0];

    for (Index j = 1; j < nch; ++j)
    {
        c[j] = 0.5f * std::cos (delta * static_cast<float> (j));
        c[nc - j] = 0.5f * std::sin (delta * static_cast<float> (j));
    }
}

/** The four-point butterfly shared by the first and middle stages: x0 + x2, x0 - x2 and
    the two cross terms, before any twiddle is applied.
*/
struct Butterfly
{
    // Sums and differences of inputs 0/1 and 2/3, real and imaginary; every butterfly variant
    // combines these eight values.
    float x0r, x0i, x1r, x1i, x2r, x2i, x3r, x3i;

    Butterfly (const float* a, Index j, Index j1, Index j2, Index j3) noexcept
        : x0r (a[j] + a[j1])
        , x0i (a[j + 1] + a[j1 + 1])
        , x1r (a[j] - a[j1])
        , x1i (a[j + 1] - a[j1 + 1])
        , x2r (a[j2] + a[j3])
        , x2i (a[j2 + 1] + a[j3 + 1])
        , x3r (a[j2] - a[j3])
        , x3i (a[j2 + 1] - a[j3 + 1])
    {
    }
};

/** Untwiddled radix-4 butterfly (the first group of every stage). */
void radix4Plain (float* a, Index j, Index j1, Index j2, Index j3) noexcept
{
    // j gets x0 + x2 and j2 gets x0 - x2. j1 and j3 get the cross terms, with x3 turned by a
    // quarter turn. Each write lands on one of the four slots just read, so the butterfly works in
    // place.
    const Butterfly b (a, j, j1, j2, j3);
    a[j] = b.x0r + b.x2r;
    a[j + 1] = b.x0i + b.x2i;
    a[j2] = b.x0r - b.x2r;
    a[j2 + 1] = b.x0i - b.x2i;
    a[j1] = b.x1r - b.x3i;
    a[j1 + 1] = b.x1i + b.x3r;
    a[j3] = b.x1r + b.x3i;
    a[j3 + 1] = b.x1i - b.x3r;
}

/** Radix-4 butterfly of the group whose twiddle is e^(i*pi/4) (only wk1r = cos(pi/4) needed). */
void radix4EighthTurn (float* a, Index j, Index j1, Index j2, Index j3, float wk1r) noexcept
{
    // Multiplying by cos(pi/4)(1 + i) is done as wk1r*(xr - xi) and wk1r*(xr + xi), which saves
    // two multiplies. The j2 output is x0 - x2 turned by a quarter.
    const Butterfly b (a, j, j1, j2, j3);
    a[j] = b.x0r + b.x2r;
    a[j + 1] = b.x0i + b.x2i;
    a[j2] = b.x2i - b.x0i;
    a[j2 + 1] = b.x0r - b.x2r;
    float xr = b.x1r - b.x3i;
    float xi = b.x1i + b.x3r;
    a[j1] = wk1r * (xr - xi);
    a[j1 + 1] = wk1r * (xr + xi);
    xr = b.x3i + b.x1r;
    xi = b.x3r - b.x1i;
    a[j3] = wk1r * (xi - xr);
    a[j3 + 1] = wk1r * (xi + xr);
}

/** Radix-4 butterfly with general twiddles; `rotated` selects the second group of a pair,
    whose middle output is turned by a further quarter.
*/
void radix4Twiddled (float* a, Index j, Index j1, Index j2, Index j3,
                     float wk1r, float wk1i, float wk2r, float wk2i, float wk3r, float wk3i, bool rotated) noexcept
{
    const Butterfly b (a, j, j1, j2, j3);
    a[j] = b.x0r + b.x2r;
    a[j + 1] = b.x0i + b.x2i;
    const float dr = b.x0r - b.x2r;
    const float di = b.x0i - b.x2i;

    // The rotated group multiplies by the twiddle times i, that is by -wk2i + i*wk2r, which gives
    // these signs.
    if (rotated)
    {
        a[j2] = -wk2i * dr - wk2r * di;
        a[j2 + 1] = -wk2i * di + wk2r * dr;
    }
    else
    {
        a[j2] = wk2r * dr - wk2i * di;
        a[j2 + 1] = wk2r * di + wk2i * dr;
    }

    float xr = b.x1r - b.x3i;
    float xi = b.x1i + b.x3r;
    a[j1] = wk1r * xr - wk1i * xi;
    a[j1 + 1] = wk1r * xi + wk1i * xr;
    xr = b.x1r + b.x3i;
    xi = b.x1i - b.x3r;
    a[j3] = wk3r * xr - wk3i * xi;
    a[j3 + 1] = wk3r * xi + wk3i * xr;
}

/** First radix-4 stage over groups of 8 complex values. */
void cft1st (Index n, float* a, const float* w) noexcept
{
    // The first 16-float block has twiddles 1 and e^(i*pi/4), so it uses the cheaper butterflies.
    // Each later block reads the next twiddles from the bit-reversed w table.
    radix4Plain (a, 0, 2, 4, 6);
    radix4EighthTurn (a, 8, 10, 12, 14, w[2]);
    Index k1 = 0;

    for (Index j = 16; j < n; j += 16)
    {
        k1 += 2;
        const Index k2 = 2 * k1;
        const float wk2r = w[k1];
        const float wk2i = w[k1 + 1];
        float wk1r = w[k2];
        float wk1i = w[k2 + 1];
        // The triple-angle twiddle comes from cos3θ = cosθ - 2 sin2θ sinθ and sin3θ = 2 sin2θ cosθ
        // - sinθ rather than from a table read.
        float wk3r = wk1r - 2.0f * wk2i * wk1i;
        float wk3i = 2.0f * wk2i * wk1r - wk1i;
        radix4Twiddled (a, j, j + 2, j + 4, j + 6, wk1r, wk1i, wk2r, wk2i, wk3r, wk3i, false);

        wk1r = w[k2 + 2];
        wk1i = w[k2 + 3];
        // The second group's double angle is wk2 turned by a quarter, whose sine is wk2r, so wk2r
        // replaces wk2i in the same identities.
        wk3r = wk1r - 2.0f * wk2r * wk1i;
        wk3i = 2.0f * wk2r * wk1r - wk1i;
        radix4Twiddled (a, j + 8, j + 10, j + 12, j + 14, wk1r, wk1i, wk2r, wk2i, wk3r, wk3i, true);
    }
}

/** A middle radix-4 stage with butterfly span l. */
void cftmdl (Index n, Index l, float* a, const float* w) noexcept
{
    // m = 4l floats per butterfly block. The first block is untwiddled and the block at m uses the
    // eighth turn. Each later pair of blocks (stride 2m) reads the next twiddles, as cft1st does
    // with span 2.
    const Index m = l << 2;

    for (Index j = 0; j < l; j += 2)
        radix4Plain (a, j, j + l, j + 2 * l, j + 3 * l);

    for (Index j = m; j < l + m; j += 2)
        radix4EighthTurn (a, j, j + l, j + 2 * l, j + 3 * l, w[2]);

    Index k1 = 0;
    const Index m2 = 2 * m;

    for (Index k = m2; k < n; k += m2)
    {
        k1 += 2;
        const Index k2 = 2 * k1;
        const float wk2r = w[k1];
        const float wk2i = w[k1 + 1];
        float wk1r = w[k2];
        float wk1i = w[k2 + 1];
        float wk3r = wk1r - 2.0f * wk2i * wk1i;
        float wk3i = 2.0f * wk2i * wk1r - wk1i;

        for (Index j = k; j < l + k; j += 2)
            radix4Twiddled (a, j, j + l, j + 2 * l, j + 3 * l, wk1r, wk1i, wk2r, wk2i, wk3r, wk3i, false);

        wk1r = w[k2 + 2];
        wk1i = w[k2 + 3];
        wk3r = wk1r - 2.0f * wk2r * wk1i;
        wk3i = 2.0f * wk2r * wk1r - wk1i;

        for (Index j = k + m; j < l + (k + m); j += 2)
            radix4Twiddled (a, j, j + l, j + 2 * l, j + 3 * l, wk1r, wk1i, wk2r, wk2i, wk3r, wk3i, true);
    }
}

/** Runs the first and middle stages; returns the span left for the last stage. */
Index runStages (Index n, float* a, const float* w) noexcept
{
    // For n <= 8 no stage runs and the last stage has span 2. Otherwise the first stage leaves
    // span 8, and each middle stage multiplies the span by 4 while 4l < n. For example, n = 64
    // runs cft1st, then cftmdl at l = 8, which leaves l = 32.
    Index l = 2;

    if (n > 8)
    {
        cft1st (n, a, w);
        l = 8;

        while ((l << 2) < n)
        {
            cftmdl (n, l, a, w);
            l <<= 2;
        }
    }

    return l;
}

/** Forward complex transform of n/2 values in bit-reversed order. */
void cftfsub (Index n, float* a, const float* w) noexcept
{
    const Index l = runStages (n, a, w);

    // When 4l equals n the last stage is radix 4. Otherwise a radix-2 pass pairs j with j + l; for
    // n = 64 that is l = 32, since 128 ≠ 64.
    if ((l << 2) == n)
    {
        for (Index j = 0; j < l; j += 2)
            radix4Plain (a, j, j + l, j + 2 * l, j + 3 * l);
    }
    else
    {
        for (Index j = 0; j < l; j += 2)
        {
            const Index j1 = j + l;
            const float x0r = a[j] - a[j1];
            const float x0i = a[j + 1] - a[j1 + 1];
            a[j] += a[j1];
            a[j + 1] += a[j1 + 1];
            a[j1] = x0r;
            a[j1 + 1] = x0i;
        }
    }
}

/** Backward complex transform; its last stage conjugates, which makes it the inverse of cftfsub. */
void cftbsub (Index n, float* a, const float* w) noexcept
{
    const Index l = runStages (n, a, w);

    if ((l << 2) == n)
    {
        for (Index j = 0; j < l; j += 2)
        {
            const Index j1 = j + l;
            const Index j2 = j1 + l;
            const Index j3 = j2 + l;
            const float x0r = a[j] + a[j1];
            const float x0i = -a[j + 1] - a[j1 + 1];
            const float x1r = a[j] - a[j1];
            const float x1i = -a[j + 1] + a[j1 + 1];
            const float x2r = a[j2] + a[j3];
            const float x2i = a[j2 + 1] + a[j3 + 1];
            const float x3r = a[j2] - a[j3];
            const float x3i = a[j2 + 1] - a[j3 + 1];
            a[j] = x0r + x2r;
            a[j + 1] = x0i - x2i;
            a[j2] = x0r - x2r;
            a[j2 + 1] = x0i + x2i;
            a[j1] = x1r - x3i;
            a[j1 + 1] = x1i - x3r;
            a[j3] = x1r + x3i;
            a[j3 + 1] = x1i + x3r;
        }
    }
    else
    {
        // Radix-2 form of the backward last stage: sum and difference, with the imaginary parts
        // negated.
        for (Index j = 0; j < l; j += 2)
        {
            const Index j1 = j + l;
            const float x0r = a[j] - a[j1];
            const float x0i = -a[j + 1] + a[j1 + 1];
            a[j] += a[j1];
            a[j + 1] = -a[j + 1] - a[j1 + 1];
            a[j1] = x0r;
            a[j1 + 1] = x0i;
        }
    }
}

/** Turns the complex transform of n/2 points into the real transform of n points. */
void rftfsub (Index n, float* a, Index nc, const float* c) noexcept
{
    // Combines float pairs j and n - j of the half-length complex result; bin 0 and the middle
    // pair are left for rdft. ks steps kk evenly through the cosine table. For example, n = 32 has
    // nc = 8 and m = 16, so ks = 1.
    const Index m = n >> 1;
    const Index ks = 2 * nc / m;
    Index kk = 0;

    for (Index j = 2; j < m; j += 2)
    {
        const Index k = n - j;
        kk += ks;
        const float wkr = 0.5f - c[nc - kk];
        const float wki = c[kk];
        const float xr = a[j] - a[k];
        const float xi = a[j + 1] + a[k + 1];
        const float yr = wkr * xr - wki * xi;
        const float yi = wkr * xi + wki * xr;
        a[j] -= yr;
        a[j + 1] -= yi;
        a[k] += yr;
        a[k + 1] -= yi;
    }
}

/** The inverse of rftfsub, ahead of the backward complex transform. */
void rftbsub (Index n, float* a, Index nc, const float* c) noexcept
{
    // a[1] and a[m+1] are negated, and the loop stores yi minus the old imaginary values. Every
    // imaginary part therefore enters cftbsub with its sign flipped relative to the forward
    // update.
    a[1] = -a[1];
    const Index m = n >> 1;
    const Index ks = 2 * nc / m;
    Index kk = 0;

    for (Index j = 2; j < m; j += 2)
    {
        const Index k = n - j;
        kk += ks;
        const float wkr = 0.5f - c[nc - kk];
        const float wki = c[kk];
        const float xr = a[j] - a[k];
        const float xi = a[j + 1] + a[k + 1];
        const float yr = wkr * xr + wki * xi;
        const float yi = wkr * xi - wki * xr;
        a[j] -= yr;
        a[j + 1] = yi - a[j + 1];
        a[k] += yr;
        a[k + 1] = yi - a[k + 1];
    }

    a[m + 1] = -a[m + 1];
}

// Starts at index 3, so a[0] and a[1], the two real values of pair 0, are left unchanged.
void flipImaginaryParts (Index n, float* a) noexcept
{
    for (Index i = 3; i < n; i += 2)
        a[i] = -a[i];
}
} // namespace

void rdft (std::int32_t n, std::int32_t direction, float* a, std::int32_t* ip, float* w) noexcept
{
    // ip[0] holds the size of the twiddle table already built, which covers any n up to 4 * nw, so
    // only a larger n rebuilds it. For example, n = 1024 gives nw = 256 and nc = 256, filling n/2
    // floats of w.
    Index nw = ip[0];

    if (n > (nw << 2))
    {
        nw = n >> 2;
        makewt (nw, ip, w);
    }

    Index nc = ip[1];

    // Rebuilt when n outgrows the table. For any n > 4 it is also rebuilt right after makewt,
    // because makewt resets ip[1] to 1.
    if (n > (nc << 2))
    {
        nc = n >> 2;
        makect (nc, ip, w + nw);
    }

    if (direction >= 0)
    {
        // n > 4 takes the full path. n == 4 skips bit reversal and post-processing, since
        // reversing two complex values changes nothing. Below 4 only the bin-0 step runs.
        if (n > 4)
        {
            bitrv2 (n, ip + 2, a);
            cftfsub (n, a, w);
            rftfsub (n, a, nc, w + nw);
        }
        else if (n == 4)
        {
            cftfsub (n, a, w);
        }

        // Packs bin 0 and the top bin: the sum and difference of the first complex value give X0
        // in a[0] and X(n/2) in a[1]. For example, a[0] = 3 and a[1] = 1 give 4 and 2.
        const float difference = a[0] - a[1];
        a[0] += a[1];
        a[1] = difference;
        flipImaginaryParts (n, a);
    }
    else
    {
        flipImaginaryParts (n, a);
        // Undoes that packing at half scale: a[1] = (X0 - X(n/2)) / 2 and a[0] = X0 - a[1]. For
        // example, 4 and 2 give back 3 and 1.
        a[1] = 0.5f * (a[0] - a[1]);
        a[0] -= a[1];

        if (n > 4)
        {
            rftbsub (n, a, nc, w + nw);
            bitrv2 (n, ip + 2, a);
            cftbsub (n, a, w);
        }
        else if (n == 4)
        {
            cftfsub (n, a, w);
        }
    }
}
} // namespace kosf
