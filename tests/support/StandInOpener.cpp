#include "support/StandInOpener.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace tova::test
{
namespace
{
bool hasChildProcesses()
{
    const auto self = juce::String ((int) ::getpid());

    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
    {
        if (!entry.getFile().getFileName().containsOnly ("0123456789"))
            continue;

        // "pid (name) state ppid ...": the name may hold anything, so read past its last ')'.
        // /proc files report a size of 0, so they are read as streams, not by their size.
        std::ifstream file (entry.getFile().getChildFile ("stat").getFullPathName().toStdString());
        const std::string stat ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
        const auto fields = juce::StringArray::fromTokens (juce::String (stat).fromLastOccurrenceOf (")", false, false).trim(), false);

        if (fields.size() > 1 && fields[1] == self)
            return true;
    }

    return false;
}

/** Waits until this process has no child processes, running or ended but not yet reaped;
    false when some are still there at the deadline. */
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

juce::String recordingScript (const juce::File& log)
{
    return "#!/bin/sh\n"
           "{ echo run; for a in \"$@\"; do printf 'arg:%s\\n' \"$a\"; done; echo end; } >> '" +
           log.getFullPathName() + "'\n";
}
} // namespace

StandInOpener::StandInOpener (Kind kind)
    : previousPath (juce::SystemStats::getEnvironmentVariable ("PATH", {}))
{
    folder.createDirectory();
    const auto opener = folder.getChildFile ("xdg-open");

    if (kind == Kind::recording)
        opener.replaceWithText (recordingScript (log), false, false, "\n");
    else if (kind == Kind::unstartable)
        opener.replaceWithText ("#!/nonexistent/interpreter\n", false, false, "\n");

    if (kind != Kind::missing)
        opener.setExecutePermission (true);

    // Only the stand-in's folder for the kinds that must find no working opener anywhere.
    const auto path = kind == Kind::recording ? folder.getFullPathName() + ":" + previousPath : folder.getFullPathName();
    ::setenv ("PATH", path.toRawUTF8(), 1);
}

StandInOpener::~StandInOpener()
{
    ::setenv ("PATH", previousPath.toRawUTF8(), 1);
    folder.deleteRecursively();
}

std::vector<juce::StringArray> StandInOpener::getRunsOnceEnded (int timeoutMs) const
{
    if (!waitForChildrenToEnd (timeoutMs))
        ADD_FAILURE() << "a child process of the test was still there after " << timeoutMs << " ms: an opener not reaped";

    std::vector<juce::StringArray> runs;
    juce::StringArray current;

    for (const auto& line : juce::StringArray::fromLines (log.loadFileAsString()))
    {
        if (line == "run")
            current.clear();
        else if (line.startsWith ("arg:"))
            current.add (line.fromFirstOccurrenceOf ("arg:", false, false));
        else if (line == "end")
            runs.push_back (current);
    }

    return runs;
}

} // namespace tova::test
