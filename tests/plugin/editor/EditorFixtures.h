#pragma once

#include "tova/editor/EditorController.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace kostrel::TOVA::test
{
/** Records what the host hears from the processor: gestures and value changes, each as
    "begin <id>", "end <id>" or "<id>=<plain value>". Safe from any thread. */
class HostRecorder final : public juce::AudioProcessorListener
{
public:
    explicit HostRecorder (Processor& p)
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

    Processor& processor;
    std::mutex mutex;
    std::vector<std::string> events;
};

/** A mouse event of Desktop's main mouse source, as the component would receive it, in
    its own coordinates. */
inline juce::MouseEvent mouseEventOn (juce::Component& target, juce::Point<int> position, juce::Point<int> downPosition,
                                      bool dragged = false, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position.toFloat(), juce::ModifierKeys(),
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now,
                             downPosition.toFloat(), now, clicks, dragged);
}

/** Writes an image into the build tree, for checking by eye what tests cannot. */
inline void savePng (const juce::Image& image, const juce::String& folder, const juce::String& name)
{
    auto file = juce::File::getCurrentWorkingDirectory().getChildFile (folder).getChildFile (name + ".png");
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

/** A component and its children as they paint on the background. */
inline juce::Image paintOn (juce::Component& component, juce::Colour background)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true,
                       juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (background);
    component.paintEntireComponent (g, true);
    return image;
}

/** Stands in for the editor window: remembers which views it was asked to show. */
class FakeWindow final : public EditorController::ViewHost
{
public:
    void showView (int view) override { shown.push_back (view); }

    std::vector<int> shown;
};

/** Counts what a view hears from the controller. */
class CountingListener final : public EditorController::Listener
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

    Processor processor;
    FakeWindow window;
    EditorController controller{window, processor};
};
} // namespace kostrel::TOVA::test
