#pragma once

#include "kit/models/SaveAndCancelableValue.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace kostrel
{
/** Keeps a text editor in which the user types a folder path in step with a file value:
    Return accepts the typed path when it names a usable folder, Escape and loss of focus show
    the value's path again, and an unusable path brings up the dialog "Set Path".

    Create it with new: it deletes itself when the editor or the value is deleted, whichever
    goes first. While its dialog runs, focus changes do not reset the editor. Message thread only.
*/
class DirectoryPathEditorValueSyncronizer : private juce::TextEditor::Listener,
                                            private SaveAndCancelableValue<juce::File>::Listener,
                                            private juce::ComponentListener
{
public:
    using Value = SaveAndCancelableValue<juce::File>;

    DirectoryPathEditorValueSyncronizer (juce::TextEditor& editor, Value& value);
    ~DirectoryPathEditorValueSyncronizer() override;

    /** Whether the text is an absolute path, free of characters a path may not hold, that is
        not a file and in whose folder (or, for a missing folder, its parent) a file could be
        written. Creates nothing. */
    static bool isUsableFolder (const juce::String& pathText);

    /** Shows the "Set Path" dialog: true for "OK" (the text stays, selected), false for
        "Cancel" (the saved path is shown again and the focus moves on), and false too when
        the editor or the value went away meanwhile. */
    bool askAgain();

    bool isDialogShowing() const noexcept { return dialogShowing; }

private:
    void valueChanged (Value& changedValue) override;
    void valueBeingDeleted (Value& deletedValue) override;
    void textEditorTextChanged (juce::TextEditor&) override {}
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;
    void componentBeingDeleted (juce::Component& component) override;

    void showValue (bool notify);
    void clearSelection();

    juce::TextEditor& editor;
    Value& value;
    bool dialogShowing = false;
    bool editorBeingDeleted = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (DirectoryPathEditorValueSyncronizer)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DirectoryPathEditorValueSyncronizer)
};
} // namespace kostrel
