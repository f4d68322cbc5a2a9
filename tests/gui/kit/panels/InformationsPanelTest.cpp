#include "PanelTestSupport.h"
#include "support/BareProcessor.h"
#include "support/MessageLoop.h"
#include "support/Pixels.h"
#include "support/StandInOpener.h"
#include "support/WidgetFixtures.h"

#include "kit/lookandfeel/kosLookAndFeel.h"
#include "kit/panels/BasePeer.h"
#include "kit/panels/Dialog.h"
#include "kit/panels/InformationsPanel.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using kostrel::Dialog;
using kostrel::InformationsPanel;
using tova::test::DesktopWindow;
using tova::test::runMessageLoopUntil;

/** Makes the process look like a plug-in (no JUCE application) while it lives. */
class AsPlugin
{
public:
    // JUCE counts the process as a standalone app only while createInstance is non-null, so
    // clearing it for this object's lifetime sends the panel down its plug-in path. The destructor
    // puts the saved pointer back, so later tests see the process as it was.
    AsPlugin()
        : saved (juce::JUCEApplicationBase::createInstance)
    {
        juce::JUCEApplicationBase::createInstance = nullptr;
    }

    ~AsPlugin() { juce::JUCEApplicationBase::createInstance = saved; }

private:
    // The creator that was in place before this object, restored on destruction.
    juce::JUCEApplicationBase::CreateInstanceFunction saved;
};

using SilentProcessor = tova::test::BareProcessor;

// JUCE applies the type set by setTypeOfNextNewPlugin to the next processor it constructs.
// Resetting the type to undefined straight after keeps later processors from inheriting it.
std::unique_ptr<SilentProcessor> makeProcessor (juce::AudioProcessor::WrapperType type)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    auto processor = std::make_unique<SilentProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

// Collects attribute names in the element's own order, so one joined string checks both which
// attributes exist and their sequence.
juce::StringArray attributeNames (const juce::XmlElement& element)
{
    juce::StringArray names;
    for (int i = 0; i < element.getNumAttributes(); ++i)
        names.add (element.getAttributeName (i));
    return names;
}

//==============================================================================
TEST (SystemInformation, StandaloneReportInOrder)
{
    // A null processor with no AsPlugin guard gives the standalone report, which ends at
    // ProductWrapper with no host attributes.
    const auto report = InformationsPanel::getSystemInformation ("TOVA", "1.1.3", nullptr);

    // The declaration and its CRLF ending are checked on the raw text because the parsed element
    // does not keep the declaration.
    EXPECT_TRUE (report.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << report;
    const auto xml = juce::parseXML (report);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "SystemInfo");
    EXPECT_EQ (attributeNames (*xml).joinIntoString (" "),
               "JuceVersion OSType OSBuild CPUVendor NumCPUs CPUSpeed ProductBuild ProductName ProductVersion "
               "ProductWrapper");
    EXPECT_EQ (xml->getStringAttribute ("JuceVersion"), juce::SystemStats::getJUCEVersion());
    EXPECT_EQ (xml->getStringAttribute ("OSType"), "Unknown OS");
    EXPECT_EQ (xml->getStringAttribute ("OSBuild"), "x64");
    // Only the vendor string's length, 12 characters, is compared, not its content.
    EXPECT_EQ (xml->getStringAttribute ("CPUVendor").length(), 12);
    EXPECT_EQ (xml->getIntAttribute ("NumCPUs"), juce::SystemStats::getNumCpus());
    EXPECT_EQ (xml->getStringAttribute ("ProductBuild"), "x64");
    EXPECT_EQ (xml->getStringAttribute ("ProductName"), "TOVA");
    EXPECT_EQ (xml->getStringAttribute ("ProductVersion"), "1.1.3");
    EXPECT_EQ (xml->getStringAttribute ("ProductWrapper"), "Standalone");
}

// One row of the plug-in report table: the wrapper type set on the processor and the
// PluginWrapperType text the report must carry for it.
struct WrapperCase
{
    juce::AudioProcessor::WrapperType type;
    const char* name;
};

// Lets gtest print a row by its expected name instead of raw bytes.
void PrintTo (const WrapperCase& c, std::ostream* os) { *os << c.name; }

class PluginReport : public ::testing::TestWithParam<WrapperCase>
{
};

TEST_P (PluginReport, NamesTheWrapperAndTheHost)
{
    // The processor is made before AsPlugin. The report is taken inside the inner scope, so
    // standalone mode is back before the assertions run.
    auto processor = makeProcessor (GetParam().type);
    juce::String report;
    {
        AsPlugin asPlugin;
        report = InformationsPanel::getSystemInformation ("TOVA", "1.1.3", processor.get());
    }

    const auto xml = juce::parseXML (report);
    ASSERT_NE (xml, nullptr);
    // endsWith fixes only the tail of the order: in plug-in mode the three host attributes follow
    // ProductWrapper.
    EXPECT_TRUE (attributeNames (*xml).joinIntoString (" ").endsWith (
        "ProductWrapper PluginWrapperType HostType HostPath"));
    EXPECT_EQ (xml->getStringAttribute ("ProductWrapper"), "Plugin");
    EXPECT_EQ (xml->getStringAttribute ("PluginWrapperType"), GetParam().name);
    EXPECT_EQ (xml->getStringAttribute ("HostType"), juce::PluginHostType().getHostDescription());
    EXPECT_EQ (xml->getStringAttribute ("HostPath"),
               juce::File::getSpecialLocation (juce::File::hostApplicationPath).getFullPathName());
}

// Test names come from the numeric wrapper code rather than the expected name, because two rows
// expect "Undefined" and gtest needs distinct names.
INSTANTIATE_TEST_SUITE_P (SystemInformation, PluginReport,
                          ::testing::Values (WrapperCase{juce::AudioProcessor::wrapperType_Undefined, "Undefined"},
                                             WrapperCase{juce::AudioProcessor::wrapperType_VST, "VST"},
                                             WrapperCase{juce::AudioProcessor::wrapperType_VST3, "VST3"},
                                             WrapperCase{juce::AudioProcessor::wrapperType_AudioUnit, "AudioUnit"},
                                             WrapperCase{juce::AudioProcessor::wrapperType_AudioUnitv3, "RTAS"},
                                             WrapperCase{juce::AudioProcessor::wrapperType_AAX, "AAX"},
                                             WrapperCase{juce::AudioProcessor::wrapperType_Standalone, "Standalone"},
                                             WrapperCase{juce::AudioProcessor::wrapperType_LV2, "Undefined"}),
                          [] (const auto& testInfo)
                          { return "Code" + std::to_string ((int) testInfo.param.type); });

// Without a processor the plug-in report still describes the host but carries no
// PluginWrapperType.
TEST (SystemInformation, PluginWithoutProcessorHasNoWrapperType)
{
    AsPlugin asPlugin;
    const auto xml = juce::parseXML (InformationsPanel::getSystemInformation ("TOVA", "1.1.3", nullptr));
    ASSERT_NE (xml, nullptr);
    EXPECT_FALSE (xml->hasAttribute ("PluginWrapperType"));
    EXPECT_TRUE (xml->hasAttribute ("HostType"));
}

TEST (SystemInformation, WrapperAndSystemNames)
{
    // Codes outside the named range, here -1 and 7, fall back to "Undefined".
    EXPECT_EQ (InformationsPanel::getWrapperTypeName (4), "RTAS");
    EXPECT_EQ (InformationsPanel::getWrapperTypeName (-1), "Undefined");
    EXPECT_EQ (InformationsPanel::getWrapperTypeName (7), "Undefined");

    const char* const windows[] = {"Windows 2000", "Windows XP", "Windows Vista", "Windows 7",
                                   "Windows 8.0", "Windows 8.1", "Windows 10", "Windows 11"};
    // Codes 513 to 520 map in order onto the eight Windows names, so code 516 gives windows[3],
    // "Windows 7". The codes just below and above that range, plus 0 and 0x2000, all give "Unknown
    // OS".
    for (int code = 513; code <= 520; ++code)
        EXPECT_EQ (InformationsPanel::getOperatingSystemName (code), windows[code - 513]) << code;

    for (auto code : {0, 512, 521, 0x2000})
        EXPECT_EQ (InformationsPanel::getOperatingSystemName (code), "Unknown OS") << code;
}

TEST (SystemInformation, CopiedReportIsReadBack)
{
    // The copy must succeed and leave on the clipboard exactly the text a second call with the
    // same arguments builds.
    EXPECT_TRUE (InformationsPanel::copySystemInformationToClipboard ("TOVA", "1.1.3", nullptr));
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(),
               InformationsPanel::getSystemInformation ("TOVA", "1.1.3", nullptr));
}

//==============================================================================
/** The information panel in a window on the (Xvfb) desktop. */
class InfoPanel : public ::testing::Test
{
protected:
    // Runs pending asynchronous calls for 30 ms before the members are destroyed, so callbacks
    // posted during a test still find the window and the opener alive.
    void TearDown() override { tova::test::runMessageLoopFor (30); }

    /** The message box or dialog that the panel shows inside itself. */
    static Dialog* dialogIn (juce::Component& panel) { return tova::test::findComponent<Dialog> (&panel, "Dialog"); }

    // Finds a dialog button by component ID, which addButton sets to the button's result as text.
    // Gives null when no child has that ID.
    static juce::Button* buttonWithResult (juce::Component& dialog, int result)
    {
        return dynamic_cast<juce::Button*> (dialog.findChildWithID (juce::String (result)));
    }

    /** What the panel opened, once every opener has ended: one entry per run, its one argument. */
    juce::StringArray opened() const
    {
        juce::StringArray targets;

        // A run with one argument is listed as that argument. Any other count is joined inside
        // angle brackets, so a mismatch prints every argument.
        for (const auto& run : opener.getRunsOnceEnded())
            targets.add (run.arguments.size() == 1 ? run.arguments[0] : "<" + run.arguments.joinIntoString ("|") + ">");

        return targets;
    }

    /** Clicks "copy" inside the panel's modal loop, answers the box that reports it and
        closes the panel; returns the box's message. */
    static juce::String copyAndReadTheBox (InformationsPanel& panel)
    {
        juce::String message;
        // When the panel shows its result box, the watcher records the text and presses the
        // result-1 button. Fifty ms later it closes the panel with 3, so runModal returns a value
        // unique to this path.
        tova::test::WhenFound readBox ([&]
                                       { return dialogIn (panel); },
                                       [&] (juce::Component& box)
                                       {
                                           message = static_cast<Dialog&> (box).getMessage().getText();
                                           buttonWithResult (box, 1)->triggerClick();
                                           juce::Timer::callAfterDelay (50, [&panel]
                                                                        { panel.closeWithResult (3); });
                                       });
        // The click is queued rather than made directly, so it runs inside the modal loop started
        // below.
        juce::MessageManager::callAsync ([&panel]
                                         { panel.getCopySystemInfoButton().triggerClick(); });

        EXPECT_EQ (panel.runModal(), 3);
        return message;
    }

    DesktopWindow window{{100, 100, 600, 500}};
    // Records each open request the panel makes, so opened() can list them after they end.
    tova::test::StandInOpener opener;
};

TEST_F (InfoPanel, ButtonsShareTheirAreaInFourRows)
{
    InformationsPanel panel ("TOVA", "1.1.3", nullptr);
    panel.setSize (400, 380);
    // Area (30, 110, 340, 170): rows of 42, the last 44 high; 21-pixel buttons centred in them.
    EXPECT_EQ (panel.getManualButton().getBounds(), juce::Rectangle<int> (30, 120, 340, 21));
    // Each button sits (row height − 21)/2 below its row top, rounded down: row 1 at 110+10=120,
    // row 2 at 152+10=162, row 3 at 194+10=204, and the 44-high last row at 236+11=247.
    EXPECT_EQ (panel.getWebsiteButton().getBounds(), juce::Rectangle<int> (30, 162, 340, 21));
    EXPECT_EQ (panel.getCopySystemInfoButton().getBounds(), juce::Rectangle<int> (30, 204, 340, 21));
    EXPECT_EQ (panel.getCloseButton().getBounds(), juce::Rectangle<int> (30, 247, 340, 21));
    // The background covers the panel's whole local area.
    EXPECT_EQ (panel.getBackground().getBounds(), panel.getLocalBounds());
}

TEST_F (InfoPanel, WebsiteWithoutLinksOpensTheBuiltInAddressAndCloses)
{
    InformationsPanel panel ("TOVA", "1.1.3", &window);
    const tova::test::CloseLater safety (panel, -99);
    juce::MessageManager::callAsync ([&panel]
                                     { panel.getWebsiteButton().triggerClick(); });

    // A result of 0 means the website click itself closed the panel after asking the opener for
    // the built-in address.
    EXPECT_EQ (panel.runModal(), 0);
    EXPECT_EQ (opened(), juce::StringArray (InformationsPanel::builtInAddress));
}

TEST_F (InfoPanel, WebsiteFromTheKitLinks)
{
    kostrel::kosLookAndFeel lookAndFeel;
    // Of the five product links, these tests use the third as website, the fourth as manual path
    // and the fifth as download; only the website is set here.
    lookAndFeel.setProductLinks ({"", "", "https://example.invalid/site", "", ""});
    window.setLookAndFeel (&lookAndFeel);
    {
        // The panel lives in its own scope so it is gone before the look and feel is detached, and
        // detaching happens before the local look and feel is destroyed.
        InformationsPanel panel ("TOVA", "1.1.3", &window);
        const tova::test::CloseLater safety (panel, -99);
        juce::MessageManager::callAsync ([&panel]
                                         { panel.getWebsiteButton().triggerClick(); });
        EXPECT_EQ (panel.runModal(), 0);
    }
    window.setLookAndFeel (nullptr);
    EXPECT_EQ (opened(), juce::StringArray ("https://example.invalid/site"));
}

TEST_F (InfoPanel, ExistingManualOpensWithoutTheDialog)
{
    const auto manual = juce::File::createTempFile (".pdf");
    ASSERT_TRUE (manual.replaceWithText ("manual"));
    kostrel::kosLookAndFeel lookAndFeel;
    lookAndFeel.setProductLinks ({"", "", "", manual.getFullPathName(), ""});
    window.setLookAndFeel (&lookAndFeel);
    {
        InformationsPanel panel ("TOVA", "1.1.3", &window);
        const tova::test::CloseLater safety (panel, -99);
        juce::MessageManager::callAsync ([&panel]
                                         { panel.getManualButton().triggerClick(); });
        EXPECT_EQ (panel.runModal(), 0);
        // An existing manual opens straight away, so no Dialog appears inside the panel.
        EXPECT_EQ (dialogIn (panel), nullptr);
    }
    window.setLookAndFeel (nullptr);
    manual.deleteFile();
    // The opener receives the manual's full path as its single argument.
    EXPECT_EQ (opened(), juce::StringArray (manual.getFullPathName()));
}

/** A manual link that cannot be opened, and whether an opener is there to try. */
struct UnopenableManual
{
    const char* name;
    const char* file; ///< made in the opener's folder; nullptr: a path to nothing
    // Whether the created file gets execute permission.
    bool executable;
    bool openerMissing;
};

void PrintTo (const UnopenableManual& c, std::ostream* os) { *os << c.name; }

class InfoPanelManual : public InfoPanel, public ::testing::WithParamInterface<UnopenableManual>
{
};

TEST_P (InfoPanelManual, ShowsTheDialogAndCancelKeepsThePanel)
{
    const auto& c = GetParam();
    // The default path names a folder that does not exist, which is the missing-file row.
    auto manual = juce::File ("/no/such/folder/manual.pdf");

    if (c.file != nullptr)
    {
        manual = opener.getFolder().getChildFile (c.file);
        ASSERT_TRUE (manual.replaceWithText ("manual"));
        // The executable row turns the permission on; the noOpener row turns it off, so only the
        // missing opener makes that file unopenable.
        ASSERT_TRUE (manual.setExecutePermission (c.executable));
    }

    // Held in an optional so it exists only for the noOpener row and can be reset before opened()
    // is read.
    std::optional<tova::test::StandInOpener> noOpener;
    if (c.openerMissing)
        noOpener.emplace (tova::test::StandInOpener::Kind::missing);

    kostrel::kosLookAndFeel lookAndFeel;
    // The download link is set while the website slot stays empty.
    lookAndFeel.setProductLinks ({"", "", "", manual.getFullPathName(), "https://example.invalid/download"});
    window.setLookAndFeel (&lookAndFeel);
    {
        InformationsPanel panel ("TOVA", "1.1.3", &window);
        const tova::test::CloseLater safety (panel, -99);
        juce::String title;
        bool panelOpenAfterCancel = false;

        // First watcher: records the dialog's title and presses Cancel, result 0.
        tova::test::WhenFound cancel ([&]
                                      { return dialogIn (panel); },
                                      [&] (juce::Component& dialog)
                                      {
                                          title = static_cast<Dialog&> (dialog).getTitle().getText();
                                          buttonWithResult (dialog, 0)->triggerClick();
                                      });
        // The second watcher fires only after Cancel has run and the dialog has left the panel. It
        // then checks that the panel is still modal and closes it with 5.
        tova::test::WhenFound closeAfterwards ([&]() -> juce::Component*
                                               { return cancel.hasRun() && dialogIn (panel) == nullptr ? &panel : nullptr; },
                                               [&] (juce::Component&)
                                               {
                                                   panelOpenAfterCancel = panel.isCurrentlyModal (false);
                                                   panel.closeWithResult (5);
                                               });
        juce::MessageManager::callAsync ([&panel]
                                         { panel.getManualButton().triggerClick(); });

        // A result of 5 shows the panel stayed open until the second watcher closed it, rather
        // than closing itself after Cancel.
        EXPECT_EQ (panel.runModal(), 5);
        EXPECT_EQ (title, "Open user manual");
        EXPECT_TRUE (panelOpenAfterCancel);
    }
    window.setLookAndFeel (nullptr);
    noOpener.reset();
    // No row opens anything: the manual could not be opened, and Cancel skipped the website.
    EXPECT_TRUE (opened().isEmpty());
}

// Rows are a path to nothing, an existing executable file, and a plain file with no opener; test
// names come from the name field.
INSTANTIATE_TEST_SUITE_P (Manuals, InfoPanelManual,
                          ::testing::Values (UnopenableManual{"missing", nullptr, false, false},
                                             UnopenableManual{"executable", "manual.pdf", true, false},
                                             UnopenableManual{"noOpener", "manual.pdf", false, true}),
                          [] (const auto& row)
                          { return std::string (row.param.name); });

// An opener that cannot be started leaves the panel as it was, for another try.
TEST_F (InfoPanel, WebsiteWithoutAnOpenerKeepsThePanel)
{
    tova::test::StandInOpener noOpener (tova::test::StandInOpener::Kind::missing);
    InformationsPanel panel ("TOVA", "1.1.3", &window);
    const tova::test::CloseLater safety (panel, -99);

    // The click is delivered before the close that it posts behind itself, which closes the
    // panel only when the click left it open.
    juce::MessageManager::callAsync ([&panel]
                                     {
                                         panel.getWebsiteButton().triggerClick();
                                         // Queued from inside the click, this check runs after the
                                         // click's own work. It closes with 7 only while the panel
                                         // is still modal, so any other result means the click
                                         // closed it.
                                         juce::MessageManager::callAsync ([&panel]
                                                                          {
                                                                              if (panel.isCurrentlyModal (false))
                                                                                  panel.closeWithResult (7);
                                                                          }); });

    EXPECT_EQ (panel.runModal(), 7);
}

// Without a download link, "Open website" used to do nothing though the message names the site.
TEST_F (InfoPanel, OpenWebsiteWithoutLinksOpensTheBuiltInAddress)
{
    InformationsPanel panel ("TOVA", "1.1.3", &window);
    const tova::test::CloseLater safety (panel, -99);
    // With no manual link the click shows the dialog. Its result-1 button opens the website, which
    // with no links is the built-in address, and the panel then closes with 0.
    tova::test::WhenFound openWebsite ([&]
                                       { return dialogIn (panel); },
                                       [&] (juce::Component& dialog)
                                       { buttonWithResult (dialog, 1)->triggerClick(); });
    juce::MessageManager::callAsync ([&panel]
                                     { panel.getManualButton().triggerClick(); });

    EXPECT_EQ (panel.runModal(), 0);
    EXPECT_EQ (opened(), juce::StringArray (InformationsPanel::builtInAddress));
}

TEST_F (InfoPanel, CopyWithoutMainWindowShowsTheFailureBox)
{
    InformationsPanel panel ("TOVA", "1.1.3", &window);
    const tova::test::CloseLater safety (panel, -99);
    // A known clipboard value shows that the failed copy left the clipboard untouched.
    juce::SystemClipboard::copyTextToClipboard ("before");

    EXPECT_EQ (copyAndReadTheBox (panel), "System information could not be copied to clipboard.");
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), "before");
}

TEST_F (InfoPanel, CopyOverTheMainWindowReportsItsPlugin)
{
    // Stands in for an editor that is also a BasePeer. The copied report is expected to name the
    // wrapper of the processor this content returns.
    struct MainContent : juce::Component, kostrel::BasePeer
    {
        juce::AudioProcessor* getProcessor() const override { return processor; }
        juce::AudioProcessor* processor = nullptr;
    } content;

    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    content.processor = processor.get();
    content.setSize (400, 300);
    // A second desktop window holds the content, separate from the fixture window the panel is
    // shown over.
    juce::ResizableWindow mainWindow ("main", true);
    mainWindow.setContentNonOwned (&content, true);
    mainWindow.setTopLeftPosition (150, 150);
    mainWindow.setVisible (true);

    InformationsPanel panel ("TOVA", "1.1.3", &window);
    const tova::test::CloseLater safety (panel, -99);

    // Plug-in mode is needed for PluginWrapperType to appear in the copied report.
    AsPlugin asPlugin;
    EXPECT_EQ (copyAndReadTheBox (panel), "System information was copied to clipboard.");
    const auto xml = juce::parseXML (juce::SystemClipboard::getTextFromClipboard());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("PluginWrapperType"), "VST3");
}

// The panel used to be read after the dialog's loop even when it had been deleted meanwhile.
TEST_F (InfoPanel, PanelDeletedWhileItsDialogRuns)
{
    // Made with no attach target: show() attaches it to the fixture window, and it is later
    // deleted by the panel code, which the SafePointer observes.
    juce::Component::SafePointer<InformationsPanel> panel (new InformationsPanel ("TOVA", "1.1.3", nullptr));
    panel->show();
    ASSERT_EQ (panel->getAttachedComponent(), &window);

    // Hiding the attached window while the manual dialog is up deletes the panel. The watcher's
    // search returns null once the pointer is cleared.
    tova::test::WhenFound hideWindow ([&]() -> juce::Component*
                                      { return panel != nullptr ? dialogIn (*panel) : nullptr; },
                                      [&] (juce::Component&)
                                      { window.setVisible (false); });
    panel->getManualButton().triggerClick();

    // The loop runs until the panel is gone; nothing is opened because the dialog never got an
    // answer.
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return panel == nullptr; }));
    EXPECT_TRUE (hideWindow.hasRun());
    EXPECT_TRUE (opened().isEmpty());
}

TEST_F (InfoPanel, PictureWithTheKitLookAndFeel)
{
    kostrel::kosLookAndFeel lookAndFeel;
    juce::Image frame (juce::Image::ARGB, 120, 60, true);
    frame.clear (frame.getBounds(), juce::Colours::steelblue);
    // A single steelblue frame of 120 by 60 pixels serves as the animated logo.
    lookAndFeel.setAnimatedLogo (kostrel::ImageSequence ({frame}, {0, 0, 120, 60}));
    InformationsPanel panel ("TOVA", "1.1.3", nullptr);
    panel.setLookAndFeel (&lookAndFeel);
    panel.setSize (400, 380);

    const auto image = tova::test::render (panel);
    tova::test::savePng (image, {}, "information-panel");

    // The logo at half its size with its right edge at width - 30, 20 from the top.
    EXPECT_TRUE (tova::test::isClose (image.getPixelAt (369, 21), juce::Colours::steelblue));
    // At half size the logo is 60 by 30, with its right edge at 400 − 30 = 370 and its top at 20.
    // So x 310 to 369 and y 20 to 49 are logo: (369, 21) and (311, 49) lie inside, (371, 21) and
    // (311, 51) just outside.
    EXPECT_TRUE (tova::test::isClose (image.getPixelAt (311, 49), juce::Colours::steelblue));
    EXPECT_FALSE (tova::test::isClose (image.getPixelAt (371, 21), juce::Colours::steelblue));
    EXPECT_FALSE (tova::test::isClose (image.getPixelAt (311, 51), juce::Colours::steelblue));
    // Detached before the local look and feel is destroyed.
    panel.setLookAndFeel (nullptr);
}
} // namespace
