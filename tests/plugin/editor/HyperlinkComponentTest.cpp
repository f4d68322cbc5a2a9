/*
 * Clicks a hyperlink entry with different links and checks what gets launched, using the runs that
 * StandInOpener reports. A web link must arrive as a single argument with its shell text left as
 * plain text. A file link must arrive as the plain path of an existing document. Every other link
 * must launch nothing.
 */
#include "EditorFixtures.h"

#include "tova/editor/HyperlinkComponent.h"

#include "support/StandInOpener.h"
#include "support/WidgetFixtures.h"

namespace tova::test
{
namespace
{
using namespace kostrel::TOVA;

/** Releases the mouse over an entry for the link, as a click on its text does. */
void clickEntryFor (const juce::String& link)
{
    // The entry always gets the same title, kind and duration; only the link changes between
    // tests.
    HyperlinkComponent entry ("Title", juce::URL (link), "Video", "1:00");
    entry.setBounds (0, 0, 300, 45);
    // The press and the release are both at (100, 20), inside the 300 x 45 bounds, so the release
    // counts as a click on the entry.
    entry.mouseUp (makeMouseEventAt (entry, {100, 20}, {100, 20}));
}

TEST (HyperlinkComponentLink, AClickOpensAWebLinkOnceAsOneArgument)
{
    StandInOpener opener;
    const auto marker = opener.getFolder().getChildFile ("ran");
    // If the link's text went through a shell, the $(touch ...) part would create the marker file,
    // which the last check looks for.
    const auto link = "https://kostrel.invalid/a b/$(touch " + marker.getFullPathName() + ")";

    clickEntryFor (link);

    const auto runs = opener.getRunsOnceEnded();
    ASSERT_EQ (runs.size(), 1u);
    EXPECT_EQ (runs[0].arguments, juce::StringArray (link));
    EXPECT_FALSE (marker.exists()) << "nothing in the link ran as a command";
}

TEST (HyperlinkComponentLink, AFileLinkOpensTheDocumentByItsPath)
{
    StandInOpener opener;
    const auto document = opener.getFolder().getChildFile ("notes.txt");
    ASSERT_TRUE (document.replaceWithText ("notes"));

    clickEntryFor ("file://" + document.getFullPathName());

    const auto runs = opener.getRunsOnceEnded();
    ASSERT_EQ (runs.size(), 1u);
    EXPECT_EQ (runs[0].arguments, juce::StringArray (document.getFullPathName()));
}

TEST (HyperlinkComponentLink, LinksThatMustNotOpenStartNothing)
{
    StandInOpener opener;
    const auto program = opener.getFolder().getChildFile ("program.pdf");
    // The file is named .pdf but is executable, so its extension alone must not make it openable.
    ASSERT_TRUE (program.replaceWithText ("#!/bin/sh\n", false, false, "\n"));
    ASSERT_TRUE (program.setExecutePermission (true));

    // Covers a script scheme, a network share, a missing file and the executable above; none of
    // them may produce a run.
    for (const auto& link : {juce::String ("javascript:alert(1)"), juce::String ("smb://server/share"),
                             juce::String ("file:///nonexistent/tova/notes.txt"), "file://" + program.getFullPathName()})
        clickEntryFor (link);

    EXPECT_TRUE (opener.getRunsOnceEnded().empty());
}
} // namespace
} // namespace tova::test
