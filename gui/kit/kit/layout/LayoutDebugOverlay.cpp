/*
 * On a 100 ms timer the overlay takes the target's size and repaints, and it stops the timer once
 * the target is gone. Painting happens only while the toggle is on and the root section still
 * exists. It lists the whole tree depth first and gives each section it has not seen before a
 * random colour, which stays in a map so later paints reuse it. It outlines every visible section
 * at its natural size, measured from the root section's position, and shows the hover text of the
 * section under the mouse in a box.
 */
#include "kit/layout/LayoutDebugOverlay.h"

#include <cmath>

namespace kostrel::Layout
{
namespace
{
constexpr int refreshIntervalMs = 100;

// Pre-order, so a section comes before its descendants; paint relies on this to let the deepest
// hovered section win.
void addSubtree (Section* section, juce::Array<Section*>& list)
{
    list.add (section);
    for (auto* child : section->getChildren())
        addSubtree (child, list);
}

juce::String describeLength (int length)
{
    // A length of noMaximum prints as "~", so unbounded maxima stay short in the hover text.
    return length == noMaximum ? juce::String ("~") : juce::String (length);
}

juce::String describeRectangle (int x, int y, int w, int h)
{
    return juce::String (x) + ", " + juce::String (y) + ", " + describeLength (w) + ", " + describeLength (h);
}
} // namespace

LayoutDebugOverlay::LayoutDebugOverlay (Section* rootSection, juce::Component* targetComponent)
    : root (rootSection)
    , target (targetComponent)
{
    // Clicks on the overlay and on its children fall through to the components underneath.
    setInterceptsMouseClicks (false, false);
    enableButton.setClickingTogglesState (true);
    startTimer (refreshIntervalMs);
}

LayoutDebugOverlay::~LayoutDebugOverlay() = default;

juce::Point<int> LayoutDebugOverlay::getMouseScreenPosition() const
{
    return juce::Desktop::getMousePosition();
}

void LayoutDebugOverlay::timerCallback()
{
    if (auto* t = target.get())
    {
        setBounds (0, 0, t->getWidth(), t->getHeight());
        repaint();
    }
    else
    {
        // Once the target is deleted the overlay is not resized again.
        stopTimer();
    }
}

juce::Array<Section*> LayoutDebugOverlay::listSections() const
{
    juce::Array<Section*> list;
    if (auto* top = root.get())
        addSubtree (top, list);
    return list;
}

void LayoutDebugOverlay::giveColoursToNewSections (const juce::Array<Section*>& sections)
{
    // Seeded from the clock, so the colours differ from run to run.
    juce::Random random (juce::Time::currentTimeMillis());

    for (auto* section : sections)
    {
        // A section that already has a colour keeps it, so outlines do not flicker between paints.
        if (colours.contains (section))
            continue;

        // Saturation lies between 0.5 and 1, brightness is full and alpha is opaque, so outlines
        // stand out on dark backgrounds.
        const float saturation = 0.5f + 0.5f * random.nextFloat();
        const float hue = random.nextFloat();
        colours.set (section, juce::Colour (hue, saturation, 1.0f, (juce::uint8) 255));
    }
}

juce::StringArray LayoutDebugOverlay::describeSection (Section& section)
{
    const auto natural = section.getNaturalBounds();
    const auto limits = section.getSizeLimits();
    const auto position = section.getBounds().getPosition();

    juce::StringArray lines;
    lines.add (section.getPath());
    lines.add (describeRectangle (position.x, position.y, natural.getWidth(), natural.getHeight()) + " | min " + describeRectangle (0, 0, limits.currentWidth.minimum, limits.currentHeight.minimum) + " | max " + describeRectangle (0, 0, limits.currentWidth.maximum, limits.currentHeight.maximum));
    return lines;
}

void LayoutDebugOverlay::paint (juce::Graphics& g)
{
    auto* top = root.get();
    if (!enableButton.getToggleState() || top == nullptr)
        return;

    const auto sections = listSections();
    // The overlay's origin in screen coordinates converts the screen mouse position into overlay
    // coordinates.
    const auto origin = localPointToGlobal (juce::Point<int>());
    const auto mouse = getMouseScreenPosition();

    giveColoursToNewSections (sections);

    const auto rootPosition = top->getBounds().getPosition();
    Section* hovered = nullptr;

    for (auto* section : sections)
    {
        if (!section->isVisible())
            continue;

        const auto natural = section->getNaturalBounds();
        // Positions are relative to the root section and are formed in 64 bits.
        const auto x = (std::int64_t) section->getBounds().getX() - rootPosition.x;
        const auto y = (std::int64_t) section->getBounds().getY() - rootPosition.y;
        const juce::Rectangle<int> area (clampToInt (x), clampToInt (y), natural.getWidth(), natural.getHeight());

        // Formed wide: a section of an extreme size must not overflow the test.
        const auto mouseX = (std::int64_t) mouse.x - origin.x;
        const auto mouseY = (std::int64_t) mouse.y - origin.y;
        // Half-open ranges: a section at x 10 with width 20 is hovered for mouse x from 10 to 29.
        const bool isHovered = mouseX >= x && mouseX < x + natural.getWidth() && mouseY >= y && mouseY < y + natural.getHeight();

        // Later sections in the pre-order list overwrite earlier ones, so nested hovered sections
        // yield the innermost.
        if (isHovered)
            hovered = section;

        g.setColour (colours[section]);
        g.drawRect (area, isHovered ? 3 : 1);
    }

    if (hovered != nullptr)
        drawTextBox (g, describeSection (*hovered), mouse - origin);
}

void LayoutDebugOverlay::drawTextBox (juce::Graphics& g, const juce::StringArray& lines, juce::Point<int> mouse)
{
    const auto font = g.getCurrentFont();

    int width = 0;
    for (const auto& line : lines)
        width = std::max (width, (int) std::ceil (font.getStringWidthFloat (line)));

    // One font height per line.
    const int height = (int) ((float) lines.size() * font.getHeight());

    // The box starts with its bottom-left corner at the mouse and is capped at the overlay's size.
    // It is then shifted inside: with the mouse at y 10 and a height of 30, y becomes -20 and is
    // clamped to 0.
    auto box = juce::Rectangle<int> (mouse.x, mouse.y - height, std::min (width, getWidth()), std::min (height, getHeight()));
    box.setPosition (juce::jlimit (0, getWidth() - box.getWidth(), box.getX()),
                     juce::jlimit (0, getHeight() - box.getHeight(), box.getY()));

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x80));
    g.fillRect (box);

    g.setColour (juce::Colours::white);
    // The first baseline sits one ascent below the box top, so the text starts inside the box.
    g.drawMultiLineText (lines.joinIntoString ("\n") + "\n", box.getX(), box.getY() + (int) font.getAscent(), getWidth(), juce::Justification::left);
}
} // namespace kostrel::Layout
