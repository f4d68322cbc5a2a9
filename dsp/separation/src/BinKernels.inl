// The kernels of BinKernels.h, written once over a vector type V and the operations that
// the including file defines for one instruction set (see BinKernels.cpp).

/** atan2 (y, x) over the whole plane with the standard treatment of zeros, infinities and NaN.

    With s and l the smaller and the larger magnitude, atan (s / l) lies in [0, pi/4]; above
    tan(pi/8) it is taken as pi/4 + atan ((s - l) / (s + l)), so one division brings every
    argument below tan(pi/8), where a degree-9 odd minimax polynomial is accurate to float
    rounding. Octant and quadrant follow from the magnitudes and the signs.
*/
inline V atan2Of (V y, V x) noexcept
{
    const auto signMask = set1 (-0.0f);
    const auto absX = andNot (signMask, x);
    const auto absY = andNot (signMask, y);

    const auto yDominates = greater (absY, absX);
    const auto smaller = select (yDominates, absX, absY);
    const auto larger = select (yDominates, absY, absX);

    // Equal magnitudes (infinite ones too) are exactly pi/4, two zeros exactly 0.
    const auto bothZero = equalTo (larger, set1 (0.0f));
    const auto equal = andNot (bothZero, equalTo (smaller, larger));
    const auto aboveEighth = bitOr (greater (smaller, mul (larger, set1 (0.41421356237309503f))), equal);
    const auto numerator = select (aboveEighth, sub (smaller, larger), smaller);
    const auto denominator = select (aboveEighth, add (smaller, larger), larger);
    const auto reduced = andNot (bitOr (equal, bothZero), div (numerator, denominator));
    const auto offset = bitAnd (aboveEighth, set1 (0.78539816339744831f));

    const auto z = mul (reduced, reduced);
    auto polynomial = set1 (8.05374449538e-2f);
    polynomial = sub (mul (polynomial, z), set1 (1.38776856032e-1f));
    polynomial = add (mul (polynomial, z), set1 (1.99777106478e-1f));
    polynomial = sub (mul (polynomial, z), set1 (3.33329491539e-1f));
    polynomial = add (mul (mul (polynomial, z), reduced), reduced);
    auto angle = add (offset, polynomial);

    angle = select (yDominates, sub (set1 (1.57079632679489662f), angle), angle);

    // A set sign bit of x (so that -0 counts) mirrors into the left half-plane.
    angle = selectBySign (x, sub (set1 (3.14159265358979324f), angle), angle);
    angle = bitOr (angle, bitAnd (signMask, y));

    return bitOr (angle, unordered (x, y)); // NaN in, NaN out
}

/** sin (x) for |x| <= pi/2: the odd series up to x^11, whose truncation error at the ends
    stays below half a unit in the last place of 1. */
inline V sinOfHalfTurn (V x) noexcept
{
    const auto x2 = mul (x, x);
    auto p = set1 (-2.5052108e-8f);
    p = add (mul (p, x2), set1 (2.7557319e-6f));
    p = add (mul (p, x2), set1 (-1.9841270e-4f));
    p = add (mul (p, x2), set1 (8.3333333e-3f));
    p = add (mul (p, x2), set1 (-1.6666667e-1f));
    return add (x, mul (mul (x, x2), p));
}

/** 10^y: 2^t with t = y log2(10), split into a whole power of two and a fraction in
    [-0.5, 0.5] taken by a degree-6 polynomial. Results below 2^-126 become 0. */
inline V exp10Of (V y) noexcept
{
    auto t = mul (y, set1 (3.32192809488736235f));
    t = maximum (t, set1 (-127.0f)); // NaN becomes -127 here, and NaN again at the end
    t = minimum (t, set1 (127.0f));

    V whole, powerOfTwo;
    splitPowerOfTwo (t, whole, powerOfTwo);
    const auto fraction = sub (t, whole);

    auto p = set1 (1.535336188319500e-4f);
    p = add (mul (p, fraction), set1 (1.339887440266574e-3f));
    p = add (mul (p, fraction), set1 (9.618437357674640e-3f));
    p = add (mul (p, fraction), set1 (5.550332471162809e-2f));
    p = add (mul (p, fraction), set1 (2.402264791363012e-1f));
    p = add (mul (p, fraction), set1 (6.931472028550421e-1f));
    p = add (mul (p, fraction), set1 (1.0f));

    return bitOr (mul (p, powerOfTwo), unordered (y, y));
}

/** Runs a kernel of two inputs over count elements; a short tail goes through the same
    kernel by a padded copy, so an element's value never depends on where it sits. */
template <typename Kernel>
inline void forEach (float* out, const float* a, const float* b, int count, Kernel kernel) noexcept
{
    int i = 0;

    for (; i + lanes <= count; i += lanes)
        store (out + i, kernel (load (a + i), load (b + i)));

    if (i < count)
    {
        float lastA[lanes] = {};
        float lastB[lanes] = {};
        float results[lanes];

        for (int k = 0; i + k < count; ++k)
        {
            lastA[k] = a[i + k];
            lastB[k] = b[i + k];
        }

        store (results, kernel (load (lastA), load (lastB)));

        for (int k = 0; i + k < count; ++k)
            out[i + k] = results[k];
    }
}

struct AzimuthKernel
{
    // atan2, then the scale, then the offset: the roundings of three passes, in one.
    V operator() (V right, V left) const noexcept { return add (mul (atan2Of (right, left), set1 (1.2732395f)), set1 (-1.0f)); }
};

inline void azimuths (const float* left, const float* right, float* out, int count) noexcept
{
    forEach (out, right, left, count, AzimuthKernel{});
}

struct AmplitudeKernel
{
    V operator() (V left, V right) const noexcept { return squareRoot (add (mul (right, right), mul (left, left))); }
};

inline void amplitudes (const float* left, const float* right, float* out, int count) noexcept
{
    forEach (out, left, right, count, AmplitudeKernel{});
}

inline void squaredMagnitudes (const float* bins, float* squares, int numBins) noexcept
{
    int k = 0;

    for (; k + lanes <= numBins; k += lanes)
        store (squares + k, squaresOf (load (bins + 2 * k), load (bins + 2 * k + lanes)));

    for (; k < numBins; ++k)
        squares[k] = bins[2 * k] * bins[2 * k] + bins[2 * k + 1] * bins[2 * k + 1];
}

inline void analyseBins (const float* leftSquares, const float* rightSquares, float* azimuthValues, float* amplitudeValues, int numBins) noexcept
{
    const AzimuthKernel azimuth;
    const AmplitudeKernel amplitude;
    int k = 0;

    for (; k + lanes <= numBins; k += lanes)
    {
        const auto left = squareRoot (load (leftSquares + k));
        const auto right = squareRoot (load (rightSquares + k));
        store (azimuthValues + k, azimuth (right, left));
        store (amplitudeValues + k, amplitude (left, right));
    }

    if (k < numBins)
    {
        // The tail through the same kernels, padded with silent bins.
        float lastLeft[lanes] = {};
        float lastRight[lanes] = {};
        float lastAzimuths[lanes];
        float lastAmplitudes[lanes];

        for (int i = 0; k + i < numBins; ++i)
        {
            lastLeft[i] = leftSquares[k + i];
            lastRight[i] = rightSquares[k + i];
        }

        const auto left = squareRoot (load (lastLeft));
        const auto right = squareRoot (load (lastRight));
        store (lastAzimuths, azimuth (right, left));
        store (lastAmplitudes, amplitude (left, right));

        for (int i = 0; k + i < numBins; ++i)
        {
            azimuthValues[k + i] = lastAzimuths[i];
            amplitudeValues[k + i] = lastAmplitudes[i];
        }
    }
}

struct SelectionGainKernel
{
    explicit SelectionGainKernel (const GainCurveShape& shape) noexcept
        : insideGain (set1 (shape.insideGain))
        , outsideGain (set1 (shape.outsideGain))
        , attenuation (set1 (shape.attenuationInDb))
        , negatedAttenuation (set1 (-shape.attenuationInDb))
        , lo (set1 (shape.rangeStart))
        , hi (set1 (shape.rangeEnd))
        , lowerStart (set1 (shape.lowerBandStart))
        , lowerEnd (set1 (shape.lowerBandEnd))
        , upperStart (set1 (shape.upperBandStart))
        , upperEnd (set1 (shape.upperBandEnd))
        , lowerReciprocal (set1 (shape.lowerBandReciprocalWidth))
        , upperReciprocal (set1 (shape.upperBandReciprocalWidth))
        , inverted (shape.inverted)
    {
    }

    V operator() (V x, V) const noexcept
    {
        const auto inRange = bitAnd (greaterOrEqual (x, lo), less (x, hi));
        const auto inLower = bitAnd (greaterOrEqual (x, lowerStart), less (x, lowerEnd));
        const auto inUpper = bitAnd (greaterOrEqual (x, upperStart), less (x, upperEnd));

        // (x - start) / width * pi - pi/2, and (+-A sin (phi) - A) / 2 dB.
        const auto start = select (inLower, lowerStart, upperStart);
        const auto reciprocal = select (inLower, lowerReciprocal, upperReciprocal);
        const auto phi = sub (mul (mul (sub (x, start), reciprocal), set1 (3.1415927f)), set1 (1.5707964f));
        const auto amount = select (inLower, attenuation, negatedAttenuation);
        const auto dB = mul (sub (mul (amount, sinOfHalfTurn (phi)), attenuation), set1 (0.5f));
        auto bandGain = exp10Of (mul (dB, set1 (1.0f / 20.0f)));

        if (inverted)
            bandGain = sub (set1 (1.0f), bandGain);

        return select (inRange, insideGain, select (bitOr (inLower, inUpper), bandGain, outsideGain));
    }

    V insideGain, outsideGain, attenuation, negatedAttenuation;
    V lo, hi, lowerStart, lowerEnd, upperStart, upperEnd, lowerReciprocal, upperReciprocal;
    bool inverted;
};

inline void selectionGains (const GainCurveShape& shape, const float* azimuthValues, float* gains, int count) noexcept
{
    forEach (gains, azimuthValues, azimuthValues, count, SelectionGainKernel (shape));
}

inline void scaleBins (const float* in, float* out, const float* gains, int numBins) noexcept
{
    int k = 0;

    for (; k + lanes <= numBins; k += lanes)
    {
        V first, second;
        duplicateEach (load (gains + k), first, second);
        store (out + 2 * k, mul (load (in + 2 * k), first));
        store (out + 2 * k + lanes, mul (load (in + 2 * k + lanes), second));
    }

    for (; k < numBins; ++k)
    {
        out[2 * k] = in[2 * k] * gains[k];
        out[2 * k + 1] = in[2 * k + 1] * gains[k];
    }
}
