#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <dlfcn.h>

namespace
{
/** Brings up JUCE's message manager once per process, on the main thread, which
    is also the thread every test runs on: the message thread. */
class JuceEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override { initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { initialiser.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
};
} // namespace

int main (int argc, char** argv)
{
    // JUCE unloads Xlib at shut-down; the leak checker runs later and would take Xlib's
    // own lasting allocations, whose only references lie in its unloaded data, for leaks.
    [[maybe_unused]] static void* const xlib = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NODELETE);

    // JUCE installs its X error handlers only for a standalone app; without them a
    // bare Xvfb (no window manager) kills the process on the first window.
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase*
    { return nullptr; };

    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new JuceEnvironment);
    return RUN_ALL_TESTS();
}
