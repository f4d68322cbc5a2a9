/*
 * Checks that ShellDocuments passes a web address or a local document to an external opener as
 * exactly one argument, or else refuses and starts nothing. Each parameterised case builds its
 * target from Documents, a set of files made in a StandInOpener's folder, and then reads back the
 * opener's recorded runs. The test also fails if any marker file appears, because a marker means a
 * name or address was run as a command. The remaining tests cover control characters, what the
 * opener inherits, a caller that exits while its opener keeps running, an opener that cannot
 * start, and repeated opens.
 */
#include "kit/base/ShellDocuments.h"

#include "support/SpawnedProgram.h"
#include "support/StandInOpener.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using tova::test::StandInOpener;
namespace ShellDocuments = kostrel::ShellDocuments;

/** What a target does if anything in it ever runs as a command or as a program: it creates
    a marker file in the folder. */
juce::String markerCommand (const juce::File& folder, const juce::String& name)
{
    // ": >path" is a shell no-op whose redirection creates an empty file. Spaces in the path are
    // escaped so a shell would keep the path as one word. Every marker name starts with "ran-".
    return ": >" + folder.getChildFile (name).getFullPathName().replace (" ", "\\ ");
}

/** The files opened in the cases below, in the stand-in's folder. */
struct Documents
{
    // Builds a regular document, executables, links, a folder, an odd name and '~' decoys. Each
    // target passes or fails on exactly one property.
    explicit Documents (const juce::File& folderToUse)
        : folder (folderToUse)
    {
        guide.replaceWithText ("guide");
        // A script marked executable: if openFile ever ran it, ran-manual would appear.
        manual.replaceWithText ("#!/bin/sh\n" + markerCommand (folder, "ran-manual") + "\n", false, false, "\n");
        manual.setExecutePermission (true);
        // 0645 gives the owner read and write, the group read, and others read and execute. Only
        // others may run the file, and openFile must still refuse it.
        readOnlyExecutable.replaceWithText ("#!/bin/sh\n" + markerCommand (folder, "ran-shared") + "\n", false, false, "\n");
        ::chmod (readOnlyExecutable.getFullPathName().toRawUTF8(), 0645); // others may run it
        // The links folder must exist before the two symbolic links are made in it, because
        // ::symlink does not create folders.
        linkToManual.getParentDirectory().createDirectory();
        ::symlink (manual.getFullPathName().toRawUTF8(), linkToManual.getFullPathName().toRawUTF8());
        ::symlink (guide.getFullPathName().toRawUTF8(), linkToGuide.getFullPathName().toRawUTF8());
        withLineBreak.replaceWithText ("text");
        subfolder.createDirectory();
        notes.replaceWithText ("notes");

        // What a '~' would name if it were left to the working folder (getChildFile would read
        // it as the home folder).
        for (const auto* name : {"~/doc.txt", "~/only-here.txt", "~nosuchuser-tova/doc.txt"})
        {
            // createFileWithoutCheckingPath keeps '~' as a literal folder name. Each decoy
            // therefore lands under the test folder, where only a '~' wrongly resolved against the
            // working folder would find it.
            const auto decoy = juce::File::createFileWithoutCheckingPath (folder.getFullPathName() + "/" + name);
            decoy.getParentDirectory().createDirectory();
            decoy.replaceWithText ("decoy");
        }

        // SetUp points HOME here, so "~/doc.txt" must resolve to this file, while
        // "~/only-here.txt" exists only as a decoy.
        home.createDirectory();
        home.getChildFile ("doc.txt").replaceWithText ("doc");
    }

    // folder is declared first because members are initialised in declaration order and every path
    // below is built from it.
    const juce::File folder;
    // If this name ever reached a shell, $(...) and the backticks would create ran-m4 and ran-m5
    // in the working folder.
    const juce::File guide = folder.getChildFile ("guide $(: >ran-m4) `: >ran-m5`.txt");
    const juce::File manual = folder.getChildFile ("manual.pdf");
    const juce::File readOnlyExecutable = folder.getChildFile ("shared.pdf");
    const juce::File linkToManual = folder.getChildFile ("links/manual-link.pdf");
    const juce::File withLineBreak = folder.getChildFile ("two\nlines.txt");
    const juce::File linkToGuide = folder.getChildFile ("links/guide-link.txt");
    // A folder with a document-like extension, showing that folders are refused for what they are,
    // not for their name.
    const juce::File subfolder = folder.getChildFile ("folder.pdf");
    const juce::File notes = folder.getChildFile ("notes.txt"); ///< in the working folder
    const juce::File home = folder.getChildFile ("home");
};

// One parameterised case: isFile chooses openFile or openAddress, target builds the text to open,
// and expected gives the single argument the opener must receive.
struct OpenCase
{
    const char* name;
    bool isFile;
    /** The target, made from the documents. */
    juce::String (*target) (const Documents&);
    /** The one argument the opener must get; nullptr: refused, nothing started. */
    juce::String (*expected) (const Documents&);
};

void PrintTo (const OpenCase& c, std::ostream* os) { *os << c.name; }

// An empty answer means the opener must receive the target unchanged; the test swaps in the target
// when it sees one.
juce::String same (const Documents&) { return {}; }

class ShellDocumentsOpen : public ::testing::TestWithParam<OpenCase>
{
protected:
    // A command in a file's name can only name a marker relative to where it would run, and a
    // relative path or a '~' may only ever find what is there by mistake.
    void SetUp() override
    {
        // The working folder and HOME are captured before they are changed here, and TearDown
        // restores them so later tests are unaffected.
        opener.getFolder().setAsCurrentWorkingDirectory();
        ::setenv ("HOME", documents.home.getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        previousDirectory.setAsCurrentWorkingDirectory();
        ::setenv ("HOME", previousHome.toRawUTF8(), 1);
    }

    const juce::File previousDirectory = juce::File::getCurrentWorkingDirectory();
    const juce::String previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    StandInOpener opener;
    // documents is declared after opener because it is built inside opener's folder.
    Documents documents{opener.getFolder()};
};

TEST_P (ShellDocumentsOpen, StartsTheOpenerWithTheTargetAsOneArgumentOrNothingAtAll)
{
    const auto& c = GetParam();
    const auto target = c.target (documents);
    const auto opened = c.isFile ? ShellDocuments::openFile (target) : ShellDocuments::openAddress (target);
    // Holds what StandInOpener recorded for each start of the opener, with the arguments it was
    // given.
    const auto runs = opener.getRunsOnceEnded();

    if (c.expected == nullptr)
    {
        EXPECT_FALSE (opened);
        // A refused target must return false and also start no opener at all.
        EXPECT_TRUE (runs.empty());
    }
    else
    {
        auto expected = c.expected (documents);
        if (expected.isEmpty())
            expected = target;

        EXPECT_TRUE (opened);
        ASSERT_EQ (runs.size(), 1u);
        // Exactly one argument, equal to the expected text. Spaces, quotes and shell characters
        // must arrive as they are, neither split nor escaped.
        EXPECT_EQ (runs[0].arguments, juce::StringArray (expected));
    }

    // Searches the folder recursively for any "ran-*" marker. One found means some target or file
    // name was executed.
    const auto markers = opener.getFolder().findChildFiles (juce::File::findFiles, true, "ran-*");
    EXPECT_TRUE (markers.isEmpty()) << "ran: " << markers.getFirst().getFileName();
}

juce::String markerAddress (const Documents& d)
{
    // Uses absolute marker paths, so the markers would appear wherever a shell ran the address.
    return "https://example.invalid/?a=$(" + markerCommand (d.folder, "ran-m1") + ")&b=`" + markerCommand (d.folder, "ran-m2") + "`";
}

// Addresses are accepted only with http or https, in any case, and with a host; other schemes,
// leading spaces, line breaks, escapes and empty text are refused. Files are accepted only when an
// absolute path, or one starting with "~/", reaches an existing non-executable file, directly or
// through a link. "~/" resolves against HOME.
INSTANTIATE_TEST_SUITE_P (
    Targets, ShellDocumentsOpen,
    ::testing::Values (
        OpenCase{"https", false, [] (const Documents&) -> juce::String
                 { return "https://example.invalid/t/01"; },
                 same},
        OpenCase{"httpInCapitals", false, [] (const Documents&) -> juce::String
                 { return "HTTP://example.invalid/a"; },
                 same},
        OpenCase{"spacesAndQuotes", false, [] (const Documents&) -> juce::String
                 { return "https://example.invalid/a b\"c'd;e|f"; },
                 same},
        OpenCase{"commandsInTheAddressAreText", false, markerAddress, same},
        OpenCase{"javascript", false, [] (const Documents&) -> juce::String
                 { return "javascript:alert(1)"; },
                 nullptr},
        OpenCase{"fileAddress", false, [] (const Documents& d)
                 { return "file://" + d.guide.getFullPathName(); },
                 nullptr},
        OpenCase{"otherScheme", false, [] (const Documents&) -> juce::String
                 { return "smb://server/share"; },
                 nullptr},
        OpenCase{"noHost", false, [] (const Documents&) -> juce::String
                 { return "https://"; },
                 nullptr},
        OpenCase{"leadingSpace", false, [] (const Documents&) -> juce::String
                 { return " https://example.invalid"; },
                 nullptr},
        OpenCase{"lineBreak", false, [] (const Documents&) -> juce::String
                 { return "https://example.invalid/a\nb"; },
                 nullptr},
        OpenCase{"escape", false, [] (const Documents&) -> juce::String
                 { return "https://example.invalid/\x1b[2J"; },
                 nullptr},
        OpenCase{"empty", false, [] (const Documents&) -> juce::String
                 { return {}; },
                 nullptr},
        OpenCase{"document", true, [] (const Documents& d)
                 { return d.guide.getFullPathName(); },
                 same},
        OpenCase{"executable", true, [] (const Documents& d)
                 { return d.manual.getFullPathName(); },
                 nullptr},
        OpenCase{"executableByOthersOnly", true, [] (const Documents& d)
                 { return d.readOnlyExecutable.getFullPathName(); },
                 nullptr},
        OpenCase{"linkToAnExecutable", true, [] (const Documents& d)
                 { return d.linkToManual.getFullPathName(); },
                 nullptr},
        OpenCase{"linkToADocument", true, [] (const Documents& d)
                 { return d.linkToGuide.getFullPathName(); },
                 same},
        OpenCase{"folder", true, [] (const Documents& d)
                 { return d.subfolder.getFullPathName(); },
                 nullptr},
        OpenCase{"missing", true, [] (const Documents& d)
                 { return d.folder.getChildFile ("none.pdf").getFullPathName(); },
                 nullptr},
        OpenCase{"emptyPath", true, [] (const Documents&) -> juce::String
                 { return {}; },
                 nullptr},
        OpenCase{"relative", true, [] (const Documents&) -> juce::String
                 { return "notes.txt"; },
                 nullptr},
        OpenCase{"dotRelative", true, [] (const Documents&) -> juce::String
                 { return "./notes.txt"; },
                 nullptr},
        OpenCase{"inTheHomeFolder", true, [] (const Documents&) -> juce::String
                 { return "~/doc.txt"; },
                 [] (const Documents& d)
                 { return d.home.getChildFile ("doc.txt").getFullPathName(); }},
        OpenCase{"tildeOnlyInTheWorkingFolder", true, [] (const Documents&) -> juce::String
                 { return "~/only-here.txt"; },
                 nullptr},
        OpenCase{"unknownUsersHome", true, [] (const Documents&) -> juce::String
                 { return "~nosuchuser-tova/doc.txt"; },
                 nullptr},
        OpenCase{"lineBreakInTheName", true, [] (const Documents& d)
                 { return d.withLineBreak.getFullPathName(); },
                 nullptr},
        OpenCase{"address", true, [] (const Documents&) -> juce::String
                 { return "https://example.invalid"; },
                 nullptr}),
    [] (const auto& row)
    { return std::string (row.param.name); });

TEST (ShellDocuments, RefusesDeleteAndC1ControlsInAddressesAndFileNames)
{
    StandInOpener opener;

    // 0x7f is DEL; 0x85 and 0x9b lie in the C1 control range 0x80 to 0x9f.
    for (const juce::juce_wchar control : {0x7f, 0x85, 0x9b})
    {
        const auto character = juce::String::charToString (control);
        const auto document = opener.getFolder().getChildFile ("guide" + character + ".txt");
        // The file exists, so a refusal can only come from the control character in its name.
        ASSERT_TRUE (document.replaceWithText ("guide"));

        EXPECT_FALSE (ShellDocuments::openAddress ("https://example.invalid/a" + character + "b")) << "U+" << juce::String::toHexString ((int) control);
        EXPECT_FALSE (ShellDocuments::openFile (document.getFullPathName())) << "U+" << juce::String::toHexString ((int) control);
    }

    // None of the refused calls may have started the opener.
    EXPECT_TRUE (opener.getRunsOnceEnded().empty());
}

TEST (ShellDocuments, TheOpenerGetsNoneOfTheCallersFilesAndNoInput)
{
    StandInOpener opener;
    const auto callersFile = opener.getFolder().getChildFile ("callers-file.txt");
    ASSERT_TRUE (callersFile.replaceWithText ("held"));

    // Held open as a host holds its sockets and files: inherited by whatever it starts unless
    // closed there. The caller's input is a pipe, so that /dev/null in the opener shows.
    const auto held = ::open (callersFile.getFullPathName().toRawUTF8(), O_RDONLY);
    // Descriptors start at -1, so the closing loop below passes no uninitialised value if a call
    // fails.
    int input[2] = {-1, -1};
    ASSERT_GE (held, 0);
    ASSERT_EQ (::pipe (input), 0);
    // Saves the real standard input, to be restored right after the call, while the pipe's read
    // end stands in as standard input.
    const auto ownInput = ::dup (STDIN_FILENO);
    ::dup2 (input[0], STDIN_FILENO);

    const auto opened = ShellDocuments::openAddress ("https://example.invalid");

    ::dup2 (ownInput, STDIN_FILENO);

    // Closes the saved copy, both pipe ends and the held file once they are no longer needed.
    for (const auto fd : {ownInput, input[0], input[1], held})
        ::close (fd);

    const auto runs = opener.getRunsOnceEnded();
    ASSERT_TRUE (opened);
    ASSERT_EQ (runs.size(), 1u);
    const auto& openFiles = runs[0].openFiles;

    // The opener's standard input must be /dev/null, not the caller's pipe.
    ASSERT_EQ (openFiles.count (STDIN_FILENO), 1u);
    EXPECT_EQ (openFiles.at (STDIN_FILENO), "/dev/null");

    // No descriptor in the opener may lead to the file the caller held open.
    for (const auto& [fd, target] : openFiles)
        EXPECT_NE (target, callersFile.getFullPathName()) << "the caller's file reached the opener as descriptor " << fd;
}

TEST (ShellDocuments, AProgramEndsWhileAnOpenerItStartedStillRuns)
{
    // The opener runs until the stand-in goes, as a browser may run for hours.
    std::optional<StandInOpener> opener (StandInOpener::Kind::lingering);
    // Runs the program named by TOVA_OPEN_AND_EXIT with one address, in its own process, while
    // this opener keeps running.
    tova::test::SpawnedProgram program ({TOVA_OPEN_AND_EXIT, "https://example.invalid"});
    ASSERT_TRUE (program.started());

    // The lingering opener does not end by itself, so the program ending within 20 seconds shows
    // that it does not wait for its opener.
    EXPECT_TRUE (program.waitForEnd (20000)) << "the program waited for its opener to end";

    // The opener holds the program's output open until it is let go.
    opener.reset();
    // Exit code 0 means openAddress returned true in that program.
    EXPECT_EQ (program.finish().getExitCode(), 0) << "the opener was started";
}

TEST (ShellDocuments, OpenerThatCannotBeStartedReportsFailure)
{
    // Whether the opener is absent or cannot be started, both calls must report failure and no run
    // may be recorded.
    for (const auto kind : {StandInOpener::Kind::missing, StandInOpener::Kind::unstartable})
    {
        StandInOpener opener (kind);
        const auto document = opener.getFolder().getChildFile ("guide.txt");
        ASSERT_TRUE (document.replaceWithText ("guide"));

        EXPECT_FALSE (ShellDocuments::openAddress ("https://example.invalid"));
        EXPECT_FALSE (ShellDocuments::openFile (document.getFullPathName()));
        EXPECT_TRUE (opener.getRunsOnceEnded().empty());
    }
}

TEST (ShellDocuments, OpenersStartedOneAfterAnotherAreEachReaped)
{
    StandInOpener opener;

    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE (ShellDocuments::openAddress ("https://example.invalid/" + juce::String (i)));

    // Once ended, the reaper is started anew for the next one.
    ASSERT_EQ (opener.getRunsOnceEnded().size(), 3u);
    // A fourth open after the first three have ended must still succeed, and the record grows to
    // four runs.
    EXPECT_TRUE (ShellDocuments::openAddress ("https://example.invalid/3"));
    EXPECT_EQ (opener.getRunsOnceEnded().size(), 4u);
}
} // namespace
