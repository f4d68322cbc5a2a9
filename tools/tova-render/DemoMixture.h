#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace tova::render
{
/** One source of the demo and where it sits in the stereo field. */
struct DemoSource
{
    juce::String description;
    float azimuth; ///< -1 left only, 0 centre, +1 right only
};

/** The demo's sources, left to right. */
std::vector<DemoSource> getDemoSources();

/** The demo mixture: every source of getDemoSources() panned with constant power to its
    azimuth (left gain cos t, right gain sin t, t = (azimuth + 1) * pi / 4, which is the
    position the plug-in measures for it), summed, peaking below full scale. Deterministic. */
juce::AudioBuffer<float> makeDemoMixture (double sampleRate, double seconds);
} // namespace tova::render
