#pragma once

#include "Algorithm.h"
#include "AlgorithmExceptions.h"

#include <memory>

namespace kostrel
{

/** The base through which an algorithm (the owner) holds one wrapped algorithm as a child,
    owning it or not.

    The owner inherits it beside its Algorithm base (declared after it) and passes itself
    to the constructor. The wrapped algorithm is linked as the owner's first child with
    both link options set. This class has no virtual functions, so errors it raises name
    it, e.g. "[AlgorithmWrapper<MultiChannel<Vector<float>>,MultiChannel<Vector<float>>>]".

    Because the owner inherits a release() from both bases, it must say which one its own
    callers get (usually `using AlgorithmBase::release;`) and call
    AlgorithmWrapper::release() from its destructor.
*/
template <typename In, typename Out>
class AlgorithmWrapper
{
public:
    using WrappedAlgorithm = Algorithm<In, Out>;

    explicit AlgorithmWrapper (AlgorithmBase& ownerAlgorithm) noexcept
        : owner (&ownerAlgorithm)
    {
    }

    /** Deletes an owned algorithm the owner has not released. */
    ~AlgorithmWrapper() { release(); }

    AlgorithmWrapper (const AlgorithmWrapper&) = delete;
    AlgorithmWrapper& operator= (const AlgorithmWrapper&) = delete;

    /** Installs the wrapped algorithm (null: none), unlinking the previous one and deleting it
        when it was owned. Installing the algorithm already wrapped keeps it and only takes
        the new ownership flag, so it is never deleted while installed.
    */
    void setAlgorithm (WrappedAlgorithm* algorithm, bool takeOwnership)
    {
        if (algorithm != nullptr && algorithm == wrappedAlgorithm)
        {
            ownsAlgorithm = takeOwnership;
            return;
        }

        // Linked before the old one goes, so a failure leaves the previous state intact.
        if (algorithm != nullptr)
            owner->addChild (algorithm, wrapperLinkOptions, childIndex);

        auto* previous = wrappedAlgorithm;
        const bool ownedPrevious = ownsAlgorithm;

        wrappedAlgorithm = algorithm;
        ownsAlgorithm = algorithm != nullptr && takeOwnership;

        if (previous != nullptr)
        {
            owner->removeChild (previous);

            if (ownedPrevious)
                delete previous;
        }
    }

    /** Takes over an owned algorithm. */
    void setAlgorithm (std::unique_ptr<WrappedAlgorithm> algorithm)
    {
        setAlgorithm (algorithm.get(), algorithm != nullptr);
        algorithm.release();
    }

    /** Throws AlgorithmExceptions::InvalidState "no algorithm was set" when none is wrapped. */
    void requireAlgorithm() const
    {
        if (wrappedAlgorithm == nullptr)
            throw AlgorithmExceptions::InvalidState (this, "no algorithm was set");
    }

    /** Deletes an owned wrapped algorithm and forgets it; the owner's children are not
        touched (the owner is being destroyed). */
    void release()
    {
        if (ownsAlgorithm)
            delete wrappedAlgorithm;

        wrappedAlgorithm = nullptr;
        ownsAlgorithm = false;
    }

    WrappedAlgorithm* getAlgorithm() const noexcept { return wrappedAlgorithm; }
    bool ownsWrappedAlgorithm() const noexcept { return ownsAlgorithm; }

protected:
    AlgorithmBase* owner;
    LinkOptions wrapperLinkOptions;
    int childIndex = 0;
    WrappedAlgorithm* wrappedAlgorithm = nullptr;
    bool ownsAlgorithm = false;
};

} // namespace kostrel
