/*
 * Checks how Result gathers a pass-or-fail flag and an ordered list of messages. It covers
 * construction with and without text, addError, merge and mergeWithPrefix (including a result
 * merged into itself), and copies that keep separate lists. It also covers ResultWithFlag, which
 * pairs a Result with a separate bool.
 */
#include "kostrel/framework/Result.h"

#include <gtest/gtest.h>

using kostrel::Result;
using kostrel::ResultWithFlag;

namespace
{
std::vector<std::string> messagesOf (const Result& r) { return r.getMessages(); }

/** A result with the given flag that carries the messages x and y. */
Result carryingXAndY (bool ok)
{
    Result r (ok);
    r.merge (Result (ok, "x"));
    r.merge (Result (ok, "y"));
    return r;
}
} // namespace

TEST (Result, ConstructionAndText)
{
    EXPECT_EQ (Result (true).toString(), "");
    // A result without text renders as an empty string, whether it passed or failed.
    EXPECT_EQ (Result (false).toString(), "");
    EXPECT_TRUE (Result (false, "").getMessages().empty());
    // Empty or null text adds no message, and the next line shows it does not turn the failed flag
    // into a pass.
    EXPECT_TRUE (Result (false, static_cast<const char*> (nullptr)).getMessages().empty());
    EXPECT_FALSE (Result (false, "").isOk());

    const Result note (true, "note");
    EXPECT_TRUE (note.isOk());
    EXPECT_EQ (messagesOf (note), std::vector<std::string>{"note"});

    Result two (true);
    two.addError ("a");
    two.addError (std::string ("b"));
    // addError fails a result that started as ok, and toString joins the messages in order with a
    // semicolon and a space.
    EXPECT_FALSE (two.isOk());
    EXPECT_EQ (two.toString(), "a; b");
}

TEST (Result, MergeWithPrefix)
{
    // r starts ok, so its flag after mergeWithPrefix equals the other's, and each merged message
    // gains the prefix followed by a colon.
    for (const bool otherOk : {false, true})
    {
        const auto other = carryingXAndY (otherOk);
        Result r (true);
        r.mergeWithPrefix ("Delay", other);

        EXPECT_EQ (r.isOk(), otherOk);
        EXPECT_EQ (messagesOf (r), (std::vector<std::string>{"Delay: x", "Delay: y"}));
    }
}

TEST (Result, MergeKeepsFailuresAndOrder)
{
    Result failed (false, "first");
    // Merging an ok result does not clear an earlier failure.
    failed.merge (Result (true));
    EXPECT_FALSE (failed.isOk());

    Result ok (true);
    ok.merge (Result (false, "second"));
    EXPECT_FALSE (ok.isOk());

    failed.merge (ok);
    EXPECT_EQ (failed.toString(), "first; second");
}

TEST (Result, MergingIntoItselfDoublesTheMessages)
{
    Result r (false, "a");
    r.addError ("b");
    // Merging a result into itself appends the messages it held before the call, once: "a; b"
    // becomes "a; b; a; b".
    r.merge (r);
    EXPECT_EQ (r.toString(), "a; b; a; b");

    r = Result (false, "m");
    // The same holds with a prefix: "m" becomes "m; p: m".
    r.mergeWithPrefix ("p", r);
    EXPECT_EQ (r.toString(), "m; p: m");
}

TEST (Result, CopiesOwnTheirMessages)
{
    Result original (false, "kept");
    Result copy (original);
    copy.addError ("added to the copy");

    EXPECT_EQ (original.toString(), "kept");
    EXPECT_EQ (copy.toString(), "kept; added to the copy");
}

TEST (Result, WithFlag)
{
    const ResultWithFlag bare (true);
    // Built from a bool alone, the bool goes to flag and the result is a failure without messages.
    EXPECT_FALSE (bare.result.isOk());
    EXPECT_TRUE (bare.result.getMessages().empty());
    EXPECT_TRUE (bare.flag);

    const ResultWithFlag copied (Result (false, "why"), false);
    EXPECT_EQ (copied.result.toString(), "why");
    EXPECT_FALSE (copied.flag);
}
