/*
 * Paints two kinds of toggle button from colour ids and component properties. findColours resolves
 * six colours for the current toggle state through findFirstColour, which tries each id on the
 * component and then on its look-and-feel. The painters read the corner radius, shadow width,
 * caption texts and font from the button's properties. A missing or unreadable property counts as
 * 0 or as empty text.
 */
#include "kit/lookandfeel/ToggleButtonPainters.h"

#include "kit/base/Rounding.h"
#include "kit/lookandfeel/DrawHelpers.h"
#include "kit/models/PropertyKeys.h"

#include <cmath>
#include <limits>

namespace kostrel
{
namespace
{
using namespace ToggleButtonColourIds;

/** The colours of one paint, looked up for the button's toggle state. */
struct ButtonColours
{
    juce::Colour background, outline, outlineOver, shadow, knob, text;
};

// For each colour the off state tries its own id first and then falls back to the shared ids, so
// an off colour left unset takes the on-state one.
ButtonColours findColours (juce::Button& button)
{
    const juce::WeakReference<juce::Component> component (&button);

    if (button.getToggleState())
        return {findFirstColour (component, {buttonBackgroundColourId, backgroundColourId}, juce::Colour (0x00ffffff)),
                findFirstColour (component, {buttonOutlineColourId, outlineColourId}, juce::Colour (0xff9c9c9c)),
                findFirstColour (component, {buttonOutlineOverColourId, buttonOutlineColourId, outlineColourId},
                                 juce::Colour (0xff9c9c9c)),
                findFirstColour (component, {buttonShadowColourId, shadowColourId}, juce::Colour (0xff171817)),
                findFirstColour (component, {switchKnobColourId}, juce::Colour (0xffffffff)),
                findFirstColour (component, {buttonTextColourId, textColourId}, juce::Colour (0xffffffff))};

    return {findFirstColour (component, {buttonBackgroundOffColourId, buttonBackgroundColourId, backgroundColourId},
                             juce::Colour (0x00ffffff)),
            findFirstColour (component, {buttonOutlineOffColourId, buttonOutlineColourId, outlineColourId},
                             juce::Colour (0xff9c9c9c)),
            findFirstColour (component,
                             {buttonOutlineOffOverColourId, buttonOutlineOffColourId, buttonOutlineColourId, outlineColourId},
                             juce::Colour (0xff9c9c9c)),
            findFirstColour (component, {buttonShadowOffColourId, buttonShadowColourId, shadowColourId},
                             juce::Colour (0xff171817)),
            findFirstColour (component, {switchKnobOffColourId, switchKnobColourId}, juce::Colour (0xffffffff)),
            findFirstColour (component, {buttonTextOffColourId, buttonTextColourId, textColourId},
                             juce::Colour (0xffffffff))};
}

/** A number property as an int: text is read as a number (0 when it is none), and a missing
    value, a value of another kind or one that is not finite counts as 0. */
int readIntProperty (const juce::Component& component, const juce::Identifier& key)
{
    const auto* value = component.getProperties().getVarPointer (key);

    if (value == nullptr)
        return 0;

    double number = 0.0;

    if (value->isString())
        number = value->toString().getDoubleValue();
    else if (value->isInt() || value->isInt64() || value->isDouble() || value->isBool())
        number = (double) *value;

    if (!std::isfinite (number))
        return 0;

    // After the finiteness test the value is clamped to the int range and truncated: "12.7" gives
    // 12, and 3e10 gives the largest int.
    return (int) juce::jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(), number);
}

juce::String readTextProperty (const juce::Component& component, const juce::Identifier& key)
{
    return component.getProperties()[key].toString();
}

/** The caption font of the button's properties; without a font name, the default sans-serif
    face, since no typeface answers to an empty name and the caption would vanish. */
juce::Font findCaptionFont (const juce::Component& button, float height)
{
    auto name = readTextProperty (button, kos::FontNameId);

    if (name.isEmpty())
        name = juce::Font::getDefaultSansSerifFontName();

    return juce::Font (name, readTextProperty (button, kos::FontTypefaceNameId), juce::jmax (0.0f, height));
}

void fillTextPath (juce::Graphics& g, const juce::String& text, const juce::Font& font, juce::Rectangle<float> area,
                   int justification)
{
    if (text.isEmpty() || area.isEmpty())
        return;

    g.fillPath (DrawHelpers::createTextPath (text, font, area, justification));
}
} // namespace

// The ids are tried in order. For each id the component's own colour comes first and then the
// look-and-feel's. A look-and-feel colour for an earlier id therefore beats a component colour for
// a later one. A deleted component falls back to the default look-and-feel.
juce::Colour findFirstColour (juce::WeakReference<juce::Component> component, std::initializer_list<int> colourIds,
                              juce::Colour fallback)
{
    auto* const target = component.get();
    auto& lookAndFeel = target != nullptr ? target->getLookAndFeel() : juce::LookAndFeel::getDefaultLookAndFeel();

    for (const auto id : colourIds)
    {
        if (target != nullptr && target->isColourSpecified (id))
            return target->findColour (id, false);

        if (lookAndFeel.isColourSpecified (id))
            return lookAndFeel.findColour (id);
    }

    return fallback;
}

void paintSwitchButton (juce::Graphics& g, juce::Button& button)
{
    const auto width = (float) button.getWidth(), height = (float) button.getHeight();
    const auto colours = findColours (button);
    // A negative corner radius is clamped to 0. The shadow width is passed on as read.
    const auto cornerRadius = (float) juce::jmax (0, readIntProperty (button, kos::roundedOutlineCornerRadiusInPx));
    const auto shadowWidth = (float) readIntProperty (button, kos::ShadowWidthInPxId);

    // The track is a vertical bar 0.4 of the height wide, capped by the width. For a 100 x 30
    // button it is 12 wide, the knob is 8 wide, knobRange is 26 and knobHeight rounds 10.4 to 10.
    const auto trackWidth = juce::jmax (0.0f, juce::jmin (width, 0.4f * height));
    DrawHelpers::drawBox (g, {0.0f, 0.0f, trackWidth, height}, cornerRadius, 1.0f, colours.background, colours.outline,
                          shadowWidth, colours.shadow);

    const auto knobWidth = juce::jmax (0.0f, trackWidth - 4.0f);
    const auto knobRange = juce::jmax (0.0f, height - 4.0f);
    const auto knobHeight = juce::jmin (knobRange, roundHalfToEven (0.4f * knobRange));
    // On puts the knob at the top (y 2). Off puts it at the bottom: 26 + 2 - 10 = 18 for the
    // example.
    const auto knobY = button.getToggleState() ? 2.0f : knobRange + 2.0f - knobHeight;
    DrawHelpers::drawBox (g, {2.0f, knobY, knobWidth, knobHeight}, juce::jmax (0.0f, cornerRadius - 2.0f), 1.0f, colours.knob, colours.knob,
                          0.0f, juce::Colour (0x00ffffff));

    // Captions only where there is more room beside the track than the switch is high.
    if (!(height < width - trackWidth))
        return;

    // For the 100 x 30 example: font 15, gap 5, captions start at x 17 and are 83 wide and 12
    // high. The on text sits at the top and the off text starts at y 18.
    const auto font = findCaptionFont (button, 0.5f * height);
    const auto gap = juce::jmin (width - trackWidth, 5.0f);
    const auto x = trackWidth + gap;
    const auto captionWidth = width - trackWidth - gap;
    const auto captionHeight = juce::jmax (0.0f, height - 0.6f * height);

    g.setColour (colours.text);
    fillTextPath (g, readTextProperty (button, kos::OnTextId), font, {x, 0.0f, captionWidth, captionHeight},
                  juce::Justification::left | juce::Justification::top);
    fillTextPath (g, readTextProperty (button, kos::OffTextId), font, {x, 0.6f * height, captionWidth, captionHeight},
                  juce::Justification::left | juce::Justification::bottom);
}

// Draws one full-size box whose caption is the on or off text for the current state.
void paintTextToggleButton (juce::Graphics& g, juce::Button& button)
{
    const auto width = (float) button.getWidth(), height = (float) button.getHeight();
    const auto on = button.getToggleState();
    const auto colours = findColours (button);
    const auto box = juce::Rectangle<float> (0.0f, 0.0f, width, height);

    // isMouseOver (false) ignores children, so only hovering the button itself switches to the
    // over-outline colour.
    DrawHelpers::drawBox (g, box, (float) juce::jmax (0, readIntProperty (button, kos::roundedOutlineCornerRadiusInPx)), 1.0f,
                          colours.background, button.isMouseOver (false) ? colours.outlineOver : colours.outline,
                          (float) readIntProperty (button, kos::ShadowWidthInPxId), colours.shadow);

    const auto text = readTextProperty (button, on ? kos::OnTextId : kos::OffTextId);

    if (text.isEmpty() || box.isEmpty())
        return;

    g.setColour (colours.text);
    g.setFont (findCaptionFont (button, 0.5f * height));
    // The text is fitted into the box on at most one line.
    g.drawFittedText (text, box.getSmallestIntegerContainer(), juce::Justification::centred, 1);
}
} // namespace kostrel
