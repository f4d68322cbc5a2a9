#pragma once

#include "AlgorithmBase.h"
#include "AlgorithmExceptions.h"
#include "MultiChannel.h"
#include "NumElementsSpecification.h"
#include "Specification.h"

#include <exception>
#include <string>

namespace kostrel
{

/** The specification type of a buffer type: an element-count range for a single channel
    (the sample count of a Vector<float>, the bin count of a ComplexVector), a
    Specification for a multichannel buffer. */
template <typename Buffer>
struct SpecificationFor
{
    using Type = NumElementsSpecification;
};

template <typename T>
struct SpecificationFor<MultiChannel<T>>
{
    using Type = Specification<MultiChannel<T>>;
};

/** Checks a buffer against its specification. */
inline Result checkBuffer (const NumElementsSpecification& specification, const Vector<float>& buffer) { return specification.check (buffer.size); }
inline Result checkBuffer (const NumElementsSpecification& specification, const ComplexVector& buffer) { return specification.check (buffer.numBins); }

template <typename T>
Result checkBuffer (const Specification<MultiChannel<T>>& specification, const MultiChannel<T>& buffer)
{
    return specification.check (buffer);
}

//==============================================================================
/** An algorithm that reads one In buffer and writes one Out buffer.

    It states what it accepts and produces as specifications, checks every process() call
    against them first, and supplies processImpl(). Run it through process(): that is the
    check, processImpl() and the processed flag in one. process() runs on the audio thread
    and must never overlap preparation, release or another process() of the same tree.
*/
template <typename In, typename Out>
class Algorithm : public AlgorithmBase
{
public:
    using InputType = In;
    using OutputType = Out;
    using InputSpecification = typename SpecificationFor<In>::Type;
    using OutputSpecification = typename SpecificationFor<Out>::Type;

    Algorithm (std::string className, std::string nameOfInstance)
        : AlgorithmBase (std::move (className), std::move (nameOfInstance))
    {
    }

    /** The largest input accepted, used to size buffers; default inputSpecification(). */
    virtual InputSpecification maxInputSpecification() const { return inputSpecification(); }

    /** The input process() accepts; default unconstrained. */
    virtual InputSpecification inputSpecification() const { return {}; }

    /** The largest output produced; default outputSpecification(). */
    virtual OutputSpecification maxOutputSpecification() const { return outputSpecification(); }

    /** The output process() fills; default unconstrained. */
    virtual OutputSpecification outputSpecification() const { return {}; }

    /** Default: "was not prepared" before preparation; otherwise the input against
        inputSpecification() (prefix "invalid input") and the output against
        outputSpecification() (prefix "invalid output"). An exception thrown while checking
        becomes the message of a failed result. */
    virtual Result checkProcessArguments (const In& input, const Out& output) const
    {
        if (!prepared)
            return Result (false, "was not prepared");

        try
        {
            Result result (true);
            result.mergeWithPrefix ("invalid input", checkBuffer (inputSpecification(), input));
            result.mergeWithPrefix ("invalid output", checkBuffer (outputSpecification(), output));
            return result;
        }
        catch (const std::exception& e)
        {
            return Result (false, e.what());
        }
        catch (...)
        {
            return Result (false, "unknown exception");
        }
    }

    /** Checks the arguments, then processes. Throws AlgorithmExceptions::CannotProcess naming
        this algorithm, without processing, when the check fails. */
    void process (const In& input, Out& output)
    {
        const auto check = checkProcessArguments (input, output);

        if (!check.isOk())
            throw AlgorithmExceptions::CannotProcess (this, check.toString());

        processImpl (input, output);
        processed = true;
    }

protected:
    /** Reads the input, writes the output; only called after a passed check. */
    virtual void processImpl (const In& input, Out& output) = 0;
};

} // namespace kostrel
