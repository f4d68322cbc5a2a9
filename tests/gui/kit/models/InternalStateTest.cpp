/*
 * Tests the module tree that keeps editor state in ValueTrees and saves it in application
 * properties, the key-mapping auto-saver, and SavedTreeReader, which reads saved trees back.
 * InternalStateModul objects link to a parent module, with an InternalStateMasterModul at the
 * root. Changes are reported up to the master, which stores the tree as base64 text under its type
 * name in the user settings. SettingsFolder gives each test its own properties file. The reader
 * tests feed valid streams, hand-made malformed ones and randomly damaged ones, and expect an
 * invalid tree back each time.
 */
#include "support/MessageLoop.h"

#include "kit/models/InternalStateMasterModul.h"
#include "kit/models/KeyMappingAutoSaver.h"
#include "kit/models/SavedTreeReader.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
using kostrel::InternalStateMasterModul;
using kostrel::InternalStateModul;
namespace SavedTreeReader = kostrel::SavedTreeReader;

/** User settings in a folder of the test's own in the (test) home folder. ctest runs tests in
    parallel processes, so the name is unique to this one, and the folder shares no parent
    with the others that one of them could remove while another creates its own inside. */
struct SettingsFolder
{
    // A new Uuid in the folder name keeps parallel processes out of each other's files.
    SettingsFolder()
        : folder (juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                      .getChildFile ("kit-internal-state-test-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    ~SettingsFolder() { folder.deleteRecursively(); }

    /** Properties stored in this folder, opened afresh each time. */
    std::unique_ptr<juce::ApplicationProperties> openProperties() const
    {
        juce::PropertiesFile::Options options;
        options.applicationName = "KitStateTest";
        options.filenameSuffix = ".settings";
        options.folderName = folder.getFullPathName();
        // A negative value turns off timed saving, so the file is written only when save or
        // saveIfNeeded is called.
        options.millisecondsBeforeSaving = -1;

        auto properties = std::make_unique<juce::ApplicationProperties>();
        properties->setStorageParameters (options);
        return properties;
    }

    juce::File folder;
};

struct RecordingMaster : InternalStateMasterModul
{
    using InternalStateMasterModul::InternalStateMasterModul;

    void stateChanged (const juce::String& name) override
    {
        // Records the name before passing it to the base, so the master still saves.
        reports.add (name);
        InternalStateMasterModul::stateChanged (name);
    }

    juce::StringArray reports;
};

struct ModuleTree : ::testing::Test
{
    SettingsFolder settings;
    // Initialised after settings because it is declared after it, and openProperties needs the
    // folder.
    std::unique_ptr<juce::ApplicationProperties> properties = settings.openProperties();

    juce::String savedText() { return properties->getUserSettings()->getValue ("Editor"); }
};

//==============================================================================
TEST_F (ModuleTree, AChangeWithoutANameReachesTheMasterNamedAfterItsModule)
{
    RecordingMaster master (juce::ValueTree ("Editor"), *properties, 0);
    InternalStateModul panel (juce::ValueTree ("Panel"), &master);
    InternalStateModul list (juce::ValueTree ("List"), &panel);

    // An empty name is replaced by the reporting module's type, List; a given name passes up
    // through panel unchanged.
    list.stateChanged ({});
    list.stateChanged ("Sorting");

    EXPECT_EQ (master.reports, juce::StringArray ({"List", "Sorting"}));
    EXPECT_TRUE (master.isMaster());
    EXPECT_TRUE (savedText().isNotEmpty()) << "the master saves at a report";
}

TEST_F (ModuleTree, AModuleThatDoesNotWriteItsPropertiesStillWritesItsChildrenAndSubModules)
{
    juce::ValueTree state ("Panel");
    state.setProperty ("width", 300, nullptr);
    state.appendChild (juce::ValueTree ("Column"), nullptr);

    // With false, panel leaves out its own properties when writing: the target keeps height and
    // gets no width. The Column child and the List sub-module's state are still written.
    InternalStateModul panel (state, nullptr, false);
    juce::ValueTree listState ("List");
    listState.setProperty ("sorted", true, nullptr);
    InternalStateModul list (listState, &panel);

    juce::ValueTree target ("Panel");
    target.setProperty ("height", 200, nullptr);
    panel.writeTo (target);

    EXPECT_EQ ((int) target["height"], 200);
    EXPECT_FALSE (target.hasProperty ("width"));
    EXPECT_TRUE (target.getChildWithName ("Column").isValid());
    EXPECT_TRUE ((bool) target.getChildWithName ("List")["sorted"]);
}

TEST_F (ModuleTree, ModulesWriteTheirPropertiesOverTheTargets)
{
    juce::ValueTree state ("Panel");
    state.setProperty ("width", 300, nullptr);
    InternalStateModul panel (state, nullptr);

    juce::ValueTree target ("Panel");
    target.setProperty ("height", 200, nullptr);
    // Without the flag, the module's properties replace the target's: width is added and height,
    // which the module lacks, is removed.
    panel.writeTo (target);

    EXPECT_EQ ((int) target["width"], 300);
    EXPECT_FALSE (target.hasProperty ("height")) << "properties missing in the module are removed";
}

TEST_F (ModuleTree, ModulesSaveAndReadBackEquivalent)
{
    // Covers the value kinds the stream stores: double, non-ASCII UTF-8 text, nested arrays, int,
    // binary data, bool and a 64-bit int.
    const auto makeTree = [] (juce::ValueTree& editor, juce::ValueTree& panel, juce::ValueTree& list)
    {
        editor.setProperty ("zoom", 1.5, nullptr);
        editor.setProperty ("title", juce::String (juce::CharPointer_UTF8 ("Gr\xc3\xbc\xc3\x9f"
                                                                           "e")),
                            nullptr);
        juce::ValueTree recent ("Recent");
        recent.setProperty ("files", juce::Array<juce::var> ({"a.wav", 3, juce::var (juce::Array<juce::var> ({true}))}), nullptr);
        editor.appendChild (recent, nullptr);
        panel.setProperty ("width", 300, nullptr);
        panel.setProperty ("blob", juce::var (juce::MemoryBlock ("\x00\x01\x02", 3)), nullptr);
        list.setProperty ("sorted", true, nullptr);
        list.setProperty ("count", (juce::int64) 1 << 40, nullptr);
    };

    juce::ValueTree written;
    {
        juce::ValueTree editor ("Editor"), panel ("Panel"), list ("List");
        makeTree (editor, panel, list);
        InternalStateMasterModul master (editor, *properties, 0);
        InternalStateModul panelModule (panel, &master);
        InternalStateModul listModule (list, &panelModule);
        master.save();
        // Timed saving is off, so this is what writes the file.
        properties->saveIfNeeded();

        written = juce::ValueTree ("Editor");
        master.writeTo (written);
    }

    // A fresh ApplicationProperties reads the file from disk. The modules are built empty with the
    // same types and nesting, and restore fills them.
    auto reopened = settings.openProperties();
    InternalStateMasterModul master (juce::ValueTree ("Editor"), *reopened, 0);
    InternalStateModul panelModule (juce::ValueTree ("Panel"), &master);
    InternalStateModul listModule (juce::ValueTree ("List"), &panelModule);

    ASSERT_TRUE (master.restore());

    juce::ValueTree read ("Editor");
    master.writeTo (read);
    // isEquivalentTo compares types, properties and children in depth.
    EXPECT_TRUE (read.isEquivalentTo (written)) << read.toXmlString() << "\nexpected\n"
                                                << written.toXmlString();
    EXPECT_TRUE ((bool) listModule.getState()["sorted"]);
    EXPECT_EQ ((int) panelModule.getState()["width"], 300);
}

TEST_F (ModuleTree, ASubModuleHandsItsFinalStateToItsParent)
{
    InternalStateModul panel (juce::ValueTree ("Panel"), nullptr);
    {
        juce::ValueTree listState ("List");
        listState.setProperty ("sorted", true, nullptr);
        InternalStateModul list (listState, &panel);
        // While list lives, panel counts it as a child module.
        EXPECT_EQ (panel.getNumChildren(), 1);
    }

    // When list is destroyed it leaves panel, and its final state stays as a List child of panel's
    // tree.
    EXPECT_EQ (panel.getNumChildren(), 0);
    EXPECT_TRUE ((bool) panel.getState().getChildWithName ("List")["sorted"]);
}

TEST_F (ModuleTree, SubModulesOutliveTheirParentWithoutReportingToIt)
{
    auto panel = std::make_unique<RecordingMaster> (juce::ValueTree ("Editor"), *properties, 0);
    auto list = std::make_unique<InternalStateModul> (juce::ValueTree ("List"), panel.get());
    auto item = std::make_unique<InternalStateModul> (juce::ValueTree ("Item"), list.get());

    list.reset();
    // Destroying list cleared the parent of item, so the calls below reach no destroyed object.
    EXPECT_EQ (item->getParent(), nullptr);
    item->stateChanged ({}); // would reach the destroyed module

    auto orphan = std::make_unique<InternalStateModul> (juce::ValueTree ("Orphan"), panel.get());
    panel.reset();
    EXPECT_EQ (orphan->getParent(), nullptr);
    orphan->stateChanged ("late");
    orphan.reset(); // would tell the destroyed master that it goes
}

TEST_F (ModuleTree, TheTimerSavesWithoutAnApplicationObject)
{
    // No JUCEApplication exists in this test process; the timer's save must work without one. The
    // callback is called directly instead of waiting for the timer.
    ASSERT_EQ (juce::JUCEApplicationBase::getInstance(), nullptr);
    InternalStateMasterModul master (juce::ValueTree ("Editor"), *properties, 0);
    master.getState().setProperty ("zoom", 2, nullptr);

    master.timerCallback();

    // The saved text decodes to a tree that holds the new zoom.
    const auto saved = SavedTreeReader::readTreeFromBase64 (savedText());
    EXPECT_EQ ((int) saved["zoom"], 2);
}

TEST (ModuleTreeWithoutSettings, StoresNothingAndRaisesNoError)
{
    juce::ApplicationProperties unconfigured; // no storage parameters: no settings file

    // Without a settings file, a report and a restore run quietly: restore returns false and no
    // user settings are created.
    InternalStateMasterModul master (juce::ValueTree ("Editor"), unconfigured, 0);
    master.stateChanged ({});
    EXPECT_FALSE (master.restore());
    EXPECT_EQ (unconfigured.getUserSettings(), nullptr);
}

//==============================================================================
struct KeyMappings : ::testing::Test
{
    KeyMappings()
    {
        // Registers command 1 with no default keys, so any key added to it is a difference from
        // the defaults.
        juce::ApplicationCommandInfo info (1);
        info.shortName = "Open";
        commands.registerCommand (info);
    }

    juce::ApplicationCommandManager commands;
    SettingsFolder settings;
};

TEST_F (KeyMappings, ChangesAreSavedAsTheirDifferencesFromTheDefaults)
{
    auto properties = settings.openProperties();
    kostrel::KeyMappingAutoSaver saver (*commands.getKeyMappings(), *properties);

    commands.getKeyMappings()->addKeyPress (1, juce::KeyPress ('o', juce::ModifierKeys::commandModifier, 0));
    // The saver writes from the message loop, not inside addKeyPress, so the loop runs until the
    // entry appears or the test fails.
    ASSERT_TRUE (tova::test::runMessageLoopUntil ([&]
                                                  { return properties->getUserSettings()->containsKey ("KeyMapping"); }));

    const auto xml = properties->getUserSettings()->getXmlValue ("KeyMapping");
    ASSERT_NE (xml, nullptr);
    // Only the one added key is stored.
    EXPECT_EQ (xml->getNumChildElements(), 1);
    EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("key"), juce::KeyPress ('o', juce::ModifierKeys::commandModifier, 0).getTextDescription());
}

TEST_F (KeyMappings, WithoutUserSettingsNothingIsStored)
{
    juce::ApplicationProperties unconfigured;
    kostrel::KeyMappingAutoSaver saver (*commands.getKeyMappings(), unconfigured);

    commands.getKeyMappings()->addKeyPress (1, juce::KeyPress ('o', juce::ModifierKeys::commandModifier, 0));
    // Runs the loop for a while so that any pending save would take place.
    tova::test::runMessageLoopFor (50);

    EXPECT_EQ (unconfigured.getUserSettings(), nullptr);
}

//==============================================================================
juce::MemoryBlock bytesOf (std::initializer_list<int> values)
{
    juce::MemoryBlock block;

    for (auto v : values)
        block.append (&v, 1); // little-endian: the low byte

    return block;
}

// JUCE's own stream of the tree, which the reader must accept.
juce::MemoryBlock streamOf (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

// Covers double, text, nested arrays, int, 64-bit int, bool, a void property and an empty child.
juce::ValueTree sampleTree()
{
    juce::ValueTree tree ("Editor");
    tree.setProperty ("zoom", 1.5, nullptr);
    tree.setProperty ("name", "main", nullptr);
    tree.setProperty ("list", juce::Array<juce::var> ({1, "two", juce::var (juce::Array<juce::var> ({3.0}))}), nullptr);
    juce::ValueTree child ("Panel");
    child.setProperty ("width", 300, nullptr);
    child.setProperty ("big", (juce::int64) 1 << 40, nullptr);
    child.setProperty ("on", true, nullptr);
    child.setProperty ("nothing", juce::var::undefined(), nullptr);
    tree.appendChild (child, nullptr);
    tree.appendChild (juce::ValueTree ("Empty"), nullptr);
    return tree;
}

TEST (SavedTreeReader, ReadsWhatJuceWrites)
{
    const auto tree = sampleTree();
    const auto bytes = streamOf (tree);

    const auto read = SavedTreeReader::readTree (bytes.getData(), bytes.getSize());
    EXPECT_TRUE (read.isEquivalentTo (tree)) << read.toXmlString();

    // JUCE's base64 text of the same bytes must read back to the same tree.
    const auto viaText = SavedTreeReader::readTreeFromBase64 (bytes.toBase64Encoding());
    EXPECT_TRUE (viaText.isEquivalentTo (tree));
}

struct HostileCase
{
    const char* name;
    juce::MemoryBlock bytes;
};

void PrintTo (const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileStream : public ::testing::TestWithParam<HostileCase>
{
};

TEST_P (HostileStream, GivesAnInvalidTree)
{
    const auto& bytes = GetParam().bytes;
    // Both the raw path and the base64 path must give an invalid tree.
    EXPECT_FALSE (SavedTreeReader::readTree (bytes.getData(), bytes.getSize()).isValid());
    EXPECT_FALSE (SavedTreeReader::readTreeFromBase64 (bytes.toBase64Encoding()).isValid());
}

juce::MemoryBlock deeplyNested (int depth)
{
    // A stream grows its storage geometrically; appending to a block copies it every time,
    // which at this depth costs seconds and gigabytes under the address sanitizer.
    juce::MemoryOutputStream out;

    // Each of 100000 levels promises one child, and the last one's child never comes.
    for (int i = 0; i < depth; ++i)
        out.write ("T\0\0\1\1", 5); // type "T", no properties, one child

    return out.getMemoryBlock();
}

juce::MemoryBlock nestedArrays (int depth)
{
    juce::MemoryOutputStream out;
    out.writeString ("T");
    out.writeCompressedInt (1);
    out.writeString ("p");

    // Each level claims more values than it holds, so no count is ever met.
    for (int i = 0; i < depth; ++i)
    {
        out.writeCompressedInt (100); // a size that the innermost values cannot honour
        out.writeByte (7);
        out.writeCompressedInt (1);
    }

    return out.getMemoryBlock();
}

// Besides the hand-made bytes, an empty block, the stream of an invalid tree, and the two deep
// streams must each give an invalid tree.
INSTANTIATE_TEST_SUITE_P (
    Cases, HostileStream,
    ::testing::Values (
        HostileCase{"empty", {}},
        HostileCase{"invalidTree", streamOf (juce::ValueTree())},
        HostileCase{"hugeChildCount", bytesOf ({'T', 0, 0, 4, 0xff, 0xff, 0xff, 0x7f})},
        HostileCase{"negativePropertyCount", bytesOf ({'T', 0, 0x81, 1, 0})},
        HostileCase{"hugeArrayCount", bytesOf ({'T', 0, 1, 'p', 0, 6, 7, 4, 0xff, 0xff, 0xff, 0x7f, 0})},
        HostileCase{"hugeBinarySize", bytesOf ({'T', 0, 1, 'p', 0, 4, 0xff, 0xff, 0xff, 0x7f, 8, 0})},
        HostileCase{"oversizedCompressedInt", bytesOf ({'T', 0, 5, 1, 1, 1, 1, 1, 0})},
        HostileCase{"unknownMarker", bytesOf ({'T', 0, 1, 'p', 0, 1, 42, 0})},
        HostileCase{"emptyPropertyName", bytesOf ({'T', 0, 1, 0, 0, 0})},
        HostileCase{"textWithoutEnd", bytesOf ({'T', 'T', 'T'})},
        HostileCase{"notUtf8", bytesOf ({0xff, 0xfe, 0, 0, 0})},
        HostileCase{"intOfWrongSize", bytesOf ({'T', 0, 1, 'p', 0, 3, 1, 0, 0, 0})},
        HostileCase{"trailingBytes", bytesOf ({'T', 0, 0, 0, 'x'})},
        HostileCase{"deepTrees", deeplyNested (100000)},
        HostileCase{"deepArrays", nestedArrays (100000)}),
    [] (const ::testing::TestParamInfo<HostileCase>& testCase)
    { return std::string (testCase.param.name); });

TEST (SavedTreeReader, RefusesBase64TextsThatLieAboutTheirSize)
{
    const auto good = streamOf (sampleTree()).toBase64Encoding();
    // JUCE's base64 text is a byte count, a dot and the data; only the data part is kept.
    const auto body = good.fromFirstOccurrenceOf (".", false, false);

    // The count must be a plain number that is not negative and fits. A negative count, a huge
    // count, an overflowing count, a missing count, a missing dot, bad characters and empty text
    // are all refused.
    for (const auto& text : {"-5." + body, "2000000000." + body, "99999999999999999999." + body, "." + body, "12" + body,
                             juce::String ("7.ab$%"), juce::String()})
    {
        juce::MemoryBlock block;
        EXPECT_FALSE (SavedTreeReader::decodeBase64 (text, block)) << text;
        EXPECT_FALSE (SavedTreeReader::readTreeFromBase64 (text).isValid());
    }
}

/** Random texts, and saved values with flipped bits or cut short: whatever comes back, the
    reader returns (the sanitizers watch the way there). */
TEST (SavedTreeReader, SurvivesRandomAndDamagedInput)
{
    // A fixed seed makes every run damage the input in the same way.
    std::mt19937 random (20261212);
    const auto original = streamOf (sampleTree());
    const auto originalText = original.toBase64Encoding();

    for (int round = 0; round < 3000; ++round)
    {
        juce::MemoryBlock damaged (original);
        // Flips one bit in each of 1 to 4 randomly chosen bytes.
        const auto flips = 1 + (int) (random() % 4);

        for (int f = 0; f < flips; ++f)
            damaged[(int) (random() % damaged.getSize())] ^= (char) (1 << (random() % 8));

        // Every third round also cuts the data to a random shorter length, possibly zero.
        if (round % 3 == 0)
            damaged.setSize (random() % damaged.getSize());

        (void) SavedTreeReader::readTree (damaged.getData(), damaged.getSize());
        (void) SavedTreeReader::readTreeFromBase64 (damaged.toBase64Encoding());

        auto text = originalText;

        // Even rounds cut the text short; odd rounds replace one character with a printable one.
        if (round % 2 == 0)
            text = text.substring (0, (int) (random() % (unsigned) text.length()));
        else
            text = text.replaceSection ((int) (random() % (unsigned) text.length()), 1, juce::String::charToString ((juce::juce_wchar) (33 + random() % 90)));

        (void) SavedTreeReader::readTreeFromBase64 (text);

        juce::String noise;

        // Builds up to 39 random printable characters.
        for (auto n = random() % 40; n > 0; --n)
            noise << juce::String::charToString ((juce::juce_wchar) (32 + random() % 95));

        (void) SavedTreeReader::readTreeFromBase64 (noise);
    }

    // Reaching this line without a crash is the test.
    SUCCEED();
}

TEST_F (ModuleTree, AGarbledSavedValueLeavesTheModulesAsTheyAre)
{
    InternalStateMasterModul master (juce::ValueTree ("Editor"), *properties, 0);
    master.getState().setProperty ("zoom", 2, nullptr);

    // Each value is saved under the master's key. A bad size, non-base64 text, a valid tree of
    // another type and hand-made bytes must each make restore return false and leave zoom at 2.
    for (const auto& garbage : {juce::String ("-1.AAAA"), juce::String ("4000000000.AB"), juce::String ("not saved data"),
                                streamOf (juce::ValueTree ("Other")).toBase64Encoding(), bytesOf ({'E', 'd', 'i', 't', 'o', 'r', 0, 0, 4, 0xff, 0xff, 0xff, 0x7f}).toBase64Encoding()})
    {
        properties->getUserSettings()->setValue ("Editor", garbage);
        EXPECT_FALSE (master.restore()) << garbage;
        EXPECT_EQ ((int) master.getState()["zoom"], 2);
    }
}
} // namespace
