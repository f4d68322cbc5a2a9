/*
 * Builds a deterministic stereo test mixture from five synthesised mono voices, each a function of
 * time in seconds. Each voice is panned with constant power to its azimuth and added into the
 * buffer. The whole buffer is then faded at both ends and normalised. getDemoSources lists the
 * same table, so callers know which source sits where.
 */
#include "DemoMixture.h"

#include <cmath>

namespace tova::render
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;

/** One mono voice of the demo, written sample by sample. */
using Voice = double (*) (double t);

double bass (double t)
{
    // A plucked line, one note per half second.
    static const double notes[] = {55.0, 55.0, 65.41, 73.42, 55.0, 82.41, 73.42, 65.41};
    // This is the half-second step that t falls in. notes cycles through its eight entries, and
    // local restarts the decay at every step.
    const auto step = (int) std::floor (t * 2.0);
    const auto local = t - step * 0.5;
    const auto f = notes[step % 8];
    const auto envelope = std::exp (-local * 6.0);
    return envelope * (std::sin (twoPi * f * t) + 0.5 * std::sin (twoPi * 2.0 * f * t) + 0.25 * std::sin (twoPi * 3.0 * f * t));
}

double organ (double t)
{
    // A sustained chord that slowly breathes.
    const double chord[] = {261.63, 329.63, 392.0};
    double sum = 0.0;

    for (auto f : chord)
        sum += std::sin (twoPi * f * t) + 0.3 * std::sin (twoPi * 2.0 * f * t);

    return 0.25 * sum * (0.75 + 0.25 * std::sin (twoPi * 0.25 * t));
}

double voice (double t)
{
    // A sung-like tone with vibrato and a few formant-ish harmonics.
    const double f = 440.0;
    // Vibrato comes from phase modulation: dividing the sine term by its rate makes the frequency
    // swing by 4 Hz around f.
    const auto phase = twoPi * f * t + 4.0 * std::sin (twoPi * 5.5 * t) / 5.5;
    return 0.6 * std::sin (phase) + 0.3 * std::sin (2.0 * phase) + 0.2 * std::sin (3.0 * phase) + 0.1 * std::sin (5.0 * phase);
}

double bell (double t)
{
    // Inharmonic partials, struck every 1.5 seconds.
    const auto local = std::fmod (t, 1.5);
    const double partials[] = {1.0, 2.76, 5.40, 8.93};
    double sum = 0.0;

    // Higher partials start quieter and decay faster. local restarts every 1.5 s, so each strike
    // begins at full level.
    for (int i = 0; i < 4; ++i)
        sum += std::sin (twoPi * 880.0 * partials[i] * local) * std::exp (-local * (2.0 + 1.5 * i)) / (1.0 + i);

    return 0.8 * sum;
}

double hats (double t)
{
    // Short noise ticks, eight per second, from a fixed hash so the demo is reproducible.
    const auto local = std::fmod (t, 0.125);
    // The hash is taken of the sample index at 48000 per second, not of the rendering rate, so the
    // same time gives the same noise at any sample rate.
    auto n = (std::uint32_t) (t * 48000.0) * 2654435761u;
    n ^= n >> 13;
    n *= 0x5bd1e995u;
    n ^= n >> 15;
    // The low 16 bits divided by 32768 give 0 up to just under 2, so noise lies in [-1, 1).
    const auto noise = ((double) (n & 0xffffu) / 32768.0) - 1.0;
    return 0.35 * noise * std::exp (-local * 60.0);
}

struct PlacedVoice
{
    Voice voice;
    const char* description;
    float azimuth;
    double level;
};

const PlacedVoice placedVoices[] = {
    {bass, "bass line", -0.75f, 0.5},
    {organ, "organ chord", -0.35f, 0.35},
    {voice, "sung tone with vibrato", 0.0f, 0.4},
    {bell, "bell", 0.4f, 0.35},
    {hats, "noise ticks", 0.8f, 0.5},
};
} // namespace

std::vector<DemoSource> getDemoSources()
{
    std::vector<DemoSource> sources;

    for (const auto& placed : placedVoices)
        sources.push_back ({placed.description, placed.azimuth});

    return sources;
}

juce::AudioBuffer<float> makeDemoMixture (double sampleRate, double seconds)
{
    const auto numSamples = juce::jmax (0, (int) std::lround (sampleRate * seconds));
    juce::AudioBuffer<float> mixture (2, numSamples);
    mixture.clear();

    for (const auto& placed : placedVoices)
    {
        // Azimuth -1..1 maps to 0..pi/2. At -1 the left gain is level and the right gain is 0; at
        // 0 each side gets about 0.707 * level.
        const auto angle = ((double) placed.azimuth + 1.0) * juce::MathConstants<double>::pi / 4.0;
        const auto leftGain = placed.level * std::cos (angle);
        const auto rightGain = placed.level * std::sin (angle);

        for (int i = 0; i < numSamples; ++i)
        {
            const auto value = placed.voice ((double) i / sampleRate);
            mixture.addSample (0, i, (float) (leftGain * value));
            mixture.addSample (1, i, (float) (rightGain * value));
        }
    }

    // Fade in and out so the file starts and ends quietly.
    const auto fade = juce::jmin (numSamples / 2, (int) (sampleRate * 0.05));

    for (int ch = 0; ch < 2; ++ch)
    {
        // fade is at most half the buffer, so the ramps at the start and the end never overlap.
        mixture.applyGainRamp (ch, 0, fade, 0.0f, 1.0f);
        mixture.applyGainRamp (ch, numSamples - fade, fade, 1.0f, 0.0f);
    }

    const auto peak = mixture.getMagnitude (0, numSamples);

    // Scaling makes the largest absolute sample over both channels 0.89. A silent buffer is left
    // as it is, so there is no division by zero.
    if (peak > 0.0f)
        mixture.applyGain (0.89f / peak);

    return mixture;
}
} // namespace tova::render
