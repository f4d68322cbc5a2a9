#pragma once

#include "tova/editor/ColourSelector.h"
#include "tova/editor/EditorController.h"
#include "tova/editor/FocusView.h"
#include "tova/editor/Header.h"
#include "tova/editor/HelpView.h"
#include "tova/editor/PreferencesView.h"
#include "tova/editor/Resizer.h"

#include "kit/lookandfeel/RobotoTypefaceLookAndFeel.h"
#include "kit/widgets/ColoredBox.h"

namespace kostrel::TOVA
{
/** The plug-in's editor window: the header above one shadowed content box that shows one
    of four pages (display, colour selector, help, preferences), and a corner handle.

    It owns the controller and every view, keeps its size in the engine (so the size is
    saved with the plug-in state), and while it exists makes the process's one Roboto
    look-and-feel JUCE's default; the last window to close takes it away again.
    Built, used and destroyed on the message thread. */
class Editor : public juce::AudioProcessorEditor,
               private EditorController::ViewHost,
               private EditorController::Listener
{
public:
    static constexpr int defaultWidth = 597;
    static constexpr int defaultHeight = 573;
    static constexpr int minimumWidth = 525;
    static constexpr int minimumHeight = 500;

    /** The largest width or height the window takes from a stored size: two frames of
        this size still fit in memory, the display of a corrupt project would not. */
    static constexpr int maximumSide = 8192;

    explicit Editor (Processor& processorToUse);
    ~Editor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Shows exactly this page (0 display, 1 colour selector, 2 help, 3 preferences; any
        other index hides them all) and lays the window out. Tells nobody: the controller's
        showView does that. */
    void showView (int view) override;
    int getCurrentView() const noexcept { return currentView; }

    /** Takes this size at the current position; a width or height below 1 gives the default
        size, and each side is limited to maximumSide. */
    void setSizeOrDefault (int width, int height);

    /** The size setSizeOrDefault applies for a requested one. */
    static juce::Point<int> getSizeOrDefault (int width, int height) noexcept;

    EditorController& getController() noexcept { return controller; }
    FocusView& getFocusView() noexcept { return focusView; }

private:
    void selectionChanged() override {}
    void invertChanged() override {}
    void eqEnabledChanged() override {}
    void trackPropertiesChanged() override {}
    void viewChanged (int) override {}

    void applyPageVisibility();

    /** Makes this JUCE's default look-and-feel (null: JUCE's own again, provided the
        default is still this window's). Message thread. */
    void installLookAndFeel (juce::LookAndFeel* newDefault);

    Processor& tovaProcessor;
    EditorController controller;
    Header header;
    juce::DropShadower headerShadow;
    ColoredBox contentBox;
    juce::DropShadower contentShadow;
    FocusView focusView;
    ColourSelector colourSelector;
    HelpView helpView;
    PreferencesView preferencesView;
    juce::ComponentBoundsConstrainer constrainer;
    Resizer resizer;
    juce::SharedResourcePointer<RobotoTypefaceLookAndFeel> lookAndFeel;
    int currentView = 0;

    JUCE_DECLARE_NON_COPYABLE (Editor)
};
} // namespace kostrel::TOVA
