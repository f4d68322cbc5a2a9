/*
 * Draws the kit's widgets with a configured kosLookAndFeel into a single image and saves it as a
 * PNG for checking by eye. The only assertion is that the file was written. The look-and-feel is
 * set on the parent gallery, and each child is added to it and placed by a fixed layout table. The
 * panel and the two-style text are painted directly on top afterwards. The children and the
 * look-and-feel are detached at the end, while every local still exists.
 */
#include "support/Pixels.h"

#include "kit/lookandfeel/ToggleButtonPainters.h"
#include "kit/lookandfeel/kosLookAndFeel.h"
#include "kit/models/PropertyKeys.h"
#include "kit/widgets/ToggleButton.h"
#include "kit/widgets/TwoStyleText.h"

#include <gtest/gtest.h>

namespace
{
using kostrel::kosLookAndFeel;

struct PercentText : kosLookAndFeel::ValueToTextConverter
{
    // Rounds to the nearest integer and appends " %", so 79.6 becomes "80 %".
    juce::String valueToText (double value) const override { return juce::String (juce::roundToInt (value)) + " %"; }
};

/** The kit's widgets side by side, written as a PNG into the build tree for a look by eye. */
TEST (KitWidgetGallery, WritesAPictureOfTheWidgets)
{
    kosLookAndFeel lookAndFeel;
    lookAndFeel.setToggleTexts ("On", "Off");
    lookAndFeel.setValueToTextConverter (new PercentText());
    auto style = lookAndFeel.getLinearSliderStyle();
    // Sets the slider style to fill from an origin at 0.5 rather than from the start of the range.
    style.fromOrigin = true;
    style.origin = 0.5f;
    lookAndFeel.setLinearSliderStyle (style);

    juce::Component gallery;
    gallery.setLookAndFeel (&lookAndFeel);
    gallery.setSize (420, 300);

    juce::TextButton button ("Button");
    juce::ToggleButton toggle;
    juce::ComboBox combo;
    combo.addItemList ({"First", "Second"}, 1);
    combo.setSelectedId (1);
    juce::Slider rotary (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    rotary.getProperties().set ("unit", "dB");
    rotary.setValue (0.3);
    juce::Slider bar (juce::Slider::LinearBar, juce::Slider::NoTextBox);
    bar.setRange (0.0, 100.0);
    bar.setValue (80.0);
    juce::TextEditor editor;
    editor.setText ("Text");
    kostrel::Components::ToggleButton switchOn ("on", &kostrel::paintSwitchButton), switchOff ("off", &kostrel::paintSwitchButton);
    kostrel::Components::ToggleButton push ("push", &kostrel::paintTextToggleButton);
    juce::Component panel;

    // Gives the three kit toggles the same properties, so they differ only in their painter and
    // toggle state.
    for (auto* b : {&switchOn, &switchOff, &push})
    {
        b->getProperties().set (kos::OnTextId, "Enabled");
        b->getProperties().set (kos::OffTextId, "Disabled");
        b->getProperties().set (kos::roundedOutlineCornerRadiusInPx, 4);
        b->getProperties().set (kos::ShadowWidthInPxId, 3);
        b->getProperties().set (kos::FontNameId, "Roboto");
    }

    // Only switchOn is turned on, so both switch states appear side by side; dontSendNotification
    // sets the state without notifying.
    switchOn.setToggleState (true, juce::dontSendNotification);

    const std::vector<std::pair<juce::Component*, juce::Rectangle<int>>> layout{
        {&button, {10, 10, 100, 28}}, {&toggle, {120, 10, 80, 28}}, {&combo, {210, 10, 130, 28}}, {&rotary, {10, 50, 80, 80}}, {&bar, {100, 70, 200, 24}}, {&editor, {310, 70, 100, 24}}, {&switchOn, {10, 150, 100, 40}}, {&switchOff, {120, 150, 100, 40}}, {&push, {230, 150, 90, 30}}, {&panel, {60, 220, 120, 60}}};

    for (const auto& [component, bounds] : layout)
    {
        gallery.addAndMakeVisible (component);
        component->setBounds (bounds);
    }

    const auto image = tova::test::draw (
        gallery.getWidth(), gallery.getHeight(), [&] (juce::Graphics& g)
        {
        gallery.paintEntireComponent (g, true);
        g.saveState();
        // The panel's look comes from calling drawPanel directly in the panel's own coordinates.
        // saveState and restoreState keep the origin shift from moving the text drawn after it.
        g.setOrigin (panel.getPosition());
        lookAndFeel.drawPanel (g, panel);
        g.restoreState();
        kostrel::makeTwoStyleText ("Kit", "gallery Widgets").draw (g, {200.0f, 230.0f, 220.0f, 40.0f}); },
        juce::Colour (0xff202020));

    EXPECT_TRUE (tova::test::savePng (image, {}, "kit-widget-gallery"));

    // Removes the children and clears the look-and-feel before the locals go out of scope, so
    // nothing still refers to them while they are destroyed.
    gallery.removeAllChildren();
    gallery.setLookAndFeel (nullptr);
}
} // namespace
