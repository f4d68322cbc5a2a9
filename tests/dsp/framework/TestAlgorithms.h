#pragma once

// Small algorithms for the framework tests. They live in the global namespace so that
// exception texts name them plainly ("[Probe] ...").

#include "kostrel/framework/Algorithm.h"
#include "kostrel/framework/AlgorithmExtensions.h"
#include "kostrel/framework/AlgorithmWrapper.h"
#include "kostrel/framework/Parameter.h"

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using Samples = kostrel::MultiChannel<Vector<float>>;
using Spectra = kostrel::MultiChannel<ComplexVector>;

/** Which test algorithms exist right now, so tests can see what was deleted (and ASan
    sees a second delete). */
inline std::set<const void*>& liveAlgorithms()
{
    static std::set<const void*> live;
    return live;
}

/** A journal of life-cycle events shared by the algorithms of one test. */
using EventLog = std::vector<std::string>;

/** A single-channel algorithm with knobs for every hook the framework calls. Processing
    copies the input times `gain` into the output and notes the first sample it saw. */
class Probe : public kostrel::Algorithm<Vector<float>, Vector<float>>
{
public:
    explicit Probe (std::string nameOfInstance = {}, EventLog* eventLog = nullptr, std::string className = "Probe")
        : Algorithm (std::move (className), std::move (nameOfInstance))
        , log (eventLog)
    {
        liveAlgorithms().insert (this);
    }

    ~Probe() override { liveAlgorithms().erase (this); }

    using AlgorithmBase::declareAuxOutput;
    using AlgorithmBase::declareParameter;
    using AlgorithmBase::declareRuntimeParameter;

    void reset() override
    {
        note ("reset");

        if (onReset)
            onReset();

        Algorithm::reset();
    }

    kostrel::NumElementsSpecification inputSpecification() const override
    {
        if (throwFromSpecification)
            throw std::runtime_error ("specification exploded");

        return inputRange;
    }

    kostrel::NumElementsSpecification outputSpecification() const override { return outputRange; }

    kostrel::Result checkProcessArguments (const Vector<float>& input, const Vector<float>& output) const override
    {
        if (failCheckAfterProcessing && processCalls > 0)
            return kostrel::Result (false, "state moved on");

        return Algorithm::checkProcessArguments (input, output);
    }

    EventLog* log;
    kostrel::NumElementsSpecification inputRange;
    kostrel::NumElementsSpecification outputRange;
    std::function<void (const kostrel::ParameterMap&)> onPrepareImpl;
    std::function<void()> onReset;
    std::vector<std::string> acceptedParameters;
    bool passParametersOn = true;
    bool throwFromSpecification = false;
    bool failCheckAfterProcessing = false;
    float gain = 1.0f;
    int processCalls = 0;
    std::vector<float> firstSamplesSeen;
    kostrel::any auxValue;

protected:
    void note (const std::string& event) const
    {
        if (log != nullptr)
            log->push_back (event + " " + getInstanceName());
    }

    void prepareImpl (const kostrel::ParameterMap& parameters) override
    {
        note ("prepare");

        if (onPrepareImpl)
            onPrepareImpl (parameters);
    }

    void resetImpl() override { note ("resetImpl"); }

    kostrel::ResultWithFlag setParameterImpl (const std::string& parameterName, const kostrel::any& value) override
    {
        note ("set " + parameterName);

        for (const auto& accepted : acceptedParameters)
            if (accepted == parameterName && value.hasValue())
                return {kostrel::Result (true), passParametersOn};

        return {kostrel::Result (false, passParametersOn ? "" : "refused here"), passParametersOn};
    }

    kostrel::any computeAuxOutputImpl (const std::string& outputName) override
    {
        for (const auto& output : getAuxOutputs())
            if (output.getName() == outputName && output.getOwner() == this)
                return auxValue;

        return {};
    }

    void processImpl (const Vector<float>& input, Vector<float>& output) override
    {
        ++processCalls;
        firstSamplesSeen.push_back (input.size > 0 ? input.data[0] : 0.0f);

        for (int i = 0; i < input.size && i < output.size; ++i)
            output.data[i] = input.data[i] * gain;
    }
};

/** A Probe that reports a latency. */
class LatencyProbe : public Probe, public kostrel::AlgorithmExtensions::IntroducesLatency
{
public:
    explicit LatencyProbe (int latencyInSamples)
        : latency (latencyInSamples)
    {
    }
    int getLatency() const override { return latency; }

    int latency;
};

/** A multichannel algorithm that accepts only the global "Stereo" layout with a fixed length. */
class StereoProbe : public kostrel::Algorithm<Samples, Samples>
{
public:
    explicit StereoProbe (std::string nameOfInstance = {}, int length = 512)
        : Algorithm ("StereoProbe", std::move (nameOfInstance))
        , blockLength (length)
    {
        liveAlgorithms().insert (this);
    }

    ~StereoProbe() override { liveAlgorithms().erase (this); }

    using AlgorithmBase::declareAuxOutput;
    using AlgorithmBase::declareParameter;

    InputSpecification inputSpecification() const override
    {
        return InputSpecification (kostrel::ChannelLayouts::stereo(), kostrel::NumElementsSpecification::fixed (blockLength));
    }

    int blockLength;
    int processCalls = 0;

protected:
    void processImpl (const Samples&, Samples&) override { ++processCalls; }
};

/** An algorithm that holds one wrapped algorithm through the wrapper base, next to a
    member child added in its constructor. */
class WrapperProbe : public kostrel::Algorithm<Samples, Samples>, public kostrel::AlgorithmWrapper<Samples, Samples>
{
public:
    WrapperProbe()
        : Algorithm ("WrapperProbe", "wrapper")
        , AlgorithmWrapper (static_cast<kostrel::AlgorithmBase&> (*this))
        , member ("member")
    {
        addChild (&member);
    }

    ~WrapperProbe() override { AlgorithmWrapper::release(); }

    using AlgorithmBase::release;

    StereoProbe member;

protected:
    void processImpl (const Samples&, Samples&) override {}
};
