/*
 * Drives a ColourSelector page built on the shared editor controller and processor, and checks it
 * from the outside. Swatch clicks must reach the processor's track info as a user colour. The
 * swatch grid must lay out in columns on a wide page and in rows on a tall one. A track-colour row
 * must appear only once the host reports a colour, and the close button must return to the focus
 * view. A standalone ColourButton is rendered to pixels to check its fill and top shading.
 */
#include "EditorFixtures.h"

#include "tova/editor/ColourPalette.h"
#include "tova/editor/ColourSelector.h"

#include "support/Pixels.h"

namespace tova::test
{
namespace
{
using namespace kostrel::TOVA;

// Tests find the page's children by type or name rather than keeping pointers, so each helper
// looks them up again after any change.
class ColourSelectorFixture : public ControllerFixture
{
protected:
    // Simulates the host reporting track properties, which is what makes a host colour available
    // to the page.
    void hostGivesColour (juce::uint32 argb)
    {
        juce::AudioProcessor::TrackProperties properties;
        properties.name = "Vocals";
        properties.colour = juce::Colour (argb);
        processor.updateTrackProperties (properties);
    }

    /** The page's colour buttons in child order: the track's own colour, then the palette. */
    std::vector<ColourButton*> colourButtons() { return findAll<ColourButton> (page, {ofType<ColourButton>()}); }
    ColourButton& trackColourButton() { return *colourButtons().at (0); }
    // Index 0 of colourButtons() is the track-colour button, so swatch (0) is the first palette
    // colour.
    ColourButton& swatch (int index) { return *colourButtons().at ((size_t) index + 1); }
    juce::Label& trackColourLabel() { return findOne<juce::Label> (page, {ofType<juce::Label>()}); }
    juce::Button& closeButton() { return findOne<juce::Button> (page, {named ("Close")}); }

    /** The area the swatches span. */
    juce::Rectangle<int> swatchArea()
    {
        // Unites the bounds of every swatch, giving the outer rectangle the grid occupies.
        auto area = swatch (0).getBounds();

        for (int i = 1; i < numSwatchColours; ++i)
            area = area.getUnion (swatch (i).getBounds());

        return area;
    }

    ColourSelector page{controller};
};

TEST_F (ColourSelectorFixture, SwatchesShowThePaletteAndStoreTheirColourAsUserColour)
{
    for (int i = 0; i < numSwatchColours; ++i)
        EXPECT_EQ (swatch (i).getSwatchColour(), colourPalette[i]) << i;

    // Clicking the seventh swatch must store that swatch's ARGB as the user colour under the ""
    // key.
    swatch (6).onClick();
    EXPECT_EQ (processor.getTrackInfo()[""].userColour, 0xff4d88ffu);

    // The track-colour button stores 0, the same value useHostTrackColour leaves behind.
    trackColourButton().onClick();
    EXPECT_EQ (processor.getTrackInfo()[""].userColour, 0u);
}

TEST_F (ColourSelectorFixture, WidePageFillsFourColumnsOfThreeByColumn)
{
    // 549 wide minus 20 on each side gives the grid width of 509; this wide shape gets four
    // columns of three, filled down each column first.
    page.setSize (549, 494);

    // The grid is (20, 60, 509, 381); its tracks are rounded to whole pixels.
    const auto area = swatchArea();
    EXPECT_EQ (area.getPosition(), juce::Point<int> (20, 60));
    EXPECT_EQ (area.getWidth(), 509);
    EXPECT_NEAR (area.getHeight(), 381, 1);

    const auto first = swatch (0).getBounds();
    EXPECT_EQ (swatch (1).getX(), first.getX());
    EXPECT_EQ (swatch (2).getX(), first.getX());
    EXPECT_GT (swatch (1).getY(), first.getBottom());
    EXPECT_GT (swatch (3).getX(), first.getRight());
    EXPECT_EQ (swatch (3).getY(), first.getY());
    // The last swatch's right edge meets the grid's right edge exactly, so rounding error is not
    // left as a gap on the right.
    EXPECT_EQ (swatch (11).getRight(), 20 + 509);
    EXPECT_NEAR (swatch (3).getX() - first.getRight(), 10, 1) << "column gap";
    // The close button is 25 square and inset 5 from the top and right edges: 549 - 5 - 25 = 519.
    EXPECT_EQ (closeButton().getBounds(), juce::Rectangle<int> (519, 5, 25, 25));
    // Saves a PNG of the page on a dark background; nothing is asserted about the image.
    savePng (render (page, juce::Colour (0xff1b2028)), "colour-selector", "wide");
}

TEST_F (ColourSelectorFixture, TallPageFillsThreeColumnsOfFourByRowHangingFromTheTop)
{
    // The tall shape gives three columns of four, filled along each row first; 260 × 4 / 3 =
    // 346.67 high.
    page.setSize (300, 700);

    // 260 x 600 holds a 3 : 4 grid of 260 x 346.67, centred and hanging from the top.
    const auto area = swatchArea();
    EXPECT_EQ (area.getPosition(), juce::Point<int> (20, 60));
    EXPECT_EQ (area.getWidth(), 260);
    EXPECT_NEAR (area.getHeight(), 346, 1);

    const auto first = swatch (0).getBounds();
    EXPECT_EQ (swatch (1).getY(), first.getY());
    EXPECT_EQ (swatch (2).getY(), first.getY());
    EXPECT_GT (swatch (3).getY(), first.getBottom());
    EXPECT_EQ (swatch (3).getX(), first.getX());
}

TEST_F (ColourSelectorFixture, TrackColourRowShowsOnlyWithAHostColour)
{
    page.setSize (549, 494);
    // With no host colour the row is hidden, but the label already carries its text.
    EXPECT_FALSE (trackColourButton().isVisible());
    EXPECT_FALSE (trackColourLabel().isVisible());
    EXPECT_EQ (trackColourLabel().getText(), "Use track colour");

    hostGivesColour (0xff123456);
    EXPECT_TRUE (trackColourButton().isVisible());
    EXPECT_TRUE (trackColourLabel().isVisible());
    EXPECT_EQ (trackColourButton().getSwatchColour(), 0xff123456u);
    // Button at 20,20 and 30 square; the label starts at 20 + 30 + 5 = 55.
    EXPECT_EQ (trackColourButton().getBounds(), juce::Rectangle<int> (20, 20, 30, 30));
    EXPECT_EQ (trackColourLabel().getX(), 55);
    EXPECT_EQ (swatchArea().getY(), 60) << "the grid starts at the same place either way";

    // A user colour does not hide the host's.
    controller.setUserTrackColour (colourPalette[3]);
    EXPECT_TRUE (trackColourButton().isVisible());
    EXPECT_EQ (trackColourButton().getSwatchColour(), 0xff123456u);
}

TEST_F (ColourSelectorFixture, CloseReturnsToTheFocusView)
{
    closeButton().onClick();
    // Only the focus view may be shown, and only once.
    EXPECT_EQ (window.shown, (std::vector<int>{EditorController::focusView}));
}

// Rendered on a transparent background, so the centre pixel must equal the palette colour exactly,
// and only the edge is darkened.
TEST (ColourButton, FillsWithItsColourUnderAnInnerShadow)
{
    ColourButton button;
    button.setSwatchColour (colourPalette[6]);
    button.setSize (60, 60);

    const auto image = render (button, juce::Colours::transparentBlack);
    EXPECT_EQ (image.getPixelAt (30, 30).getARGB(), colourPalette[6]) << "far from the shadow";
    const auto top = image.getPixelAt (30, 1);
    EXPECT_LT (top.getBrightness(), juce::Colour (colourPalette[6]).getBrightness()) << "shaded along the top";
}
} // namespace
} // namespace tova::test
