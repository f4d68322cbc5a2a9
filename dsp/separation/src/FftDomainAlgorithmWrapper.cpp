/*
 * Runs a spectral algorithm, set through AlgorithmWrapper, between a per-channel forward FFT and
 * inverse FFT. A single fft and a single ifft instance serve every channel through the two
 * per-channel wrappers, which are built when those children are prepared. The channel count comes
 * from the "channelLayout" parameter. Preparing each wrapper also sizes its spectrum buffer,
 * spectra for the forward side and processedSpectra for the inverse side. Each block runs forward
 * transforms into spectra, the wrapped algorithm from spectra to processedSpectra, then inverse
 * transforms into the output. Latency is taken from the wrapped algorithm.
 */
#include "kostrel/separation/FftDomainAlgorithmWrapper.h"

#include "kostrel/framework/Parameter.h"

#include <algorithm>
#include <vector>

namespace kostrel
{

namespace
{
// One static layout descriptor is shared by every instance and read again by each per-channel
// preparation.
const Parameter<ChannelLayoutRef>& layoutParameter()
{
    static const ChannelLayoutParameter descriptor;
    return descriptor;
}

/** Sizes a spectrum buffer for what a per-channel transform produces or takes. */
template <typename Spec>
void allocateFor (MultiChannel<ComplexVector>& spectra, const Spec& specification)
{
    // The buffer's layout and size come from the transform side's specification, so frames and
    // spectra always agree.
    spectra.setLayout (specification.getLayout());
    spectra.allocate (specification.numElements);
}
} // namespace

// fft and ifft get empty instance names; they are reached only through the per-channel wrappers
// and processImpl.
FftDomainAlgorithmWrapper::FftDomainAlgorithmWrapper (std::string nameOfInstance)
    : Algorithm ("FftDomainAlgorithmWrapper", std::move (nameOfInstance))
    , AlgorithmWrapper (static_cast<AlgorithmBase&> (*this))
    , fft (std::string())
    , ifft (std::string())
    , fftPerChannel ("FFT")
    , ifftPerChannel ("IFFT")
{
    // The spectral algorithm is prepared after both spectrum buffers exist.
    childIndex = -1;

    addChild (&fftPerChannel);
    addChild (&ifftPerChannel);
    declareParameter (layoutParameter());
}

FftDomainAlgorithmWrapper::~FftDomainAlgorithmWrapper()
{
    // Runs AlgorithmWrapper's release from this destructor.
    AlgorithmWrapper::release();
}

Result FftDomainAlgorithmWrapper::checkParameters (const ParameterMap&) const
{
    // Only the wrapped algorithm's presence is checked here; transform parameters are checked
    // through the children.
    if (getAlgorithm() == nullptr)
        return Result (false, "no algorithm was set");

    return Result (true);
}

Result FftDomainAlgorithmWrapper::checkChildParameters (const ParameterMap& parameters, AlgorithmBase& child) const
{
    // A per-channel wrapper has no algorithms until prepareChild builds them, so the shared
    // transform checks the whole parameter map in its place.
    if (&child == &fftPerChannel)
        return fft.checkPrepare (parameters);

    if (&child == &ifftPerChannel)
        return ifft.checkPrepare (parameters);

    return Algorithm::checkChildParameters (parameters, child);
}

void FftDomainAlgorithmWrapper::prepareChild (const ParameterMap& parameters, AlgorithmBase& child)
{
    if (&child == &fftPerChannel)
    {
        const auto numChannels = static_cast<std::size_t> (layoutParameter().get (parameters, this).get().getNumChannels());
        // Every slot holds the same &fft, so all channels share one transform and its buffer; this
        // is possible only because channels are processed one after another.
        fftPerChannel.setAlgorithms (std::vector<Algorithm<Vector<float>, ComplexVector>*> (numChannels, &fft), false);
        fftPerChannel.prepare (parameters, true);
        // spectra takes the forward wrapper's output layout and bin count, which is also what the
        // wrapped algorithm receives as input.
        allocateFor (spectra, fftPerChannel.outputSpecification());
        return;
    }

    if (&child == &ifftPerChannel)
    {
        const auto numChannels = static_cast<std::size_t> (layoutParameter().get (parameters, this).get().getNumChannels());
        ifftPerChannel.setAlgorithms (std::vector<Algorithm<ComplexVector, Vector<float>>*> (numChannels, &ifft), false);
        ifftPerChannel.prepare (parameters, true);
        // processedSpectra is sized to what the inverse wrapper accepts, so the wrapped algorithm
        // must write that shape.
        allocateFor (processedSpectra, ifftPerChannel.inputSpecification());
        return;
    }

    Algorithm::prepareChild (parameters, child);
}

FftDomainAlgorithmWrapper::InputSpecification FftDomainAlgorithmWrapper::inputSpecification() const
{
    return fftPerChannel.inputSpecification();
}

FftDomainAlgorithmWrapper::OutputSpecification FftDomainAlgorithmWrapper::outputSpecification() const
{
    return ifftPerChannel.outputSpecification();
}

const Vector<float>& FftDomainAlgorithmWrapper::getAnalysisWindow() const
{
    return fft.getAnalysisWindow();
}

int FftDomainAlgorithmWrapper::getLatency() const
{
    requireAlgorithm();
    // The transforms add no latency of their own here; the value is the wrapped algorithm's alone.
    return getAlgorithmLatency (*getAlgorithm());
}

void FftDomainAlgorithmWrapper::processImpl (const Buffer& input, Buffer& output)
{
    requireAlgorithm();

    // This wrapper's own check has held the frames against the per-channel transforms'
    // specifications, and the spectrum buffers were made for them: each channel goes
    // straight to the shared transform (still through its own check), without the
    // per-channel wrappers checking everything once more.
    const auto numInputChannels = std::min (input.getNumChannels(), spectra.getNumChannels());

    for (int c = 0; c < numInputChannels; ++c)
    {
        auto spectrum = spectra.channel (c);
        fft.process (input.channel (c), spectrum);
    }

    // The wrapped algorithm sees every channel's spectrum in one call.
    getAlgorithm()->process (spectra, processedSpectra);

    // Output channels beyond those processedSpectra holds are left untouched.
    const auto numOutputChannels = std::min (output.getNumChannels(), processedSpectra.getNumChannels());

    for (int c = 0; c < numOutputChannels; ++c)
    {
        auto frame = output.channel (c);
        ifft.process (processedSpectra.channel (c), frame);
    }
}

} // namespace kostrel
