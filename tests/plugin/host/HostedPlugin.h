#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace tova::test
{
/** The TOVA.vst3 bundle of this build tree. */
juce::File builtBundle();

/** The module inside the bundle (Contents/x86_64-linux/TOVA.so). */
juce::File builtModule();

/** Loads the bundle through JUCE's VST3 hosting, as a host does. Adds a test failure and
    returns null when it cannot. */
std::unique_ptr<juce::AudioPluginInstance> loadTova (double sampleRate = 48000.0, int blockSize = 512);

/** The latency TOVA reports at a sample rate: one FFT length, which doubles with each
    band of rates. */
int expectedLatency (double sampleRate);

/** prepareToPlay, then runs the message loop until the host has received the plug-in's
    (asynchronous) latency change. False when the expected latency never arrived. */
[[nodiscard]] bool prepareAndAwaitLatency (juce::AudioPluginInstance& plugin, double sampleRate, int blockSize);

/** The hosted parameter with this name, or null. */
juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name);

/** Sets a hosted parameter to a plain value, converted by the plug-in itself. */
void setPlainValue (juce::AudioPluginInstance& plugin, const juce::String& name, float value);

/** What the plug-in's two output buses produced, sample for sample with the input (not
    shifted by the latency). Two channels each. */
struct Outputs
{
    juce::AudioBuffer<float> main;
    juce::AudioBuffer<float> residual;
};

/** Runs a stereo (or mono) input through a prepared plug-in in blocks of blockSize. Works
    with whatever bus layout the plug-in has; a missing output channel stays silent. */
Outputs process (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input, int blockSize);

/** Raised-cosine fades over the first and last fadeLength samples: a signal that starts
    and stops this way has nothing at half the sample rate, the one bin the plug-in does
    not pass even with its default selection. */
void applyFades (juce::AudioBuffer<float>& buffer, int fadeLength);

/** A sine of the given amplitude panned with constant power to an azimuth (-1 left, +1
    right): left gain cos t, right gain sin t, t = (azimuth + 1) * pi / 4. Added to the
    buffer's two channels. */
void addPannedSine (juce::AudioBuffer<float>& buffer, double sampleRate, double frequency, double amplitude, double azimuth);

/** The amplitude of a frequency over a stretch of one channel (a single-bin DFT with a
    low-leakage window). */
double amplitudeAt (const juce::AudioBuffer<float>& buffer, int channel, int start, int length, double frequency, double sampleRate);

/** The summed power of a frequency over both channels, as an amplitude. */
double stereoAmplitudeAt (const juce::AudioBuffer<float>& buffer, int start, int length, double frequency, double sampleRate);

/** 20 log10 of the RMS of (a shifted by delay) - b, relative to the RMS of b, over b's
    samples [start, start + length). */
double differenceInDb (const juce::AudioBuffer<float>& delayedSource, int delay, const juce::AudioBuffer<float>& output,
                       int start, int length);

/** 20 log10 of a buffer's RMS over a stretch, relative to a reference RMS. */
double levelInDb (const juce::AudioBuffer<float>& buffer, int start, int length, double referenceRms);

double rms (const juce::AudioBuffer<float>& buffer, int start, int length);
} // namespace tova::test
