#pragma once

#include "BlockRingBuffer.h"

#include "kostrel/framework/Algorithm.h"
#include "kostrel/framework/AlgorithmExtensions.h"
#include "kostrel/framework/AlgorithmWrapper.h"

#include <optional>
#include <string>

namespace kostrel
{

/** A block-size adapter: lets a host that delivers blocks of any length up to a maximum
    drive a wrapped multichannel algorithm that needs blocks of one fixed length B.

    Incoming samples collect in an input ring; every whole block of B is processed, and its
    output goes to an output ring pre-filled with D zeros, from which every call takes as
    many samples as it was given. The output is therefore the wrapped algorithm's output
    delayed by D; getLatency() reports D plus the wrapped algorithm's latency. A wrapped
    algorithm without a fixed block length is called directly with the host's block.

    Prepare-time parameters: "channelLayout" (a layout with channels, required),
    "fixedOrMaxInputAndOutputBlockSize" (int > 0, required: the largest host block, or the
    only one) and "expectFixedBlockSize" (bool, default false). Set the wrapped algorithm
    (setAlgorithm) before preparing; it is prepared as this algorithm's child.

    Every process call must pass input and output of the same length, at most the maximum
    (exactly it when a fixed block size is expected); other calls are refused by the check.
    Processing allocates nothing. Not thread-safe.
*/
class PushWrapper : public Algorithm<MultiChannel<Vector<float>>, MultiChannel<Vector<float>>>,
                    public AlgorithmWrapper<MultiChannel<Vector<float>>, MultiChannel<Vector<float>>>,
                    public AlgorithmExtensions::IntroducesLatency
{
public:
    using Buffer = MultiChannel<Vector<float>>;

    explicit PushWrapper (std::string nameOfInstance = {});
    ~PushWrapper() override;

    using AlgorithmBase::release;

    /** Empties the input ring and refills the output ring with the latency's zeros. */
    void reset() override;

    /** channelLayout with exactly fixedOrMaxInputAndOutputBlockSize elements. */
    InputSpecification maxInputSpecification() const override;
    OutputSpecification maxOutputSpecification() const override;

    /** channelLayout with exactly the fixed host block size, or 0 to the maximum. */
    InputSpecification inputSpecification() const override;
    OutputSpecification outputSpecification() const override;

    /** "no algorithm was set"; "required input or output block size of the wrapped algorithm
        has changed"; "input and output must be of the same length"; then the framework's
        check against this adapter's specifications. */
    Result checkProcessArguments (const Buffer& input, const Buffer& output) const override;

    /** Buffer latency plus the wrapped algorithm's latency; 0 before the first prepare. */
    int getLatency() const override;

    /** The buffering D for a wrapped block of B samples: 0 without B, B without a fixed host
        block, else the largest (k * H) mod B, which is B - gcd (H, B). */
    static int bufferLatencyFor (std::optional<int> wrappedBlockSize, std::optional<int> hostBlockSize) noexcept;

protected:
    Result checkParameters (const ParameterMap& parameters) const override;
    void prepareImpl (const ParameterMap& parameters) override;
    void resetImpl() override;
    void processImpl (const Buffer& input, Buffer& output) override;

private:
    Specification<Buffer> specificationFor (const NumElementsSpecification& elements) const;

    int fixedOrMaxBlockSize = 0;
    std::optional<int> hostBlockSize;
    std::optional<int> wrappedBlockSize;
    const MultiChannelLayout* channelLayout;
    BlockRingBuffer inputRing;
    BlockRingBuffer outputRing;
    Buffer inputBlock;
    Buffer outputBlock;
    int latency = 0;
    int bufferLatency = 0;
};

} // namespace kostrel
