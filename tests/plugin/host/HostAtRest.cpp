// JUCE declares its X window system (and with it its own X connection) only when asked
// to, as its own modules ask: before any JUCE header.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "HostAtRest.h"

#include "support/MessageLoop.h"

#include <memory>
#include <vector>

// The hook through which JUCE's plug-in wrappers run the callback of one of its file
// descriptors, here its X connection's.
#include <juce_events/native/juce_linux_EventLoopInternal.h>

namespace tova::test
{
namespace
{
/** Watches, over a connection of its own, the window that a host window embeds: counts
    the resizes the server reports of it and reads its size. */
class EmbeddedWindowWatch
{
public:
    explicit EmbeddedWindowWatch (::Window hostWindow)
        : display (XOpenDisplay (nullptr))
    {
        if (display == nullptr)
            return;

        embedded = findEmbeddedWindow (hostWindow);

        if (embedded != 0)
            XSelectInput (display, embedded, StructureNotifyMask);

        // From here on every resize of the window reaches this connection too.
        XSync (display, False);
    }

    ~EmbeddedWindowWatch()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    EmbeddedWindowWatch (const EmbeddedWindowWatch&) = delete;
    EmbeddedWindowWatch& operator= (const EmbeddedWindowWatch&) = delete;

    /** The resizes reported since the last call; a round trip first brings in every one
        the server has made so far. */
    int takeResizes()
    {
        if (display == nullptr)
            return 0;

        XSync (display, False);
        int count = 0;

        while (XPending (display) > 0)
        {
            XEvent event;
            XNextEvent (display, &event);

            if (event.type == ConfigureNotify && event.xconfigure.window == embedded)
                ++count;
        }

        return count;
    }

    /** The embedded window's size on the server; (0, 0) when there is none. */
    juce::Point<int> embeddedSize() const { return sizeOf (embedded); }

    /** A window's size on the server; (0, 0) when it cannot be read. */
    juce::Point<int> sizeOf (::Window window) const
    {
        XWindowAttributes attributes;

        if (display == nullptr || window == 0 || XGetWindowAttributes (display, window, &attributes) == 0)
            return {};

        return {attributes.width, attributes.height};
    }

private:
    std::vector<::Window> childrenOf (::Window window) const
    {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;

        if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return {};

        std::vector<::Window> result (children, children + count);

        if (children != nullptr)
            XFree (children);

        return result;
    }

    /** The host window holds the embedding window (beside childless helper windows), and
        that holds the plug-in's. */
    ::Window findEmbeddedWindow (::Window hostWindow) const
    {
        for (auto child : childrenOf (hostWindow))
            if (const auto grandchildren = childrenOf (child); !grandchildren.empty())
                return grandchildren.front();

        return 0;
    }

    ::Display* const display;
    ::Window embedded = 0;
};

::Display* hostDisplay()
{
    return juce::XWindowSystem::getInstance()->getDisplay();
}

/** Whether JUCE's X connection has events queued or waiting to be read. */
bool hostConnectionHasEvents()
{
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    return XEventsQueued (hostDisplay(), QueuedAfterReading) > 0;
}

/** Runs the loop until every message posted so far has been delivered. */
[[nodiscard]] bool runPostedMessages (juce::uint32 deadline)
{
    auto delivered = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([delivered]
                                     { *delivered = true; });

    const auto now = juce::Time::getMillisecondCounter();
    return runMessageLoopUntil ([&]
                                { return *delivered; },
                                now < deadline ? (int) (deadline - now) : 0);
}
} // namespace

void deliverEventsAlreadyRead()
{
    // The host's run loop holds the plug-in's descriptors beside its own; each callback reads
    // only what is there, so calling one with nothing waiting does nothing.
    for (const auto fd : juce::LinuxEventLoopInternal::getRegisteredFds())
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);
}

bool awaitHostAtRest (const juce::Component& hostWindow, juce::Point<int> viewSize, int timeoutMs)
{
    const auto window = (::Window) (juce::pointer_sized_uint) hostWindow.getWindowHandle();
    EmbeddedWindowWatch watch (window);
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    // Two quiet rounds in a row: a round's own run of the loop may deliver a resize whose
    // posted call then runs only in the next round, and a resize the server made just before
    // a round's count may reach the host's connection only after that round's check.
    for (int quietRounds = 0; quietRounds < 2;)
    {
        if (!runPostedMessages (deadline))
            return false;

        const auto resized = watch.takeResizes() > 0;
        const auto eventsWaiting = hostConnectionHasEvents();

        if (eventsWaiting)
            deliverEventsAlreadyRead();

        const auto settled = watch.embeddedSize() == viewSize && watch.sizeOf (window) == viewSize;
        quietRounds = !resized && !eventsWaiting && settled ? quietRounds + 1 : 0;
    }

    return true;
}
} // namespace tova::test
