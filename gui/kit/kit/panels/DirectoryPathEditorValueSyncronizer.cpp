/*
 * Keeps a folder path typed in a text editor in step with a saved, cancelable file value. The
 * constructor hooks the object to the editor, to the editor as a component and to the value.
 * Return runs the typed text through isUsableFolder and either stores it or opens the modal dialog
 * in askAgain. Escape, Cancel and loss of focus put the value's path back in the editor. Any
 * callback that can set off listeners re-checks a weak reference to itself before going on,
 * because the object deletes itself when the editor or the value is deleted.
 */
#include "kit/panels/DirectoryPathEditorValueSyncronizer.h"

#include "kit/panels/Dialog.h"

namespace kostrel
{
DirectoryPathEditorValueSyncronizer::DirectoryPathEditorValueSyncronizer (juce::TextEditor& textEditor, Value& fileValue)
    : editor (textEditor)
    , value (fileValue)
{
    editor.addListener (this);
    editor.addComponentListener (this);
    value.addListener (this);
    // Fills the editor from the value without sending the editor's text-change messages.
    showValue (false);
}

DirectoryPathEditorValueSyncronizer::~DirectoryPathEditorValueSyncronizer()
{
    // An editor being deleted is down to its juce::Component part: its text-editor listeners
    // are gone with the rest of it.
    if (!editorBeingDeleted)
        editor.removeListener (this);

    editor.removeComponentListener (this);
    value.removeListener (this);
}

bool DirectoryPathEditorValueSyncronizer::isUsableFolder (const juce::String& pathText)
{
    // A juce::File of a relative text would stand for a place in the working directory.
    if (!juce::File::isAbsolutePath (pathText) || pathText.startsWithChar ('~'))
        return false;

    const juce::File file (pathText);
    const auto fullPath = file.getFullPathName();

    // createLegalPathName strips characters a path may not hold, so any difference means the text
    // held one.
    if (fullPath != juce::File::createLegalPathName (fullPath))
        return false;

    if (file.existsAsFile())
        return false;

    // For a folder that does not exist yet, its parent is the place that must be writable.
    const auto folder = file.isDirectory() ? file : file.getParentDirectory();
    return folder.getChildFile ("dummy.txt").hasWriteAccess();
}

//==============================================================================
void DirectoryPathEditorValueSyncronizer::showValue (bool notify)
{
    editor.setText (value.getValue().getFullPathName(), notify);
}

void DirectoryPathEditorValueSyncronizer::clearSelection() { editor.setHighlightedRegion ({0, 0}); }

void DirectoryPathEditorValueSyncronizer::valueChanged (Value&) { showValue (false); }

void DirectoryPathEditorValueSyncronizer::valueBeingDeleted (Value&) { delete this; }

void DirectoryPathEditorValueSyncronizer::componentBeingDeleted (juce::Component& component)
{
    if (&component == &editor)
    {
        editorBeingDeleted = true;
        // Tells the destructor to skip the text-editor listener, which no longer exists on a dying
        // editor.
        delete this;
    }
}

void DirectoryPathEditorValueSyncronizer::textEditorReturnKeyPressed (juce::TextEditor&)
{
    const auto text = editor.getText();

    if (isUsableFolder (text))
    {
        // Setting the value calls valueChanged, which rewrites the editor with the stored file's
        // full path.
        value.setValue (juce::File (text));
        clearSelection();
        return;
    }

    askAgain();
}

void DirectoryPathEditorValueSyncronizer::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    const juce::WeakReference<DirectoryPathEditorValueSyncronizer> self (this);
    value.cancel();

    // The editor shows the saved path even when the value did not change.
    if (self != nullptr)
        value.callValueChanged();

    if (self != nullptr)
        clearSelection();
}

void DirectoryPathEditorValueSyncronizer::textEditorFocusLost (juce::TextEditor&)
{
    // The dialog takes the focus; resetting here would wipe the text the user is being asked
    // about.
    if (dialogShowing)
        return;

    const juce::WeakReference<DirectoryPathEditorValueSyncronizer> self (this);
    showValue (true);

    if (self != nullptr)
        clearSelection();
}

bool DirectoryPathEditorValueSyncronizer::askAgain()
{
    const juce::WeakReference<DirectoryPathEditorValueSyncronizer> self (this);

    auto dialog = std::make_unique<Dialog> ("Set Path", "Invalid path. Please enter a valid path", 2, nullptr);
    dialog->addButton ("OK", 1);
    dialog->addButton ("Cancel", 0);

    // The earlier flag is kept so that a nested dialog does not clear the flag of an outer one.
    const auto wasShowing = std::exchange (dialogShowing, true);
    // runModal runs a nested message loop, so the editor or the value can be deleted before it
    // returns.
    const auto choice = dialog->runModal();

    // The editor or the value, and with it this object, may have gone while the dialog ran.
    if (self == nullptr)
        return false;

    dialogShowing = wasShowing;
    dialog.reset();

    if (choice == 1)
    {
        // Selecting the invalid text lets the user type over it at once.
        editor.selectAll();
        return true;
    }

    // Cancel returns the value to its saved file and shows that path again.
    value.cancel();
    if (self != nullptr)
        value.callValueChanged();

    // Moving focus forward ends editing; with the flag restored, textEditorFocusLost then shows
    // the value as usual.
    if (self != nullptr)
        editor.moveKeyboardFocusToSibling (true);

    return false;
}
} // namespace kostrel
