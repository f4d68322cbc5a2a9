/*
 * Starts a child program with posix_spawn, sending its stdout and stderr into two pipes that the
 * parent reads, and reports how it ended. hasEnded and waitForEnd reap the child without blocking.
 * finish drains both pipes until they close, then reaps the child and joins the two texts.
 * Optionally the stderr pipe is filled before the spawn, so the child blocks on its first stderr
 * write until finish starts reading; those filler bytes are dropped from the output. The
 * destructor kills and reaps a child that has not been reaped yet.
 */
#include "support/SpawnedProgram.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tova::test
{
// Writes in non-blocking mode until the pipe is full, then restores the original flags. Chunks
// halve from 4096 down to 1 byte. Returns the number of bytes written, so finish can drop them.
size_t fillPipe (int writeEnd)
{
    const auto flags = fcntl (writeEnd, F_GETFL);
    fcntl (writeEnd, F_SETFL, flags | O_NONBLOCK);
    const char filler[4096] = {};
    size_t total = 0;

    // Smaller and smaller writes top up the last page too.
    for (size_t chunk = sizeof (filler); chunk > 0; chunk /= 2)
        for (ssize_t written; (written = write (writeEnd, filler, chunk)) > 0;)
            total += (size_t) written;

    // The program must wait on the full pipe, not fail to write to it.
    fcntl (writeEnd, F_SETFL, flags);
    return total;
}

SpawnedProgram::SpawnedProgram (const juce::StringArray& arguments, bool holdBackStderr)
{
    int outPipe[2], errPipe[2];

    // With O_CLOEXEC, the parent's pipe ends close at exec. dup2 gives descriptors 1 and 2 without
    // that flag, so only those two survive in the child.
    if (pipe2 (outPipe, O_CLOEXEC) != 0)
        return;

    if (pipe2 (errPipe, O_CLOEXEC) != 0)
    {
        close (outPipe[0]);
        close (outPipe[1]);
        return;
    }

    stdoutRead = outPipe[0];
    stderrRead = errPipe[0];

    // The pipe is filled before the spawn, so the child starts with its stderr already full.
    if (holdBackStderr)
        stderrFiller = fillPipe (errPipe[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2 (&actions, errPipe[1], STDERR_FILENO);

    // The test runner may have left signals ignored (SIGINT in a background job, SIGHUP under
    // nohup, SIGPIPE in some runners) or blocked, and a program keeps an ignored signal ignored.
    posix_spawnattr_t attributes;
    posix_spawnattr_init (&attributes);
    sigset_t defaults, none;
    sigemptyset (&defaults);

    for (const auto signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        sigaddset (&defaults, signal);

    sigemptyset (&none);
    posix_spawnattr_setsigdefault (&attributes, &defaults);
    posix_spawnattr_setsigmask (&attributes, &none);
    posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    // The strings are copied so their UTF-8 pointers stay valid through posix_spawn. argv ends
    // with the null that exec requires.
    std::vector<juce::String> strings (arguments.begin(), arguments.end());
    std::vector<char*> argv;

    for (auto& argument : strings)
        argv.push_back (const_cast<char*> (argument.toRawUTF8()));

    argv.push_back (nullptr);

    // posix_spawn uses argv[0] as a path without searching PATH. An empty argument list leaves
    // argv[0] null, and then pid is -1.
    if (argv[0] == nullptr || posix_spawn (&pid, argv[0], &actions, &attributes, argv.data(), environ) != 0)
        pid = -1;

    posix_spawnattr_destroy (&attributes);
    posix_spawn_file_actions_destroy (&actions);
    // The parent closes its write ends, so once the child exits, reads reach end of file and
    // finish's loop can end.
    close (outPipe[1]);
    close (errPipe[1]);
}

SpawnedProgram::~SpawnedProgram()
{
    if (pid > 0 && !ended)
    {
        // The child is killed and reaped, so no zombie process is left behind.
        kill (pid, SIGKILL);
        waitpid (pid, &status, 0);
    }

    for (const auto fd : {stdoutRead, stderrRead})
        if (fd >= 0)
            close (fd);
}

bool SpawnedProgram::hasEnded()
{
    // ended latches after the first successful reap, because a second waitpid on the same child
    // would fail and lose status.
    ended = ended || (pid > 0 && waitpid (pid, &status, WNOHANG) == pid);
    return ended;
}

bool SpawnedProgram::waitForEnd (juce::uint32 timeoutMs)
{
    const auto giveUpAt = juce::Time::getMillisecondCounter() + timeoutMs;

    while (!hasEnded() && juce::Time::getMillisecondCounter() < giveUpAt)
        juce::Thread::sleep (2);

    return hasEnded();
}

int SpawnedProgram::Ending::getExitCode() const
{
    // Gives the exit code only for a normal exit; otherwise the result is -1.
    return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
}

SpawnedProgram::Ending SpawnedProgram::finish()
{
    Ending ending;

    if (pid <= 0)
    {
        ending.status = -1;
        return ending;
    }

    std::string out, err;
    pollfd fds[] = {{stdoutRead, POLLIN, 0}, {stderrRead, POLLIN, 0}};
    std::string* texts[] = {&out, &err};
    // Once hangGuardMs has passed, a child still running is killed, so its pipes close and the
    // loop ends.
    const auto giveUpAt = juce::Time::getMillisecondCounter() + hangGuardMs;

    while (fds[0].fd >= 0 || fds[1].fd >= 0)
    {
        if (juce::Time::getMillisecondCounter() > giveUpAt && !hasEnded())
            kill (pid, SIGKILL);

        // The 100 ms timeout lets the guard be checked even when no output arrives.
        if (poll (fds, 2, 100) < 0)
            break;

        for (size_t i = 0; i < 2; ++i)
        {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;

            char buffer[4096];
            const auto numRead = read (fds[i].fd, buffer, sizeof (buffer));

            if (numRead > 0)
                texts[i]->append (buffer, (size_t) numRead);
            else
                fds[i].fd = -1; // the program closed it (or it failed): no more to read
        }
    }

    // Blocks to reap the child if hasEnded never saw it exit.
    if (!ended)
        waitpid (pid, &status, 0);

    ended = true;
    ending.status = status;
    // The filler bytes were in the pipe before the child wrote, so they come first and are
    // skipped; jmin keeps the offset inside err. The output is stdout followed by stderr, not
    // interleaved.
    ending.output = juce::String::fromUTF8 (out.c_str()) + juce::String::fromUTF8 (err.c_str() + juce::jmin (stderrFiller, err.size()));
    return ending;
}
} // namespace tova::test
