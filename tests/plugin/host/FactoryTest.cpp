// The module as the VST3 SDK sees it: entry points, the factory's vendor and its two
// classes, their identifiers byte for byte.
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <array>
#include <cstring>

namespace
{
using Steinberg::IPluginFactory;
using Steinberg::IPluginFactory2;

using ClassId = std::array<unsigned char, 16>;

/*  The class identifiers are the words (0xABCDEF01, 0x9182FAEB, "Kvro", "Tova") for the
    component and (0xABCDEF01, 0x1234ABCD, "Kvro", "Tova") for the controller. The SDK lays
    the words out in COM order on Windows and as plain big-endian words elsewhere; either
    way a host reads back the same words and the same identifier text.
*/
#if COM_COMPATIBLE
constexpr ClassId componentId{0x01, 0xEF, 0xCD, 0xAB, 0x82, 0x91, 0xEB, 0xFA, 'K', 'v', 'r', 'o', 'T', 'o', 'v', 'a'};
constexpr ClassId controllerId{0x01, 0xEF, 0xCD, 0xAB, 0x34, 0x12, 0xCD, 0xAB, 'K', 'v', 'r', 'o', 'T', 'o', 'v', 'a'};
#else
constexpr ClassId componentId{0xAB, 0xCD, 0xEF, 0x01, 0x91, 0x82, 0xFA, 0xEB, 'K', 'v', 'r', 'o', 'T', 'o', 'v', 'a'};
constexpr ClassId controllerId{0xAB, 0xCD, 0xEF, 0x01, 0x12, 0x34, 0xAB, 0xCD, 'K', 'v', 'r', 'o', 'T', 'o', 'v', 'a'};
#endif

// Copies the 16 raw bytes of a TUID into an array that compares by value; TUID is 16 chars,
// matching ClassId's size.
ClassId toClassId (const Steinberg::TUID tuid)
{
    ClassId id;
    std::memcpy (id.data(), tuid, id.size());
    return id;
}

// Identifiers are compared as hex text so that a failing expectation prints both of them readably.
std::string hex (const ClassId& id)
{
    return juce::String::toHexString (id.data(), (int) id.size()).toStdString();
}

/** Opens the module the way a Linux VST3 host does: dlopen, ModuleEntry, GetPluginFactory;
    and closes it in reverse. */
class VstModule : public ::testing::Test
{
protected:
    // Follows a host's order: open the library, look up the three exports, call ModuleEntry with
    // the native handle, then fetch the factory; entered is set only after ModuleEntry succeeds.
    void SetUp() override
    {
        ASSERT_TRUE (library.open (tova::test::builtModule().getFullPathName())) << tova::test::builtModule().getFullPathName();

        // Looked-up addresses are cast to the entry-point signatures declared below; a missing
        // export yields nullptr, which the asserts catch.
        moduleEntry = reinterpret_cast<ModuleEntryFunction> (library.getFunction ("ModuleEntry"));
        moduleExit = reinterpret_cast<ModuleExitFunction> (library.getFunction ("ModuleExit"));
        getFactory = reinterpret_cast<GetFactoryFunction> (library.getFunction ("GetPluginFactory"));

        ASSERT_NE (moduleEntry, nullptr);
        ASSERT_NE (moduleExit, nullptr);
        ASSERT_NE (getFactory, nullptr);
        ASSERT_TRUE (moduleEntry (library.getNativeHandle()));
        entered = true;

        factory = getFactory();
        ASSERT_NE (factory, nullptr);
    }

    // Undoes SetUp in reverse: releases the factory, calls ModuleExit only if ModuleEntry
    // succeeded, and closes the library last, so a SetUp that stopped part way cleans up only what
    // it made.
    void TearDown() override
    {
        if (factory != nullptr)
            factory->release();

        if (entered)
        {
            EXPECT_TRUE (moduleExit());
        }

        library.close();
    }

    using ModuleEntryFunction = bool (*) (void*);
    using ModuleExitFunction = bool (*)();
    using GetFactoryFunction = IPluginFactory* (*) ();

    juce::DynamicLibrary library;
    ModuleEntryFunction moduleEntry = nullptr;
    ModuleExitFunction moduleExit = nullptr;
    GetFactoryFunction getFactory = nullptr;
    bool entered = false;
    // The reference returned by GetPluginFactory, released once in TearDown.
    IPluginFactory* factory = nullptr;
};

TEST_F (VstModule, FactoryNamesTheVendorWithoutUrlOrEmail)
{
    Steinberg::PFactoryInfo info{};
    ASSERT_EQ (factory->getFactoryInfo (&info), Steinberg::kResultOk);

    EXPECT_STREQ (info.vendor, "kostrel");
    EXPECT_STREQ (info.url, "");
    EXPECT_STREQ (info.email, "");
}

// One published class, checked three ways: raw bytes (laid out per platform), the four words FUID
// reads back, and the text FUID::toString writes (both the same on every platform).
struct ExpectedClass
{
    const char* role;
    ClassId id;
    Steinberg::uint32 words[4];
    const char* text; ///< the identifier as the SDK writes it, the same on every platform
    const char* category;
};

TEST_F (VstModule, PublishesTheComponentAndTheControllerUnderTheirIdentifiers)
{
    const ExpectedClass expected[] = {
        {"component", componentId, {0xABCDEF01, 0x9182FAEB, 0x4B76726F, 0x546F7661}, "ABCDEF019182FAEB4B76726F546F7661", "Audio Module Class"},
        {"controller", controllerId, {0xABCDEF01, 0x1234ABCD, 0x4B76726F, 0x546F7661}, "ABCDEF011234ABCD4B76726F546F7661", "Component Controller Class"},
    };

    // Exactly two classes, with the component at index 0 and the controller at index 1, as the
    // loop below expects.
    ASSERT_EQ (factory->countClasses(), 2);

    // FUnknownPtr queries the factory for IPluginFactory2; it is null when that interface is not
    // offered, and getClassInfo2 would then be unavailable.
    Steinberg::FUnknownPtr<IPluginFactory2> factory2 (factory);
    ASSERT_TRUE (factory2 != nullptr) << "the factory should offer the class details of IPluginFactory2";

    for (int index = 0; index < 2; ++index)
    {
        SCOPED_TRACE (expected[index].role);

        Steinberg::PClassInfo2 info{};
        ASSERT_EQ (factory2->getClassInfo2 (index, &info), Steinberg::kResultOk);

        EXPECT_EQ (hex (toClassId (info.cid)), hex (expected[index].id));

        // fromTUID reads the raw bytes in the platform's own layout, so the words must match the
        // same table everywhere.
        const auto id = Steinberg::FUID::fromTUID (info.cid);
        EXPECT_EQ (id.getLong1(), expected[index].words[0]);
        EXPECT_EQ (id.getLong2(), expected[index].words[1]);
        EXPECT_EQ (id.getLong3(), expected[index].words[2]);
        EXPECT_EQ (id.getLong4(), expected[index].words[3]);

        Steinberg::FUID::String text{};
        id.toString (text);
        EXPECT_STREQ (text, expected[index].text);

        EXPECT_STREQ (info.category, expected[index].category);
        EXPECT_STREQ (info.name, "TOVA");
        EXPECT_STREQ (info.subCategories, "Fx|Analyzer|EQ|Tools");
        EXPECT_STREQ (info.vendor, "kostrel");
        EXPECT_STREQ (info.version, "1.1.3");
        EXPECT_STREQ (info.sdkVersion, "VST 3.7.2");
        EXPECT_EQ (info.cardinality, Steinberg::PClassInfo::kManyInstances);

        // The plain getClassInfo must report the same identifier as getClassInfo2 for the same
        // index.
        Steinberg::PClassInfo plain{};
        ASSERT_EQ (factory->getClassInfo (index, &plain), Steinberg::kResultOk);
        EXPECT_EQ (hex (toClassId (plain.cid)), hex (expected[index].id));
    }
}

// Creates the component from its raw identifier, asks for IComponent, and checks that it names the
// controller identifier the factory publishes; release drops the reference createInstance
// returned.
TEST_F (VstModule, ComponentCreatedByItsIdentifierNamesTheControllerIdentifier)
{
    void* object = nullptr;
    // createInstance takes the identifier as a char pointer, so the 16 published bytes are passed
    // as they stand.
    ASSERT_EQ (factory->createInstance (reinterpret_cast<const char*> (componentId.data()),
                                        Steinberg::Vst::IComponent::iid, &object),
               Steinberg::kResultOk);
    ASSERT_NE (object, nullptr);

    auto* component = static_cast<Steinberg::Vst::IComponent*> (object);
    // A zero-filled TUID that getControllerClassId writes the controller's identifier into.
    Steinberg::TUID controller{};
    EXPECT_EQ (component->getControllerClassId (controller), Steinberg::kResultOk);
    EXPECT_EQ (hex (toClassId (controller)), hex (controllerId));
    component->release();
}
} // namespace
