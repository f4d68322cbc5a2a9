// Where the processor reaches its editor: creating it, and resizing an open one after the
// host loaded a state. Linked into the plug-in on its own (tova_editor_hooks), so that the
// processor library never depends on the editor.

#include "tova/editor/Editor.h"

namespace kostrel::TOVA
{
namespace
{
/** Message thread only: editors are created and deleted there, so the editor found here
    stays valid for the whole call. */
void applyStoredSizeToOpenEditor (Processor& processor)
{
    if (auto* editor = dynamic_cast<Editor*> (processor.getActiveEditor()))
    {
        const auto stored = processor.getEditorBounds();
        editor->setSizeOrDefault (stored.getWidth(), stored.getHeight());
    }
}
} // namespace

juce::AudioProcessorEditor* Processor::createEditor()
{
    return new Editor (*this);
}

bool Processor::hasEditor() const { return true; }

void Processor::resizeEditorAfterStateLoad()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        applyStoredSizeToOpenEditor (*this);
        return;
    }

    // A component may only be resized on the message thread, and the editor seen from
    // here could be deleted there at any moment: the posted call looks it up again.
    juce::MessageManager::callAsync ([processor = juce::WeakReference<Processor> (this)]
                                     {
                                         if (auto* p = processor.get())
                                             applyStoredSizeToOpenEditor (*p); });
}
} // namespace kostrel::TOVA
