#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <deque>

namespace kostrel
{
/** The kit's drawing helpers.

    The static functions draw boxes, shades, outlines, text outlines, tinted images, arrows and
    inner shadows. An instance carries a stack of drawing configurations and draws the kit's
    standard box shape with the current one: a rounded rectangle, square where it joins a
    neighbour, filled, shaded inside along its top and sides, and outlined in a colour that
    follows the toggled and highlighted states. The stack never empties. Message thread only.

    Shades and box shadows are placed as if the shape started at (0, 0), as components draw
    their own local bounds.
*/
class DrawHelpers
{
public:
    /** The look of one state. */
    struct State
    {
        juce::Colour fill;
        juce::Colour topShade;  ///< along the top edge (and a bottom edge where asked)
        juce::Colour sideShade; ///< along the left and right edges
        juce::Colour outline;
        juce::Colour outlineHighlighted; ///< mouse over, popup open
        juce::Colour outlineToggled;
        float cornerSize = 0.0f;
        float shadeSize = 0.0f; ///< depth of each shade in pixels
        float outlineThickness = 0.0f;
    };

    /** The looks of the enabled and the disabled state. */
    struct Configuration
    {
        State enabled;
        State disabled;
    };

    /** Edges of a shade; the values are fixed. */
    enum Edge
    {
        leftEdge = 1,
        rightEdge = 2,
        topEdge = 8,
        bottomEdge = 16
    };

    /** Pushes a copy of the current configuration for the caller to edit, and pops it again
        when it ends. Scopes end in the reverse order of their start, before their helpers. */
    class ScopedConfiguration
    {
    public:
        explicit ScopedConfiguration (DrawHelpers& helpersToUse);
        virtual ~ScopedConfiguration();

        /** The configuration this scope pushed (the current one). */
        Configuration& getConfiguration();

    private:
        DrawHelpers& helpers;

        JUCE_DECLARE_NON_COPYABLE (ScopedConfiguration)
    };

    /** Starts the stack with the base configuration, which stays for the life of the helpers. */
    explicit DrawHelpers (const Configuration& baseConfiguration);

    /** Starts the stack with a base configuration of transparent colours and zero sizes, for
        the owner to set up through getConfiguration(). */
    DrawHelpers();

    //==============================================================================
    /** Appends a copy of the current configuration. */
    void push();

    /** Removes the current configuration unless it is the only one. */
    void pop();

    Configuration& getConfiguration() noexcept;
    const Configuration& getConfiguration() const noexcept;

    /** A copy of the current configuration's enabled or disabled state. */
    State getState (bool enabled) const;

    //==============================================================================
    /** A rounded rectangle with the state's corner size; a corner is rounded only when neither
        of its edges is connected (juce::Button::ConnectedEdgeFlags). */
    juce::Path createShape (juce::Rectangle<float> area, int connectedEdgeFlags, bool enabled) const;

    void fillShape (juce::Graphics& g, const juce::Path& shape, bool enabled) const;

    /** The toggled outline if toggled, else the highlighted one if highlighted, else the plain one. */
    juce::Colour getOutlineColour (bool toggled, bool highlighted, bool enabled) const;

    /** Strokes the path inside its own bounds (see strokeInside) in the outline colour. */
    void drawOutline (juce::Graphics& g, const juce::Path& shape, bool toggled, bool highlighted, bool enabled) const;

    /** The top shade, then the left and the right side shades. */
    void drawShades (juce::Graphics& g, const juce::Path& shape, bool enabled) const;

    /** One shade along an Edge, of the state's shade size and colour. */
    void drawShade (juce::Graphics& g, const juce::Path& shape, int edge, bool enabled) const;

    /** The standard box shape: fill, top and side shades except along connected edges, outline. */
    void drawShape (juce::Graphics& g, juce::Rectangle<float> area, bool toggled, bool highlighted, bool enabled,
                    int connectedEdgeFlags) const;

    /** The standard box shape in the enabled state. */
    void drawShape (juce::Graphics& g, juce::Rectangle<float> area, bool toggled, bool highlighted,
                    int connectedEdgeFlags) const;

    //==============================================================================
    static juce::Path makeRoundedRectangle (juce::Rectangle<float> area, float cornerSize);

    /** A linear gradient from the colour at the edge to transparent black at the given depth,
        filling the whole path, which clips it. */
    static void drawEdgeShade (juce::Graphics& g, const juce::Path& shape, int edge, float size, juce::Colour colour);

    /** A filled rounded box with inner shadow bands along its top and sides and an outline.
        An empty rectangle draws nothing; an outline equal to the fill is not drawn. */
    static void drawBox (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, float outlineThickness,
                         const juce::FillType& fill, const juce::FillType& outline, float shadowWidth,
                         juce::Colour shadowColour);

    /** Strokes the path fitted into its own bounds inset by half a pixel, so that the stroke
        stays inside them (mitered joints, butt ends). */
    static void strokeInside (juce::Graphics& g, const juce::Path& shape, const juce::FillType& fill, float thickness);

    /** The outline of one line of text, reduced to fit the area if needed and placed in it by
        the justification's left/right and top/bottom flags (centred otherwise). */
    static juce::Path createTextPath (const juce::String& text, const juce::Font& font, juce::Rectangle<float> area,
                                      int justificationFlags);

    /** The image as an alpha mask in the current colour, halved until it fits into the area,
        centred in it. */
    static void drawImageHalved (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area);

    /** The image as an alpha mask in the current colour, fitted into the area. */
    static void drawImageWithin (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area,
                                 juce::RectanglePlacement placement);

    /** A filled triangle pointing up (or down), fitted into the area, then scaled about its
        centre. The kit passes a height ratio of 0.707 and a scale of 0.4. */
    static void drawArrow (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float scale,
                           float heightRatio, bool pointingDown);

    /** Draws the shadow that the shape's outside casts into it, so that a filled shape looks
        sunken. The outside reaches 10 pixels beyond the shape's bounds, so blur radii well
        above 10 give a fainter shadow. */
    static void drawInnerShadow (juce::Graphics& g, juce::Path shape, const juce::DropShadow& shadow);

private:
    std::deque<Configuration> configurations;

    JUCE_DECLARE_NON_COPYABLE (DrawHelpers)
};
} // namespace kostrel
