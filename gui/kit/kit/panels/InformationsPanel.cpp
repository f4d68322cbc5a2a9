/*
 * Builds the information panel: a Panel with a text background and four stacked buttons, whose
 * clicks buttonClicked routes to opening the web site, opening the manual, copying a system report
 * or closing. Links are looked up by index in the kit's look-and-feel when it is in use, and an
 * empty answer falls back to the built-in address. The report is an XML element built by the
 * static getSystemInformation, which also works without a panel. Opening goes through
 * ShellDocuments, and a successful open closes the panel.
 */
#include "kit/panels/InformationsPanel.h"

#include "kit/base/ShellDocuments.h"
#include "kit/lookandfeel/kosLookAndFeel.h"
#include "kit/panels/BasePeer.h"
#include "kit/panels/Dialog.h"
#include "kit/widgets/TwoStyleText.h"

#include <cstring>

#if JUCE_INTEL
#include <cpuid.h>
#endif

namespace kostrel
{
namespace
{
// Indexes handed to getLink and from there to the look-and-feel's getProductLink.
enum ProductLink
{
    websiteLink = 2,
    manualFileLink = 3,
    manualDownloadLink = 4
};

// Height of every button; resized centres a button of this height vertically in its row, whatever
// the row's height.
constexpr int buttonHeight = 21;

/** The 12-character vendor text of the processor (EBX, EDX, ECX of leaf 0). */
juce::String getCpuVendor()
{
#if JUCE_INTEL
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    // __get_cpuid returns 0 when leaf 0 cannot be queried; the framework's own vendor query is
    // then used instead.
    if (__get_cpuid (0, &eax, &ebx, &ecx, &edx) != 0)
    {
        // Thirteen zeroed bytes, so the twelve copied register bytes are followed by a terminator
        // for the String constructor.
        char vendor[13] = {};
        // The vendor text sits in EBX, EDX, ECX order, four bytes each, so the raw register bytes
        // are copied as they are.
        std::memcpy (vendor, &ebx, 4);
        std::memcpy (vendor + 4, &edx, 4);
        std::memcpy (vendor + 8, &ecx, 4);
        return juce::String (vendor);
    }
#endif
    // Reached on non-Intel builds and when the cpuid query fails.
    return juce::SystemStats::getCpuVendor();
}
} // namespace

const char* const InformationsPanel::builtInAddress = "https://www.kostrel.com/tova";

InformationsPanel::InformationsPanel (const juce::String& name, const juce::String& version, juce::Component* parent)
    : Panel ({0, 0, 400, 380}, parent)
    , productName (name)
    , productVersion (version)
{
    setName ("InformationsPanel");
    addAndMakeVisible (background);

    // The same four buttons in the same order as in the destructor and resized; in resized this
    // order sets their rows from top to bottom.
    for (auto* button : {&manualButton, &websiteButton, &copySystemInfoButton, &closeButton})
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }

    // Upper text: the product name and "version " followed by the version, in two styles.
    background.setTextLayout (UnityBackgroundComponent::upperText, makeTwoStyleText (productName, "version " + productVersion));

    juce::AttributedString site;
    site.append (builtInAddress, juce::Font (13.0f), juce::Colour (0xff9c9c9c));
    juce::TextLayout siteLayout;
    // A layout width well beyond the panel's width keeps the address from wrapping.
    siteLayout.createLayout (site, 1000.0f);
    background.setTextLayout (UnityBackgroundComponent::lowerText, siteLayout);

    // The panel was sized before its buttons existed.
    resized();
}

// Unregisters from each button before the button members are destroyed.
InformationsPanel::~InformationsPanel()
{
    for (auto* button : {&manualButton, &websiteButton, &copySystemInfoButton, &closeButton})
        button->removeListener (this);
}

//==============================================================================
juce::String InformationsPanel::getWrapperTypeName (int wrapperType)
{
    // Looked up by position: code 2 gives "VST3", and any code outside 0 to 6, negative ones
    // included, falls back to "Undefined".
    static const char* const names[] = {"Undefined", "VST", "VST3", "AudioUnit", "RTAS", "AAX", "Standalone"};
    return juce::isPositiveAndBelow (wrapperType, (int) std::size (names)) ? names[wrapperType] : names[0];
}

juce::String InformationsPanel::getOperatingSystemName (int operatingSystemType)
{
    // Only Windows codes are named; every other system code reports "Unknown OS".
    switch (operatingSystemType)
    {
        case juce::SystemStats::Win2000:
            return "Windows 2000";
        case juce::SystemStats::WinXP:
            return "Windows XP";
        case juce::SystemStats::WinVista:
            return "Windows Vista";
        case juce::SystemStats::Windows7:
            return "Windows 7";
        case juce::SystemStats::Windows8_0:
            return "Windows 8.0";
        case juce::SystemStats::Windows8_1:
            return "Windows 8.1";
        case juce::SystemStats::Windows10:
            return "Windows 10";
        case juce::SystemStats::Windows11:
            return "Windows 11";
        default:
            return "Unknown OS";
    }
}

juce::String InformationsPanel::getSystemInformation (const juce::String& name, const juce::String& version,
                                                      const juce::AudioProcessor* processor)
{
    // Each fact is an attribute of one element, so the report is a single serialised XML element.
    juce::XmlElement info ("SystemInfo");
    // The framework actually linked, not the one the product was first built with.
    info.setAttribute ("JuceVersion", juce::SystemStats::getJUCEVersion());
    info.setAttribute ("OSType", getOperatingSystemName ((int) juce::SystemStats::getOperatingSystemType()));
    info.setAttribute ("OSBuild", "x64");
    info.setAttribute ("CPUVendor", getCpuVendor());
    info.setAttribute ("NumCPUs", juce::SystemStats::getNumCpus());
    info.setAttribute ("CPUSpeed", juce::SystemStats::getCpuSpeedInMegahertz());
    info.setAttribute ("ProductBuild", "x64");
    info.setAttribute ("ProductName", name);
    info.setAttribute ("ProductVersion", version);

    // Standalone is decided by the running application, not by the processor's wrapper type, so a
    // null processor still gives the right ProductWrapper.
    const bool standalone = juce::JUCEApplicationBase::isStandaloneApp();
    info.setAttribute ("ProductWrapper", standalone ? "Standalone" : "Plugin");

    if (!standalone)
    {
        // Without a processor only the wrapper attribute is left out; the host facts are still
        // reported.
        if (processor != nullptr)
            info.setAttribute ("PluginWrapperType", getWrapperTypeName ((int) processor->wrapperType));

        info.setAttribute ("HostType", juce::PluginHostType().getHostDescription());
        // In a plug-in the running executable is the host; the current executable is the module.
        info.setAttribute ("HostPath", juce::File::getSpecialLocation (juce::File::hostApplicationPath).getFullPathName());
    }

    return info.toString();
}

bool InformationsPanel::copySystemInformationToClipboard (const juce::String& name, const juce::String& version,
                                                          const juce::AudioProcessor* processor)
{
    // copyTextToClipboard reports nothing, so success is judged by reading the clipboard back and
    // comparing it with the report.
    const auto report = getSystemInformation (name, version, processor);
    juce::SystemClipboard::copyTextToClipboard (report);
    return juce::SystemClipboard::getTextFromClipboard() == report;
}

//==============================================================================
void InformationsPanel::resized()
{
    background.setBounds (getLocalBounds());

    // Buttons share the area inset 30 at the sides, 110 from the top and 100 from the bottom; jmax
    // keeps its size non-negative for a small panel. With the default 400 by 380 the area is 340
    // by 170, so rows are 170 / 4 = 42 high.
    const juce::Rectangle<int> area (30, 110, juce::jmax (0, getWidth() - 60), juce::jmax (0, getHeight() - 210));
    const auto rowHeight = area.getHeight() / 4;
    auto remaining = area;
    int row = 0;

    for (auto* button : {&manualButton, &websiteButton, &copySystemInfoButton, &closeButton})
    {
        // ++row makes the first three buttons take a row each and the fourth take what is left, so
        // the division's leftover goes to the close button (44 high in the example above).
        const auto rowArea = ++row < 4 ? remaining.removeFromTop (rowHeight) : remaining;
        button->setBounds (rowArea.withSizeKeepingCentre (rowArea.getWidth(), buttonHeight));
    }
}

void InformationsPanel::paint (juce::Graphics& g)
{
    // The panel body is drawn first; the information decoration over the background is added only
    // under the kit's look-and-feel.
    paintPanel (g, *this);

    if (auto* kit = dynamic_cast<kosLookAndFeel*> (&getLookAndFeel()))
        kit->drawInformationPanel (g, background, true);
}

juce::String InformationsPanel::getLink (int index)
{
    // Empty under any other look-and-feel; the callers treat an empty link as no link.
    if (auto* kit = dynamic_cast<kosLookAndFeel*> (&getLookAndFeel()))
        return kit->getProductLink (index);

    return {};
}

void InformationsPanel::buttonClicked (juce::Button* button)
{
    // Buttons are matched by address; a button that is none of the four is ignored.
    if (button == &websiteButton)
        openWebsite();
    else if (button == &manualButton)
        openManual();
    else if (button == &copySystemInfoButton)
        copySystemInformation();
    else if (button == &closeButton)
        close();
}

void InformationsPanel::openWebsite()
{
    auto address = getLink (websiteLink);
    if (address.isEmpty())
        address = builtInAddress;

    // The panel closes only when the handler could be started; otherwise it stays open.
    if (ShellDocuments::openAddress (address))
        close();
}

void InformationsPanel::openManual()
{
    // Built before the local file is tried; when the file opens, the unique_ptr destroys it
    // unused.
    auto dialog = std::make_unique<Dialog> ("Open user manual",
                                            "Could not open user manual.\nPlease download the manual from our website\n" + juce::String (builtInAddress) + ".",
                                            2, this);
    // runModal returns these ids: 1 goes on to the web site, 0 ends here.
    dialog->addButton ("Open website", 1);
    dialog->addButton ("Cancel", 0);

    // Refused, and so the dialog, when the path is empty or names no file to open.
    if (ShellDocuments::openFile (getLink (manualFileLink)))
    {
        close();
        return;
    }

    // Taken before the nested loop, so the check afterwards never touches a deleted panel.
    const SafePointer<InformationsPanel> self (this);
    const auto choice = dialog->runModal();

    // The panel may have gone while the dialog ran (its window was closed, say).
    if (self == nullptr || choice != 1)
        return;

    // The message names the built-in address, so that is where to go without a download link.
    auto address = getLink (manualDownloadLink);
    if (address.isEmpty())
        address = builtInAddress;

    if (ShellDocuments::openAddress (address))
        close();
}

void InformationsPanel::copySystemInformation()
{
    const juce::String title ("Copy system information");
    // Without a BasePeer under the mouse the copy is not attempted and the failure message is
    // shown.
    auto* base = findBasePeer();
    const auto* peer = dynamic_cast<BasePeer*> (base);

    if (peer != nullptr && copySystemInformationToClipboard (productName, productVersion, peer->getProcessor()))
        Dialog::showMessage (title, "System information was copied to clipboard.", 0, this);
    else
        Dialog::showMessage (title, "System information could not be copied to clipboard.", 2, this);
}
} // namespace kostrel
