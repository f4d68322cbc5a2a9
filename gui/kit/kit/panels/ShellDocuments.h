#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace kostrel
{
/** The few shell services the kit's panels need: whether a local file exists, and opening a
    file or a web address with the system's default handler.

    Everything that opens goes through one opener, which can be replaced (tests replace it so
    that nothing is launched); the default one hands the target to the desktop's default
    handler. Success is reported as a bool. Message thread only.
*/
namespace ShellDocuments
{
/** Opens a file path or a web address; returns whether the handler could be started. */
using Opener = std::function<bool (const juce::String& fileOrAddress)>;

/** Installs an opener and returns the previous one; an empty opener restores the default. */
Opener setOpener (Opener newOpener);

/** Whether the path names an existing file (not a folder); false for a relative path. */
bool fileExists (const juce::String& path);

/** Opens an existing local file with its default handler. */
bool openFile (const juce::String& path);

/** Opens a web address in the default browser; false for an empty address. */
bool openAddress (const juce::String& address);
} // namespace ShellDocuments
} // namespace kostrel
