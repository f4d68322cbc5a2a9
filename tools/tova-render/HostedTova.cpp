/*
 * Loads the plug-in from a VST3 bundle through JUCE's host after checking its name and maker. It
 * sets parameters by name, queries latency and switches the residual mute. The mute is edited
 * inside the host's saved state: findComponentState decodes the host XML and takes the base64
 * IComponent bytes. It then strips the wrapper's trailer to find where the plug-in's own block
 * ends, and finds the mute byte just before the Bypass byte. setResidualMute loads the edited
 * state and reads it back to confirm.
 */
#include "HostedTova.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>

namespace tova::render
{
namespace
{
/** The tag of JUCE's VST3 wrapper that ends every component state it writes; before it
    lie the plug-in's own block, an int64 0, the wrapper's private data and the int64
    size of that data. */
constexpr const char* wrapperTrailerTag = "JUCEPrivateData";

/** The shortest block the plug-in writes: four floats, the Invert byte, three empty
    NUL-terminated texts, the mute byte and the Bypass byte. */
constexpr size_t minimumPluginBlockSize = 4 * 4 + 1 + 3 + 2;

/** The component state inside a JUCE host's VST3 state, and where the plug-in's block ends in it. */
struct ComponentState
{
    // This owns the parsed host XML, and componentElement points into it, so the two must stay
    // together.
    std::unique_ptr<juce::XmlElement> hostXml;
    juce::XmlElement* componentElement = nullptr;
    juce::MemoryBlock bytes;
    // This is an index into bytes, which holds the whole component state, wrapper trailer
    // included.
    size_t muteByteIndex = 0;
};

std::optional<ComponentState> findComponentState (const juce::MemoryBlock& hostState)
{
    ComponentState state;
    state.hostXml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());

    if (state.hostXml == nullptr || !state.hostXml->hasTagName ("VST3PluginState"))
        return std::nullopt;

    state.componentElement = state.hostXml->getChildByName ("IComponent");

    if (state.componentElement == nullptr || !state.bytes.fromBase64Encoding (state.componentElement->getAllSubText()))
        return std::nullopt;

    const auto tagSize = std::strlen (wrapperTrailerTag);
    const auto size = state.bytes.getSize();

    // The state must hold the tag, the two int64s and the shortest plug-in block, and it must end
    // with the tag.
    if (size < tagSize + 16 + minimumPluginBlockSize || std::memcmp (state.bytes.begin() + (size - tagSize), wrapperTrailerTag, tagSize) != 0)
        return std::nullopt;

    // The int64 just before the tag is the size of the wrapper's private data, stored
    // little-endian.
    const auto privateSize = (juce::uint64) juce::ByteOrder::littleEndianInt64 (state.bytes.begin() + (size - tagSize - 8));

    // A size that would leave less than the shortest plug-in block is rejected; being unsigned, a
    // huge value from bad data fails here as well.
    if (privateSize > size - tagSize - 16 - minimumPluginBlockSize)
        return std::nullopt;

    // Example: with 200 bytes in all, a 15-byte tag and 40 bytes of private data, the plug-in's
    // block is 200 - 15 - 16 - 40 = 129 bytes.
    const auto pluginBlockSize = size - tagSize - 16 - (size_t) privateSize;
    const auto* block = static_cast<const juce::uint8*> (state.bytes.getData());

    // The block ends with the NUL of the editor-bounds text, the mute byte and the Bypass byte.
    if (block[pluginBlockSize - 1] > 1 || block[pluginBlockSize - 2] > 1 || block[pluginBlockSize - 3] != 0)
        return std::nullopt;

    // The mute byte is the one before the last; the Bypass byte is last.
    state.muteByteIndex = pluginBlockSize - 2;
    return state;
}

class ComponentFinder final : public juce::ExtensionsVisitor
{
public:
    // JUCE calls this only for a VST3 instance, so component stays null for any other format.
    void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }

    Steinberg::Vst::IComponent* component = nullptr;
};
} // namespace

//==============================================================================
std::optional<juce::MemoryBlock> HostState::withResidualMute (const juce::MemoryBlock& hostState, bool shouldMute)
{
    auto state = findComponentState (hostState);

    if (!state.has_value())
        return std::nullopt;

    // Only this one byte changes. The bytes are re-encoded into the same IComponent element in
    // place of its old text, and the whole host XML is turned back into binary.
    state->bytes[state->muteByteIndex] = (char) (shouldMute ? 1 : 0);
    state->componentElement->deleteAllTextElements();
    state->componentElement->addTextElement (state->bytes.toBase64Encoding());

    juce::MemoryBlock edited;
    juce::AudioProcessor::copyXmlToBinary (*state->hostXml, edited);
    return edited;
}

std::optional<bool> HostState::readResidualMute (const juce::MemoryBlock& hostState)
{
    const auto state = findComponentState (hostState);

    if (!state.has_value())
        return std::nullopt;

    return state->bytes[state->muteByteIndex] != 0;
}

//==============================================================================
HostedTova::HostedTova (std::unique_ptr<juce::AudioPluginInstance> instance, juce::PluginDescription pluginDescription)
    : plugin (std::move (instance))
    , description (std::move (pluginDescription))
{
}

// The plug-in's resources are released before the unique_ptr deletes the instance.
HostedTova::~HostedTova()
{
    if (plugin != nullptr)
        plugin->releaseResources();
}

std::unique_ptr<HostedTova> HostedTova::load (const juce::File& bundle, double sampleRate, int blockSize, juce::String& error)
{
    if (!bundle.exists())
    {
        error = "no VST3 bundle at " + bundle.getFullPathName();
        return nullptr;
    }

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    // types is filled with every plug-in the bundle describes, and only the first is used.
    format.findAllTypesForFile (types, bundle.getFullPathName());

    if (types.isEmpty())
    {
        error = bundle.getFullPathName() + " is not a loadable VST3 plug-in";
        return nullptr;
    }

    const auto* type = types.getFirst();

    // A bundle holding some other plug-in is refused, and the error names what was found.
    if (type->name != "TOVA" || type->manufacturerName != "kostrel")
    {
        error = bundle.getFullPathName() + " holds \"" + type->name + "\" by \"" + type->manufacturerName + "\", not TOVA by kostrel";
        return nullptr;
    }

    juce::String loadError;
    auto instance = format.createInstanceFromDescription (*type, sampleRate, blockSize, loadError);

    if (instance == nullptr)
    {
        error = "the host could not create TOVA from " + bundle.getFullPathName() + (loadError.isNotEmpty() ? ": " + loadError : juce::String());
        return nullptr;
    }

    return std::unique_ptr<HostedTova> (new HostedTova (std::move (instance), *type));
}

// This is a linear search over names of up to 256 characters; the first match wins, and null means
// none matched.
juce::AudioProcessorParameter* HostedTova::findParameter (const juce::String& name) const
{
    for (auto* parameter : plugin->getParameters())
        if (parameter->getName (256) == name)
            return parameter;

    return nullptr;
}

bool HostedTova::setPlainValue (const juce::String& name, float value)
{
    auto* parameter = findParameter (name);

    if (parameter == nullptr)
        return false;

    // The value goes through the parameter's own text parsing, so callers give it in the
    // parameter's displayed units and it becomes the normalised value the host call needs.
    parameter->setValueNotifyingHost (parameter->getValueForText (juce::String (value, 6)));
    return true;
}

bool HostedTova::setSwitch (const juce::String& name, bool on)
{
    auto* parameter = findParameter (name);

    if (parameter == nullptr)
        return false;

    // A switch takes the ends of the normalised range: 1 for on, 0 for off.
    parameter->setValueNotifyingHost (on ? 1.0f : 0.0f);
    return true;
}

// The latency is asked of the VST3 processor interface when the component has one. The value it
// gives can differ from the instance's own until the message loop has run, as prepare shows.
// Otherwise the instance's value is used.
int HostedTova::queryProcessorLatency() const
{
    ComponentFinder finder;
    plugin->getExtensions (finder);

    if (finder.component == nullptr)
        return plugin->getLatencySamples();

    Steinberg::FUnknownPtr<Steinberg::Vst::IAudioProcessor> processor (finder.component);
    return processor != nullptr ? (int) processor->getLatencySamples() : plugin->getLatencySamples();
}

int HostedTova::prepare (double sampleRate, int blockSize, int timeoutMs)
{
    plugin->prepareToPlay (sampleRate, blockSize);

    const auto latency = queryProcessorLatency();
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    // The message loop is pumped in 5 ms slices until the instance reports the processor's latency
    // or the deadline passes. The processor's value is returned either way.
    while (plugin->getLatencySamples() != latency && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    return latency;
}

bool HostedTova::setResidualMute (bool shouldMute, juce::String& error)
{
    juce::MemoryBlock current;
    plugin->getStateInformation (current);

    const auto edited = HostState::withResidualMute (current, shouldMute);

    if (!edited.has_value())
    {
        error = "the plug-in's saved state does not have the expected shape, so the residual mute cannot be set";
        return false;
    }

    plugin->setStateInformation (edited->getData(), (int) edited->getSize());

    // The state is read back to confirm the change; a nullopt reading also counts as a mismatch
    // and fails.
    if (getResidualMute() != shouldMute)
    {
        error = "the plug-in did not take the residual mute from its state";
        return false;
    }

    return true;
}

// A fresh copy of the state is taken on each call and the mute byte is read from it; the result is
// nullopt when the state's shape is not recognised.
std::optional<bool> HostedTova::getResidualMute() const
{
    juce::MemoryBlock current;
    plugin->getStateInformation (current);
    return HostState::readResidualMute (current);
}
} // namespace tova::render
