#include "kit/base/ShellDocuments.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

extern char** environ;

namespace kostrel::ShellDocuments
{
namespace
{
constexpr const char* openerName = "xdg-open";

/** C0, DEL and C1: nothing a link or a file name to open ever needs, and what a terminal or a
    desktop file would read as a line end or an escape. */
bool hasControlCharacters (const juce::String& text)
{
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
        if (*p < 0x20 || (*p >= 0x7f && *p <= 0x9f))
            return true;

    return false;
}

bool isWebAddress (const juce::String& address)
{
    const auto separator = address.indexOf ("://");

    if (separator <= 0 || address.length() == separator + 3)
        return false;

    const auto scheme = address.substring (0, separator).toLowerCase();
    return scheme == "http" || scheme == "https";
}

/** The path with a leading '~' read as the home folder (or a named user's), as juce::File
    reads it; empty when it does not start at the root. A relative path would be looked up in
    the working folder, which in a host is wherever the host happens to run, and so would a
    '~' left as it is. */
juce::String absolutePath (const juce::String& path)
{
    const auto expanded = path.startsWithChar ('~') ? juce::File (path).getFullPathName() : path;
    return expanded.startsWithChar ('/') ? expanded : juce::String();
}

/** A regular file that nobody may execute (symbolic links followed): an opener shows it in a
    viewer, never runs it. */
bool isOpenableDocument (const juce::String& absolute)
{
    struct stat info;

    return ::stat (absolute.toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode) && (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0;
}

/** Waits for the openers started, so none is left behind as a zombie. Its thread runs only
    while an opener does, which may be as long as the browser xdg-open started. An opener still
    running when the library is unloaded is no longer waited for. */
class OpenerReaper
{
public:
    ~OpenerReaper()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            stopping = true;
        }
        wake.notify_all();

        if (thread.joinable())
            thread.join();
    }

    void add (pid_t pid)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        running.push_back (pid);

        if (reaping)
            return;

        // The last thread has left its loop, or there was none.
        if (thread.joinable())
            thread.join();

        reaping = true;
        thread = std::thread ([this]
                              { reapUntilAllEnded(); });
    }

private:
    void reapUntilAllEnded()
    {
        std::unique_lock<std::mutex> lock (mutex);

        while (!stopping && !running.empty())
        {
            // waitpid gives the pid once it has ended, and -1 when it is no child to wait for.
            running.erase (std::remove_if (running.begin(), running.end(), [] (pid_t pid)
                                           { return ::waitpid (pid, nullptr, WNOHANG) != 0; }),
                           running.end());

            if (!running.empty())
                wake.wait_for (lock, std::chrono::milliseconds (50));
        }

        reaping = false;
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::vector<pid_t> running;
    bool reaping = false, stopping = false;
    std::thread thread;
};

OpenerReaper& getReaper()
{
    static OpenerReaper reaper;
    return reaper;
}

/** What the opener starts with: the caller's environment, but default signal handling, no
    blocked signals, no input and none of the caller's other open files. */
class SpawnSettings
{
public:
    SpawnSettings()
    {
        posix_spawnattr_init (&attributes);
        sigset_t signals;
        sigemptyset (&signals);
        posix_spawnattr_setsigmask (&attributes, &signals);
        sigfillset (&signals);
        posix_spawnattr_setsigdefault (&attributes, &signals);
        posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addclosefrom_np (&actions, STDERR_FILENO + 1);
    }

    ~SpawnSettings()
    {
        posix_spawn_file_actions_destroy (&actions);
        posix_spawnattr_destroy (&attributes);
    }

    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;

    JUCE_DECLARE_NON_COPYABLE (SpawnSettings)
};

/** Starts the opener with the target as its one argument. posix_spawnp reports an opener that
    is missing or fails to execute, and its child allocates nothing before the exec. */
bool startOpener (const juce::String& target)
{
    const SpawnSettings settings;
    char* arguments[] = {const_cast<char*> (openerName), const_cast<char*> (target.toRawUTF8()), nullptr};
    pid_t pid = 0;

    if (posix_spawnp (&pid, openerName, &settings.actions, &settings.attributes, arguments, environ) != 0)
        return false;

    getReaper().add (pid);
    return true;
}
} // namespace

bool openFile (const juce::String& path)
{
    const auto absolute = absolutePath (path);

    if (absolute.isEmpty() || hasControlCharacters (absolute) || !isOpenableDocument (absolute))
        return false;

    return startOpener (absolute);
}

bool openAddress (const juce::String& address)
{
    if (hasControlCharacters (address) || !isWebAddress (address))
        return false;

    return startOpener (address);
}
} // namespace kostrel::ShellDocuments
