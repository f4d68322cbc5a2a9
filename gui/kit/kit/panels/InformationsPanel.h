#pragma once

#include "kit/panels/BasePeer.h"
#include "kit/panels/Panel.h"
#include "kit/panels/UnityBackgroundComponent.h"

namespace kostrel
{
/** The kit's information panel: opens the user manual or the product's web site, copies a
    system-information report (XML, root "SystemInfo") to the clipboard, and closes.

    The links come from the kit's look-and-feel (see kosLookAndFeel::setProductLinks); without
    it the web site is the built-in address and the manual is never found locally. The report
    names the processor's wrapper and the host when the panel is shown over the kit's main
    window (a BasePeer) of a plug-in. Ownership as for Panel.
*/
class InformationsPanel : public Panel, private juce::Button::Listener
{
public:
    /** The maker's product site, used when the look-and-feel gives no web-site address. */
    static const char* const builtInAddress;

    InformationsPanel (const juce::String& productName, const juce::String& productVersion,
                       juce::Component* parentToShowIn);
    ~InformationsPanel() override;

    juce::TextButton& getManualButton() noexcept { return manualButton; }
    juce::TextButton& getWebsiteButton() noexcept { return websiteButton; }
    juce::TextButton& getCopySystemInfoButton() noexcept { return copySystemInfoButton; }
    juce::TextButton& getCloseButton() noexcept { return closeButton; }
    UnityBackgroundComponent& getBackground() noexcept { return background; }

    /** The report text: framework, system, processor, product and, in a plug-in, its wrapper
        (for a known processor) and host. */
    static juce::String getSystemInformation (const juce::String& productName, const juce::String& productVersion,
                                              const juce::AudioProcessor* processor);

    /** Copies the report and reads it back; true when the clipboard holds it. */
    static bool copySystemInformationToClipboard (const juce::String& productName,
                                                  const juce::String& productVersion,
                                                  const juce::AudioProcessor* processor);

    /** The name of a processor's wrapper type, by its code; "Undefined" for unknown codes. */
    static juce::String getWrapperTypeName (int wrapperType);

    /** The operating-system name of a JUCE system-type code; "Unknown OS" for others. */
    static juce::String getOperatingSystemName (int operatingSystemType);

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void buttonClicked (juce::Button* button) override;

    juce::String getLink (int index);
    void openWebsite();
    void openManual();
    void copySystemInformation();

    juce::TextButton manualButton{"User manual"};
    juce::TextButton websiteButton{"Website"};
    juce::TextButton copySystemInfoButton{"Copy system information"};
    juce::TextButton closeButton{"Close"};
    juce::String productName;
    juce::String productVersion;
    UnityBackgroundComponent background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InformationsPanel)
};
} // namespace kostrel
