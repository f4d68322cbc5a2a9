#include "tova/editor/LinkOpener.h"

#include <sys/stat.h>

#include <memory>
#include <vector>

namespace kostrel::TOVA
{
namespace
{
constexpr const char* opener = "xdg-open";

bool hasControlCharacters (const juce::String& text)
{
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
        if (*p < 0x20 || *p == 0x7f)
            return true;

    return false;
}

/** A regular file that nobody may execute: the opener hands it to a document viewer,
    never runs it. */
bool isOpenableDocument (const juce::File& file)
{
    struct stat info;

    if (file.getFullPathName().isEmpty() || ::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return false;

    return S_ISREG (info.st_mode) && (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0;
}

/** Openers already started. Each is polled (and so reaped) when the next link opens,
    so finished ones leave no zombie behind for long. */
std::vector<std::unique_ptr<juce::ChildProcess>>& startedOpeners()
{
    static std::vector<std::unique_ptr<juce::ChildProcess>> processes;
    return processes;
}
} // namespace

juce::StringArray LinkOpener::getCommandFor (const juce::URL& url)
{
    const auto text = url.toString (true);

    if (text.isEmpty() || hasControlCharacters (text))
        return {};

    const auto scheme = url.getScheme().toLowerCase();

    if (scheme == "http" || scheme == "https")
        return {opener, text};

    if (url.isLocalFile())
    {
        const auto file = url.getLocalFile();

        if (isOpenableDocument (file))
            return {opener, file.getFullPathName()};
    }

    return {};
}

bool LinkOpener::open (const juce::URL& url)
{
    const auto command = getCommandFor (url);

    if (command.isEmpty())
        return false;

    auto& processes = startedOpeners();
    processes.erase (std::remove_if (processes.begin(), processes.end(), [] (const auto& p)
                                     { return !p->isRunning(); }),
                     processes.end());

    auto process = std::make_unique<juce::ChildProcess>();

    if (!process->start (command, 0))
        return false;

    processes.push_back (std::move (process));
    return true;
}
} // namespace kostrel::TOVA
