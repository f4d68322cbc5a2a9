/*
 * Tests the text that the framework's exceptions compose. The text is a bracketed readable type
 * name of the object passed, then the fixed phrase of the exception kind, then the details after a
 * colon. A null object pointer drops the prefix, and empty details drop the colon. It also tests
 * prettyTypeName on its own, and checks that copies and base-class views of an exception report
 * the same text.
 */
#include "TestAlgorithms.h"
#include "TestHelpers.h"

#include "kostrel/framework/AlgorithmExceptions.h"
#include "kostrel/framework/MultiChannelLayout.h"
#include "kostrel/framework/MultiMonoAlgorithmWrapper.h"
#include "kostrel/framework/NumElementsSpecification.h"
#include "kostrel/framework/Specification.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace kostrel;
using namespace kostrel::AlgorithmExceptions;

namespace elsewhere
{
// An empty type in another namespace, used to show that namespaces other than the framework's stay
// in the printed name.
struct Thing
{
};
} // namespace elsewhere

TEST (AlgorithmExceptions, TextComposition)
{
    MultiMonoAlgorithmWrapper<Vector<float>, Vector<float>> wrapper ("w");
    const Probe probe ("p");
    // Even seen through AlgorithmBase, the expected prefix names the dynamic type Probe.
    const AlgorithmBase& probeAsBase = probe;
    const NumElementsSpecification range;
    const Specification<MultiChannel<Vector<float>>> specification;
    // The expected text names a Samples object as MultiChannel<Vector<float>>.
    const Samples buffer;
    WrapperProbe owner;
    // Unlike probeAsBase, the expected text names this reference's base type AlgorithmWrapper<...>
    // and not WrapperProbe.
    const AlgorithmWrapper<Samples, Samples>& wrapperBase = owner;
    // A typed null pointer drops the bracketed prefix just like a plain nullptr.
    const Probe* nullProbe = nullptr;

    struct Case
    {
        std::function<void()> thrower;
        std::string expected;
    };

    // Each case pairs a throw with its full expected what() text. The empty details of the
    // CannotPrepare case leave no trailing colon.
    const Case cases[] = {
        {[&]
         { throw InvalidArgument (&wrapper, "You must set at least one algorithm!"); },
         "[MultiMonoAlgorithmWrapper<Vector<float>,Vector<float>>] Invalid argument(s) given: You must set at least one algorithm!"},
        {[&]
         { throw InvalidState (&range, "the number of elements is not set to a fixed value"); },
         "[NumElementsSpecification] Instance is in an invalid state: the number of elements is not set to a fixed value"},
        {[&]
         { throw InvalidArgument (&specification, "these specifications are not compatible"); },
         "[Specification<MultiChannel<Vector<float>>>] Invalid argument(s) given: these specifications are not compatible"},
        {[&]
         { throw InvalidState (&buffer, "cannot copy: different channel layouts"); },
         "[MultiChannel<Vector<float>>] Instance is in an invalid state: cannot copy: different channel layouts"},
        {[&]
         { throw InvalidState (&wrapperBase, "no algorithm was set"); },
         "[AlgorithmWrapper<MultiChannel<Vector<float>>,MultiChannel<Vector<float>>>] Instance is in an invalid state: no algorithm was set"},
        {[&]
         { throw CannotPrepare (&probeAsBase, ""); },
         "[Probe] Cannot prepare instance"},
        {[&]
         { throw CannotProcess (&probeAsBase, "was not prepared"); },
         "[Probe] Instance cannot process: was not prepared"},
        {[&]
         { throw CannotComputeAuxOutput (&probe, "x"); },
         "[Probe] Instance cannot compute aux output: x"},
        {[&]
         { throw MissingRequiredParameter (&probe, "sampleRate"); },
         "[Probe] Missing required parameter: sampleRate"},
        {[&]
         { throw InvalidParameterValue (&probe, "fftLength", "value: 0; violated condition: > 0"); },
         "[Probe] Invalid parameter value: key: fftLength; value: 0; violated condition: > 0"},
        {[&]
         { throw InvalidArgument ("channel index out of bounds"); },
         "Invalid argument(s) given: channel index out of bounds"},
        {[&]
         { throw InvalidState (nullptr, "numChannels must be greater than 0"); },
         "Instance is in an invalid state: numChannels must be greater than 0"},
        {[&]
         { throw CannotProcess (nullProbe, "details"); },
         "Instance cannot process: details"},
        {[&]
         {
             const elsewhere::Thing thing;
             throw InvalidArgument (&thing, "d");
         },
         "[elsewhere::Thing] Invalid argument(s) given: d"},
    };

    // Comparing whole strings pins the spacing and punctuation, not just whether the details
    // appear.
    for (const auto& c : cases)
        EXPECT_EQ (textOf<Error> (c.thrower), c.expected);
}

TEST (AlgorithmExceptions, ReadableTypeNames)
{
    EXPECT_EQ (prettyTypeName (typeid (int)), "int");
    EXPECT_EQ (prettyTypeName (typeid (void)), "void");
    // The framework namespace is dropped, and template arguments are joined by a comma with no
    // space.
    EXPECT_EQ (prettyTypeName (typeid (MultiMonoAlgorithmWrapper<Vector<float>, ComplexVector>)),
               "MultiMonoAlgorithmWrapper<Vector<float>,ComplexVector>");

    // Names inside template arguments are cleaned like the outer one; other namespaces stay.
    const auto nested = prettyTypeName (typeid (std::map<int, MultiChannel<ComplexVector>>));
    // Only the prefix is fixed, because the remaining std::map arguments are spelled however the
    // standard library spells them.
    EXPECT_EQ (nested.rfind ("std::map<int,MultiChannel<ComplexVector>,std::less<int>,", 0), 0u) << nested;
    // No spaces appear anywhere, not even inside nested template arguments.
    EXPECT_EQ (nested.find (' '), std::string::npos) << nested;
    EXPECT_EQ (nested.find ("kostrel::"), std::string::npos) << nested;
}

TEST (AlgorithmExceptions, CopiesCarryTheTextAndTheHierarchyHolds)
{
    const Probe probe ("p");
    const CannotPrepare original (&probe, "details");
    // The copy must give the same what() text as the original, so the text travels with the
    // exception.
    const CannotPrepare copy (original);

    EXPECT_STREQ (copy.what(), original.what());

    const Error& asError = copy;
    // CannotPrepare binds to both Error and std::runtime_error, and both views return the same
    // composed text.
    const std::runtime_error& asRuntimeError = copy;
    EXPECT_STREQ (asError.what(), "[Probe] Cannot prepare instance: details");
    EXPECT_STREQ (asRuntimeError.what(), "[Probe] Cannot prepare instance: details");
}
