#pragma once

#include "kostrel/framework/Algorithm.h"
#include "kostrel/framework/AlgorithmExtensions.h"

#include <string>

namespace kostrel
{

/** Turns a single-channel stream of hops (hopSize samples per call) into overlapping frames
    of blockSize samples: each call appends the hop to a sliding frame and outputs the whole
    frame, oldest sample first. Reports blockSize - hopSize as latency.

    Prepare-time parameters "blockSize" and "hopSize" (ints > 0, required; keep
    hopSize <= blockSize). The frame's content is undefined until reset(), which silences
    it. Processing allocates nothing.
*/
class Hopping : public Algorithm<Vector<float>, Vector<float>>,
                public AlgorithmExtensions::IntroducesLatency
{
public:
    explicit Hopping (std::string nameOfInstance = {});
    ~Hopping() override;

    /** Silences the frame. */
    void reset() override;

    /** Exactly hopSize elements. */
    NumElementsSpecification inputSpecification() const override;

    /** Exactly blockSize elements. */
    NumElementsSpecification outputSpecification() const override;

    /** blockSize - hopSize; 0 before prepare. */
    int getLatency() const override;

    /** process(), with the output frame multiplied element by element by window (which must
        hold at least blockSize coefficients) on its way out: one pass over the frame instead
        of two. Checked and refused like process(). */
    void processWindowed (const Vector<float>& input, Vector<float>& output, const Vector<float>& window);

protected:
    void prepareImpl (const ParameterMap& parameters) override;
    void resetImpl() override;
    void processImpl (const Vector<float>& input, Vector<float>& output) override;

private:
    void takeHop (const Vector<float>& input) noexcept;

    Vector<float> frame; // a ring: the oldest sample at frameStart
    int frameStart = 0;
    int hopSize = 0;
};

} // namespace kostrel
