#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

namespace tova::test
{
/** Fills a pipe or FIFO to the brim through its write end, so that the next write to it waits
    for a reader; returns how many bytes went in. */
size_t fillPipe (int writeEnd);

/** A program started with posix_spawn, its stdout and stderr read through pipes.

    juce::ChildProcess would do for reading output, but it neither tells whether a program was
    ended by a signal, nor keeps its child from allocating between fork and exec, where, under
    ThreadSanitizer, a lock another thread held at the fork can hang the child for ever.

    With holdBackStderr, the stderr pipe starts out full, so the program's first write there
    waits until finish() reads: a test can act on a program that has started some work but
    cannot yet have finished it, however fast the machine is. */
class SpawnedProgram
{
public:
    explicit SpawnedProgram (const juce::StringArray& arguments, bool holdBackStderr = false);
    ~SpawnedProgram();

    bool started() const { return pid > 0; }
    pid_t getPid() const { return pid; }

    /** True once the program has ended, without waiting for it. */
    bool hasEnded();

    /** Waits at most timeoutMs for the program to end; true once it has. */
    bool waitForEnd (juce::uint32 timeoutMs);

    struct Ending
    {
        int status = 0;      ///< as waitpid gives it
        juce::String output; ///< stdout, then stderr

        /** The exit code, or -1 when the program did not exit by itself. */
        int getExitCode() const;
    };

    /** Reads everything the program writes until it closes its output, and waits for its end.
        A program still running after hangGuardMs is killed, which shows as SIGKILL. */
    Ending finish();

    static constexpr juce::uint32 hangGuardMs = 120000;

private:
    pid_t pid = -1;
    int stdoutRead = -1, stderrRead = -1;
    size_t stderrFiller = 0;
    int status = 0;
    bool ended = false;

    JUCE_DECLARE_NON_COPYABLE (SpawnedProgram)
};
} // namespace tova::test
