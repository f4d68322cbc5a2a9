#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kostrel
{
/** Marks the content component of the kit's main window, the one the kit's panels attach to
    and centre on. It hands out the processor it shows, if any (none in an application without
    one); the processor is not owned. */
class BasePeer
{
public:
    virtual ~BasePeer() = default;

    virtual juce::AudioProcessor* getProcessor() const { return nullptr; }
};
} // namespace kostrel
