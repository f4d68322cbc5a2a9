/*
 * A page for choosing a track colour. It shows a grid of palette swatches, an optional button and
 * label for the host's track colour, and a close button, and every click is routed to the
 * EditorController. As a controller listener, trackPropertiesChanged shows the host-colour row
 * only when the track info holds a non-zero host colour under the empty key, then lays the page
 * out again. resized stacks that row above the swatch area with a FlexBox and passes the remaining
 * area to layOutSwatches. layOutSwatches arranges the swatches in a Grid whose shape follows the
 * area's aspect.
 */
#include "tova/editor/ColourSelector.h"

#include "tova/editor/ColourPalette.h"
#include "tova/editor/EditorIcons.h"

namespace kostrel::TOVA
{
namespace
{
SvgButton::Parameters makeCloseButtonParameters()
{
    // The close button is built from the embedded close icon and is centred in its bounds.
    return SvgButton::Parameters ("Close", closeIconSvg, nullptr, juce::DropShadow (juce::Colour(), 1, {}), juce::Justification::centred);
}
} // namespace

ColourSelector::ColourSelector (EditorController& controllerToUse)
    : controller (controllerToUse)
    , closeButton (makeCloseButtonParameters())
{
    trackColourLabel.setText ("Use track colour", juce::dontSendNotification);
    trackColourLabel.setColour (juce::Label::textColourId, juce::Colour (0xffccddff));
    addAndMakeVisible (trackColourLabel);

    trackColourButton.onClick = [this]
    { controller.useHostTrackColour(); };
    // Added hidden: trackPropertiesChanged shows it only once a host colour is known.
    addChildComponent (trackColourButton);

    for (int i = 0; i < numSwatchColours; ++i)
    {
        auto& swatch = swatches[(size_t) i];
        const auto colour = colourPalette[i];
        swatch.setSwatchColour (colour);
        // The palette entry is captured by value, so each swatch always applies its own colour,
        // whatever the loop variable becomes.
        swatch.onClick = [this, colour]
        { controller.setUserTrackColour (colour); };
        addAndMakeVisible (swatch);
    }

    closeButton.onClick = [this]
    { controller.showView (EditorController::focusView); };
    addAndMakeVisible (closeButton);

    // Run once before registering, so the initial visibility and layout match the current track
    // info; later changes arrive through the listener.
    trackPropertiesChanged();
    controller.addListener (this);
}

ColourSelector::~ColourSelector()
{
    // Unregistering here keeps the controller from calling back into a destroyed page.
    controller.removeListener (this);
}

void ColourSelector::trackPropertiesChanged()
{
    const auto tracks = controller.getTrackInfo();
    const auto track = tracks.find ("");
    // A missing entry and a zero host colour both count as no host colour, and hide the row.
    const auto available = track != tracks.end() && track->second.hostColour != 0;

    // "Use track colour" always means the host's colour, whatever the user picked.
    if (available)
        trackColourButton.setSwatchColour (track->second.hostColour);

    trackColourButton.setVisible (available);
    trackColourLabel.setVisible (available);
    // Visibility changes which item fills the top of the column, so the layout has to be redone.
    resized();
}

void ColourSelector::resized()
{
    const auto w = getWidth(), h = getHeight();
    // The close button is a 25 px square, 5 px in from the top and right edges.
    closeButton.setBounds (w - 30, 5, 25, 25);

    juce::FlexBox trackRow;
    trackRow.flexDirection = juce::FlexBox::Direction::row;
    trackRow.items.add (juce::FlexItem (trackColourButton).withWidth (30.0f).withHeight (30.0f).withAlignSelf (juce::FlexItem::AlignSelf::center));
    trackRow.items.add (juce::FlexItem().withWidth (5.0f));
    trackRow.items.add (juce::FlexItem (trackColourLabel).withFlex (1.0f));

    juce::FlexBox column;
    column.flexDirection = juce::FlexBox::Direction::column;

    // When the row is hidden, an empty item of the same height keeps the swatch area at the same
    // position.
    if (trackColourButton.isVisible())
        column.items.add (juce::FlexItem (trackRow).withHeight (30.0f));
    else
        column.items.add (juce::FlexItem().withHeight (30.0f));

    column.items.add (juce::FlexItem().withHeight (10.0f));
    column.items.add (juce::FlexItem().withFlex (1.0f));
    // The column is inset 20 px on every side, clamped to zero for tiny windows.
    column.performLayout (juce::Rectangle<int> (20, 20, juce::jmax (0, w - 40), juce::jmax (0, h - 40)));

    // Item 2 is the flexible item that follows the track row (or its placeholder) and the 10 px
    // gap, so it holds whatever height remains.
    layOutSwatches (column.items.getReference (2).currentBounds.toNearestInt());
}

void ColourSelector::layOutSwatches (juce::Rectangle<int> area)
{
    const auto wide = area.getWidth() > area.getHeight();
    // Wide areas get four columns filled down each column first; other areas get three columns
    // filled along each row.
    const auto columns = wide ? 4 : 3;
    const auto rows = numSwatchColours / columns;

    // Neighbouring palette entries stay together in threes: down a column or along a row.
    juce::Grid grid;
    grid.justifyItems = juce::Grid::JustifyItems::stretch;
    grid.alignItems = juce::Grid::AlignItems::stretch;
    grid.columnGap = juce::Grid::Px (10);
    grid.rowGap = juce::Grid::Px (10);
    grid.autoFlow = wide ? juce::Grid::AutoFlow::column : juce::Grid::AutoFlow::row;

    for (int c = 0; c < columns; ++c)
        grid.templateColumns.add (juce::Grid::TrackInfo (juce::Grid::Fr (1)));

    for (int r = 0; r < rows; ++r)
        grid.templateRows.add (juce::Grid::TrackInfo (juce::Grid::Fr (1)));

    for (auto& swatch : swatches)
        grid.items.add (juce::GridItem (swatch));

    // A columns × rows rectangle is fitted into the area keeping its aspect, top-aligned and
    // centred horizontally, so the cells stay near square. For a 4 × 3 grid in a 400 × 200 area
    // this gives about 266.7 × 200 starting at x 66.7.
    const auto placed = juce::RectanglePlacement (juce::RectanglePlacement::xMid | juce::RectanglePlacement::yTop)
                            .appliedTo (juce::Rectangle<float> (0.0f, 0.0f, (float) columns, (float) rows), area.toFloat());

    // The fitted float bounds are truncated to whole pixels for the grid.
    grid.performLayout (juce::Rectangle<int> ((int) placed.getX(), (int) placed.getY(), (int) placed.getWidth(), (int) placed.getHeight()));
}
} // namespace kostrel::TOVA
