/*
 * Drives every kit look-and-feel painter and several kit buttons at zero, one-pixel and very thin
 * sizes, and checks that a bar slider clamps an out-of-range origin. lookAndFeelPainters builds a
 * fresh list of named lambdas on each call. The parameterised suite and its name generator both
 * index into that list, so a painter's position in the list is its test identity. Each painter
 * gets a new kosLookAndFeel and a canvas at least one pixel on each side, but it is handed the raw
 * degenerate width and height. The button test adds each widget in turn to one parent and renders
 * the whole parent with the switch both on and off.
 */
#include "support/Pixels.h"

#include "kit/lookandfeel/ToggleButtonPainters.h"
#include "kit/lookandfeel/kosLookAndFeel.h"
#include "kit/models/PropertyKeys.h"
#include "kit/widgets/ButtonDrawableAdapter.h"
#include "kit/widgets/MultiStateButton.h"
#include "kit/widgets/ScaledSvgButton.h"
#include "kit/widgets/TextStateRow.h"
#include "kit/widgets/ToggleButton.h"

#include <gtest/gtest.h>

namespace
{
using kostrel::kosLookAndFeel;

/** Every painter at a degenerate size must draw without failing; the sanitizers watch for
    negative sizes and NaN geometry reaching JUCE. */
struct Size
{
    int width, height;
};

// Zero, one-pixel, thin horizontal, thin vertical and tiny square sizes. Both parameterised suites
// use this list, so a new entry adds a case to each suite.
const Size degenerateSizes[] = {{0, 0}, {1, 1}, {1, 30}, {30, 1}, {2, 2}, {3, 40}};

using Painter = std::function<void (juce::Graphics&, kosLookAndFeel&, int, int)>;

struct NamedPainter
{
    const char* name;
    Painter paint;
};

// Sets the size and returns the same component, so a freshly sized component can be passed
// straight into a draw call in one expression.
template <typename ComponentType>
ComponentType& sized (ComponentType& component, int width, int height)
{
    component.setSize (width, height);
    return component;
}

/** Made inside a test: images drawn before JUCE is set up leave its caches behind. */
juce::Image makeIcon()
{
    // A 16 by 16 ARGB software image cleared to white. Painters that need an icon or image-button
    // image use it.
    juce::Image image (juce::Image::ARGB, 16, 16, true, juce::SoftwareImageType());
    image.clear (image.getBounds(), juce::Colours::white);
    return image;
}

// Each lambda makes and destroys any JUCE component it needs. The look-and-feel state it sets
// lasts only for that test, because every test makes its own kosLookAndFeel. Keep the order of
// entries stable, because tests are indexed and named by position.
std::vector<NamedPainter> lookAndFeelPainters()
{
    return {
        {"panel", [] (auto& g, auto& lf, int w, int h)
         { lf.drawPanel (g, w, h); }},
        {"frame", [] (auto& g, auto& lf, int w, int h)
         {
             juce::Component c;
             lf.drawFrame (g, sized (c, w, h), true, true);
         }},
        {"bevel", [] (auto& g, auto& lf, int w, int h)
         { lf.drawBevel (g, {0.0f, 0.0f, (float) w, (float) h}, 4.0f); }},
        {"textEditorOutline", [] (auto& g, auto& lf, int w, int h)
         {
             juce::TextEditor e;
             lf.drawTextEditorOutline (g, w, h, sized (e, w, h));
         }},
        {"textEditorWithHint", [] (auto& g, auto& lf, int w, int h)
         {
             juce::TextEditor e;
             // The hint is set on the look-and-feel before drawing, so drawTextEditorWithHint has
             // text to lay out at the degenerate size.
             lf.setTextEditorHint ("hint");
             lf.fillTextEditorBackground (g, w, h, sized (e, w, h));
             lf.drawTextEditorWithHint (g, w, h, e);
         }},
        {"buttonBackgrounds", [] (auto& g, auto& lf, int w, int h)
         {
             juce::TextButton b;
             // Connected on the left, so every background below is drawn with a non-zero
             // connected-edge flag.
             sized (b, w, h).setConnectedEdges (juce::Button::ConnectedOnLeft);
             lf.drawButtonBackground (g, b, juce::Colours::red, true, true);
             lf.drawFramedButtonBackground (g, b, juce::Colours::red, true, false);
             lf.setImageButtonImages (makeIcon(), makeIcon());
             lf.drawImageButtonBackground (g, b, true);
             lf.drawLeftJoinedShape (g, b, true);
             lf.drawRightJoinedShape (g, b);
         }},
        {"toggleButton", [] (auto& g, auto& lf, int w, int h)
         {
             juce::ToggleButton b;
             lf.setToggleTexts ("On", "Off");
             lf.drawToggleButton (g, sized (b, w, h), true, false);
         }},
        {"comboBox", [] (auto& g, auto& lf, int w, int h)
         {
             juce::ComboBox box;
             // The look-and-feel is attached so paintEntireComponent paints through it. It is
             // detached again before the box is destroyed.
             box.setLookAndFeel (&lf);
             sized (box, w, h).paintEntireComponent (g, true);
             // The arrow button is given zero width at x equal to the box width, with the full
             // height.
             lf.drawComboBox (g, w, h, false, w, 0, 0, h, box);
             box.setLookAndFeel (nullptr);
         }},
        {"popupMenu", [] (auto& g, auto& lf, int w, int h)
         {
             lf.drawPopupMenuBackground (g, w, h);
             lf.drawPopupMenuItem (g, {0, 0, w, h}, false, true, true, true, false, "Item", {}, nullptr, nullptr);
             juce::PopupMenu::Item item ("Item");
             item.isTicked = true;
             lf.drawPopupMenuItemWithOptions (g, {0, 0, w, h}, true, item, {});
             juce::PopupMenu::Item separator;
             separator.isSeparator = true;
             lf.drawPopupMenuItemWithOptions (g, {0, 0, w, h}, false, separator, {});
             int idealWidth = 0, idealHeight = 0;
             // A negative standard height, -h, must still give an ideal height of zero or more.
             lf.getIdealPopupMenuItemSize ("Item", false, -h, idealWidth, idealHeight);
             EXPECT_GE (idealHeight, 0);
         }},
        {"editableListButtons", [] (auto& g, auto& lf, int w, int h)
         {
             juce::Component parent;
             juce::TextButton b;
             // The button gets a parent for the edit-list painters, and it is removed again before
             // both locals go out of scope.
             parent.addChildComponent (sized (b, w, h));
             b.setToggleState (true, juce::dontSendNotification);
             lf.drawAddButton (g, b);
             lf.drawDeleteButton (g, b);
             lf.drawItemDeleteButton (g, b);
             parent.removeAllChildren();
         }},
        {"scrollBars", [] (auto& g, auto& lf, int w, int h)
         {
             juce::ScrollBar bar (true);
             // A negative thumb start (-5) and a negative thumb size (-10) on a vertical bar. The
             // second call then draws a horizontal thumb that spans the whole width.
             lf.drawScrollbar (g, sized (bar, w, h), 0, 0, w, h, true, -5, -10, true, true);
             lf.drawScrollbar (g, bar, 0, 0, w, h, false, 0, w, false, false);
         }},
        {"rotarySlider", [] (auto& g, auto& lf, int w, int h)
         {
             juce::Slider s (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
             // With the "unit" property set, the knob also lays out its unit text at the
             // degenerate size.
             s.getProperties().set ("unit", "dB");
             lf.drawRotarySlider (g, 0, 0, w, h, 0.5f, 2.5f, 8.0f, sized (s, w, h));
             // A NaN slider position must not reach JUCE's geometry.
             lf.drawRotarySlider (g, 0, 0, w, h, std::numeric_limits<float>::quiet_NaN(), 2.5f, 8.0f, s);
         }},
        {"barSlider", [] (auto& g, auto& lf, int w, int h)
         {
             juce::Slider s (juce::Slider::LinearBar, juce::Slider::NoTextBox);
             auto style = lf.getLinearSliderStyle();
             style.leftIcon = makeIcon();
             style.rightIcon = makeIcon();
             style.fromOrigin = true;
             // A NaN origin together with fromOrigin, so the bar has to be measured from an
             // undefined origin.
             style.origin = std::numeric_limits<float>::quiet_NaN();
             lf.setLinearSliderStyle (style);
             lf.drawLinearSlider (g, 0, 0, w, h, (float) w * 0.5f, 0.0f, (float) w, juce::Slider::LinearBar, sized (s, w, h));
             lf.drawLinearSlider (g, 0, 0, w, h, std::numeric_limits<float>::quiet_NaN(), 0.0f, (float) w,
                                  juce::Slider::LinearBar, s);
             (void) lf.getBarSliderContentArea (s);
             (void) lf.getSliderLayout (s);
         }},
    };
}

// Each parameter pairs an index into lookAndFeelPainters with one degenerate size.
class KitPainterAtDegenerateSizes : public ::testing::TestWithParam<std::tuple<size_t, Size>>
{
};

TEST_P (KitPainterAtDegenerateSizes, DrawsWithoutFailing)
{
    const auto painters = lookAndFeelPainters();
    const auto& painter = painters[std::get<0> (GetParam())];
    const auto size = std::get<1> (GetParam());
    kosLookAndFeel lookAndFeel;

    // The canvas is kept at least 1 by 1, but the painter still receives the raw width and height,
    // which may be 0.
    auto image = tova::test::makeCanvas (juce::jmax (1, size.width), juce::jmax (1, size.height));
    juce::Graphics g (image);
    painter.paint (g, lookAndFeel, size.width, size.height);
}

// Every painter is crossed with every size. The name generator calls lookAndFeelPainters again
// only to read the name, giving names such as "panel_0x0".
INSTANTIATE_TEST_SUITE_P (
    Painters, KitPainterAtDegenerateSizes,
    ::testing::Combine (::testing::Range<size_t> (0, lookAndFeelPainters().size()), ::testing::ValuesIn (degenerateSizes)),
    [] (const auto& paramInfo)
    {
        const auto size = std::get<1> (paramInfo.param);
        return std::string (lookAndFeelPainters()[std::get<0> (paramInfo.param)].name) + "_" + std::to_string (size.width) + "x" + std::to_string (size.height);
    });

//==============================================================================
const char* const squareSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">
    <rect x="0" y="0" width="20" height="10" fill="#ff0000"/></svg>)svg";

// A minimal state that fills its bounds, asks for no animation frames and reports its progress as
// already complete.
struct StillState : kostrel::MultiStateButton::State
{
    void paint (juce::Graphics& g, juce::Rectangle<float> bounds, bool, bool) override { g.fillRect (bounds); }
    int getFramesPerSecond() override { return 0; }
    float getProgress() override { return 1.0f; }
    void startExit() override {}
    void entered() override {}
    void left() override {}
};

class KitButtonAtDegenerateSizes : public ::testing::TestWithParam<Size>
{
};

TEST_P (KitButtonAtDegenerateSizes, RendersWithoutFailing)
{
    const auto size = GetParam();
    kosLookAndFeel lookAndFeel;
    juce::Component parent;
    parent.setLookAndFeel (&lookAndFeel);
    // The parent is at least 1 by 1, while the children below are given the raw degenerate bounds.
    parent.setSize (juce::jmax (1, size.width), juce::jmax (1, size.height));

    // One switch-style and one text-style toggle, each drawn by a different painter from
    // ToggleButtonPainters.
    kostrel::Components::ToggleButton toggleSwitch ("switch", &kostrel::paintSwitchButton);
    kostrel::Components::ToggleButton push ("push", &kostrel::paintTextToggleButton);

    for (auto* b : {&toggleSwitch, &push})
    {
        // Both toggles get texts, a corner radius and a shadow width, so their painters have every
        // optional part to draw at a tiny size.
        b->getProperties().set (kos::OnTextId, "On");
        b->getProperties().set (kos::OffTextId, "Off");
        b->getProperties().set (kos::roundedOutlineCornerRadiusInPx, 6);
        b->getProperties().set (kos::ShadowWidthInPxId, 3);
    }

    kostrel::MultiStateButton multi;
    multi.addState (std::make_unique<StillState>());

    // A 20 by 10 SVG with a drop shadow of radius 1 in a default-constructed, transparent colour.
    kostrel::ScaledSvgButton scaled ({"scaled", squareSvg, juce::DropShadow (juce::Colour(), 1, {})}, 1.2f);
    kostrel::TextStateRow row ({"One", "Two"});
    juce::DrawableButton adapted ("adapted", juce::DrawableButton::ImageFitted);
    // The drawable button draws through the kit's item-delete painter.
    kostrel::ButtonDrawableAdapter::applyTo (adapted, &kostrel::EditableComboBoxLookAndFeelMethods::drawItemDeleteButton);

    // Each child stays in the parent once added. Every render therefore repaints all the widgets
    // added so far, not only the newest one.
    for (juce::Component* c : std::initializer_list<juce::Component*>{&toggleSwitch, &push, &multi, &scaled, &row, &adapted})
    {
        parent.addAndMakeVisible (c);
        c->setBounds (0, 0, size.width, size.height);
        // The switch is rendered in both toggle states on every pass, so its on and off painting
        // are checked beside each widget added after it.
        toggleSwitch.setToggleState (true, juce::dontSendNotification);
        (void) tova::test::render (parent);
        toggleSwitch.setToggleState (false, juce::dontSendNotification);
        (void) tova::test::render (parent);
    }

    // Children are removed and the look-and-feel is detached before the local look-and-feel and
    // widgets are destroyed.
    parent.removeAllChildren();
    parent.setLookAndFeel (nullptr);
}

INSTANTIATE_TEST_SUITE_P (Sizes, KitButtonAtDegenerateSizes, ::testing::ValuesIn (degenerateSizes),
                          [] (const auto& paramInfo)
                          { return std::to_string (paramInfo.param.width) + "x" + std::to_string (paramInfo.param.height); });

//==============================================================================
TEST (KitBarSliderOrigin, AnOriginOutsideTheTrackIsHeldToItsEnds)
{
    // An origin to try, and the in-range origin it should be drawn as.
    struct Case
    {
        float origin, heldTo;
    };

    // Each call makes a fresh look-and-feel and draws a 100 by 20 bar slider with a red track, the
    // thumb at 50, and the given origin.
    const auto drawWithOrigin = [] (float origin)
    {
        kosLookAndFeel lookAndFeel;
        auto style = lookAndFeel.getLinearSliderStyle();
        style.origin = origin;
        lookAndFeel.setLinearSliderStyle (style);
        juce::Slider slider (juce::Slider::LinearBar, juce::Slider::NoTextBox);
        slider.setColour (juce::Slider::trackColourId, juce::Colours::red);
        slider.setSize (100, 20);
        return tova::test::draw (100, 20, [&] (juce::Graphics& g)
                                 { lookAndFeel.drawLinearSlider (g, 0, 0, 100, 20, 50.0f, 0.0f, 100.0f, juce::Slider::LinearBar, slider); });
    };

    // -1 and -1e30 are held to 0, 2 is held to 1, and NaN is drawn as if it were 0.
    for (const auto& c : {Case{-1.0f, 0.0f}, Case{2.0f, 1.0f}, Case{-1.0e30f, 0.0f},
                          Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}})
    {
        const auto image = drawWithOrigin (c.origin);
        const auto reference = drawWithOrigin (c.heldTo);

        // Compares the middle row, y 10, pixel by pixel against the drawing made with the clamped
        // origin.
        for (auto x = 0; x < 100; ++x)
            ASSERT_EQ (image.getPixelAt (x, 10), reference.getPixelAt (x, 10)) << "origin " << c.origin << " at x " << x;
    }

    // The bar runs from the origin to the thumb: left of it with origin 1, right with origin 0.
    const auto fromRight = drawWithOrigin (2.0f);
    // With the thumb at 50, origin 2 (held to 1) makes the bar span 50 to 100, so x 75 is red.
    // Origin -1 (held to 0) makes it span 0 to 50, so x 25 is red.
    EXPECT_TRUE (tova::test::isClose (fromRight.getPixelAt (75, 10), juce::Colours::red, 10))
        << tova::test::describe (fromRight.getPixelAt (75, 10));
    const auto fromLeft = drawWithOrigin (-1.0f);
    EXPECT_TRUE (tova::test::isClose (fromLeft.getPixelAt (25, 10), juce::Colours::red, 10))
        << tova::test::describe (fromLeft.getPixelAt (25, 10));
}
} // namespace
