#include "tova/processor/Processor.h"

// The processor without its editor, for programs that run it on its own (its tests and
// benchmarks): the plug-in links the editor's definitions of these instead.
namespace kostrel::TOVA
{
juce::AudioProcessorEditor* Processor::createEditor() { return nullptr; }
bool Processor::hasEditor() const { return false; }
void Processor::resizeEditorAfterStateLoad() {}
} // namespace kostrel::TOVA
