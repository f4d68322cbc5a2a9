/*
 * The plug-in's top-level window: a header above a margined content box. The content box stacks
 * four pages and shows only the one named by currentView. The window owns the EditorController
 * that the header and pages share, and switches pages when the controller calls showView. Its size
 * is stored in the processor on every resize and restored at construction through
 * setSizeOrDefault, which swaps non-positive sizes for a default and caps each side. While windows
 * are open, it also installs a shared look-and-feel as the JUCE default.
 */
#include "tova/editor/Editor.h"

namespace kostrel::TOVA
{
namespace
{
constexpr int headerHeight = 31;
constexpr float contentMargin = 24.0f;
constexpr int cornerSize = 25;
} // namespace

Editor::Editor (Processor& processorToUse)
    : juce::AudioProcessorEditor (processorToUse)
    , tovaProcessor (processorToUse)
    , controller (*this, processorToUse)
    , header (controller)
    , headerShadow (juce::DropShadow (juce::Colour (0x1a000000u), 4, {0, 0}))
    , contentBox (juce::Colour (0xff282a2eu))
    , contentShadow (juce::DropShadow (juce::Colour (0x33000000u), 6, {0, 3}))
    , focusView (controller)
    , colourSelector (controller)
    , helpView (controller)
    , preferencesView (controller)
    , resizer (this, &constrainer)
{
    addAndMakeVisible (header);
    addAndMakeVisible (contentBox);
    addAndMakeVisible (resizer);
    // Keeps the corner resizer above the content box, so it stays reachable over any page.
    resizer.setAlwaysOnTop (true);

    // Pages are added hidden; applyPageVisibility decides which one shows.
    contentBox.addChildComponent (focusView);
    contentBox.addChildComponent (colourSelector);
    contentBox.addChildComponent (helpView);
    contentBox.addChildComponent (preferencesView);

    headerShadow.setOwner (&header);
    contentShadow.setOwner (&contentBox);

    // Installed as the process-wide default, so components without their own look-and-feel use it
    // too.
    installLookAndFeel (&lookAndFeel.getObject());

    controller.showView (EditorController::focusView);
    controller.addListener (this);

    constrainer.setMinimumSize (minimumWidth, minimumHeight);

    // A stored size of zero falls back to the default size in getSizeOrDefault.
    const auto stored = tovaProcessor.getEditorBounds();
    setSizeOrDefault (stored.getWidth(), stored.getHeight());
    // setBounds calls resized only when the size actually changes, so layout and page visibility
    // are forced here as well.
    resized();
}

Editor::~Editor()
{
    controller.removeListener (this);

    // The last window takes the look-and-feel away before it is deleted, so that JUCE
    // falls back to its own instead of a dangling default.
    if (lookAndFeel.getReferenceCount() == 1)
        installLookAndFeel (nullptr);
}

void Editor::installLookAndFeel (juce::LookAndFeel* newDefault)
{
    // Nothing to do when the default is already the requested one, which also avoids clearing the
    // typeface cache for no reason.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == newDefault)
        return;

    // When removing, another component's default is left untouched; only our own look-and-feel is
    // ever uninstalled.
    if (newDefault == nullptr && &juce::LookAndFeel::getDefaultLookAndFeel() != &lookAndFeel.getObject())
        return;

    juce::LookAndFeel::setDefaultLookAndFeel (newDefault);

    // Fonts resolved through the previous default are cached by name; without this a
    // "Roboto" or default font resolved before would keep its old face.
    juce::Typeface::clearTypefaceCache();
}

juce::Point<int> Editor::getSizeOrDefault (int width, int height) noexcept
{
    // A width or height below 1 gives the default size; otherwise each side is capped separately,
    // for example 5000 × 600 becomes maximumSide × 600.
    if (width < 1 || height < 1)
        return {defaultWidth, defaultHeight};

    return {juce::jmin (width, maximumSide), juce::jmin (height, maximumSide)};
}

void Editor::setSizeOrDefault (int width, int height)
{
    const auto size = getSizeOrDefault (width, height);
    setBounds (getX(), getY(), size.x, size.y);
}

void Editor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff212226u));
}

void Editor::resized()
{
    const auto w = getWidth(), h = getHeight();

    // A zero-sized layout pass is not stored, so it cannot overwrite the remembered size.
    if (w > 0 && h > 0)
        tovaProcessor.setEditorBounds ({0, 0, w, h});

    juce::FlexBox column;
    column.flexDirection = juce::FlexBox::Direction::column;
    column.items.add (juce::FlexItem (header).withHeight ((float) headerHeight));
    // The content box takes all the height below the header, with 24 px on every side.
    column.items.add (juce::FlexItem (contentBox).withFlex (1.0f).withMargin (contentMargin));
    column.performLayout (juce::Rectangle<int> (0, 0, w, h));

    const auto pageBounds = contentBox.getLocalBounds();

    // All pages share the content box's bounds, because only one of them is visible at a time.
    for (auto* page : std::initializer_list<juce::Component*>{&focusView, &colourSelector, &helpView, &preferencesView})
        page->setBounds (pageBounds);

    // The resizer is a 25 px corner square, shrunk when the window is smaller than that.
    const auto cornerWidth = juce::jmin (w, cornerSize), cornerHeight = juce::jmin (h, cornerSize);
    resizer.setBounds (w - cornerWidth, h - cornerHeight, cornerWidth, cornerHeight);

    applyPageVisibility();
}

void Editor::showView (int view)
{
    currentView = view;
    applyPageVisibility();
    // Re-running the layout gives the newly shown page its bounds.
    resized();
}

void Editor::applyPageVisibility()
{
    focusView.setVisible (currentView == EditorController::focusView);
    colourSelector.setVisible (currentView == EditorController::colourSelectorView);
    helpView.setVisible (currentView == EditorController::helpView);
    preferencesView.setVisible (currentView == EditorController::preferencesView);
}
} // namespace kostrel::TOVA
