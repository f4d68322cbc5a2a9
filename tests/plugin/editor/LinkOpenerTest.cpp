/*
 * Checks the link opener at two levels. getCommandFor turns a URL into an xdg-open command line,
 * or into an empty list, and open launches that command. The parameterised table drives
 * getCommandFor. The other tests use RecordingOpener, which puts a logging xdg-open script first
 * in PATH so that each launch and its exact arguments can be read back from a file. LinkFiles
 * supplies a real document and an executable for the file-link cases.
 */
#include "EditorFixtures.h"

#include "tova/editor/HyperlinkComponent.h"
#include "tova/editor/LinkOpener.h"

#include "support/MessageLoop.h"
#include "support/WidgetFixtures.h"

#include <cstdlib>

namespace tova::test
{
namespace
{
using namespace kostrel::TOVA;

/** A temporary folder with a regular document and an executable file in it. */
class LinkFiles
{
public:
    LinkFiles()
    {
        folder.createDirectory();
        document.replaceWithText ("notes");
        program.replaceWithText ("#!/bin/sh\n", false, false, "\n");
        // The execute permission marks this file as a program, which the table expects to be
        // refused.
        program.setExecutePermission (true);
    }

    ~LinkFiles() { folder.deleteRecursively(); }

    // createTempFile only gives a fresh name; the constructor turns that name into a folder before
    // writing the two files into it.
    const juce::File folder = juce::File::createTempFile ("tova-links");
    const juce::File document = folder.getChildFile ("notes.txt");
    const juce::File program = folder.getChildFile ("program.sh");
};

struct LinkCase
{
    const char* name;
    juce::String link;
    juce::String expectedArgument; // empty: nothing is opened
};

// Lets gtest print a failing case by its name instead of by its bytes.
void PrintTo (const LinkCase& c, std::ostream* os) { *os << c.name; }

LinkFiles& files()
{
    // A function-local static is built on its first call, so the table below can read these paths
    // while the cases are being instantiated; its destructor removes the folder when the program
    // exits.
    static LinkFiles f;
    return f;
}

class LinkCommandTest : public ::testing::TestWithParam<LinkCase>
{
};

TEST_P (LinkCommandTest, OpensOnlyWebLinksAndDocumentsAsOneArgument)
{
    const auto& c = GetParam();
    const auto command = LinkOpener::getCommandFor (juce::URL (c.link));

    if (c.expectedArgument.isEmpty())
    {
        EXPECT_TRUE (command.isEmpty()) << command.joinIntoString ("|");
        return;
    }

    // Exactly two entries, the program and then one argument, show that the link is never split
    // and never handed to a shell.
    ASSERT_EQ (command.size(), 2) << command.joinIntoString ("|");
    EXPECT_EQ (command[0], "xdg-open");
    EXPECT_EQ (command[1], c.expectedArgument);
}

INSTANTIATE_TEST_SUITE_P (
    Links, LinkCommandTest,
    ::testing::Values (
        LinkCase{"https", "https://kostrel.invalid/t/01", "https://kostrel.invalid/t/01"},
        LinkCase{"httpInCapitals", "HTTP://kostrel.invalid/a", "HTTP://kostrel.invalid/a"},
        LinkCase{"spacesAndQuotesStayInTheOneArgument", "https://kostrel.invalid/a b\"c'd", "https://kostrel.invalid/a b\"c'd"},
        LinkCase{"commandSubstitutionIsJustText", "https://kostrel.invalid/$(touch x)`id`", "https://kostrel.invalid/$(touch x)`id`"},
        LinkCase{"javascript", "javascript:alert(1)", {}},
        LinkCase{"smb", "smb://server/share", {}},
        LinkCase{"plainWord", "x", {}},
        LinkCase{"empty", "", {}},
        LinkCase{"controlCharacters", "https://kostrel.invalid/a\nb", {}},
        LinkCase{"missingFile", "file:///nonexistent/tova/notes.txt", {}},
        LinkCase{"folder", "file:///tmp", {}},
        LinkCase{"executableFile", "file://" + files().program.getFullPathName(), {}},
        LinkCase{"regularDocument", "file://" + files().document.getFullPathName(), files().document.getFullPathName()}),
    [] (const auto& row)
    { return std::string (row.param.name); });

/** Puts a stand-in xdg-open first in PATH that appends each argument it gets, one per
    line, and then "end" to a log file. */
class RecordingOpener
{
public:
    RecordingOpener()
    {
        folder.createDirectory();
        const auto script = folder.getChildFile ("xdg-open");
        // The script prints each argument on its own line, so a link split at its space would show
        // up as two lines; the closing "end" marks one finished run.
        script.replaceWithText ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + log.getFullPathName() + "'; done\necho end >> '" + log.getFullPathName() + "'\n",
                                false, false, "\n");
        script.setExecutePermission (true);

        // The old PATH is kept so the destructor can restore it; putting the folder first makes
        // this script the xdg-open that gets found.
        oldPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
        ::setenv ("PATH", (folder.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
    }

    ~RecordingOpener()
    {
        ::setenv ("PATH", oldPath.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    /** The lines logged once the opener ran count times. */
    juce::StringArray waitForRuns (int count) const
    {
        runMessageLoopUntil ([&]
                             { return countRuns() >= count; },
                             10000);
        // Once the expected count is reached, the short pause gives any extra run time to reach
        // the log, so a second launch would still show up in the result.
        juce::Thread::sleep (200);
        // trimEnd drops the final newline, so fromLines yields no trailing empty entry.
        return juce::StringArray::fromLines (log.loadFileAsString().trimEnd());
    }

    int countRuns() const
    {
        // Counts the "end" lines; a log that doesn't exist yet reads as empty and gives zero.
        int runs = 0;

        for (const auto& line : juce::StringArray::fromLines (log.loadFileAsString()))
            if (line == "end")
                ++runs;

        return runs;
    }

    const juce::File folder = juce::File::createTempFile ("tova-opener");
    const juce::File log = folder.getChildFile ("log.txt");

private:
    juce::String oldPath;
};

TEST (LinkOpenerTest, AClickOnAnEntryOpensItsLinkOnceAsOneArgument)
{
    RecordingOpener opener;
    const auto marker = opener.folder.getChildFile ("ran");
    const auto link = "https://kostrel.invalid/a b/$(touch " + marker.getFullPathName() + ")";

    HyperlinkComponent entry ("Title", juce::URL (link), "Video", "1:00");
    entry.setBounds (0, 0, 300, 45);
    entry.mouseUp (makeMouseEventAt (entry, {100, 20}, {100, 20}));

    // Expects one run whose only argument is the whole link, spaces and $(...) included, followed
    // by the end marker.
    EXPECT_EQ (opener.waitForRuns (1), juce::StringArray (link, "end"));
    EXPECT_FALSE (marker.exists()) << "nothing in the link ran as a command";
}

TEST (LinkOpenerTest, LinksThatMustNotOpenStartNothing)
{
    RecordingOpener opener;

    for (const auto* link : {"javascript:alert(1)", "smb://server/share", "x", "file:///nonexistent"})
        EXPECT_FALSE (LinkOpener::open (juce::URL (link))) << link;

    // A path to an executable is refused even though the file exists.
    EXPECT_FALSE (LinkOpener::open (juce::URL ("file://" + files().program.getFullPathName())));

    // Without this wait, a launch that was still starting could write its log after the check and
    // go unseen.
    juce::Thread::sleep (300);
    // Any launch would have created the log, so its absence shows that nothing ran.
    EXPECT_FALSE (opener.log.exists());
}

TEST (LinkOpenerTest, ADocumentOpensByItsPath)
{
    RecordingOpener opener;
    EXPECT_TRUE (LinkOpener::open (juce::URL ("file://" + files().document.getFullPathName())));
    EXPECT_EQ (opener.waitForRuns (1), juce::StringArray (files().document.getFullPathName(), "end"));
}
} // namespace
} // namespace tova::test
