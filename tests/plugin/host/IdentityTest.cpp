// What a host learns about TOVA before and after creating it.
#include "HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
// A scan reads the description without creating an instance; exactly one entry is expected. Its
// four output channels are what process later splits over the main and residual buses.
TEST (HostedIdentity, ScanFindsOneEffectNamedTovaByKostrel)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, tova::test::builtBundle().getFullPathName());

    ASSERT_EQ (types.size(), 1);
    const auto& type = *types[0];

    EXPECT_EQ (type.name, "TOVA");
    EXPECT_EQ (type.manufacturerName, "kostrel");
    EXPECT_EQ (type.version, "1.1.3");
    EXPECT_EQ (type.category, "Fx|Analyzer|EQ|Tools");
    EXPECT_EQ (type.pluginFormatName, "VST3");
    EXPECT_FALSE (type.isInstrument);
    EXPECT_EQ (type.numInputChannels, 2);
    EXPECT_EQ (type.numOutputChannels, 4);
}

// Created at the default 48000 Hz and 512 samples. The tail and MIDI answers come from the
// instance itself, not from the scanned description.
TEST (HostedIdentity, InstanceIsAnEffectWithoutMidiOrTail)
{
    auto plugin = tova::test::loadTova();
    ASSERT_NE (plugin, nullptr);

    EXPECT_EQ (plugin->getName(), "TOVA");
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_EQ (plugin->getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (plugin->hasEditor());
}
} // namespace
