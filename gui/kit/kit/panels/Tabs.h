#pragma once

#include "kit/layout/LayoutRoot.h"

#include <memory>

namespace kostrel
{
/** A tab set: a row of buttons, one per tab, above the section "Content", which shows the
    component of the selected tab.

    Place getComponent() where the tab set belongs. Selecting a tab changes no button's toggle
    state; whoever builds the bar keeps them in step (a radio group, for example). Each tab owns
    its button, and its content when told so. Message thread only.
*/
class Tabs : private juce::Button::Listener
{
public:
    /** One tab: its button (owned), what it shows, and whether it owns that. */
    struct Tab
    {
        Tab (juce::Button* tabButton, juce::Component* tabContent, bool shouldOwnContent);
        ~Tab();

        juce::Button* button;
        juce::Component* content;
        bool ownsContent;

        JUCE_DECLARE_NON_COPYABLE (Tab)
    };

    Tabs();
    ~Tabs() override;

    /** The component that holds the tab bar and the content; named "Tabs::m_ContentComponent". */
    juce::Component& getComponent() noexcept { return contentComponent; }
    Layout::LayoutRoot& getLayout() noexcept { return layout; }

    /** Appends a tab with its button (taken over) and content; returns the tab's index. */
    int addTab (juce::Button* button, juce::Component* content, bool ownsContent);

    int getNumTabs() const noexcept { return tabs.size(); }
    int getCurrentTab() const noexcept { return currentTab; }
    const Tab* getTab (int index) const noexcept { return tabs[index]; }

    /** Shows the tab's content in "Content"; an index out of range changes nothing. */
    void setCurrentTab (int index);

    /** A default tab button, an unnamed toggle button; the caller takes ownership. */
    static std::unique_ptr<juce::Button> createTabButton();

    void buttonClicked (juce::Button* button) override;

private:
    juce::Component contentComponent{"Tabs::m_ContentComponent"};
    Layout::LayoutRoot layout;
    juce::OwnedArray<Tab> tabs;
    int currentTab = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tabs)
};
} // namespace kostrel
