/*
 * Sends every open through one replaceable opener kept in a function-local static, after checking
 * the target: a file must be an existing absolute path, and an address must not be blank.
 */
#include "kit/panels/ShellDocuments.h"

namespace kostrel::ShellDocuments
{
namespace
{
bool openWithDefaultHandler (const juce::String& fileOrAddress)
{
    return juce::Process::openDocument (fileOrAddress, {});
}

Opener& currentOpener()
{
    static Opener opener = openWithDefaultHandler;
    return opener;
}
} // namespace

Opener setOpener (Opener newOpener)
{
    // Moved out before reassigning, so the caller gets back the opener that was in place.
    auto previous = std::move (currentOpener());
    currentOpener() = newOpener ? std::move (newOpener) : Opener (openWithDefaultHandler);
    return previous;
}

bool fileExists (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile();
}

bool openFile (const juce::String& path)
{
    if (!fileExists (path))
        return false;

    return currentOpener() (juce::File (path).getFullPathName());
}

bool openAddress (const juce::String& address)
{
    if (address.trim().isEmpty())
        return false;

    return currentOpener() (address);
}
} // namespace kostrel::ShellDocuments
