/*
 * Keeps an owned list of tabs and a layout in which each added button becomes a section under
 * TabBar, while the section "Content" shows the current tab's component. A click reaches
 * buttonClicked, which maps the button back to its index and calls setCurrentTab.
 */
#include "kit/panels/Tabs.h"

namespace kostrel
{
namespace
{
// A 24-high horizontal bar above the content; addTab and setCurrentTab find their sections by
// these names.
const char* const tabsMarkup = "TabBar arrange=horizontal height=24, Content";
}

Tabs::Tab::Tab (juce::Button* tabButton, juce::Component* tabContent, bool shouldOwnContent)
    : button (tabButton)
    , content (tabContent)
    , ownsContent (shouldOwnContent)
{
}

Tabs::Tab::~Tab()
{
    // Content is deleted only when owned; the button always.
    if (ownsContent)
        delete content;

    content = nullptr;
    delete button;
}

Tabs::Tabs()
{
    layout.setParentComponent (&contentComponent);

    if (auto* root = layout.getContentRoot())
        root->addMarkup (tabsMarkup);
}

Tabs::~Tabs()
{
    for (auto* tab : tabs)
        if (tab->button != nullptr)
            tab->button->removeListener (this);
}

int Tabs::addTab (juce::Button* button, juce::Component* content, bool ownsContent)
{
    // Taken before adding, so the first tab is index 0 and its section is named "Tab0".
    const auto index = tabs.size();
    tabs.add (new Tab (button, content, ownsContent));

    if (button != nullptr)
    {
        button->addListener (this);

        if (auto* bar = layout.getRootSection().findSection ("*/TabBar"))
            bar->addSection ("Tab" + juce::String (index))->setComponent (button);
    }

    return index;
}

void Tabs::setCurrentTab (int index)
{
    if (index < 0 || index >= tabs.size())
        return;

    currentTab = index;

    if (auto* root = layout.getContentRoot())
        if (auto* section = root->getSection ("Content"))
            section->setComponent (tabs[index]->content, false);
}

std::unique_ptr<juce::Button> Tabs::createTabButton() { return std::make_unique<juce::ToggleButton> (juce::String()); }

void Tabs::buttonClicked (juce::Button* button)
{
    // A button of no tab changes nothing.
    for (int i = 0; i < tabs.size(); ++i)
        if (tabs[i]->button == button)
        {
            setCurrentTab (i);
            return;
        }
}
} // namespace kostrel
