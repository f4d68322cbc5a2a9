#include "support/StandInOpener.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tova::test
{
namespace
{
/** Whether this process has a child, running or ended but not yet reaped. Only its own
    children are asked about, so other processes starting and ending change nothing, and
    WNOWAIT leaves an ended child to whoever waits for it (the opener's reaper). */
bool hasChildProcesses()
{
    siginfo_t info = {};
    int result;

    while ((result = ::waitid (P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT)) != 0 && errno == EINTR)
    {
    }

    return result == 0; // -1 with ECHILD: none at all
}

/** Waits until this process has no child processes; false when some are still there at the
    deadline. */
bool waitForChildrenToEnd (int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (hasChildProcesses())
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return !hasChildProcesses();

        juce::Thread::sleep (10);
    }

    return true;
}

/** Writes down the arguments and where each open descriptor leads; a lingering opener then
    reads the release FIFO, which ends only once the stand-in closes its end. */
juce::String script (const juce::File& log, const juce::File* release)
{
    juce::String text = "#!/bin/sh\n"
                        "{\n"
                        "    echo run\n"
                        "    for a in \"$@\"; do printf 'arg:%s\\n' \"$a\"; done\n"
                        "    for f in /proc/$$/fd/*; do printf 'fd:%s %s\\n' \"${f##*/}\" \"$(readlink \"$f\")\"; done\n"
                        "    echo end\n"
                        "} >> '" +
                        log.getFullPathName() + "'\n";

    if (release != nullptr)
        text << "read _ < '" << release->getFullPathName() << "'\n";

    return text;
}
} // namespace

StandInOpener::StandInOpener (Kind kind)
    : previousPath (juce::SystemStats::getEnvironmentVariable ("PATH", {}))
{
    folder.createDirectory();
    const auto opener = folder.getChildFile ("xdg-open");

    if (kind == Kind::lingering && ::mkfifo (release.getFullPathName().toRawUTF8(), 0600) == 0)
        releaseWriter = ::open (release.getFullPathName().toRawUTF8(), O_RDWR | O_CLOEXEC);

    if (kind == Kind::recording || kind == Kind::lingering)
        opener.replaceWithText (script (log, kind == Kind::lingering ? &release : nullptr), false, false, "\n");
    else if (kind == Kind::unstartable)
        opener.replaceWithText ("#!/nonexistent/interpreter\n", false, false, "\n");

    if (kind != Kind::missing)
        opener.setExecutePermission (true);

    // Only the stand-in's folder for the kinds that must find no working opener anywhere.
    const auto canOpen = kind == Kind::recording || kind == Kind::lingering;
    const auto path = canOpen ? folder.getFullPathName() + ":" + previousPath : folder.getFullPathName();
    ::setenv ("PATH", path.toRawUTF8(), 1);
}

StandInOpener::~StandInOpener()
{
    if (releaseWriter >= 0)
        ::close (releaseWriter);

    ::setenv ("PATH", previousPath.toRawUTF8(), 1);
    folder.deleteRecursively();
}

std::vector<StandInOpener::Run> StandInOpener::getRunsOnceEnded (int timeoutMs) const
{
    if (!waitForChildrenToEnd (timeoutMs))
        ADD_FAILURE() << "a child process of the test was still there after " << timeoutMs << " ms: an opener not reaped";

    std::vector<Run> runs;
    Run current;

    for (const auto& line : juce::StringArray::fromLines (log.loadFileAsString()))
    {
        if (line == "run")
            current = {};
        else if (line.startsWith ("arg:"))
            current.arguments.add (line.fromFirstOccurrenceOf ("arg:", false, false));
        else if (line.startsWith ("fd:"))
            current.openFiles[line.fromFirstOccurrenceOf ("fd:", false, false).getIntValue()] = line.fromFirstOccurrenceOf (" ", false, false);
        else if (line == "end")
            runs.push_back (current);
    }

    return runs;
}

} // namespace tova::test
