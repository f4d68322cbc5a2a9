/*
 * Tests how algorithms act as a tree. prepare checks the whole subtree first and collects every
 * failure with a prefix for each level. It then prepares children before their parent. release and
 * reset run through the subtree. A runtime parameter stops at the first algorithm that accepts it.
 * Aux outputs declared below surface at the root unless a link blocks them. A failed preparation
 * leaves nothing prepared that was not prepared before.
 */
#include "TestAlgorithms.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace kostrel;

namespace
{
// Requires values above 0, so preparing with sampleRate 0 fails with the condition's text.
const Parameter<int> sampleRate ("sampleRate", std::make_unique<IsGreaterThan<int>> (0));
const Parameter<int> blockSize ("blockSize");
const OptionalParameter<bool> invert ("invert", false);
const Parameter<float> levelOutput ("level");
// Has the same name as levelOutput but type int, so two depths can declare "level" with different
// types.
const Parameter<int> levelAsCountOutput ("level");
const Parameter<float> peakOutput ("peak");
const Parameter<float> hiddenOutput ("hiddenLevel");

// Returns the CannotPrepare text, or "<prepared>" on success; other exceptions propagate to the
// test.
std::string prepareErrorOf (AlgorithmBase& algorithm, const ParameterMap& map, bool reset = false)
{
    try
    {
        algorithm.prepare (map, reset);
    }
    catch (const AlgorithmExceptions::CannotPrepare& e)
    {
        return e.what();
    }

    return "<prepared>";
}

/** root ("Root") -> child ("Child") -> grandchild ("Grandchild"), plus a second child
    ("Sibling"), all logging into one journal. */
struct SmallTree
{
    // Children are linked in this order, which fixes the order of preparation and of the messages
    // checked below.
    SmallTree()
    {
        root.addChild (&child);
        root.addChild (&sibling);
        child.addChild (&grandchild);
    }

    EventLog log;
    // Each Probe takes its instance name, the shared log and the class name used in message
    // prefixes and in class-scoped parameter keys.
    Probe root{"root", &log, "Root"};
    Probe child{"child", &log, "Child"};
    Probe sibling{"sibling", &log, "Sibling"};
    Probe grandchild{"grandchild", &log, "Grandchild"};
};
} // namespace

TEST (AlgorithmTree, EmptyInstanceNameBecomesTheAddress)
{
    // An unnamed probe takes its address as its name, so two unnamed probes never share a name.
    const Probe a, b;
    std::ostringstream address;
    // The address is that of the AlgorithmBase subobject, printed as a void pointer.
    address << static_cast<const void*> (static_cast<const AlgorithmBase*> (&a));

    EXPECT_FALSE (a.getInstanceName().empty());
    EXPECT_EQ (a.getInstanceName(), address.str());
    EXPECT_NE (a.getInstanceName(), b.getInstanceName());
    EXPECT_EQ (a.describe(), "[Probe] " + a.getInstanceName());
    EXPECT_EQ (Probe ("named").describe(), "[Probe] named");
}

TEST (AlgorithmTree, CheckMessagesGainOnePrefixPerLevel)
{
    SmallTree tree;
    tree.grandchild.declareParameter (sampleRate);
    tree.root.declareParameter (blockSize);
    tree.sibling.declareParameter (blockSize);

    // The outer [Probe] is the exception's own prefix. Inside it, each message names every
    // algorithm from the called one down to where the message arose, as "[Class] instance: ", and
    // the messages are joined by "; ".
    EXPECT_EQ (prepareErrorOf (tree.root, {}),
               "[Probe] Cannot prepare instance: "
               "[Root] root: Missing required parameter: blockSize; "
               "[Root] root: [Child] child: [Grandchild] grandchild: Missing required parameter: sampleRate; "
               "[Root] root: [Sibling] sibling: Missing required parameter: blockSize");
    // Checking comes before any preparation, so a failed check prepares nothing and logs nothing.
    EXPECT_FALSE (tree.child.isPrepared());
    EXPECT_TRUE (tree.log.empty());

    // With blockSize given, only the grandchild's condition fails, and its text gives the value
    // and the violated condition.
    EXPECT_EQ (prepareErrorOf (tree.root, {{"blockSize", 64}, {"sampleRate", 0}}),
               "[Probe] Cannot prepare instance: "
               "[Root] root: [Child] child: [Grandchild] grandchild: value: 0; violated condition: > 0");
}

TEST (AlgorithmTree, CheckUsesTheScopedLookUpWithoutTypeFiltering)
{
    SmallTree tree;
    // Even when checked as the called algorithm, the child's messages carry its own "[Child]
    // child:" prefix.
    tree.child.declareParameter (blockSize);

    // The class key wins over a usable plain key, and its wrong type is reported.
    EXPECT_EQ (prepareErrorOf (tree.child, {{"blockSize", 64}, {"Child::blockSize", 64.0f}}),
               "[Probe] Cannot prepare instance: [Child] child: invalid type: float; expected: int");

    // An instance key wins over a class key.
    EXPECT_EQ (prepareErrorOf (tree.child, {{"child::blockSize", 64}, {"Child::blockSize", true}}), "<prepared>");
}

TEST (AlgorithmTree, ExceptionsWhileCheckingBecomeMessages)
{
    Probe throwing ("t");
    throwing.throwFromSpecification = true;
    throwing.prepare ({}, false);

    Vector<float> in (4), out (4);
    // checkProcessArguments turns the thrown exception's text into a failed result instead of
    // throwing.
    EXPECT_EQ (throwing.checkProcessArguments (in, out).toString(), "specification exploded");

    // A non-standard exception from a check reads "unknown exception".
    struct Odd : Probe
    {
        Odd()
            : Probe ("odd")
        {
        }
        // Throws an int rather than a std::exception, to reach the catch-all path.
        Result checkParameters (const ParameterMap&) const override { throw 42; }
    } odd;

    EXPECT_EQ (odd.checkPrepare ({}).toString(), "unknown exception");
}

TEST (AlgorithmTree, SecondPrepareWithoutReleaseFails)
{
    SmallTree tree;
    tree.root.prepare ({}, false);

    EXPECT_EQ (prepareErrorOf (tree.root, {}), "[Probe] Cannot prepare instance: was already prepared");
    // The child reports this too, because preparing the root prepared the whole subtree.
    EXPECT_EQ (tree.child.checkPrepare ({}).toString(), "was already prepared");

    tree.root.release();
    // release clears the prepared state, so a second prepare succeeds.
    EXPECT_EQ (prepareErrorOf (tree.root, {}), "<prepared>");
}

TEST (AlgorithmTree, PreparationOrderAndResetAfterPrepare)
{
    SmallTree tree;
    tree.root.prepare ({}, false);

    // Children prepare before their parent, depth first: grandchild, child, sibling, then the root
    // last.
    EXPECT_EQ (tree.log, (EventLog{"prepare grandchild", "prepare child", "prepare sibling", "prepare root"}));
    EXPECT_TRUE (tree.grandchild.isPrepared());

    tree.root.release();
    tree.log.clear();
    // With reset set to true, the reset runs after the full preparation; it does not replace it.
    tree.root.prepare ({}, true);

    EXPECT_EQ (tree.log,
               (EventLog{"prepare grandchild", "prepare child", "prepare sibling", "prepare root",
                         // reset: deepest first, then the root; each reset rebuilds its state
                         "reset grandchild", "resetImpl grandchild", "prepare grandchild",
                         "reset child", "resetImpl child", "prepare child",
                         "reset sibling", "resetImpl sibling", "prepare sibling",
                         "reset root", "resetImpl root", "prepare root"}));
}

TEST (AlgorithmTree, ResetRebuildsFromTheStoredParameters)
{
    Probe probe ("p");
    int seenBlockSize = 0;
    // Records the blockSize the preparation hook sees, to show that reset() replays the stored
    // map.
    probe.onPrepareImpl = [&] (const ParameterMap& map)
    { seenBlockSize = map.at ("blockSize").get<int>(); };

    probe.prepare ({{"blockSize", 128}}, false);
    seenBlockSize = 0;
    // reset() takes no map, so it must reuse the one given to prepare(), which holds 128 here.
    probe.reset();

    EXPECT_EQ (seenBlockSize, 128);
    EXPECT_EQ (probe.getPreparedParameters().at ("blockSize").get<int>(), 128);
}

TEST (AlgorithmTree, ReleaseUndoesTheSubtree)
{
    SmallTree tree;
    // Releasing a tree that was never prepared logs nothing.
    tree.root.release();
    EXPECT_TRUE (tree.log.empty());

    // No probe declares "x", yet the map is accepted; after release, no prepared parameters
    // remain.
    tree.root.prepare ({{"x", 1}}, false);
    tree.log.clear();
    tree.root.release();

    EXPECT_FALSE (tree.root.isPrepared());
    EXPECT_FALSE (tree.grandchild.isPrepared());
    EXPECT_TRUE (tree.root.getPreparedParameters().empty());
    // Release runs each resetImpl, deepest first, and does not call prepare.
    EXPECT_EQ (tree.log, (EventLog{"resetImpl grandchild", "resetImpl child", "resetImpl sibling", "resetImpl root"}));
}

TEST (AlgorithmTree, FailedPreparationLeavesNothingPrepared)
{
    struct Case
    {
        const char* what;
        std::function<void (SmallTree&)> breakIt;
    };

    const auto thrower = [] (const ParameterMap&)
    { throw std::runtime_error ("no memory for the ring"); };

    // The failures come at different points: a later sibling, the deepest node, the root after its
    // children, and a reset after every algorithm was prepared.
    const Case cases[] = {
        {"second child fails", [&] (SmallTree& t)
         { t.sibling.onPrepareImpl = thrower; }},
        {"grandchild fails", [&] (SmallTree& t)
         { t.grandchild.onPrepareImpl = thrower; }},
        {"root's own preparation fails", [&] (SmallTree& t)
         { t.root.onPrepareImpl = thrower; }},
        {"reset after preparation fails", [&] (SmallTree& t)
         { t.sibling.onReset = []
           { throw std::runtime_error ("reset"); }; }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SmallTree tree;
        c.breakIt (tree);

        EXPECT_THROW (tree.root.prepare ({}, true), std::runtime_error);

        // Even algorithms prepared before the failure in the same call must be unprepared again.
        for (const auto* algorithm : {&tree.root, &tree.child, &tree.sibling, &tree.grandchild})
            EXPECT_FALSE (algorithm->isPrepared()) << algorithm->getInstanceName();

        // Once the cause is gone, preparing again works.
        tree.root.onPrepareImpl = nullptr;
        tree.sibling.onPrepareImpl = nullptr;
        tree.grandchild.onPrepareImpl = nullptr;
        tree.sibling.onReset = nullptr;
        // A second attempt succeeds, so the failure left no "already prepared" state behind.
        EXPECT_NO_THROW (tree.root.prepare ({}, true));
        EXPECT_TRUE (tree.grandchild.isPrepared());
    }
}

TEST (AlgorithmTree, FailedPreparationKeepsWhatWasPreparedBefore)
{
    // A parent whose check does not look at its children, holding a child prepared elsewhere.
    struct Lenient : Probe
    {
        Lenient()
            : Probe ("lenient")
        {
        }
        // Accepts any child in the check, and skips children that are already prepared, so a child
        // prepared elsewhere is allowed.
        Result checkChildParameters (const ParameterMap&, AlgorithmBase&) const override { return Result (true); }
        void prepareChild (const ParameterMap& map, AlgorithmBase& c) override
        {
            if (!c.isPrepared())
                Probe::prepareChild (map, c);
        }
    } parent;

    Probe early ("early"), late ("late");
    parent.addChild (&early);
    parent.addChild (&late);
    // early is prepared before the parent's call, and late is prepared only by that call.
    early.prepare ({}, false);
    parent.onPrepareImpl = [] (const ParameterMap&)
    { throw std::runtime_error ("parent fails"); };

    EXPECT_THROW (parent.prepare ({}, false), std::runtime_error);
    // The rollback undoes only what this call did: early stays prepared and late goes back to
    // unprepared.
    EXPECT_TRUE (early.isPrepared());
    EXPECT_FALSE (late.isPrepared());
}

TEST (AlgorithmTree, ChildPlacement)
{
    Probe parent ("parent"), a ("a"), b ("b"), c ("c"), d ("d");

    parent.addChild (&a, {}, 0);              // first child: appended
    parent.addChild (&b);                     // -1 appends
    parent.addChild (&c, {}, 0);              // to the front
    parent.addChild (&d, {}, 99);             // clamped to the end
    parent.addChild (&a, {false, false}, -1); // linked again: options only

    // Trace: [a], then [a,b], then [c,a,b], then [c,a,b,d]; relinking a keeps it at index 1.
    EXPECT_EQ (parent.getChildren(), (std::vector<AlgorithmBase*>{&c, &a, &b, &d}));
    EXPECT_EQ (a.getParent(), &parent);
    // The relink's options {false, false} replaced the defaults.
    EXPECT_FALSE (parent.getLinkOptions (&a)->forwardAuxOutputs);

    parent.removeChild (&a);
    EXPECT_EQ (parent.getChildren(), (std::vector<AlgorithmBase*>{&c, &b, &d}));
    EXPECT_EQ (parent.getLinkOptions (&a), nullptr);
    // removeChild unlinks the child but leaves the child's parent pointer set.
    EXPECT_EQ (a.getParent(), &parent);
}

TEST (AlgorithmTree, RuntimeParameters)
{
    SmallTree tree;
    // Before prepare, setParameter fails with a message; after prepare, a parameter nobody accepts
    // fails with no messages.
    EXPECT_EQ (tree.root.setParameter ("gain", 1.0f).toString(), "is not prepared");
    EXPECT_FALSE (tree.root.setParameter ("gain", 1.0f).isOk());

    tree.root.prepare ({}, false);

    const auto nobody = tree.root.setParameter ("gain", 1.0f);
    EXPECT_FALSE (nobody.isOk());
    EXPECT_TRUE (nobody.getMessages().empty());

    // The first acceptor stops the forwarding.
    tree.child.acceptedParameters = {"gain"};
    tree.sibling.acceptedParameters = {"gain"};
    tree.log.clear();
    EXPECT_TRUE (tree.root.setParameter ("gain", 1.0f).isOk());
    // Forwarding asks the root first and then the children in order; the child accepts, so the
    // sibling is never asked.
    EXPECT_EQ (tree.log, (EventLog{"set gain root", "set gain child"}));

    // Accepted by the root itself: no child is asked.
    tree.root.acceptedParameters = {"gain"};
    tree.log.clear();
    EXPECT_TRUE (tree.root.setParameter ("gain", 1.0f).isOk());
    EXPECT_EQ (tree.log, (EventLog{"set gain root"}));

    // A child linked without forwarding is skipped.
    tree.root.acceptedParameters.clear();
    // {false, true} relinks the child without runtime-parameter forwarding but keeps aux-output
    // forwarding.
    tree.root.addChild (&tree.child, {false, true});
    tree.log.clear();
    EXPECT_TRUE (tree.root.setParameter ("gain", 1.0f).isOk());
    EXPECT_EQ (tree.log, (EventLog{"set gain root", "set gain sibling"}));

    // An algorithm that keeps the change to itself returns its own result.
    tree.root.passParametersOn = false;
    tree.log.clear();
    // With passParametersOn false, the root's own refusal "refused here" is returned and no child
    // is asked.
    EXPECT_EQ (tree.root.setParameter ("gain", 1.0f).toString(), "refused here");
    EXPECT_EQ (tree.log, (EventLog{"set gain root"}));
}

TEST (AlgorithmTree, AuxOutputsFollowTheLifeCycle)
{
    Probe root ("root"), child ("child");
    root.addChild (&child);
    child.declareAuxOutput (levelOutput);
    child.auxValue = 0.5f;

    // The child's declared output is already listed at the root before any preparation.
    EXPECT_EQ (root.getAuxOutputs().size(), 1u);
    EXPECT_EQ (root.checkAuxOutput ("level", &typeid (float)).result.toString(), "was not prepared");

    root.prepare ({}, false);
    const auto beforeProcess = root.checkAuxOutput ("level", &typeid (float));
    EXPECT_EQ (beforeProcess.result.toString(), "process() was not called yet");
    // flag is true when the output exists with the requested type, even though it cannot be read
    // yet.
    EXPECT_TRUE (beforeProcess.flag);

    Vector<float> in (4), out (4);
    root.process (in, out);
    EXPECT_TRUE (root.checkAuxOutput ("level", &typeid (float)).result.isOk());
    EXPECT_EQ (root.computeAuxOutput ("level").get<float>(), 0.5f);

    const auto wrongType = root.checkAuxOutput ("level", &typeid (int));
    // A listed name with the wrong type, or with no type at all, counts as unsupported.
    EXPECT_EQ (wrongType.result.toString(), "requested aux output is not supported");
    EXPECT_FALSE (wrongType.flag);
    EXPECT_EQ (root.checkAuxOutput ("level", nullptr).result.toString(), "requested aux output is not supported");

    root.release();
    // After release the answer goes back to "was not prepared", and after preparing again it waits
    // for another process() call.
    EXPECT_EQ (root.checkAuxOutput ("level", &typeid (float)).result.toString(), "was not prepared");

    root.prepare ({}, false);
    EXPECT_EQ (root.checkAuxOutput ("level", &typeid (float)).result.toString(), "process() was not called yet");
}

TEST (AlgorithmTree, AuxOutputsStopAtLinksThatDoNotForwardThem)
{
    Probe root ("root"), hidden ("hidden");
    // {true, false}: runtime parameters are forwarded, aux outputs are not.
    root.addChild (&hidden, {true, false});
    hidden.declareAuxOutput (levelOutput);
    hidden.auxValue = 1.0f;
    root.prepare ({}, false);

    EXPECT_TRUE (root.getAuxOutputs().empty());
    EXPECT_EQ (root.checkAuxOutput ("level", &typeid (float)).result.toString(), "requested aux output is not supported");
    EXPECT_FALSE (root.computeAuxOutput ("level").hasValue());
    // The output still exists at the hidden child; only the root cannot reach it.
    EXPECT_TRUE (hidden.computeAuxOutput ("level").hasValue());
}

TEST (AlgorithmTree, AuxOutputCheckAnswersExactlyForTheListedOutputs)
{
    // root -> middle -> deep, plus middle -> shielded (aux outputs not forwarded) and
    // root -> side. "level" is declared twice with different types at different depths.
    Probe root ("root"), middle ("middle"), deep ("deep"), shielded ("shielded"), side ("side");
    root.addChild (&middle);
    root.addChild (&side);
    middle.addChild (&shielded, {true, false});
    middle.addChild (&deep);
    middle.declareAuxOutput (levelAsCountOutput);
    deep.declareAuxOutput (levelOutput);
    deep.declareAuxOutput (peakOutput);
    shielded.declareAuxOutput (hiddenOutput);
    side.declareAuxOutput (peakOutput);
    root.prepare ({}, false);
    Vector<float> in (4), out (4);
    root.process (in, out);

    struct Request
    {
        const char* name;
        const std::type_info* type;
        bool listed;
    };

    // listed is true only for an exact name-and-type match among the outputs reachable from the
    // root; for example, "peak" as int and the prefix "lev" are not.
    const Request requests[] = {
        {"level", &typeid (int), true},
        {"level", &typeid (float), true},
        {"peak", &typeid (float), true},
        {"peak", &typeid (int), false},
        {"hiddenLevel", &typeid (float), false},
        {"level", nullptr, false},
        {"lev", &typeid (float), false},
        {"", &typeid (float), false},
    };

    for (const auto& request : requests)
    {
        bool listed = false;

        for (const auto& output : root.getAuxOutputs())
            listed = listed || (output.getName() == request.name && request.type != nullptr && *output.getType() == *request.type);

        ASSERT_EQ (listed, request.listed) << request.name;

        // The answer comes from the root's own state, whoever declared the output.
        const auto answer = root.checkAuxOutput (request.name, request.type);
        // flag, isOk and the text must all agree with the listing.
        EXPECT_EQ (answer.flag, request.listed) << request.name;
        EXPECT_EQ (answer.result.isOk(), request.listed) << request.name;
        EXPECT_EQ (answer.result.toString(), request.listed ? "" : "requested aux output is not supported") << request.name;
    }

    // The shielded child still answers for itself; the root's answers follow the root's state.
    EXPECT_TRUE (shielded.checkAuxOutput ("hiddenLevel", &typeid (float)).flag);
    // Even after root.process(), the shielded child has no processed state of its own.
    EXPECT_EQ (shielded.checkAuxOutput ("hiddenLevel", &typeid (float)).result.toString(), "process() was not called yet");
    root.release();
    root.prepare ({}, false);
    // A fresh prepare clears the root's processed state, so the same output again waits for
    // process().
    EXPECT_EQ (root.checkAuxOutput ("peak", &typeid (float)).result.toString(), "process() was not called yet");
}
