#pragma once

#include "BlockRingBuffer.h"

#include "kostrel/framework/Algorithm.h"

#include <string>

namespace kostrel
{

/** A single-channel delay line: the output at sample t is the input at sample
    t - delayInSamples (silence before the first input).

    Prepared with the optional "delayInSamples" (int >= 0, default 0). Blocks of any length,
    including 0, as long as input and output have the same length; input and output may be
    the same storage. reset() restarts from delayInSamples zeros. Reports no latency of its
    own (it is what other chains line up with). Processing allocates nothing.
*/
class Delay : public Algorithm<Vector<float>, Vector<float>>
{
public:
    explicit Delay (std::string nameOfInstance = {});
    ~Delay() override;

    /** The buffer restarts with delayInSamples zeros. */
    void reset() override;

    /** Ok when input and output have the same number of samples (else "input and output
        must be of the same length") and do not partly overlap. Neither the prepared state
        nor a specification is checked. */
    Result checkProcessArguments (const Vector<float>& input, const Vector<float>& output) const override;

    int getDelayInSamples() const noexcept { return delayInSamples; }

protected:
    void prepareImpl (const ParameterMap& parameters) override;
    void resetImpl() override;

    /** On an unprepared or released delay the buffer refuses with std::runtime_error. */
    void processImpl (const Vector<float>& input, Vector<float>& output) override;

private:
    BlockRingBuffer buffer;
    int delayInSamples = 0;
};

} // namespace kostrel
