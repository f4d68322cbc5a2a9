/*
 * Draws the kit's box graphics with JUCE. An instance keeps a stack of configurations that push
 * and pop never empty, and the top one supplies, for the enabled or disabled state, the colours
 * and sizes used by createShape, fillShape, drawShade and drawOutline. drawShape runs these in the
 * order shape, fill, shades, outline, so the outline lies on top. The static helpers draw without
 * the stack: edge shades are linear gradients filling the whole path, which clips them, outlines
 * are stroked fitted inside a path's bounds, and text, images, arrows and inner shadows are placed
 * into a given area.
 */
#include "kit/lookandfeel/DrawHelpers.h"

#include "kit/base/Rounding.h"

namespace kostrel
{
namespace
{
// Short names for juce::Button's connected-edge bits, tested against the int connectedEdgeFlags
// arguments.
constexpr int connectedLeft = juce::Button::ConnectedOnLeft;
constexpr int connectedRight = juce::Button::ConnectedOnRight;
constexpr int connectedTop = juce::Button::ConnectedOnTop;
constexpr int connectedBottom = juce::Button::ConnectedOnBottom;

/** A fill that the box draws: any gradient or image, or a colour that is not fully transparent. */
bool isDrawnFill (const juce::FillType& fill)
{
    // Only a plain colour's alpha is checked; a gradient or tiled image counts as drawn whatever
    // its colours.
    return fill.isGradient() || fill.isTiledImage() || fill.colour.getAlpha() > 0;
}

void fillWithLinearGradient (juce::Graphics& g, const juce::Path& shape, juce::Colour from, juce::Point<float> start,
                             juce::Colour to, juce::Point<float> end)
{
    // A gradient without length has no direction; it would divide by zero in the renderer.
    if (start == end)
        return;

    // The last argument false makes the gradient linear rather than radial.
    g.setGradientFill (juce::ColourGradient (from, start, to, end, false));
    g.fillPath (shape);
}

/** The gradient of one edge, placed as if the shape started at (0, 0). */
void fillEdgeGradient (juce::Graphics& g, const juce::Path& shape, int edge, float size, juce::Colour from,
                       juce::Colour to)
{
    // Only the width and height, plus the left and top offsets, enter the gradient points; each
    // gradient starts at 0 or at the far extent on its axis.
    const auto bounds = shape.getBounds();

    switch (edge)
    {
        case DrawHelpers::leftEdge:
            // For a shape at x = 0 with size 4 the colour fades from full at x = 0 to none at x =
            // 4; a shape starting further right moves only the end point.
            fillWithLinearGradient (g, shape, from, {0.0f, 0.0f}, to, {bounds.getX() + size, 0.0f});
            break;
        case DrawHelpers::rightEdge:
            // For a shape 40 wide with size 4 the shade runs from full colour at x = 40 to
            // transparent at x = 36, whatever the shape's x.
            fillWithLinearGradient (g, shape, from, {bounds.getWidth(), 0.0f}, to, {bounds.getWidth() - size, 0.0f});
            break;
        case DrawHelpers::topEdge:
            fillWithLinearGradient (g, shape, from, {0.0f, 0.0f}, to, {0.0f, bounds.getY() + size});
            break;
        case DrawHelpers::bottomEdge:
            // Reached only when a caller passes bottomEdge to drawShade or drawEdgeShade;
            // drawShades, drawShape and drawBox shade only the top and sides.
            fillWithLinearGradient (g, shape, from, {0.0f, bounds.getHeight()}, to, {0.0f, bounds.getHeight() - size});
            break;
        // Any other value, including several Edge bits combined, draws nothing.
        default:
            break;
    }
}
} // namespace

//==============================================================================
DrawHelpers::ScopedConfiguration::ScopedConfiguration (DrawHelpers& helpersToUse)
    : helpers (helpersToUse)
{
    // Pairs with the pop in the destructor, so edits through this scope change only the copy
    // pushed here and the configuration below returns when the scope ends.
    helpers.push();
}

DrawHelpers::ScopedConfiguration::~ScopedConfiguration() { helpers.pop(); }

DrawHelpers::Configuration& DrawHelpers::ScopedConfiguration::getConfiguration() { return helpers.getConfiguration(); }

//==============================================================================
DrawHelpers::DrawHelpers (const Configuration& baseConfiguration)
{
    // The base entry; pop never removes it, so back() in getConfiguration always has an element.
    configurations.push_back (baseConfiguration);
}

DrawHelpers::DrawHelpers()
    : DrawHelpers (Configuration{})
{
}

void DrawHelpers::push()
{
    const auto current = configurations.back();
    // The new top starts equal to the current one, so edits after a push change only the new
    // entry.
    configurations.push_back (current);
}

void DrawHelpers::pop()
{
    // A pop with only the base entry left does nothing, so extra pops cannot empty the stack.
    if (configurations.size() > 1)
        configurations.pop_back();
}

DrawHelpers::Configuration& DrawHelpers::getConfiguration() noexcept { return configurations.back(); }

const DrawHelpers::Configuration& DrawHelpers::getConfiguration() const noexcept { return configurations.back(); }

DrawHelpers::State DrawHelpers::getState (bool enabled) const
{
    const auto& configuration = getConfiguration();
    // Returned by value, so a caller's state stays as it is if the configuration is edited later.
    return enabled ? configuration.enabled : configuration.disabled;
}

//==============================================================================
juce::Path DrawHelpers::createShape (juce::Rectangle<float> area, int connectedEdgeFlags, bool enabled) const
{
    const auto cornerSize = getState (enabled).cornerSize;
    // A corner is rounded only when neither of its two edges is connected; ConnectedOnLeft squares
    // both left corners.
    const auto isFree = [connectedEdgeFlags] (int edges)
    { return (connectedEdgeFlags & edges) == 0; };

    juce::Path shape;
    // The four flags are in JUCE's order top-left, top-right, bottom-left, bottom-right; for
    // example ConnectedOnRight alone keeps the two left corners rounded and squares the two right
    // ones.
    shape.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), cornerSize, cornerSize,
                               isFree (connectedLeft | connectedTop), isFree (connectedRight | connectedTop),
                               isFree (connectedLeft | connectedBottom), isFree (connectedRight | connectedBottom));
    return shape;
}

void DrawHelpers::fillShape (juce::Graphics& g, const juce::Path& shape, bool enabled) const
{
    g.setColour (getState (enabled).fill);
    g.fillPath (shape);
}

juce::Colour DrawHelpers::getOutlineColour (bool toggled, bool highlighted, bool enabled) const
{
    const auto state = getState (enabled);

    // Toggled wins over highlighted: a toggled and highlighted box gets outlineToggled.
    if (toggled)
        return state.outlineToggled;

    return highlighted ? state.outlineHighlighted : state.outline;
}

void DrawHelpers::drawOutline (juce::Graphics& g, const juce::Path& shape, bool toggled, bool highlighted, bool enabled) const
{
    // Thickness and colour both come from the state chosen by enabled.
    strokeInside (g, shape, getOutlineColour (toggled, highlighted, enabled), getState (enabled).outlineThickness);
}

void DrawHelpers::drawShades (juce::Graphics& g, const juce::Path& shape, bool enabled) const
{
    // Later shades paint over earlier ones, so in the top corners the side shades lie over the top
    // shade.
    drawShade (g, shape, topEdge, enabled);
    drawShade (g, shape, leftEdge, enabled);
    drawShade (g, shape, rightEdge, enabled);
}

void DrawHelpers::drawShade (juce::Graphics& g, const juce::Path& shape, int edge, bool enabled) const
{
    const auto state = getState (enabled);
    // Left and right take sideShade; top and bottom both take topShade.
    const auto isSide = edge == leftEdge || edge == rightEdge;
    drawEdgeShade (g, shape, edge, state.shadeSize, isSide ? state.sideShade : state.topShade);
}

void DrawHelpers::drawShape (juce::Graphics& g, juce::Rectangle<float> area, bool toggled, bool highlighted, bool enabled,
                             int connectedEdgeFlags) const
{
    // The fill comes first, the shades over it and the outline last; an edge connected to a
    // neighbour gets no shade, and the bottom never gets one here.
    const auto shape = createShape (area, connectedEdgeFlags, enabled);
    fillShape (g, shape, enabled);

    if ((connectedEdgeFlags & connectedTop) == 0)
        drawShade (g, shape, topEdge, enabled);

    if ((connectedEdgeFlags & connectedLeft) == 0)
        drawShade (g, shape, leftEdge, enabled);

    if ((connectedEdgeFlags & connectedRight) == 0)
        drawShade (g, shape, rightEdge, enabled);

    drawOutline (g, shape, toggled, highlighted, enabled);
}

void DrawHelpers::drawShape (juce::Graphics& g, juce::Rectangle<float> area, bool toggled, bool highlighted,
                             int connectedEdgeFlags) const
{
    // Forwards with enabled set to true.
    drawShape (g, area, toggled, highlighted, true, connectedEdgeFlags);
}

//==============================================================================
juce::Path DrawHelpers::makeRoundedRectangle (juce::Rectangle<float> area, float cornerSize)
{
    juce::Path shape;
    // All four corners rounded, unlike createShape, which can square them.
    shape.addRoundedRectangle (area, cornerSize);
    return shape;
}

void DrawHelpers::drawEdgeShade (juce::Graphics& g, const juce::Path& shape, int edge, float size, juce::Colour colour)
{
    fillEdgeGradient (g, shape, edge, size, colour, juce::Colours::transparentBlack);
}

void DrawHelpers::drawBox (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, float outlineThickness,
                           const juce::FillType& fill, const juce::FillType& outline, float shadowWidth,
                           juce::Colour shadowColour)
{
    // A zero or negative width or height returns before anything is set on g.
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return;

    const auto shape = makeRoundedRectangle (area, cornerRadius);

    if (isDrawnFill (fill))
    {
        g.setFillType (fill);
        g.fillPath (shape);
    }

    if (shadowWidth > 0.0f && shadowColour.getAlpha() > 0)
    {
        // The sides get half the shadow's alpha, rounded half to even: alpha 255 gives 127.5,
        // which becomes 128; alpha 101 gives 50.5, which becomes 50.
        const auto halfAlpha = juce::jmin (255.0f, roundHalfToEven ((float) shadowColour.getAlpha() * 0.5f));
        const auto sideColour = shadowColour.withAlpha ((juce::uint8) halfAlpha);

        // Each band fades to the shadow colour at zero alpha, and the side bands are drawn over
        // the top band where they meet.
        fillEdgeGradient (g, shape, topEdge, shadowWidth, shadowColour, shadowColour.withAlpha ((juce::uint8) 0));
        fillEdgeGradient (g, shape, leftEdge, shadowWidth, sideColour, shadowColour.withAlpha ((juce::uint8) 0));
        fillEdgeGradient (g, shape, rightEdge, shadowWidth, sideColour, shadowColour.withAlpha ((juce::uint8) 0));
    }

    // A fill and an outline that compare equal give no stroke; otherwise the stroke lies over the
    // fill and the shadow bands.
    if (outlineThickness > 0.0f && outline != fill)
        strokeInside (g, shape, outline, outlineThickness);
}

void DrawHelpers::strokeInside (juce::Graphics& g, const juce::Path& shape, const juce::FillType& fill, float thickness)
{
    const auto bounds = shape.getBounds();
    // Inset by half a pixel on each side: bounds (0, 0, 20, 10) give (0.5, 0.5, 19, 9).
    const juce::Rectangle<float> inside (bounds.getX() + 0.5f, bounds.getY() + 0.5f,
                                         juce::jmax (0.0f, bounds.getWidth() - 1.0f),
                                         juce::jmax (0.0f, bounds.getHeight() - 1.0f));

    // Fitted per axis; a flat path (a line) keeps its scale along the axis it has no extent in.
    const auto scaleX = bounds.getWidth() > 0.0f ? inside.getWidth() / bounds.getWidth() : 1.0f;
    // For a width of 20 the X scale is 19 / 20 = 0.95.
    const auto scaleY = bounds.getHeight() > 0.0f ? inside.getHeight() / bounds.getHeight() : 1.0f;
    // Moves the path's top-left to the origin, scales it, then moves it to the inset corner; with
    // thickness 1 an edge at x = 0 maps to 0.5, and its stroke spans 0 to 1, exactly the original
    // bounds.
    const auto fit = juce::AffineTransform::translation (-bounds.getX(), -bounds.getY())
                         .scaled (scaleX, scaleY)
                         .translated (inside.getX(), inside.getY());

    g.setFillType (fill);
    g.strokePath (shape, juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt), fit);
}

juce::Path DrawHelpers::createTextPath (const juce::String& text, const juce::Font& font, juce::Rectangle<float> area,
                                        int justificationFlags)
{
    juce::GlyphArrangement glyphs;
    // A width of 1e10 keeps the line from being cut short, so the whole text is laid out at
    // natural size before it is fitted.
    glyphs.addCurtailedLineOfText (font, text, 0.0f, 0.0f, 1.0e10f, false);

    juce::Path path;
    glyphs.createPath (path);

    auto bounds = path.getBounds();
    // A reduction above 1 means the text overflows on some axis; text 200 wide in an area 100 wide
    // gives 2, so the path is scaled by 0.5. Text that fits is never enlarged.
    const auto reduction = juce::jmax (bounds.getHeight() / area.getHeight(), bounds.getWidth() / area.getWidth());

    if (reduction > 1.0f)
    {
        path.applyTransform (juce::AffineTransform::scale (1.0f / reduction));
        // Scaling is about the origin and moves the path too, so the bounds are read again before
        // placing it.
        bounds = path.getBounds();
    }

    // Centred by default; the flags override one axis each, with left taking precedence over right
    // and top over bottom.
    float dx = area.getCentreX() - bounds.getCentreX();
    float dy = area.getCentreY() - bounds.getCentreY();

    if ((justificationFlags & juce::Justification::left) != 0)
        dx = area.getX() - bounds.getX();
    else if ((justificationFlags & juce::Justification::right) != 0)
        dx = area.getRight() - bounds.getRight();

    if ((justificationFlags & juce::Justification::top) != 0)
        dy = area.getY() - bounds.getY();
    else if ((justificationFlags & juce::Justification::bottom) != 0)
        dy = area.getBottom() - bounds.getBottom();

    path.applyTransform (juce::AffineTransform::translation (dx, dy));
    return path;
}

void DrawHelpers::drawImageHalved (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area)
{
    // An empty area would never be fitted, however often the image is halved.
    if (!image.isValid() || area.isEmpty())
        return;

    // Integer halving: a 64 × 64 image in a 20 × 30 area goes to 32, then 16, which fits; an odd
    // size of 33 becomes 16.
    auto size = image.getBounds();

    while (size.getWidth() > area.getWidth() || size.getHeight() > area.getHeight())
        size = {size.getX() / 2, size.getY() / 2, size.getWidth() / 2, size.getHeight() / 2};

    const auto centre = area.getCentre();
    const juce::Rectangle<int> target (centre.x - size.getWidth() / 2, centre.y - size.getHeight() / 2,
                                       size.getWidth(), size.getHeight());

    // Restores the caller's resampling quality when the function returns.
    const juce::Graphics::ScopedSaveState keepCallersQuality (g);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    // The final true draws the image's alpha channel filled with the current colour rather than
    // its own pixels.
    g.drawImageWithin (image, target.getX(), target.getY(), target.getWidth(), target.getHeight(),
                       juce::RectanglePlacement::centred, true);
}

void DrawHelpers::drawImageWithin (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area,
                                   juce::RectanglePlacement placement)
{
    g.drawImageWithin (image, area.getX(), area.getY(), area.getWidth(), area.getHeight(), placement, true);
}

void DrawHelpers::drawArrow (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float scale,
                             float heightRatio, bool pointingDown)
{
    juce::Path arrow;
    // A triangle one unit wide with its apex at (0.5, 0) and its base at y = heightRatio; with
    // 0.707 it is 0.707 times as tall as wide.
    arrow.addTriangle (0.5f, 0.0f, 0.0f, heightRatio, 1.0f, heightRatio);

    if (pointingDown)
        arrow.applyTransform (juce::AffineTransform::verticalFlip (heightRatio));

    // Fitted with its proportions kept and centred, then scaled about its own centre; a scale of
    // 0.4 leaves a triangle 40 % of the fitted size at the same centre.
    arrow.applyTransform (arrow.getTransformToScaleToFit (area, true, juce::Justification::centred));

    const auto centre = arrow.getBounds().getCentre();
    arrow.applyTransform (juce::AffineTransform::scale (scale, scale, centre.x, centre.y));

    g.setColour (colour);
    g.fillPath (arrow);
}

void DrawHelpers::drawInnerShadow (juce::Graphics& g, juce::Path shape, const juce::DropShadow& shadow)
{
    constexpr float reach = 10.0f;
    const auto bounds = shape.getBounds();

    juce::Path outside (shape);
    // The shape plus a rectangle reaching 10 pixels beyond it on every side, filled with even-odd
    // winding, is the ring between them, and its shadow falls inward.
    outside.addRectangle (bounds.getX() - reach, bounds.getY() - reach, juce::jmax (0.0f, bounds.getWidth() + 2.0f * reach),
                          juce::jmax (0.0f, bounds.getHeight() + 2.0f * reach));
    outside.setUsingNonZeroWinding (false);

    g.saveState();
    // The clip to the shape keeps only the part of the shadow that falls inside; saveState and
    // restoreState remove the clip again.
    g.reduceClipRegion (shape);
    shadow.drawForPath (g, outside);
    g.restoreState();
}
} // namespace kostrel
