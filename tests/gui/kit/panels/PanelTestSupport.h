#pragma once

#include "kit/panels/Panel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace tova::test
{
/** Calls the action once a component that the finder finds exists, polling on the message
    thread; for dialogs that a modal loop shows. Gives up after the timeout. */
class WhenFound : private juce::Timer
{
public:
    using Finder = std::function<juce::Component*()>;
    using Action = std::function<void (juce::Component&)>;

    WhenFound (Finder finderToUse, Action actionToRun, int timeoutMs = 5000)
        : finder (std::move (finderToUse))
        , action (std::move (actionToRun))
        , deadline (juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs)
    {
        startTimer (10);
    }

    ~WhenFound() override { stopTimer(); }

    bool hasRun() const noexcept { return ran; }

private:
    void timerCallback() override
    {
        if (auto* found = finder())
        {
            stopTimer();
            ran = true;
            action (*found);
        }
        else if (juce::Time::getMillisecondCounter() > deadline)
        {
            stopTimer();
        }
    }

    Finder finder;
    Action action;
    juce::uint32 deadline;
    bool ran = false;
};

/** The first component of that type and name among the children of the parent (any depth),
    or among the desktop's components when the parent is null. */
template <typename Type>
Type* findComponent (juce::Component* parent, const juce::String& name)
{
    const auto matches = [&name] (juce::Component* c) -> Type*
    {
        auto* typed = dynamic_cast<Type*> (c);
        return typed != nullptr && (name.isEmpty() || c->getName() == name) ? typed : nullptr;
    };

    std::function<Type*(juce::Component&)> search = [&] (juce::Component& c) -> Type*
    {
        for (auto* child : c.getChildren())
        {
            if (auto* found = matches (child))
                return found;
            if (auto* found = search (*child))
                return found;
        }
        return nullptr;
    };

    if (parent != nullptr)
        return search (*parent);

    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* found = matches (desktop.getComponent (i)))
            return found;

    return nullptr;
}

/** Closes a panel's modal loop with this result after the delay, so a test that fails to
    close it ends anyway. Stops with itself. */
class CloseLater : private juce::Timer
{
public:
    CloseLater (kostrel::Panel& panelToClose, int resultToGive, int delayMs = 4000)
        : panel (&panelToClose)
        , result (resultToGive)
    {
        startTimer (delayMs);
    }

    ~CloseLater() override { stopTimer(); }

private:
    void timerCallback() override
    {
        stopTimer();
        if (panel != nullptr && panel->isCurrentlyModal (false))
            panel->closeWithResult (result);
    }

    juce::Component::SafePointer<kostrel::Panel> panel;
    int result;
};

} // namespace tova::test
