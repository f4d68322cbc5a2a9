#pragma once

#include "tova/editor/EditorController.h"

#include "kit/base/ComponentQuery.h"

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace tova::test
{
/** Records what the host hears from the processor: gestures and value changes, each as
    "begin <id>", "end <id>" or "<id>=<plain value>". Safe from any thread. */
class HostRecorder final : public juce::AudioProcessorListener
{
public:
    explicit HostRecorder (kostrel::TOVA::Processor& p)
        : processor (p)
    {
        processor.addListener (this);
    }

    ~HostRecorder() override { processor.removeListener (this); }

    std::vector<std::string> take()
    {
        const std::scoped_lock lock (mutex);
        auto taken = std::move (events);
        events.clear();
        return taken;
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override
    {
        const auto* parameter = parameterAt (index);
        const auto plain = parameter->convertFrom0to1 (newValue);
        add (parameter->paramID.toStdString() + "=" + juce::String (plain, 7).toStdString());
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        add ("begin " + parameterAt (index)->paramID.toStdString());
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        add ("end " + parameterAt (index)->paramID.toStdString());
    }

private:
    const juce::RangedAudioParameter* parameterAt (int index) const
    {
        return dynamic_cast<const juce::RangedAudioParameter*> (processor.getParameters()[index]);
    }

    void add (std::string event)
    {
        const std::scoped_lock lock (mutex);
        events.push_back (std::move (event));
    }

    kostrel::TOVA::Processor& processor;
    std::mutex mutex;
    std::vector<std::string> events;
};

/** Stands in for the editor window: remembers which views it was asked to show. */
class FakeWindow final : public kostrel::TOVA::EditorController::ViewHost
{
public:
    void showView (int view) override { shown.push_back (view); }

    std::vector<int> shown;
};

/** Counts what a view hears from the controller. */
class CountingListener final : public kostrel::TOVA::EditorController::Listener
{
public:
    void selectionChanged() override { ++selection; }
    void invertChanged() override { ++invert; }
    void eqEnabledChanged() override { ++eqEnabled; }
    void trackPropertiesChanged() override { ++track; }
    void viewChanged (int view) override { views.push_back (view); }

    int selection = 0, invert = 0, eqEnabled = 0, track = 0;
    std::vector<int> views;
};

/** A processor and a controller whose display is 461 x 372, the display of the default
    editor size. */
class ControllerFixture : public ::testing::Test
{
protected:
    ControllerFixture() { controller.setDisplayBounds ({0, 0, 461, 372}); }

    /** Sets a parameter as a host does: plain value, no gesture. */
    static void hostSets (juce::RangedAudioParameter& parameter, float plain)
    {
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (plain));
    }

    kostrel::TOVA::Processor processor;
    FakeWindow window;
    kostrel::TOVA::EditorController controller{window, processor};
};

//==============================================================================
/** Selectors of a component query path: exactly this class, this component name, and
    any number of levels. */
template <typename T>
juce::String ofType()
{
    return kostrel::makeTypeSelector<T>();
}

inline juce::String named (const juce::String& name) { return kostrel::makeNameSelector (name); }
inline const juce::String& anyDepth() { return kostrel::anyDepthSelector; }

/** What the query path selects below the start, in the query's order, each as T; throws
    when one of them is not a T. */
template <typename T>
std::vector<T*> findAll (juce::Component& start, const juce::StringArray& path)
{
    std::vector<T*> found;

    for (auto* component : kostrel::findComponentsByPath (path, &start))
    {
        auto* typed = dynamic_cast<T*> (component);

        if (typed == nullptr)
            throw std::runtime_error ("'" + path.joinIntoString (" ").toStdString() + "' selects a " + kostrel::getTypeName (typeid (*component)).toStdString());

        found.push_back (typed);
    }

    return found;
}

/** The one component that the query path selects below the start, as T. Throws when it
    selects none or several, so that a test fails instead of touching another component. */
template <typename T>
T& findOne (juce::Component& start, const juce::StringArray& path)
{
    const auto found = findAll<T> (start, path);

    if (found.size() != 1)
        throw std::runtime_error ("'" + path.joinIntoString (" ").toStdString() + "' selects " + std::to_string (found.size()) + " components");

    return *found.front();
}
} // namespace tova::test
