/*
 * Checks the preferences view. The tests cover the pixel layout of its CheckboxButton, a tick
 * drawn only when the box is on, and that toggling the box sets the processor's mute of the
 * inverted output. PreferencesFixture runs a two-tone mix through a prepared processor and
 * measures the RMS of the output channels, which puts a number on the effect of the mute. The last
 * test loads saved state before building the view and shows that the box reads the flag only at
 * that point.
 */
#include "EditorFixtures.h"
#include "EditorTestSupport.h"

#include "tova/editor/PreferencesView.h"

#include "plugin/processor/ProcessorHarness.h"
#include "support/MessageLoop.h"
#include "support/Pixels.h"

#include <cmath>

namespace tova::test
{
namespace
{
using namespace kostrel::TOVA;

TEST (CheckboxButtonTest, A30PixelButtonPlacesBoxTickAndTextLikeJucesToggle)
{
    // At 30 pixels high the font is half the height, 15. The box side is 1.1 times the font, 16.5,
    // and its y of (30 - 16.5) / 2 = 6.75 centres it. The inset, 3.63, is 0.22 of the side.
    const auto g = CheckboxButton::getGeometry (150, 30);
    EXPECT_FLOAT_EQ (g.fontSize, 15.0f);
    EXPECT_FLOAT_EQ (g.box.getX(), 4.0f);
    EXPECT_FLOAT_EQ (g.box.getY(), 6.75f);
    EXPECT_FLOAT_EQ (g.box.getWidth(), 16.5f);
    EXPECT_FLOAT_EQ (g.box.getHeight(), 16.5f);
    EXPECT_NEAR (g.inset, 3.63f, 1.0e-5f);
    // The text begins at x 26 and stops 2 pixels short of the 150 width, which gives a width of
    // 122.
    EXPECT_EQ (g.text, juce::Rectangle<int> (26, 0, 122, 30));

    const auto small = CheckboxButton::getGeometry (150, 10);
    EXPECT_FLOAT_EQ (small.fontSize, 7.5f);
    // At 10 pixels high the font is 7.5 rather than half the height, and the box side is still 1.1
    // times the font, 8.25.
    EXPECT_FLOAT_EQ (small.box.getWidth(), 8.25f);
}

TEST (CheckboxButtonTest, DrawsASolidTickOnlyWhenOn)
{
    CheckboxButton button;
    button.setButtonText ("Mute inverted output");
    button.setSize (150, 30);

    const auto tickCentre = [&]
    { return render (button, juce::Colour (0xff282a2eu)).getPixelAt (12, 15); };

    EXPECT_NE (tickCentre(), juce::Colour (0xffedf3ffu));
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (tickCentre(), juce::Colour (0xffedf3ffu));
}

/** A processor playing a mix of two tones, one hard left and one hard right, with the
    right one selected: "InvOut" then carries the left tone. */
class PreferencesFixture : public ControllerFixture
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    PreferencesFixture()
    {
        prepare (processor, sampleRate, blockSize);
        setSelection (processor, 0.0f, 20000.0f, 0.5f, 1.0f);
        view.setSize (400, 500);
    }

    /** The RMS of "InvOut" over the last of 40 blocks of the mix. */
    double residualLevel()
    {
        // Channels 0 and 1 carry the input tones; the output is read from channels 2 and 3.
        juce::AudioBuffer<float> buffer (4, blockSize);
        juce::MidiBuffer midi;
        double power = 0.0;

        for (int b = 0; b < 40; ++b)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                // phase carries over between blocks and between calls, so the tones continue
                // without a jump.
                const auto t = (double) (phase + i) / sampleRate;
                buffer.setSample (0, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * t));
                buffer.setSample (1, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1500.0 * t));
            }

            phase += blockSize;
            processor.processBlock (buffer, midi);
            // The power is reset at each block, so only the last of the 40 blocks is measured; the
            // earlier blocks only run the processor.
            power = 0.0;

            for (int c = 2; c < 4; ++c)
                for (int i = 0; i < blockSize; ++i)
                    power += (double) buffer.getSample (c, i) * (double) buffer.getSample (c, i);
        }

        // Averages over both output channels of the last block before taking the square root.
        return std::sqrt (power / (2.0 * blockSize));
    }

    PreferencesView view{controller};
    // The view is built as a member, so its buttons can be looked up as soon as it is initialised.
    CheckboxButton& muteButton = findOne<CheckboxButton> (view, {ofType<CheckboxButton>()});
    juce::Button& closeButton = findOne<juce::Button> (view, {named ("Close")});
    juce::int64 phase = 0;
};

TEST_F (PreferencesFixture, AClickOnTheBoxMutesTheResidualOutput)
{
    EXPECT_GT (residualLevel(), 0.1);

    auto& box = muteButton;
    // The toggle state is awaited through the message loop before the processor's flag is checked.
    box.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return box.getToggleState(); }));
    EXPECT_TRUE (processor.getMuteInvertedOutput());
    // With the mute on, the output channels hold exact zeros.
    EXPECT_EQ (residualLevel(), 0.0);

    box.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return !box.getToggleState(); }));
    EXPECT_FALSE (processor.getMuteInvertedOutput());
}

TEST_F (PreferencesFixture, LaysOutCloseAndTheCentredBox)
{
    // Close sits 5 pixels in from the top and the right of the 400-wide view: 400 - 5 - 25 = 370.
    EXPECT_EQ (closeButton.getBounds(), juce::Rectangle<int> (370, 5, 25, 25));
    const auto box = muteButton.getBounds();
    EXPECT_EQ (box.getWidth(), 150);
    EXPECT_EQ (box.getHeight(), 30);
    // The box is 150 x 30 and centred on x 200, half the width of the view.
    EXPECT_EQ (box.getCentreX(), 200);

    closeButton.onClick();
    EXPECT_EQ (window.shown, std::vector<int>{0});
}

TEST (PreferencesViewTest, TheBoxShowsARestoredFlagAndAClickWritesItsNewState)
{
    Processor source;
    source.setMuteInvertedOutput (true);
    juce::MemoryBlock state;
    source.getStateInformation (state);

    Processor processor;
    processor.setStateInformation (state.getData(), (int) state.getSize());
    FakeWindow window;
    EditorController controller (window, processor);

    PreferencesView view (controller);
    auto& box = findOne<CheckboxButton> (view, {ofType<CheckboxButton>()});
    // The box takes its state from the processor when the view is built.
    EXPECT_TRUE (box.getToggleState());

    // A later load changes the flag, not the box; a click writes the box's new state.
    Processor unmuted;
    unmuted.getStateInformation (state);
    processor.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_FALSE (processor.getMuteInvertedOutput());
    EXPECT_TRUE (box.getToggleState());

    // The click flips the box from on to off and writes that off state, which matches the flag the
    // load had already set.
    box.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return !box.getToggleState(); }));
    EXPECT_FALSE (processor.getMuteInvertedOutput());
}
} // namespace
} // namespace tova::test
