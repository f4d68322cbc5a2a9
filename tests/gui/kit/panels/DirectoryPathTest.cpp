/*
 * Tests the kit's directory path editing. It covers SaveAndCancelableValue holding a juce::File or
 * String with a saved source to fall back to, DirectoryPathEditorValueSyncronizer::isUsableFolder
 * judging typed paths, and the syncronizer keeping a juce::TextEditor and such a value in step.
 * The PathEditor fixture places an editor and a sibling in a desktop window and ties them to a
 * value whose saved path is a fresh scratch folder, then drives the editor with key presses. When
 * a path is refused a "Set Path" dialog appears, and answerDialog clicks one of its buttons, in
 * two tests after deleting the editor or the value.
 */
#include "PanelTestSupport.h"
#include "support/MessageLoop.h"
#include "support/WidgetFixtures.h"

#include "kit/panels/Dialog.h"
#include "kit/panels/DirectoryPathEditorValueSyncronizer.h"

#include <gtest/gtest.h>

namespace
{
using kostrel::Dialog;
using kostrel::DirectoryPathEditorValueSyncronizer;
using FileValue = kostrel::SaveAndCancelableValue<juce::File>;
using tova::test::runMessageLoopUntil;

// A saved source whose saved value is fixed at construction; cancel() on the value falls back to
// it.
struct FixedSaved : FileValue::SavedSource
{
    explicit FixedSaved (juce::File file)
        : saved (std::move (file))
    {
    }
    juce::File getSavedValue() const override { return saved; }
    juce::File saved;
};

// Counts change and deletion notifications so tests can check how many were sent.
struct CountingListener : FileValue::Listener
{
    void valueChanged (FileValue&) override { ++changes; }
    void valueBeingDeleted (FileValue&) override { ++deletions; }
    int changes = 0, deletions = 0;
};

/** A folder of its own in the temporary folder, removed afterwards. */
class ScratchFolder
{
public:
    // getNonexistentChildFile picks a name not yet taken in the temporary folder, so each instance
    // gets its own folder and the destructor can delete it with everything the test put inside.
    ScratchFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile ("tova-path-test", {}, false))
    {
        folder.createDirectory();
    }

    ~ScratchFolder() { folder.deleteRecursively(); }

    juce::File folder;
};

//==============================================================================
TEST (SaveAndCancelableValue, FilesCompareByPathIgnoringCase)
{
    FixedSaved saved (juce::File ("/saved"));
    FileValue value (&saved, juce::File ("/Some/Path"));
    CountingListener listener;
    value.addListener (&listener);

    // For files the value treats a path that differs only in case as unchanged and sends nothing;
    // a really different path sends one notification, and cancel() sends another as it restores
    // "/saved".
    value.setValue (juce::File ("/some/path"));
    EXPECT_EQ (listener.changes, 0);
    value.setValue (juce::File ("/other"));
    EXPECT_EQ (listener.changes, 1);

    value.cancel();
    EXPECT_EQ (value.getValue(), juce::File ("/saved"));
    EXPECT_EQ (listener.changes, 2);
    value.removeListener (&listener);
}

TEST (SaveAndCancelableValue, StringsCompareExactlyAndListenersHearTheEnd)
{
    CountingListener fileListener;
    {
        // A null saved source is accepted; the listener hears of the value's end exactly once when
        // the value leaves this scope, with no removeListener call first.
        FileValue files (nullptr);
        files.addListener (&fileListener);
    }
    EXPECT_EQ (fileListener.deletions, 1);

    kostrel::SaveAndCancelableValue<juce::String> text (nullptr, "abc");
    struct : kostrel::SaveAndCancelableValue<juce::String>::Listener
    {
        void valueChanged (kostrel::SaveAndCancelableValue<juce::String>&) override { ++changes; }
        void valueBeingDeleted (kostrel::SaveAndCancelableValue<juce::String>&) override {}
        int changes = 0;
    } listener;
    text.addListener (&listener);
    // Unlike files, strings that differ only in case count as a change.
    text.setValue ("ABC");
    EXPECT_EQ (listener.changes, 1);
    text.removeListener (&listener);
}

//==============================================================================
struct PathCase
{
    const char* name;
    std::function<juce::String (const juce::File& scratch)> path;
    bool usable;
};

void PrintTo (const PathCase& c, std::ostream* os) { *os << c.name; }

class UsableFolder : public ::testing::TestWithParam<PathCase>
{
};

TEST_P (UsableFolder, OnlyAbsoluteLegalFolderPaths)
{
    ScratchFolder scratch;
    // The starred folder and the plain file exist so that the "StarInAnExistingFolder" and "AFile"
    // cases test refusal of things already on disk, not of missing paths.
    scratch.folder.getChildFile ("star*folder").createDirectory();
    ASSERT_TRUE (scratch.folder.getChildFile ("a-file.txt").replaceWithText ("x"));
    // The working directory's entry count is taken first because the relative cases could create
    // something there; afterwards it and the absence of dummy.txt show that judging a path changes
    // nothing on disk.
    const auto before = juce::File::getCurrentWorkingDirectory().findChildFiles (juce::File::findFilesAndDirectories, false).size();

    EXPECT_EQ (DirectoryPathEditorValueSyncronizer::isUsableFolder (GetParam().path (scratch.folder)), GetParam().usable);

    EXPECT_FALSE (scratch.folder.getChildFile ("dummy.txt").exists()) << "the check creates nothing";
    EXPECT_EQ (juce::File::getCurrentWorkingDirectory().findChildFiles (juce::File::findFilesAndDirectories, false).size(),
               before);
}

// Only absolute paths to an existing folder, or to a missing one inside a writable folder, are
// accepted. Empty, relative and "~" paths, "*" or "?" in a name (even of an existing folder) and a
// path to a file are refused.
INSTANTIATE_TEST_SUITE_P (
    DirectoryPath, UsableFolder,
    ::testing::Values (
        PathCase{"ExistingFolder", [] (const juce::File& s)
                 { return s.getFullPathName(); },
                 true},
        PathCase{"MissingFolderInAWritableOne", [] (const juce::File& s)
                 { return s.getChildFile ("new").getFullPathName(); },
                 true},
        PathCase{"StarInAnExistingFolder", [] (const juce::File& s)
                 { return s.getChildFile ("star*folder").getFullPathName(); },
                 false},
        PathCase{"QuestionMark", [] (const juce::File& s)
                 { return s.getFullPathName() + "/what?"; },
                 false},
        PathCase{"Empty", [] (const juce::File&)
                 { return juce::String(); },
                 false},
        PathCase{"Relative", [] (const juce::File&)
                 { return juce::String ("relative/folder"); },
                 false},
        PathCase{"Tilde", [] (const juce::File&)
                 { return juce::String ("~"); },
                 false},
        PathCase{"Star", [] (const juce::File&)
                 { return juce::String ("*"); },
                 false},
        PathCase{"AFile", [] (const juce::File& s)
                 { return s.getChildFile ("a-file.txt").getFullPathName(); },
                 false}),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

//==============================================================================
/** An editor and a sibling in a window on the (Xvfb) desktop, kept in step with a value whose
    saved path is the scratch folder. */
class PathEditor : public ::testing::Test
{
protected:
    // The editor is held by pointer so tests can delete it. The syncronizer is made with new and
    // never deleted here, since it deletes itself with its editor.
    void SetUp() override
    {
        editor = std::make_unique<juce::TextEditor> ("path");
        editor->setBounds (10, 10, 300, 24);
        sibling.setBounds (10, 50, 300, 24);
        window.addAndMakeVisible (*editor);
        window.addAndMakeVisible (sibling);
        value = std::make_unique<FileValue> (&saved, saved.saved);
        syncronizer = new DirectoryPathEditorValueSyncronizer (*editor, *value);
    }

    // Deleting the editor first takes the syncronizer with it before the value goes; the short
    // message loop then lets pending callbacks run while the window, saved source and scratch
    // folder still exist.
    void TearDown() override
    {
        editor.reset();
        value.reset();
        tova::test::runMessageLoopFor (20);
    }

    // Calls keyPressed directly instead of sending a key event, then runs the message loop briefly
    // so posted work takes effect.
    void press (int keyCode)
    {
        editor->keyPressed (juce::KeyPress (keyCode));
        tova::test::runMessageLoopFor (20);
    }

    /** Clicks the button with that result in the "Set Path" dialog once it shows. */
    std::unique_ptr<tova::test::WhenFound> answerDialog (int result, std::function<void()> before = {})
    {
        // The dialog is found by type and name. The action records its title, runs the optional
        // step that the deletion tests use, then clicks the child whose component ID is the result
        // as text; the tests answer 1 to keep the typed text and 0 to restore the path.
        return std::make_unique<tova::test::WhenFound> ([]
                                                        { return tova::test::findComponent<Dialog> (nullptr, "Dialog"); },
                                                        [this, result, before] (juce::Component& dialog)
                                                        {
                                                            dialogTitle = static_cast<Dialog&> (dialog).getTitle().getText();
                                                            if (before)
                                                                before();
                                                            if (auto* button = dynamic_cast<juce::Button*> (dialog.findChildWithID (juce::String (result))))
                                                                button->triggerClick();
                                                        });
    }

    ScratchFolder scratch;
    // Declared after scratch so that scratch.folder already exists when it is copied in here.
    FixedSaved saved{scratch.folder};
    tova::test::DesktopWindow window{{100, 100, 400, 120}};
    std::unique_ptr<juce::TextEditor> editor;
    juce::TextEditor sibling{"sibling"};
    std::unique_ptr<FileValue> value;
    DirectoryPathEditorValueSyncronizer* syncronizer = nullptr;
    juce::String dialogTitle;
};

TEST_F (PathEditor, ShowsTheValueAndFollowsIt)
{
    EXPECT_EQ (editor->getText(), scratch.folder.getFullPathName());
    value->setValue (scratch.folder.getChildFile ("other"));
    EXPECT_EQ (editor->getText(), scratch.folder.getChildFile ("other").getFullPathName());
}

TEST_F (PathEditor, ReturnAcceptsAUsableFolder)
{
    const auto target = scratch.folder.getChildFile ("new");
    editor->setText (target.getFullPathName());
    editor->selectAll();
    press (juce::KeyPress::returnKey);

    EXPECT_EQ (value->getValue(), target);
    EXPECT_TRUE (editor->getHighlightedRegion().isEmpty());
}

TEST_F (PathEditor, EscapeRestoresTheSavedPathEvenWhenUnchanged)
{
    editor->setText ("/typed/but/not/confirmed");
    // The value already equals the saved path, so no change notification follows, yet the editor
    // text must still go back to that path.
    press (juce::KeyPress::escapeKey);

    EXPECT_EQ (value->getValue(), scratch.folder);
    EXPECT_EQ (editor->getText(), scratch.folder.getFullPathName());
    EXPECT_TRUE (editor->getHighlightedRegion().isEmpty());
}

TEST_F (PathEditor, OkInTheDialogKeepsTheTextSelected)
{
    const juce::String bad ("/bad*path");
    editor->setText (bad);
    auto answer = answerDialog (1);
    // The dialog runs and is answered through the message loop, so the test waits for the answer
    // to run and the dialog to be gone before looking at the editor.
    press (juce::KeyPress::returnKey);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return answer->hasRun() && tova::test::findComponent<Dialog> (nullptr, "Dialog") == nullptr; }));

    EXPECT_EQ (dialogTitle, "Set Path");
    EXPECT_EQ (editor->getText(), bad);
    EXPECT_EQ (editor->getHighlightedRegion(), juce::Range<int> (0, bad.length()));
    EXPECT_EQ (value->getValue(), scratch.folder);
    EXPECT_FALSE (syncronizer->isDialogShowing());
}

TEST_F (PathEditor, CancelInTheDialogRestoresThePathAndMovesTheFocusOn)
{
    // Programs running beside this one share the display and take its input focus in turn,
    // so the editor may never get it; the focus moving on is then left unchecked.
    editor->grabKeyboardFocus();
    const bool editorHadFocus = runMessageLoopUntil ([&]
                                                     { return editor->hasKeyboardFocus (false); },
                                                     1000);

    editor->setText ("relative");
    auto answer = answerDialog (0);
    press (juce::KeyPress::returnKey);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return answer->hasRun() && tova::test::findComponent<Dialog> (nullptr, "Dialog") == nullptr; }));

    EXPECT_EQ (editor->getText(), scratch.folder.getFullPathName());
    if (editorHadFocus)
    {
        // Answering 0 also moves the keyboard focus away from the editor, here to the only other
        // component in the window.
        EXPECT_TRUE (runMessageLoopUntil ([&]
                                          { return sibling.hasKeyboardFocus (false); },
                                          1000));
    }
}

// The syncronizer deletes itself with its editor, also while its dialog runs; it used to go
// on with the editor after the dialog.
TEST_F (PathEditor, EditorDeletedWhileTheDialogRuns)
{
    editor->setText ("relative");
    // The editor, and with it the syncronizer, goes before the dialog is answered; the value must
    // still hold the saved folder afterwards.
    auto answer = answerDialog (0, [this]
                                { editor.reset(); });
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return answer->hasRun() && tova::test::findComponent<Dialog> (nullptr, "Dialog") == nullptr; }));
    EXPECT_EQ (editor, nullptr);
    EXPECT_EQ (value->getValue(), scratch.folder);
}

TEST_F (PathEditor, ValueDeletedWhileTheDialogRuns)
{
    editor->setText ("relative");
    // The value goes before the dialog is answered 1; the editor must keep the refused text and be
    // left with nothing selected.
    auto answer = answerDialog (1, [this]
                                { value.reset(); });
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return answer->hasRun() && tova::test::findComponent<Dialog> (nullptr, "Dialog") == nullptr; }));
    EXPECT_EQ (editor->getText(), "relative");
    EXPECT_TRUE (editor->getHighlightedRegion().isEmpty()) << "the text was selected after the syncronizer went";
}
} // namespace
