#include "kit/base/ShellDocuments.h"

#include "support/StandInOpener.h"

#include <gtest/gtest.h>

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
    return ": >" + folder.getChildFile (name).getFullPathName().replace (" ", "\\ ");
}

/** The files opened in the cases below, in the stand-in's folder. */
struct Documents
{
    explicit Documents (const juce::File& folderToUse)
        : folder (folderToUse)
    {
        guide.replaceWithText ("guide");
        manual.replaceWithText ("#!/bin/sh\n" + markerCommand (folder, "ran-manual") + "\n", false, false, "\n");
        manual.setExecutePermission (true);
        readOnlyExecutable.replaceWithText ("#!/bin/sh\n" + markerCommand (folder, "ran-shared") + "\n", false, false, "\n");
        ::chmod (readOnlyExecutable.getFullPathName().toRawUTF8(), 0645); // others may run it
        linkToManual.getParentDirectory().createDirectory();
        ::symlink (manual.getFullPathName().toRawUTF8(), linkToManual.getFullPathName().toRawUTF8());
        withLineBreak.replaceWithText ("text");
        subfolder.createDirectory();
    }

    const juce::File folder;
    const juce::File guide = folder.getChildFile ("guide $(: >ran-m4) `: >ran-m5`.txt");
    const juce::File manual = folder.getChildFile ("manual.pdf");
    const juce::File readOnlyExecutable = folder.getChildFile ("shared.pdf");
    const juce::File linkToManual = folder.getChildFile ("links/manual-link.pdf");
    const juce::File withLineBreak = folder.getChildFile ("two\nlines.txt");
    const juce::File subfolder = folder.getChildFile ("folder.pdf");
};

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

juce::String same (const Documents&) { return {}; }

class ShellDocumentsOpen : public ::testing::TestWithParam<OpenCase>
{
protected:
    // A command in a file's name can only name a marker relative to where it would run.
    void SetUp() override { opener.getFolder().setAsCurrentWorkingDirectory(); }
    void TearDown() override { previousDirectory.setAsCurrentWorkingDirectory(); }

    const juce::File previousDirectory = juce::File::getCurrentWorkingDirectory();
    StandInOpener opener;
    Documents documents{opener.getFolder()};
};

TEST_P (ShellDocumentsOpen, StartsTheOpenerWithTheTargetAsOneArgumentOrNothingAtAll)
{
    const auto& c = GetParam();
    const auto target = c.target (documents);
    const auto opened = c.isFile ? ShellDocuments::openFile (target) : ShellDocuments::openAddress (target);
    const auto runs = opener.getRunsOnceEnded();

    if (c.expected == nullptr)
    {
        EXPECT_FALSE (opened);
        EXPECT_TRUE (runs.empty());
    }
    else
    {
        auto expected = c.expected (documents);
        if (expected.isEmpty())
            expected = target;

        EXPECT_TRUE (opened);
        ASSERT_EQ (runs.size(), 1u);
        EXPECT_EQ (runs[0], juce::StringArray (expected));
    }

    const auto markers = opener.getFolder().findChildFiles (juce::File::findFiles, true, "ran-*");
    EXPECT_TRUE (markers.isEmpty()) << "ran: " << markers.getFirst().getFileName();
}

juce::String markerAddress (const Documents& d)
{
    return "https://example.invalid/?a=$(" + markerCommand (d.folder, "ran-m1") + ")&b=`" + markerCommand (d.folder, "ran-m2") + "`";
}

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
                 { return "guide.txt"; },
                 nullptr},
        OpenCase{"lineBreakInTheName", true, [] (const Documents& d)
                 { return d.withLineBreak.getFullPathName(); },
                 nullptr},
        OpenCase{"address", true, [] (const Documents&) -> juce::String
                 { return "https://example.invalid"; },
                 nullptr}),
    [] (const auto& row)
    { return std::string (row.param.name); });

TEST (ShellDocuments, OpenerThatCannotBeStartedReportsFailure)
{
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
    EXPECT_TRUE (ShellDocuments::openAddress ("https://example.invalid/3"));
    EXPECT_EQ (opener.getRunsOnceEnded().size(), 4u);
}
} // namespace
