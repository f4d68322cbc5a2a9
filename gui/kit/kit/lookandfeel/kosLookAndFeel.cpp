/*
 * Paints the kit's controls (panels, dialogs, the information panel, buttons, combo boxes, popup
 * menus, editable-list buttons, scrollbars, text editors, and rotary and bar sliders) on top of
 * the Roboto look-and-feel it falls back to. Most shapes go through drawHelpers, which holds one
 * state per enabled flag; a DrawHelpers::ScopedConfiguration lets a single draw call change the
 * fill or the corners. popupOwner is state shared by several methods: getPopupDirection compares
 * it with the visible menu, and drawComboBox, drawPopupMenuBackground and drawEditableListButton
 * use the result so that box and menu join edge to edge. Setters store toggle texts, button
 * images, dialog icons and product links for later paint calls. drawLinearSlider reads
 * linearSliderStyle and, when valueToText is set, writes its text back.
 */
#include "kit/lookandfeel/kosLookAndFeel.h"

#include "kit/base/Rounding.h"
#include "kit/lookandfeel/LabelWithoutTextEditorPopup.h"

// The look-and-feel paints the panels' dialog and information panel: the one place where a room
// of the kit includes a later one.
#include "kit/panels/Dialog.h"
#include "kit/panels/UnityBackgroundComponent.h"

#include <cmath>

namespace kostrel
{
namespace
{
// Plain ints, so they can be tested against and ORed into the int edge flags that
// getConnectedEdgeFlags returns and drawShape takes.
constexpr int connectedLeft = juce::Button::ConnectedOnLeft;
constexpr int connectedRight = juce::Button::ConnectedOnRight;
constexpr int connectedTop = juce::Button::ConnectedOnTop;
constexpr int connectedBottom = juce::Button::ConnectedOnBottom;

// Corner radius of the panel path, shared by drawPanelBackground and drawPanelOutline.
constexpr float panelCorner = 6.0f;
// Both panel colours hold the same value, so the background gradient paints one flat colour; the
// outline still gets a visible gradient from withBrightness.
const juce::Colour panelTopColour (0xff333333);
const juce::Colour panelBottomColour (0xff333333);
const juce::Colour bevelColour (0xff171817);

// Results of getPopupDirection; it returns 0 when there is no owner or no visible menu.
constexpr int menuBelow = 1;
constexpr int menuAbove = 2;

// Selects the shape, the active colour id and the sign that drawEditableListButton draws.
enum EditableListButton
{
    addButton = 0,
    deleteButton = 1,
    itemDeleteButton = 2
};

// Only the fill and the three outline colours vary between states; the shades, the 4-pixel corner
// and shade size and the 1-pixel outline are the same in every state.
DrawHelpers::State makeState (juce::Colour fill, juce::Colour outline, juce::Colour highlighted, juce::Colour toggled)
{
    DrawHelpers::State state;
    state.fill = fill;
    state.topShade = juce::Colour (0x66000000);
    state.sideShade = juce::Colour (0x33000000);
    state.outline = outline;
    state.outlineHighlighted = highlighted;
    state.outlineToggled = toggled;
    state.cornerSize = 4.0f;
    state.shadeSize = 4.0f;
    state.outlineThickness = 1.0f;
    return state;
}

// Two states built by makeState, the second with a darker fill and darker outlines;
// drawHelpers.getState (enabled) picks one of them when painting.
DrawHelpers::Configuration makeBaseConfiguration()
{
    return {makeState (juce::Colour (0xff333333), juce::Colour (0xff666666), juce::Colour (0xffa5a5a5),
                       juce::Colour (0xfff1f1f1)),
            makeState (juce::Colour (0xff2a2a2a), juce::Colour (0xff444444), juce::Colour (0xff555555),
                       juce::Colour (0xff666666))};
}

// Each of red, green and blue is mapped, truncated toward zero and clamped to 0..255, while alpha
// is kept. For example, lighten turns 100 into 144.29, stored as 144, and darken turns 100 into
// 71.43, stored as 71.
juce::Colour mapChannels (juce::Colour colour, float (*map) (float))
{
    const auto channel = [map] (juce::uint8 c)
    { return (juce::uint8) juce::jlimit (0.0f, 255.0f, std::trunc (map ((float) c))); };
    return juce::Colour (channel (colour.getRed()), channel (colour.getGreen()), channel (colour.getBlue()),
                         colour.getAlpha());
}

// The float nearest to 5/7, the factor lighten and darken apply to each channel.
constexpr float fiveSevenths = 0.71428573f;

// The component's size as a rectangle at the origin, the local area that drawShape fills.
juce::Rectangle<float> localArea (const juce::Component& component)
{
    return juce::Rectangle<int> (component.getWidth(), component.getHeight()).toFloat();
}

/** The look-and-feel's own colour, or the fallback when it has none (no assertion). */
juce::Colour findOwnColour (const juce::LookAndFeel& lookAndFeel, int colourId, juce::Colour fallback)
{
    return lookAndFeel.isColourSpecified (colourId) ? lookAndFeel.findColour (colourId) : fallback;
}

/** A length that is a usable size: not negative and not a NaN. */
float sizeOrZero (float length) { return length > 0.0f ? length : 0.0f; }

// With juce's convention, angle 0 points straight up and angles grow clockwise, which matches the
// angles the rotary slider receives.
juce::Point<float> pointOnCircle (juce::Point<float> centre, float radius, float angle)
{
    return centre.getPointOnCircumference (radius, angle);
}
} // namespace

//==============================================================================
kosLookAndFeel::kosLookAndFeel()
    : drawHelpers (makeBaseConfiguration())
{
    // Defaults for the active add and delete list buttons; findPopupOwnerColour falls back to them
    // when the popup owner does not set its own.
    setColour (activeAddButtonColourId, juce::Colour (0xff3d7ec8));
    setColour (activeDeleteButtonColourId, juce::Colour (0xffc83d3d));
}

kosLookAndFeel::~kosLookAndFeel() = default;

// Moves each channel 2/7 of the way toward 255. For example, 0 becomes 72.86, stored as 72, and
// 255 stays 255.
juce::Colour kosLookAndFeel::lighten (juce::Colour colour)
{
    return mapChannels (colour, [] (float c)
                        { return 255.0f - (255.0f - c) * fiveSevenths; });
}

// Scales each channel by 5/7, so 255 becomes 182.14, stored as 182, and 0 stays 0.
juce::Colour kosLookAndFeel::darken (juce::Colour colour)
{
    return mapChannels (colour, [] (float c)
                        { return c * fiveSevenths; });
}

// drawToggleButton draws onText or offText by toggle state and draws no text when both are empty.
void kosLookAndFeel::setToggleTexts (const juce::String& textWhileOn, const juce::String& textWhileOff)
{
    onText = textWhileOn;
    offText = textWhileOff;
}

// drawImageButtonBackground picks the first image for buttons connected on their left and the
// second for all others.
void kosLookAndFeel::setImageButtonImages (const juce::Image& forLeftJoined, const juce::Image& forOthers)
{
    leftJoinedButtonImage = forLeftJoined;
    buttonImage = forOthers;
}

// Types 0, 1 and 2 keep their own slot, type 4 shares slot 3, and every other type, including 3,
// gets -1 and so has no icon.
static int dialogIconIndex (int dialogType)
{
    switch (dialogType)
    {
        case 0:
        case 1:
        case 2:
            return dialogType;
        case 4:
            return 3;
        default:
            return -1;
    }
}

// An icon for a type without a slot is dropped silently.
void kosLookAndFeel::setDialogIcon (int dialogType, const juce::Image& icon)
{
    const auto index = dialogIconIndex (dialogType);

    if (index >= 0)
        dialogIcons[(size_t) index] = icon;
}

// For a type without a slot this returns a null image, whose isValid is false and whose width is
// 0, which the dialog layout code relies on.
juce::Image kosLookAndFeel::getDialogIcon (int dialogType) const
{
    const auto index = dialogIconIndex (dialogType);
    return index >= 0 ? dialogIcons[(size_t) index] : juce::Image();
}

void kosLookAndFeel::setPopupOwner (juce::Component* owner) { popupOwner = owner; }

// The first visible desktop component named "menu", searched from the front, decides the
// direction: if the owner's vertical centre on screen lies above the menu's, the menu is below.
// For example, owner centre 100 and menu centre 300 give menuBelow.
int kosLookAndFeel::getPopupDirection() const
{
    auto* const owner = popupOwner.get();

    if (owner == nullptr)
        return 0;

    auto& desktop = juce::Desktop::getInstance();

    // The desktop lists its components back to front.
    for (auto i = desktop.getNumComponents(); --i >= 0;)
    {
        auto* const menu = desktop.getComponent (i);

        if (menu != nullptr && menu->isVisible() && menu->getName() == "menu")
        {
            const auto ownerCentre = owner->getScreenBounds().toFloat().getCentreY();
            const auto menuCentre = menu->getScreenBounds().toFloat().getCentreY();
            return ownerCentre < menuCentre ? menuBelow : menuAbove;
        }
    }

    return 0;
}

//==============================================================================
void kosLookAndFeel::drawPanelBackground (juce::Graphics& g, int width, int height)
{
    // Negative sizes are clamped to 0, and an empty area paints nothing.
    const auto area = juce::Rectangle<int> (juce::jmax (0, width), juce::jmax (0, height)).toFloat();

    if (area.isEmpty())
        return;

    g.setGradientFill (juce::ColourGradient (panelTopColour, 0.0f, 0.0f, panelBottomColour, 0.0f, area.getHeight(), false));
    g.fillPath (createPanelPath (area));
}

void kosLookAndFeel::drawPanelOutline (juce::Graphics& g, int width, int height)
{
    // The half-pixel offset and one-pixel shrink put the 0.5-wide stroke on pixel centres inside
    // the bounds; for a width of 100 the path runs from x 0.5 to 99.5.
    const juce::Rectangle<float> area (0.5f, 0.5f, sizeOrZero ((float) width - 1.0f), sizeOrZero ((float) height - 1.0f));

    if (area.isEmpty())
        return;

    // The outline fades from a dark version of the top colour (brightness 0.1) to a lighter one
    // (0.5) over the full height.
    g.setGradientFill (juce::ColourGradient (panelTopColour.withBrightness (0.1f), 0.0f, 0.0f,
                                             panelBottomColour.withBrightness (0.5f), 0.0f, (float) height, false));
    g.strokePath (createPanelPath (area),
                  juce::PathStrokeType (0.5f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
}

// The background is painted first, so the outline lies on top of its edge.
void kosLookAndFeel::drawPanel (juce::Graphics& g, int width, int height)
{
    drawPanelBackground (g, width, height);
    drawPanelOutline (g, width, height);
}

void kosLookAndFeel::drawPanel (juce::Graphics& g, juce::Component& component)
{
    drawPanel (g, component.getWidth(), component.getHeight());
}

juce::Path kosLookAndFeel::createPanelPath (juce::Rectangle<float> area) { return createRoundedPath (area, panelCorner); }

// A negative corner size is treated as 0, which gives square corners.
juce::Path kosLookAndFeel::createRoundedPath (juce::Rectangle<float> area, float cornerSize)
{
    return DrawHelpers::makeRoundedRectangle (area, sizeOrZero (cornerSize));
}

//==============================================================================
void kosLookAndFeel::drawDialogIcon (juce::Graphics& g, Dialog& dialog)
{
    // Draws the icon at its natural size at the origin, unlike drawDialogTitle, which scales it to
    // half.
    const auto icon = getDialogIcon (dialog.getIconType());

    if (icon.isValid())
        g.drawImageAt (icon, 0, 0);
}

// The text starts 23 pixels plus half the icon width from the left and gets the inner width
// (dialog width minus 40) less that offset plus 20. For example, a 300×200 dialog with a 32-pixel
// icon gives (39, 10, 241, 180).
juce::Rectangle<int> kosLookAndFeel::getDialogTextArea (Dialog& dialog) const
{
    const auto x = 23 + getDialogIcon (dialog.getIconType()).getWidth() / 2;
    const auto width = dialog.getWidth() > 40 ? dialog.getWidth() - 40 : 0;
    const auto height = dialog.getHeight() > 20 ? dialog.getHeight() - 20 : 0;
    return {x, 10, juce::jmax (0, width - x + 20), height};
}

// The icon is drawn at half its size, rounded up, at (20, 10). The title is laid out with
// unbounded height and is drawn beside the icon. Whichever of icon and text is shorter is moved
// down by half the difference of their heights so the two share a centre line. For example, a
// 40-pixel icon (20 drawn) with text 12 high gives an offset of 4, so the text starts at y 14
// while the icon stays at y 10.
juce::Rectangle<float> kosLookAndFeel::drawDialogTitle (juce::Graphics& g, Dialog& dialog,
                                                        const juce::AttributedString& title)
{
    const auto icon = getDialogIcon (dialog.getIconType());
    const auto iconHeight = icon.isValid() ? (icon.getHeight() + 1) / 2 : 0;
    const auto iconWidth = icon.isValid() ? (icon.getWidth() + 1) / 2 : 0;

    const auto innerWidth = dialog.getWidth() > 40 ? dialog.getWidth() - 40 : 0;
    const auto innerHeight = dialog.getHeight() > 20 ? dialog.getHeight() - 20 : 0;

    juce::TextLayout layout;
    // The layout width keeps a 10-pixel gap on the right that textWidth below does not subtract.
    layout.createLayout (title, (float) juce::jmax (0, innerWidth - iconWidth - 10), 10000000.0f);
    const auto textHeight = layout.getHeight();
    const auto offset = (float) juce::roundToInt (std::abs ((float) iconHeight / 2.0f - textHeight / 2.0f));
    const auto textWidth = (float) juce::jmax (0, innerWidth - iconWidth);

    juce::Rectangle<float> iconArea ((float) 20, 10.0f, (float) iconWidth, (float) iconHeight);
    juce::Rectangle<float> textArea;

    // When the text is taller, the icon moves down and the text height is capped at the inner
    // height; otherwise the text moves down and its height is capped at what remains below the
    // offset.
    if (textHeight > (float) iconHeight)
    {
        iconArea.setY (offset + 10.0f);
        textArea = {(float) (iconWidth + 20), 10.0f, textWidth, juce::jmin ((float) innerHeight, textHeight)};
    }
    else
    {
        textArea = {(float) (iconWidth + 20), offset + 10.0f, textWidth,
                    juce::jmin (juce::jmax (0.0f, (float) innerHeight - offset), textHeight)};
    }

    if (icon.isValid())
        g.drawImage (icon, iconArea, juce::RectanglePlacement::stretchToFit);

    layout.draw (g, textArea);
    // The caller gets the area the title was actually drawn in.
    return textArea;
}

void kosLookAndFeel::drawInformationPanel (juce::Graphics& g, UnityBackgroundComponent& background, bool drawThirdText)
{
    // The remaining size after a 30-pixel margin left and right and a 20-pixel margin top and
    // bottom.
    const auto width = juce::jmax (0, background.getWidth() - 60);
    const auto height = juce::jmax (0, background.getHeight() - 40);

    // The logo frame is drawn at half its size, with its right edge at the right margin and its
    // top at y 20.
    if (animatedLogo.getNumFrames() > 0)
    {
        const auto frame = animatedLogo.getNextFrame();
        const auto halfWidth = (float) frame.getWidth() * 0.5f;
        const auto halfHeight = (float) frame.getHeight() * 0.5f;
        g.drawImage (frame, {(float) (width + 30) - halfWidth, 20.0f, halfWidth, halfHeight},
                     juce::RectanglePlacement::stretchToFit);
    }

    if (productDrawable != nullptr)
    {
        // The product drawable is limited to 101×41, sits in the bottom-right corner of the
        // margins and is raised by the background's product offset.
        const auto w = juce::jmin (width, 101);
        const auto h = juce::jmin (height, 41);
        const juce::Rectangle<int> area (width + 30 - w, height + 20 - h - background.getProductOffset(), w, h);
        productDrawable->drawWithin (g, area.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }

    // A missing layout is skipped, and each text's height is capped at the inner height before it
    // is placed.
    const auto drawText = [&] (UnityBackgroundComponent::TextIndex index, auto placeInArea)
    {
        if (const auto* layout = background.getTextLayout (index))
            layout->draw (g, placeInArea (juce::jmin ((float) height, layout->getHeight())));
    };

    // The upper text hangs from the top margin, while the lower text rests on the bottom margin;
    // the third text, when wanted, gets a fixed 25-pixel strip at y 75 whatever its layout height.
    drawText (UnityBackgroundComponent::upperText, [&] (float h)
              { return juce::Rectangle<float> (30.0f, 20.0f, (float) width, h); });
    drawText (UnityBackgroundComponent::lowerText, [&] (float h)
              { return juce::Rectangle<float> (30.0f, (float) (height + 20) - h, (float) width, h); });

    if (drawThirdText)
        drawText (UnityBackgroundComponent::thirdText, [&] (float)
                  { return juce::Rectangle<float> (30.0f, 75.0f, (float) width, 25.0f); });
}

void kosLookAndFeel::setProductLinks (const juce::StringArray& links)
{
    productLinks = links;
    // Keeps at most the first numProductLinks entries; a shorter list is kept whole.
    productLinks.removeRange (numProductLinks, productLinks.size());
}

// StringArray's operator[] gives an empty string for an index out of range.
juce::String kosLookAndFeel::getProductLink (int index) const { return productLinks[index]; }

//==============================================================================
void kosLookAndFeel::drawFrame (juce::Graphics& g, juce::Component& component, bool highlighted, bool pressed)
{
    // Same half-pixel inset as the panel outline, so a 1-pixel stroke lands on whole pixels.
    const juce::Rectangle<float> area (0.5f, 0.5f, sizeOrZero ((float) component.getWidth() - 1.0f),
                                       sizeOrZero ((float) component.getHeight() - 1.0f));

    if (area.isEmpty())
        return;

    g.setColour (getFrameColour (pressed, highlighted));
    g.strokePath (createRoundedPath (area, 4.0f),
                  juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// Pressed takes precedence over highlighted. The three values equal the outline, highlighted and
// toggled colours of the first state in makeBaseConfiguration.
juce::Colour kosLookAndFeel::getFrameColour (bool pressed, bool highlighted)
{
    if (pressed)
        return juce::Colour (0xfff1f1f1);

    return juce::Colour (highlighted ? 0xffa5a5a5 : 0xff666666);
}

// Inner shading: a 5-pixel band along the top fades from 0x99 alpha to clear, and 3-pixel strips
// down the left and right fade from 0x33 alpha at the edge to clear inward. For an area of (1, 1,
// 98, 28): left 1.5, top 1.5, right 98.5, and the strips run from y 2.5 to 27.5.
void kosLookAndFeel::drawBevel (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize)
{
    const auto left = area.getX() + 0.5f;
    const auto top = area.getY() + 0.5f;
    const auto right = left + sizeOrZero (area.getWidth() - 1.0f);
    const auto stripTop = top + 1.0f;
    const auto stripBottom = stripTop + juce::jmax (0.0f, sizeOrZero (area.getHeight() - 1.0f) - 2.0f);
    const auto corner = sizeOrZero (cornerSize);

    // Joins the points into one closed subpath and rounds its corners by the bevel's corner size.
    const auto closedPath = [corner] (std::initializer_list<juce::Point<float>> points)
    {
        juce::Path path;
        auto first = true;

        for (const auto& p : points)
        {
            if (first)
                path.startNewSubPath (p);
            else
                path.lineTo (p);

            first = false;
        }

        path.closeSubPath();
        return path.createPathWithRoundedCorners (corner);
    };

    // A fully transparent version of the same colour, so the gradients change only alpha and pass
    // through no other hue.
    const auto transparent = bevelColour.withAlpha ((juce::uint8) 0);

    g.setGradientFill (juce::ColourGradient (bevelColour.withAlpha ((juce::uint8) 0x99), 0.0f, top, transparent, 0.0f,
                                             top + 5.0f, false));
    g.fillPath (closedPath ({{left, top + 5.0f}, {left, top}, {right, top}, {right, top + 5.0f}}));

    const auto sideShade = bevelColour.withAlpha ((juce::uint8) 0x33);

    g.setGradientFill (juce::ColourGradient (transparent, right - 3.0f, 0.0f, sideShade, right, 0.0f, false));
    g.fillPath (closedPath ({{right - 3.0f, stripTop}, {right, stripTop}, {right, stripBottom}, {right - 3.0f, stripBottom}}));

    g.setGradientFill (juce::ColourGradient (transparent, left + 3.0f, 0.0f, sideShade, left, 0.0f, false));
    g.fillPath (closedPath ({{left, stripTop}, {left + 3.0f, stripTop}, {left + 3.0f, stripBottom}, {left, stripBottom}}));
}

void kosLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // Passing true also counts the mouse over the editor's children as hovering, and an editor
    // frame is never drawn as pressed.
    drawFrame (g, editor, editor.isMouseOver (true), false);
    drawBevel (g, {1.0f, 1.0f, sizeOrZero ((float) width - 2.0f), sizeOrZero ((float) height - 2.0f)}, 4.0f);
}

// The colour argument is ignored; the frame and bevel colours come from getFrameColour and
// bevelColour.
void kosLookAndFeel::drawFramedButtonBackground (juce::Graphics& g, juce::Button& button, juce::Colour, bool highlighted,
                                                 bool pressed)
{
    drawFrame (g, button, highlighted, pressed);
    drawBevel (g, {1.0f, 1.0f, sizeOrZero ((float) button.getWidth() - 2.0f), sizeOrZero ((float) button.getHeight() - 2.0f)},
               4.0f);
}

void kosLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& colour,
                                           bool highlighted, bool)
{
    // The scope's configuration carries the fill change for this draw, so other paint calls keep
    // the base fill.
    DrawHelpers::ScopedConfiguration scope (drawHelpers);

    // The button's colour replaces the enabled fill unless ignoreButtonColour is set. The pressed
    // argument is ignored; toggle state, hover, enabled state and connected edges pick the look.
    if (!ignoreButtonColour)
        scope.getConfiguration().enabled.fill = colour;

    drawHelpers.drawShape (g, localArea (button), button.getToggleState(), highlighted, button.isEnabled(),
                           button.getConnectedEdgeFlags());
}

void kosLookAndFeel::drawImageButtonBackground (juce::Graphics& g, juce::Button& button, bool highlighted)
{
    const auto toggled = button.getToggleState();
    const auto enabled = button.isEnabled();
    const auto edges = button.getConnectedEdgeFlags();

    drawHelpers.drawShape (g, localArea (button), toggled, highlighted, enabled, edges);

    const auto joinedLeft = (edges & connectedLeft) != 0;
    const auto joinedRight = (edges & connectedRight) != 0;

    // A button joined on both sides gets its shape but no image.
    if (joinedLeft && joinedRight)
        return;

    // The image area starts one pixel down and loses one pixel of height, which leaves nothing for
    // buttons less than 2 pixels high.
    const auto height = button.getHeight() < 2 ? 0 : button.getHeight() - 1;
    // The current colour is set to the outline colour just before the image is drawn.
    g.setColour (drawHelpers.getOutlineColour (toggled, highlighted, enabled));
    DrawHelpers::drawImageHalved (g, joinedLeft ? leftJoinedButtonImage : buttonImage, {0, 1, button.getWidth(), height});
}

void kosLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool)
{
    const auto enabled = button.isEnabled();
    auto colour = button.findColour (juce::ToggleButton::textColourId);

    // Disabled text keeps 30 % of its alpha; for example, alpha 200 becomes 60.
    if (!enabled)
        colour = colour.withAlpha ((juce::uint8) juce::jmin (255.0f, roundHalfToEven ((float) colour.getAlpha() * 0.3f)));

    const auto toggled = button.getToggleState();
    // Edge flags of 0 draw the shape as a free-standing button whatever the button's connected
    // edges are.
    drawHelpers.drawShape (g, localArea (button), toggled, highlighted, enabled, 0);

    if (onText.isEmpty() && offText.isEmpty())
        return;

    g.setColour (colour);
    // The text is fitted centred on a single line across the whole button.
    g.drawFittedText (toggled ? onText : offText, 0, 0, button.getWidth(), button.getHeight(),
                      juce::Justification::centred, 1);
}

// Never drawn toggled; the caller decides the highlight.
void kosLookAndFeel::drawLeftJoinedShape (juce::Graphics& g, juce::Component& component, bool highlighted)
{
    drawHelpers.drawShape (g, localArea (component), false, highlighted, component.isEnabled(), connectedLeft);
}

void kosLookAndFeel::drawRightJoinedShape (juce::Graphics& g, juce::Component& component)
{
    const auto enabled = component.isEnabled();
    // Highlighted only while the mouse is over the component or its children and the component is
    // enabled.
    drawHelpers.drawShape (g, localArea (component), false, component.isMouseOver (true) && enabled, enabled,
                           connectedRight);
}

//==============================================================================
void kosLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int buttonX, int buttonY,
                                   int buttonW, int buttonH, juce::ComboBox& box)
{
    const auto popupShowing = box.isPopupActive();
    const auto direction = getPopupDirection();
    // Starts from the member comboBoxEdgeFlags, so boxes set as joined keep those edges square.
    auto edges = comboBoxEdgeFlags;

    // The side facing the open menu is square, so box and menu read as one shape.
    if (popupShowing)
        edges |= direction == menuAbove ? connectedTop : connectedBottom;

    const auto enabled = box.isEnabled();
    // An open popup keeps the box highlighted even after the mouse leaves it.
    const auto highlighted = box.isMouseOver (true) || popupShowing;
    const juce::Rectangle<float> area (0.0f, 0.0f, (float) juce::jmax (0, width), (float) juce::jmax (0, height));
    drawHelpers.drawShape (g, area, false, highlighted, enabled, edges);

    const auto state = drawHelpers.getState (enabled);
    const auto colour = highlighted ? state.outlineHighlighted : state.outline;
    const juce::Rectangle<float> arrowArea ((float) buttonX + 0.5f, (float) buttonY + 0.5f, sizeOrZero ((float) buttonW - 1.0f),
                                            sizeOrZero ((float) buttonH - 1.0f));

    // The last argument is false only while the popup is open below the box; an arrow area of zero
    // size is skipped.
    if (!arrowArea.isEmpty())
        DrawHelpers::drawArrow (g, arrowArea, colour, 0.4f, 0.707f, !(popupShowing && direction == menuBelow));

    // A divider at the arrow button's left edge, in the same colour as the arrow.
    const auto lineX = (float) buttonX + 0.5f;
    g.setColour (colour);
    g.drawLine (lineX, 0.0f, lineX, sizeOrZero ((float) buttonH - 1.0f), state.outlineThickness);
}

juce::Font kosLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    if (comboBoxFont.has_value())
        return *comboBoxFont;

    // Without a set font the text is 80 % of the box height; for example, a 25-pixel box gets a
    // 20-pixel font.
    return juce::Font (0.8f * (float) box.getHeight());
}

// The label starts one pixel down and leaves room on the right for an arrow button 0.8 times the
// remaining height. For example, a 120×25 box gives a height of 24, a button width of 19 and a
// label of (0, 1, 101, 24).
void kosLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const auto width = juce::jmax (0, box.getWidth());
    const auto height = box.getHeight() < 2 ? 0 : box.getHeight() - 1;
    const auto buttonWidth = juce::jmin (width, (int) (0.8f * (float) height));

    label.setBounds (0, 1, width - buttonWidth, height);
    label.setFont (getComboBoxFont (box));
    // The text colour comes from this look-and-feel's own Label text colour, black when unset, not
    // from the box.
    label.setColour (juce::Label::textColourId, findOwnColour (*this, juce::Label::textColourId, juce::Colours::black));
}

void kosLookAndFeel::positionComboBoxTextWithBorder (juce::ComboBox& box, juce::Label& label)
{
    positionComboBoxText (box, label);

    // The border is set only when it differs from comboBoxLabelBorder.
    if (label.getBorderSize() != comboBoxLabelBorder)
        label.setBorderSize (comboBoxLabelBorder);
}

namespace
{
/** A combo box's text that leaves every click to the box. */
class MouseIgnoringLabel : public juce::Label
{
public:
    // Returning false for every point lets clicks fall through to the combo box behind.
    bool hitTest (int, int) override { return false; }
};
} // namespace

// The caller takes ownership of the new label, as juce expects of this factory.
juce::Label* kosLookAndFeel::createComboBoxTextBox (juce::ComboBox&) { return new MouseIgnoringLabel(); }

juce::Label* kosLookAndFeel::createComboBoxTextBoxWithoutPopup (juce::ComboBox&)
{
    auto* label = new LabelWithoutTextEditorPopup();
    // No border, unlike positionComboBoxTextWithBorder, which applies comboBoxLabelBorder.
    label->setBorderSize ({});
    return label;
}

//==============================================================================
void kosLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto w = (float) juce::jmax (0, width);
    const auto h = (float) juce::jmax (0, height);

    // Open on the side that faces the box.
    juce::Path outline;

    // The path is left open on the edge that faces the box and runs one pixel past it. Only the
    // two far corners are rounded, and the outline has no segment along the shared edge. Above
    // means the menu's bottom edge faces the box, so the path starts below it.
    if (getPopupDirection() == menuAbove)
    {
        outline.startNewSubPath (0.0f, h + 1.0f);
        outline.lineTo (0.0f, 0.0f);
        outline.lineTo (w, 0.0f);
        outline.lineTo (w, h + 1.0f);
    }
    else
    {
        outline.startNewSubPath (0.0f, -1.0f);
        outline.lineTo (0.0f, h);
        outline.lineTo (w, h);
        outline.lineTo (w, -1.0f);
    }

    // Uses the corner size of the enabled state, as drawShape does for the box.
    outline = outline.createPathWithRoundedCorners (drawHelpers.getState (true).cornerSize);

    g.setColour (findOwnColour (*this, juce::PopupMenu::backgroundColourId, juce::Colours::black));
    g.fillPath (outline);
    // The outline is drawn as highlighted and enabled, matching the combo box, which stays
    // highlighted while its popup is open.
    drawHelpers.drawOutline (g, outline, false, true, true);
}

void kosLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool, bool,
                                        bool isHighlighted, bool isTicked, bool, const juce::String& text,
                                        const juce::String&, const juce::Drawable*, const juce::Colour*)
{
    if (isHighlighted)
    {
        // The highlight is inset horizontally by the outline thickness so the menu's side outlines
        // stay visible.
        const auto inset = drawHelpers.getState (true).outlineThickness;
        g.setColour (findOwnColour (*this, juce::PopupMenu::highlightedBackgroundColourId, juce::Colours::grey));
        g.fillRect (juce::Rectangle<float> ((float) area.getX() + inset, (float) area.getY(),
                                            sizeOrZero ((float) area.getWidth() - 2.0f * inset), (float) area.getHeight()));
    }

    g.setColour (findOwnColour (*this, isHighlighted ? juce::PopupMenu::highlightedTextColourId : juce::PopupMenu::textColourId,
                                juce::Colours::white));

    // Ticked items are shown in bold rather than with a tick mark.
    if (isTicked)
        g.setFont (g.getCurrentFont().boldened());

    g.drawText (text, area, juce::Justification::centred, true);
}

void kosLookAndFeel::drawPopupMenuItemWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                   bool isHighlighted, const juce::PopupMenu::Item& item,
                                                   const juce::PopupMenu::Options&)
{
    // The item is inset 4 pixels, and ticked items use the highlighted text colour just as
    // highlighted ones do.
    const auto inner = area.reduced (4);
    const auto textColourId = isHighlighted || item.isTicked ? juce::PopupMenu::highlightedTextColourId
                                                             : juce::PopupMenu::textColourId;
    g.setColour (findOwnColour (*this, textColourId, juce::Colours::white));

    auto rest = inner;

    // An icon takes a square of the inner area's smaller side at the left, followed by a gap of up
    // to 4 pixels. For example, an inner area of 100×20 leaves a width of 76 for the text.
    if (item.image != nullptr)
    {
        const auto side = juce::jmin (inner.getWidth(), inner.getHeight());
        const auto iconArea = rest.removeFromLeft (side).toFloat();

        if (!iconArea.isEmpty())
            item.image->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                                    1.0f);

        rest.removeFromLeft (juce::jmin (4, rest.getWidth()));
    }

    // A separator is a 1-pixel line across the vertical middle of what remains, with no text.
    if (item.isSeparator)
    {
        g.fillRect (rest.getX(), inner.getY() + inner.getHeight() / 2, rest.getWidth(), 1);
        return;
    }

    g.setFont (getPopupMenuFont());
    g.drawText (item.text, rest, juce::Justification::centredLeft, false);
}

void kosLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                int& idealWidth, int& idealHeight)
{
    // A menu shown without a standard item height would otherwise get items 0 pixels high.
    if (standardMenuItemHeight <= 0)
    {
        RobotoTypefaceLookAndFeel::getIdealPopupMenuItemSize (text, isSeparator, standardMenuItemHeight, idealWidth,
                                                              idealHeight);
        return;
    }

    // With a standard height, every item is that high and twice as wide whatever its text; for
    // example, 24 gives 48×24.
    idealHeight = standardMenuItemHeight;
    idealWidth = 2 * idealHeight;
}

//==============================================================================
void kosLookAndFeel::drawAddButton (juce::Graphics& g, juce::Component& button)
{
    drawEditableListButton (g, button, addButton);
}

void kosLookAndFeel::drawDeleteButton (juce::Graphics& g, juce::Component& button)
{
    drawEditableListButton (g, button, deleteButton);
}

void kosLookAndFeel::drawItemDeleteButton (juce::Graphics& g, juce::Component& button)
{
    drawEditableListButton (g, button, itemDeleteButton);
}

// The owner's colour wins when the owner or its own look-and-feel sets it; otherwise this
// look-and-feel's colour is used, and grey when that is unset too.
juce::Colour kosLookAndFeel::findPopupOwnerColour (int colourId) const
{
    if (auto* owner = popupOwner.get())
        if (owner->isColourSpecified (colourId) || owner->getLookAndFeel().isColourSpecified (colourId))
            return owner->findColour (colourId);

    return findOwnColour (*this, colourId, juce::Colours::grey);
}

// An item-delete button is active while the mouse is over its parent; the others are active while
// toggled. Hovering counts only the button itself and only when it is enabled. The colour starts
// from the enabled fill and is lightened on hover, while an active button takes the owner's add or
// delete colour, more saturated when an item-delete button is also hovered.
void kosLookAndFeel::drawEditableListButton (juce::Graphics& g, juce::Component& button, int kind)
{
    DrawHelpers::ScopedConfiguration scope (drawHelpers);

    const auto* toggle = dynamic_cast<const juce::Button*> (&button);
    const auto* parent = button.getParentComponent();
    const auto active = kind == itemDeleteButton ? (parent != nullptr && parent->isMouseOver (true))
                                                 : (toggle != nullptr && toggle->getToggleState());
    const auto hovered = button.isMouseOver (false) && button.isEnabled();
    const auto below = getPopupDirection() == menuBelow;

    auto colour = scope.getConfiguration().enabled.fill;

    if (hovered)
        colour = lighten (colour);

    if (active)
    {
        colour = findPopupOwnerColour (kind == addButton ? activeAddButtonColourId : activeDeleteButtonColourId);

        if (kind == itemDeleteButton && hovered)
            colour = colour.withMultipliedSaturation (1.5f);
    }

    // Active delete buttons get a white sign; the add button and inactive ones get a black sign.
    const auto signColour = active && kind != addButton ? juce::Colours::white : juce::Colours::black;

    auto& enabledState = scope.getConfiguration().enabled;
    // Corners are 2 pixels smaller than the state's, never negative; the default of 4 becomes 2.
    enabledState.cornerSize = sizeOrZero (enabledState.cornerSize - 2.0f);

    const auto width = button.getWidth(), height = button.getHeight();
    // When the popup is below, the add and delete buttons lose one more pixel of height.
    const auto belowInset = below ? 1 : 0;
    juce::Rectangle<int> shape;

    switch (kind)
    {
        case itemDeleteButton:
        {
            // An item-delete button is inset 2 pixels, plus 1 on an odd side; for example, a width
            // of 15 gives x 3 and width 9.
            const auto x = (width % 2) + 2, y = (height % 2) + 2;
            shape = {x, y, juce::jmax (0, width - 2 * x), juce::jmax (0, height - 2 * y)};
            break;
        }
        case addButton:
            shape = {3, 0, juce::jmax (0, juce::jmax (0, width - 3) - 1), juce::jmax (0, height - 2 - belowInset)};
            break;
        default:
            shape = {1, 0, juce::jmax (0, juce::jmax (0, width - 1) - 3), juce::jmax (0, height - 2 - belowInset)};
            break;
    }

    const auto area = shape.toFloat();
    const auto corner = enabledState.cornerSize;

    juce::Path path;
    // The top corners are square. While a menu is below, the add button rounds its bottom-left
    // corner and the delete button its bottom-right; otherwise no corner is rounded.
    path.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), corner, corner, false, false,
                              below && kind == addButton, below && kind == deleteButton);
    g.setColour (colour);
    g.fillPath (path);

    // The sign's half length is 35 % of the shape's smaller side; a 40×20 shape gives 7, so the
    // lines are 14 long and 2 thick. A shape too small to give a sign length skips the sign.
    const auto halfLength = roundHalfToEven (0.35f * juce::jmin (area.getWidth(), area.getHeight()));

    if (halfLength <= 0.0f)
        return;

    const auto centre = area.getCentre();
    g.setColour (signColour);
    g.drawLine (centre.x - halfLength, centre.y, centre.x + halfLength, centre.y, 2.0f);

    if (kind == addButton)
        g.drawLine (centre.x, centre.y - halfLength, centre.x, centre.y + halfLength, 2.0f);
}

//==============================================================================
void kosLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& scrollBar, int x, int, int width, int,
                                    bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                                    bool isMouseDown)
{
    // Horizontal scrollbars draw nothing, and vertical ones draw only the thumb, inset 2 pixels on
    // each side, with no track.
    if (!isScrollbarVertical)
        return;

    auto colour = scrollBar.findColour (juce::ScrollBar::thumbColourId);

    if (isMouseOver || isMouseDown)
        colour = lighten (colour);

    g.setColour (colour);
    g.fillRect (x + 2, thumbStartPosition, juce::jmax (0, width - 4), juce::jmax (0, thumbSize));
}

void kosLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // Filled with the state's fill for the editor's enabled state.
    g.setColour (drawHelpers.getState (editor.isEnabled()).fill);
    g.fillRect (0, 0, juce::jmax (0, width), juce::jmax (0, height));
}

void kosLookAndFeel::drawTextEditorWithHint (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    const auto w = (float) juce::jmax (0, width), h = (float) juce::jmax (0, height);
    // The editor is drawn as a free-standing shape, highlighted while the mouse is over it or its
    // children.
    drawHelpers.drawShape (g, {0.0f, 0.0f, w, h}, false, editor.isMouseOver (true), editor.isEnabled(), 0);

    if (textEditorHint.isEmpty())
        return;

    // The saved state restores the origin after the hint is drawn 4 pixels right and 5 pixels
    // down.
    const juce::Graphics::ScopedSaveState keepOrigin (g);
    g.setColour (editor.findColour (juce::TextEditor::textColourId));
    g.setOrigin (4, 5);
    g.drawText (textEditorHint, juce::Rectangle<float> (w, h), juce::Justification::topLeft, false);
}

juce::Slider::SliderLayout kosLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    // The square suits knobs only; a linear slider squeezed into it could not be used.
    if (!slider.isRotary())
        return RobotoTypefaceLookAndFeel::getSliderLayout (slider);

    // The knob fills a square of the smaller side at the top left. The text box is inset by 20 %
    // and 23 % of the height, not of the side. For example, 60×60 gives a text box of (12, 13, 36,
    // 34).
    const auto width = juce::jmax (0, slider.getWidth()), height = juce::jmax (0, slider.getHeight());
    const auto side = juce::jmin (width, height);
    const auto insetX = (int) (0.2f * (float) height);
    const auto insetY = (int) (0.23f * (float) height);

    juce::Slider::SliderLayout layout;
    layout.sliderBounds = {0, 0, side, side};
    layout.textBoxBounds = {insetX, insetY, juce::jmax (0, side - 2 * insetX), juce::jmax (0, side - 2 * insetY)};
    return layout;
}

// The caller takes ownership. The label itself takes no clicks, so drags reach the slider, while
// its children may still take clicks.
juce::Label* kosLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* label = new LabelWithoutTextEditorPopup();
    label->setBorderSize ({});
    label->setColour (juce::Label::textColourId, slider.findColour (juce::Slider::textBoxTextColourId));
    label->setJustificationType (juce::Justification::centred);
    label->setInterceptsMouseClicks (false, true);
    return label;
}

void kosLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                       float startAngle, float endAngle, juce::Slider& slider)
{
    // The diameter is the smaller side minus 1, offset half a pixel so the outline lands on pixel
    // centres.
    const auto diameter = (float) juce::jmax (0, juce::jmin (width, height) - 1);
    const juce::Rectangle<float> square ((float) x + 0.5f, (float) y + 0.5f, diameter, diameter);
    const auto centre = square.getCentre();
    const auto radius = diameter / 2.0f;
    // The position is clamped to 0..1, and NaN or infinity counts as 0. For example, with angles
    // from -2.4 to 2.4, a position of 0.25 gives an angle of -1.2.
    const auto position = std::isfinite (sliderPos) ? juce::jlimit (0.0f, 1.0f, sliderPos) : 0.0f;
    const auto angle = startAngle + position * (endAngle - startAngle);
    const auto enabled = slider.isEnabled();
    const auto enabledState = drawHelpers.getState (true);

    if (radius > 0.0f)
    {
        juce::Path track;
        // A ring from 70 % of the radius to the edge; the value segment and a 0.05-radian thumb
        // slice, cut off at the end angle, are painted over it.
        track.addPieSegment (square, startAngle, endAngle, 0.7f);
        g.setColour (slider.findColour (juce::Slider::backgroundColourId));
        g.fillPath (track);

        juce::Path value;
        value.addPieSegment (square, startAngle, angle, 0.7f);
        g.setColour (slider.findColour (juce::Slider::trackColourId));
        g.fillPath (value);

        juce::Path thumb;
        thumb.addPieSegment (square, angle, juce::jmin (endAngle, angle + 0.05f), 0.7f);
        g.setColour (slider.findColour (juce::Slider::thumbColourId));
        g.fillPath (thumb);

        const auto clear = juce::Colours::transparentBlack;
        // A radial shade that stays solid out to 70 % of the radius and fades to clear by 75.7 %,
        // darkening the ring just inside its inner edge.
        juce::ColourGradient inner (enabledState.topShade, centre, clear, centre.translated (radius, 0.0f), true);
        inner.clearColours();
        inner.addColour (0.0, enabledState.topShade);
        inner.addColour (0.7, enabledState.topShade);
        inner.addColour (0.757, clear);
        inner.addColour (1.0, clear);
        g.setGradientFill (inner);
        g.fillPath (track);

        // A second shade centred 2 pixels lower that stays clear to 88.6 % and darkens toward the
        // outer edge, so the shadow falls below the ring.
        const auto outerCentre = centre.translated (0.0f, 2.0f);
        juce::ColourGradient outer (clear, outerCentre, enabledState.topShade, outerCentre.translated (radius + 1.0f, 0.0f),
                                    true);
        outer.clearColours();
        outer.addColour (0.0, clear);
        outer.addColour (0.886, clear);
        outer.addColour (1.0, enabledState.topShade);
        g.setGradientFill (outer);
        g.fillPath (track);

        // Outlines the value segment: from the inner radius at the start angle, along the outer
        // arc to the current angle, then back in to the inner radius.
        juce::Path pointer;
        pointer.startNewSubPath (pointOnCircle (centre, 0.7f * radius, startAngle));
        pointer.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, startAngle, angle, false);
        pointer.lineTo (pointOnCircle (centre, 0.7f * radius, angle));

        const auto state = drawHelpers.getState (enabled);
        // Colours come from the slider's enabled state, brighter while hovered; the stroke width
        // is the enabled state's in either case.
        g.setColour (slider.isMouseOver (true) && enabled ? state.outlineToggled : state.outlineHighlighted);
        g.strokePath (pointer, juce::PathStrokeType (enabledState.outlineThickness));
    }

    // The "unit" property, when set, is drawn bottom-centred over the slider's full size, ignoring
    // x and y.
    const auto unit = slider.getProperties()["unit"].toString();

    if (unit.isNotEmpty())
    {
        g.setColour (slider.findColour (juce::Slider::textBoxTextColourId));
        g.drawText (unit, juce::Rectangle<float> (0.5f, 0.0f, (float) juce::jmax (0, width), (float) juce::jmax (0, height)),
                    juce::Justification::centredBottom, true);
    }
}

juce::Rectangle<int> kosLookAndFeel::getBarSliderContentArea (juce::Slider& slider) const
{
    const auto margin = linearSliderStyle.margin;
    // A margin on each side; for example, a width of 100 with a margin of 4 gives (4, 0, 92,
    // height). A width that leaves less than 1 after one margin gives 0.
    const auto width = slider.getWidth() - margin < 1 ? 0 : juce::jmax (0, slider.getWidth() - 2 * margin);
    return {margin, 0, width, juce::jmax (0, slider.getHeight())};
}

void kosLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                       float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                       juce::Slider& slider)
{
    // Vertical sliders are drawn by the base look-and-feel.
    if (slider.isVertical() || style == juce::Slider::LinearBarVertical)
    {
        RobotoTypefaceLookAndFeel::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                                     style, slider);
        return;
    }

    const auto enabled = slider.isEnabled();
    const auto state = drawHelpers.getState (enabled);
    const auto w = (float) juce::jmax (0, width), h = (float) juce::jmax (0, height);

    auto barColour = slider.findColour (juce::Slider::trackColourId);

    // A disabled bar is nearly grey and 0x33 alpha.
    if (!enabled)
        barColour = barColour.withSaturation (0.1f).withAlpha ((juce::uint8) 0x33);

    const auto background = createRoundedPath ({0.0f, 0.0f, w, h}, state.cornerSize);
    g.setColour (state.fill);
    g.fillPath (background);

    // The bar area is inset by the outline thickness, truncated so it stays on whole pixels.
    const auto inset = std::trunc (sizeOrZero (state.outlineThickness));
    const juce::Rectangle<float> inner (inset, inset, sizeOrZero (w - 2.0f * inset), sizeOrZero (h - 2.0f * inset));
    // The origin is a fraction of the inner width, clamped to 0..1 with non-finite values treated
    // as 0. A non-finite position sits at the origin, which gives an empty bar.
    const auto origin = std::isfinite (linearSliderStyle.origin) ? juce::jlimit (0.0f, 1.0f, linearSliderStyle.origin) : 0.0f;
    const auto originX = inner.getWidth() * origin + inset;
    const auto position = std::isfinite (sliderPos) ? sliderPos : originX;

    auto textArea = inner;

    // With fromOrigin, the text goes on the side of the origin the bar does not cover. For
    // example, an inner width of 200 with an inset of 1 and origin 0.5 gives originX 101, and a
    // position of 150 puts the text between x 1 and 101.
    if (linearSliderStyle.fromOrigin)
    {
        if (position > originX)
            textArea = inner.withRight (juce::jmax (inner.getX(), originX));
        else
            textArea = inner.withLeft (juce::jmin (inner.getRight(), originX));
    }

    // Without a converter the style's text stands as it was set (or last drawn): a fixed
    // caption, not the value.
    if (valueToText != nullptr)
        linearSliderStyle.text = valueToText->valueToText (slider.getValue()) + slider.getTextValueSuffix();

    const auto text = linearSliderStyle.text;

    // The text is drawn before the bar, so the bar covers it; a copy in a contrasting colour,
    // clipped to the bar, is drawn later.
    if (text.isNotEmpty())
        drawBarSliderText (g, text, textArea, slider.findColour (juce::Slider::textBoxTextColourId));

    // The ends are rounded to whole pixels; a position of 150.4 with originX 101 gives a bar from
    // 101 to 150.
    const auto barStart = roundHalfToEven (juce::jmin (position, originX));
    const auto barEnd = roundHalfToEven (juce::jmax (position, originX));
    const juce::Rectangle<float> bar (barStart, inner.getY(), barEnd - barStart, inner.getHeight());

    if (linearSliderStyle.drawBar)
    {
        g.setColour (barColour);
        g.fillRect (bar);
    }

    auto thumbColour = slider.findColour (juce::Slider::thumbColourId);

    if (!enabled)
        thumbColour = thumbColour.withAlpha ((juce::uint8) 0x33);

    g.setColour (thumbColour);
    // The thumb is a vertical line at the position, as thick as the style's margin, with a
    // negative margin giving 0.
    g.drawLine (position, inset, position, sizeOrZero (h - inset), (float) juce::jmax (0, linearSliderStyle.margin));

    // Shades and outline follow the bar, so they also lie over it.
    drawHelpers.drawShades (g, background, enabled);
    drawHelpers.drawOutline (g, background, false, slider.isMouseOver (true) && enabled, enabled);

    if (text.isNotEmpty() && !bar.isEmpty())
    {
        const juce::Graphics::ScopedSaveState clipToBar (g);
        g.reduceClipRegion (bar.getSmallestIntegerContainer());
        drawBarSliderText (g, text, textArea, barColour.contrasting (1.0f));
    }

    // Icons come last so they are not covered by the bar.
    drawBarSliderIcons (g, slider, state.fill, bar);
}

void kosLookAndFeel::drawBarSliderText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                                        juce::Colour colour)
{
    g.setColour (colour);
    // Fitted centred on one line in the smallest whole-pixel rectangle holding the area.
    g.drawFittedText (text, area.getSmallestIntegerContainer(), juce::Justification::centred, 1);
}

void kosLookAndFeel::drawBarSliderIcons (juce::Graphics& g, juce::Slider& slider, juce::Colour fill,
                                         juce::Rectangle<float> bar)
{
    const auto height = (float) juce::jmax (0, slider.getHeight());
    const auto width = (float) juce::jmax (0, slider.getWidth());

    const auto placeIcon = [height, width] (const juce::Image& icon, bool onLeft)
    {
        // Icons are at most 80 % of the slider height or their own height, with width kept in
        // proportion, 5 pixels from their edge and vertically centred. For example, a 32×16 icon
        // on a 30-pixel slider stays 32×16.
        const auto iconHeight = juce::jmin (0.8f * height, (float) icon.getHeight());
        const auto iconWidth = icon.getHeight() > 0 ? iconHeight * (float) icon.getWidth() / (float) icon.getHeight() : 0.0f;
        const auto x = onLeft ? 5.0f : width - 5.0f - iconWidth;
        return juce::Rectangle<float> (x, (height - iconHeight) / 2.0f, iconWidth, iconHeight).toNearestInt();
    };

    const auto drawIcons = [&] (juce::Colour colour)
    {
        g.setColour (colour);

        for (const auto onLeft : {true, false})
        {
            const auto& icon = onLeft ? linearSliderStyle.leftIcon : linearSliderStyle.rightIcon;

            if (icon.isValid())
            {
                const auto area = placeIcon (icon, onLeft);

                if (!area.isEmpty())
                    DrawHelpers::drawImageWithin (g, icon, area, juce::RectanglePlacement::centred);
            }
        }
    };

    // The icons are drawn once with a lighter version of the fill.
    drawIcons (lighten (fill));

    // Over the bar the icons are drawn again, darker, so they stay visible on it.
    if (linearSliderStyle.drawBar && !bar.isEmpty())
    {
        const juce::Graphics::ScopedSaveState clipToBar (g);
        g.reduceClipRegion (bar.getSmallestIntegerContainer());
        drawIcons (darken (fill));
    }
}

//==============================================================================
void kosLookAndFeel::resetLookAndFeel (juce::Component& component) { component.setLookAndFeel (nullptr); }
} // namespace kostrel
