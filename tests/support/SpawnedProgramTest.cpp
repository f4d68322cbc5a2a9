/*
 * Runs four shell scripts through SpawnedProgram and checks that finish() tells a normal exit and
 * a nonzero exit apart from an end by SIGTERM or SIGKILL, with stdout ahead of stderr in the
 * collected output.
 */
#include "support/SpawnedProgram.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>

namespace
{
using tova::test::SpawnedProgram;

TEST (SpawnedProgram, TellsAnExitFromAnEndBySignal)
{
    struct Case
    {
        const char* script;
        int exitCode; ///< -1: ended by signal
        int signal;
        const char* output;
    };

    // $$ is the shell's own pid, so the last two scripts kill the spawned program itself; output
    // written before the kill still arrives.
    const Case cases[] = {
        {"echo out; echo err >&2", 0, 0, "out\nerr\n"},
        {"exit 3", 3, 0, ""},
        {"echo out; kill -TERM $$", -1, SIGTERM, "out\n"},
        {"kill -KILL $$", -1, SIGKILL, ""},
    };

    for (const auto& c : cases)
    {
        SpawnedProgram program ({"/bin/sh", "-c", c.script});
        ASSERT_TRUE (program.started()) << c.script;

        const auto ending = program.finish();
        EXPECT_EQ (ending.getExitCode(), c.exitCode) << c.script;
        EXPECT_EQ (WIFSIGNALED (ending.status) ? WTERMSIG (ending.status) : 0, c.signal) << c.script;
        EXPECT_EQ (ending.output, c.output) << c.script;
    }
}
} // namespace
