/*
 * Delays a mono signal by a whole number of samples through a ring buffer. prepareImpl reads
 * "delayInSamples" (default 0, never negative) and sizes the buffer. reset() returns it to that
 * latency, and resetImpl frees it. Each block writes the input and reads the output in one
 * putAndGet call. Input and output must have equal lengths and be either the very same storage or
 * fully apart.
 */
#include "kostrel/separation/Delay.h"

#include "kostrel/framework/Parameter.h"
#include "kostrel/framework/Validators.h"

#include <cstdint>
#include <limits>

namespace kostrel
{

namespace
{
// One static descriptor is shared by every Delay instance; a missing value means no delay.
const OptionalParameter<int>& delayInSamplesParameter()
{
    static const OptionalParameter<int> descriptor ("delayInSamples", 0, std::make_unique<IsGreaterThanOrEqual<int>> (0));
    return descriptor;
}

// True only when the two spans share some bytes but are not the identical span; an empty span
// overlaps nothing. Example: a at address 100 with 4 floats covers [100, 116), and b at 108 with 4
// floats covers [108, 124); 100 < 124 and 108 < 116, so this returns true.
bool overlapPartly (const Vector<float>& a, const Vector<float>& b) noexcept
{
    if (a.size <= 0 || b.size <= 0 || (a.data == b.data && a.size == b.size))
        return false;

    const auto startA = reinterpret_cast<std::uintptr_t> (a.data);
    const auto startB = reinterpret_cast<std::uintptr_t> (b.data);
    return startA < startB + sizeof (float) * static_cast<std::size_t> (b.size) && startB < startA + sizeof (float) * static_cast<std::size_t> (a.size);
}
} // namespace

Delay::Delay (std::string nameOfInstance)
    : Algorithm ("Delay", std::move (nameOfInstance))
{
    declareParameter (delayInSamplesParameter());
}

Delay::~Delay() = default;

void Delay::prepareImpl (const ParameterMap& parameters)
{
    const int delay = delayInSamplesParameter().get (parameters, this);

    // The ring needs one slot more than the delay.
    if (delay > std::numeric_limits<int>::max() - 2)
        throw AlgorithmExceptions::InvalidArgument (this, "delayInSamples is too large");

    // Kept so that reset() can restore the same latency without reading the parameters again.
    delayInSamples = delay;
    // The last argument is the same delay that reset() later passes to resetLatency.
    buffer.initialize (delay + 1, 1, delay);
}

void Delay::reset()
{
    // Relies on prepareImpl having stored delayInSamples and sized the buffer.
    buffer.resetLatency (delayInSamples);
}

void Delay::resetImpl()
{
    // Frees the ring; the algorithm must be prepared again before it can process.
    buffer.release();
}

Result Delay::checkProcessArguments (const Vector<float>& input, const Vector<float>& output) const
{
    if (input.size != output.size)
        return Result (false, "input and output must be of the same length");

    // The same storage is processed in place; a partly shifted one cannot be.
    if (overlapPartly (input, output))
        return Result (false, "input and output must be the same storage or must not overlap");

    return Result (true);
}

void Delay::processImpl (const Vector<float>& input, Vector<float>& output)
{
    // In-place processing is allowed here because checkProcessArguments lets identical storage
    // through.
    buffer.putAndGet (input, output);
}

} // namespace kostrel
