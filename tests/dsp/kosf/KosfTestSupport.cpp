/*
 * Support code for the kosf tests: the list of processor levels with their fillers, helpers to
 * install a level and to restore the machine's own selection, memory hooks that count, refuse and
 * record allocations, a double-precision FFT reference in the packed layout, and seeded noise.
 * CountingHooks replaces the global memory hooks while it lives, routes them through one active
 * instance, and passes every request it does not refuse on to the hooks it replaced.
 * referencePackedSpectrum and directPackedSpectrum both end in pack, so the fast result and the
 * defining-sum result share one layout.
 */
#include "KosfTestSupport.h"

#include "CpuFeatures.h"

#include <cmath>
#include <complex>
#include <random>
#include <stdexcept>

namespace tova::test
{
namespace
{
// The static hook functions carry no object, so they reach the live CountingHooks through this
// pointer; only one instance may exist at a time.
CountingHooks* activeHooks = nullptr;
} // namespace

const std::vector<Level>& allLevels()
{
    // Each entry holds a name, a level number, a filler and the required alignment in bytes.
    // Generic comes first, which the cross-level spectrum test uses as its base.
    static const std::vector<Level> levels{
        {"Generic", 0, setGenericVectorPrimitives, 8},
        {"SSE2", 3, setSse2VectorPrimitives, 16},
        {"SSE3", 4, setSse3VectorPrimitives, 16},
        {"SSE42", 5, setSse42VectorPrimitives, 16},
        {"AVX", 6, setAvxVectorPrimitives, 32},
    };
    return levels;
}

bool canRun (const Level& level)
{
    // bestVectorLevel capped at the level's own number returns that number only when the processor
    // supports it; level 0 is accepted without that check.
    return kosf::bestVectorLevel (kosf::readCpuFeatures(), level.number) == level.number || level.number == 0;
}

std::string levelName (const Level& level)
{
    return level.name;
}

ScopedLevel::ScopedLevel (const Level& level)
{
    level.fill();
}

ScopedLevel::~ScopedLevel()
{
    restoreMachineSelection();
}

void restoreMachineSelection()
{
    // Clears the flag first because, on a table that is already filled, a selection with no cap
    // changes nothing.
    vectorPrimitivesFilled = false;
    selectVectorPrimitives (-1);
}

CountingHooks::CountingHooks()
    : previous (VectorMemoryHooks)
{
    if (activeHooks != nullptr)
        throw std::logic_error ("counting hooks nested");

    activeHooks = this;
    VectorMemoryHooks.allocate = allocate;
    VectorMemoryHooks.free = release;
}

CountingHooks::~CountingHooks()
{
    VectorMemoryHooks = previous;
    activeHooks = nullptr;
}

void* CountingHooks::allocate (std::int32_t bytes, std::int32_t alignment)
{
    auto& self = *activeHooks;
    // Counted before the refusal check, so refused requests also advance the count. With
    // failFrom(3), the first two requests succeed and every later one returns null without
    // reaching the previous hooks.
    ++self.allocationCount;

    if (self.failingFrom > 0 && self.allocationCount >= self.failingFrom)
        return nullptr;

    auto* block = self.previous.allocate (bytes, alignment);

    if (block != nullptr)
    {
        // ever keeps its entries after a block is released, so alignmentOf and bytesOf still
        // answer for freed blocks.
        self.live[block] = {bytes, alignment};
        self.ever[block] = {bytes, alignment};
    }

    return block;
}

void CountingHooks::release (void* block)
{
    auto& self = *activeHooks;
    // Every release is logged, repeats included, which is what timesFreed counts; live keeps only
    // blocks not yet released.
    self.freed.push_back (block);
    self.live.erase (block);
    self.previous.free (block);
}

std::int32_t CountingHooks::alignmentOf (const void* block) const
{
    const auto found = ever.find (block);
    return found == ever.end() ? -1 : found->second.second;
}

std::int32_t CountingHooks::bytesOf (const void* block) const
{
    const auto found = ever.find (block);
    return found == ever.end() ? -1 : found->second.first;
}

int CountingHooks::timesFreed (const void* block) const
{
    int count = 0;

    for (const auto* freedBlock : freed)
        if (freedBlock == block)
            ++count;

    return count;
}

namespace
{
using Complex = std::complex<double>;

void fft (std::vector<Complex>& a)
{
    const auto n = a.size();

    // Permutes into bit-reversed order, with j kept as the reversal of i by a reversed increment.
    // For n = 8: i = 1 gives j = 4 (swap), i = 2 gives j = 2 (no swap), i = 3 gives j = 6 (swap).
    // The size must be a power of two.
    for (std::size_t i = 1, j = 0; i < n; ++i)
    {
        auto bit = n >> 1;

        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;

        j ^= bit;

        if (i < j)
            std::swap (a[i], a[j]);
    }

    // Radix-2 butterflies: each pass doubles the span and combines the even and odd halves using
    // twiddle e^(-2*pi*i*k/length).
    for (std::size_t length = 2; length <= n; length <<= 1)
    {
        const auto angle = -2.0 * M_PI / static_cast<double> (length);

        for (std::size_t start = 0; start < n; start += length)
            for (std::size_t k = 0; k < length / 2; ++k)
            {
                // Twiddles computed directly, not by recurrence, to keep the reference exact.
                const auto twiddle = std::polar (1.0, angle * static_cast<double> (k));
                const auto even = a[start + k];
                const auto odd = a[start + k + length / 2] * twiddle;
                a[start + k] = even + odd;
                a[start + k + length / 2] = even - odd;
            }
    }
}

std::vector<double> pack (const std::vector<Complex>& bins, std::size_t n)
{
    std::vector<double> packed (n);
    // For real input, X0 and X(N/2) have no imaginary part, so both fit as reals in the first two
    // slots. Bins above N/2 are conjugates of lower bins and are not stored.
    packed[0] = bins[0].real();
    packed[1] = bins[n / 2].real();

    for (std::size_t k = 1; k < n / 2; ++k)
    {
        packed[2 * k] = bins[k].real();
        packed[2 * k + 1] = bins[k].imag();
    }

    return packed;
}
} // namespace

std::vector<double> referencePackedSpectrum (const std::vector<double>& x)
{
    std::vector<Complex> bins (x.begin(), x.end());
    fft (bins);
    return pack (bins, x.size());
}

std::vector<double> directPackedSpectrum (const std::vector<double>& x)
{
    const auto n = x.size();
    std::vector<Complex> bins (n / 2 + 1);

    for (std::size_t k = 0; k <= n / 2; ++k)
        for (std::size_t j = 0; j < n; ++j)
            bins[k] += x[j] * std::polar (1.0, -2.0 * M_PI * static_cast<double> ((j * k) % n) / static_cast<double> (n));

    return pack (bins, n);
}

std::vector<float> noise (std::size_t n, unsigned seed)
{
    // The same seed always gives the same sequence, so every test signal is reproducible.
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> distribution (-1.0f, 1.0f);
    std::vector<float> values (n);

    for (auto& value : values)
        value = distribution (generator);

    return values;
}
} // namespace tova::test
