/*
 * Checks EditorController against a display that ControllerFixture sizes at 461 × 372. Azimuth
 * runs -1 to 1 across x, and frequency runs 20 Hz at the bottom to 20 kHz at the top on a log
 * scale. A dragged selection rectangle becomes four parameter values, written inside host gestures
 * that stay open until endAllGestures. Changes made by the host reshape the rectangle, except for
 * an edge that is being dragged. The remaining tests cover the EQ and invert switches, view
 * switching, forwarding of engine flags and track info, and threading. Notifications from other
 * threads must reach listeners only on the message thread, and a destroyed controller must end its
 * gestures and never be notified again.
 */
#include "EditorFixtures.h"

#include "plugin/processor/ProcessorHarness.h"
#include "support/MessageLoop.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace tova::test
{
namespace
{
using namespace kostrel::TOVA;
using Events = std::vector<std::string>;

//==============================================================================
struct MappingCase
{
    // One row of the mapping table: azimuth maps to x and frequency to y, each with its expected
    // pixel.
    const char* name;
    float azimuth;
    int x;
    double frequency;
    int y;
};

void PrintTo (const MappingCase& c, std::ostream* os) { *os << c.name; }

class DisplayMapping : public ControllerFixture, public ::testing::WithParamInterface<MappingCase>
{
};

// x = (azimuth + 1) / 2 × 461, e.g. -0.5 gives 115.25, then 115. y = 372 × (1 - log(f / 20) /
// log(1000)), e.g. 1000 Hz gives 372 × (1 - 0.566) = 161. Values outside the ranges clamp to the
// edges, and NaN lands at x 0 and y 372.
TEST_P (DisplayMapping, PlacesAzimuthAndFrequencyOnTheDisplay)
{
    const auto& c = GetParam();
    EXPECT_EQ (controller.xFromAzimuth (c.azimuth), c.x);
    EXPECT_EQ (controller.yFromFrequency (Frequency (c.frequency)), c.y);
}

INSTANTIATE_TEST_SUITE_P (
    At461x372, DisplayMapping,
    ::testing::Values (MappingCase{"quarter", -0.5f, 115, 20.0, 372},
                       MappingCase{"centre", 0.0f, 230, 1000.0, 161},
                       MappingCase{"threeQuarters", 0.5f, 346, 20000.0, 0},
                       MappingCase{"outerEnds", -1.0f, 0, 20000.0, 0},
                       MappingCase{"beyondTheEnds", 3.0f, 461, 96000.0, 0},
                       MappingCase{"belowTheEnds", -7.0f, 0, 1.0, 372},
                       MappingCase{"notANumber", std::nanf (""), 0, std::nan (""), 372}),
    [] (const ::testing::TestParamInfo<MappingCase>& param)
    { return std::string (param.param.name); });

// The extreme pixels must give the range ends exactly, not nearly. 161 only returns to within 10
// Hz of 1000, because one pixel there spans about 19 Hz. The static overloads take the position
// and then the size; a height of 0 must give the top of the range, and a width of 0 must not give
// NaN.
TEST_F (ControllerFixture, MapsPixelsBackWithTheTopAtExactlyTheEndOfTheRange)
{
    EXPECT_FLOAT_EQ (controller.azimuthFromX (0), -1.0f);
    EXPECT_FLOAT_EQ (controller.azimuthFromX (461), 1.0f);
    EXPECT_EQ (controller.frequencyFromY (0).getValue(), 20000.0);
    EXPECT_EQ (controller.frequencyFromY (372).getValue(), 20.0);
    EXPECT_NEAR (controller.frequencyFromY (161).getValue(), 1000.0, 10.0);

    EXPECT_EQ (EditorController::frequencyFromY (10, 0).getValue(), 20000.0) << "a display without height";
    EXPECT_TRUE (std::isfinite (EditorController::azimuthFromX (10, 0)));
}

//==============================================================================
TEST_F (ControllerFixture, FullRangesMeanNoSelection)
{
    // A fresh processor has every parameter at its full range, which reads as no selection.
    EXPECT_TRUE (controller.getSelection().isEmpty());
}

// Left 171 gives 171 / 461 × 2 - 1 = -0.2581. Right 230 gives -0.0022. The top at 176 gives 20 ×
// 1000^(196 / 372) ≈ 761.5 Hz, and the bottom at 224 gives ≈ 312.3 Hz. All four gestures begin,
// each with its value, in the order FreqLow, FreqHigh, AzimuthLeft, AzimuthRight, and they end
// only when endAllGestures is called.
TEST_F (ControllerFixture, NewSelectionWritesAllFourParametersInsideGestures)
{
    HostRecorder host (processor);

    juce::Rectangle<int> r (171, 176, 59, 48);
    controller.setSelection (r);
    controller.endAllGestures();

    EXPECT_EQ (controller.getSelection(), juce::Rectangle<int> (171, 176, 59, 48));
    EXPECT_FLOAT_EQ (processor.getAzimuthLeftParameter()->get(), -0.2581345f);
    EXPECT_NEAR (processor.getAzimuthRightParameter()->get(), -0.0021692f, 1.0e-7f);
    EXPECT_NEAR (processor.getFreqHighParameter()->get(), 761.51f, 0.01f);
    EXPECT_NEAR (processor.getFreqLowParameter()->get(), 312.30f, 0.01f);

    const Events expected = {"begin FreqLow", "FreqLow=" + juce::String (processor.getFreqLowParameter()->get(), 7).toStdString(),
                             "begin FreqHigh", "FreqHigh=" + juce::String (processor.getFreqHighParameter()->get(), 7).toStdString(),
                             "begin AzimuthLeft", "AzimuthLeft=" + juce::String (processor.getAzimuthLeftParameter()->get(), 7).toStdString(),
                             "begin AzimuthRight", "AzimuthRight=" + juce::String (processor.getAzimuthRightParameter()->get(), 7).toStdString(),
                             "end FreqLow", "end FreqHigh", "end AzimuthLeft", "end AzimuthRight"};
    EXPECT_EQ (host.take(), expected);
}

// Both drags move only the left edge, so a single AzimuthLeft gesture holds both writes: begin,
// two values, end. The view is told of each of the two rectangles.
TEST_F (ControllerFixture, DraggingOneEdgeWritesOnlyItsParameter)
{
    juce::Rectangle<int> first (171, 176, 59, 48);
    controller.setSelection (first);
    controller.endAllGestures();

    HostRecorder host (processor);
    CountingListener view;
    controller.addListener (&view);

    juce::Rectangle<int> wider (150, 176, 80, 48);
    controller.setSelection (wider);
    juce::Rectangle<int> widerStill (140, 176, 90, 48);
    controller.setSelection (widerStill);
    controller.endAllGestures();

    const auto events = host.take();
    ASSERT_EQ (events.size(), 4u);
    EXPECT_EQ (events[0], "begin AzimuthLeft");
    EXPECT_EQ (events[3], "end AzimuthLeft");
    EXPECT_EQ (view.selection, 2);
    controller.removeListener (&view);
}

// setSelection clips the rectangle it is handed, in place, to the display: 461 - 400 = 61 and 372
// - 300 = 72. A rectangle wholly outside the display becomes empty.
TEST_F (ControllerFixture, ClipsToTheDisplayAndEmptiesOutside)
{
    juce::Rectangle<int> partly (400, 300, 100, 100);
    controller.setSelection (partly);
    EXPECT_EQ (partly, juce::Rectangle<int> (400, 300, 61, 72));
    EXPECT_EQ (controller.getSelection(), partly);

    juce::Rectangle<int> outside (500, 400, 10, 10);
    controller.setSelection (outside);
    EXPECT_TRUE (controller.getSelection().isEmpty());
    controller.endAllGestures();
}

// A selection at the left or top border keeps x 0 or y 0 through a Discard; written by
// moved edges only, AzimuthLeft and FreqHigh would keep filtering, and a new selection at
// the same border would leave them at 0.
TEST_F (ControllerFixture, DiscardAndReselectAtTheBorderWriteAllFourParameters)
{
    juce::Rectangle<int> atCorner (0, 0, 59, 48);
    controller.setSelection (atCorner);
    controller.endAllGestures();
    EXPECT_EQ (processor.getFreqHighParameter()->get(), 20000.0f);
    EXPECT_EQ (processor.getAzimuthLeftParameter()->get(), -1.0f);

    // Clearing writes 0 to all four parameters, not the full-range values.
    controller.clearSelection();
    controller.endAllGestures();
    EXPECT_EQ (processor.getFreqLowParameter()->get(), 0.0f);
    EXPECT_EQ (processor.getFreqHighParameter()->get(), 0.0f);
    EXPECT_EQ (processor.getAzimuthLeftParameter()->get(), 0.0f);
    EXPECT_EQ (processor.getAzimuthRightParameter()->get(), 0.0f);

    juce::Rectangle<int> again (0, 0, 59, 48);
    controller.setSelection (again);
    controller.endAllGestures();
    EXPECT_EQ (processor.getFreqHighParameter()->get(), 20000.0f);
    EXPECT_EQ (processor.getAzimuthLeftParameter()->get(), -1.0f);
    EXPECT_FLOAT_EQ (processor.getAzimuthRightParameter()->get(), controller.azimuthFromX (59));
}

TEST_F (ControllerFixture, ATopEdgeAtTheBorderKeepsEverythingUpToHalfTheSampleRate)
{
    constexpr double sampleRate = 96000.0;
    // At 96 kHz, half the sample rate is 48 kHz, above the 20 kHz top of the display.
    prepare (processor, sampleRate, 512);

    juce::Rectangle<int> top (0, 0, 461, 200);
    controller.setSelection (top);
    controller.endAllGestures();
    ASSERT_EQ (processor.getFreqHighParameter()->get(), 20000.0f);

    const size_t length = 48000;
    // A 30 kHz tone lies above anything the display can show, so it tests whether a top edge at
    // the border means "no upper limit".
    const auto tone = fadedIn (makeTones (length, sampleRate, {{30000.0, 0.5f}}), 4096);
    const auto out = render (processor, tone, tone, 512);
    const auto latency = processor.getLatencySamples();
    const auto expected = delayed (tone, latency);
    // Comparison starts after the latency plus 16384 samples, past the fade-in and the filter's
    // settling.
    const auto from = (size_t) latency + 16384;

    EXPECT_LT (errorInDb (out.main[0], expected, from), -30.0) << "the 30 kHz tone must stay on the main output";
    // The inverted output, measured against the tone, must stay below -30 dB, so almost none of
    // the 30 kHz tone leaks into it.
    EXPECT_LT (levelInDb (Signal (out.inverted[0].begin() + (long) from, out.inverted[0].end()),
                          Signal (expected.begin() + (long) from, expected.end())),
               -30.0);
}

//==============================================================================
TEST_F (ControllerFixture, HostChangeMovesTheEdgeOfThatParameter)
{
    juce::Rectangle<int> r (171, 176, 59, 48);
    controller.setSelection (r);
    controller.endAllGestures();

    CountingListener view;
    controller.addListener (&view);
    // 1000 Hz moves the top edge to y 161 while the bottom stays at 224: 224 - 161 = 63 high, and
    // there is one notification.
    hostSets (*processor.getFreqHighParameter(), 1000.0f);

    EXPECT_EQ (controller.getSelection(), juce::Rectangle<int> (171, 161, 59, 63));
    EXPECT_EQ (view.selection, 1);
    controller.removeListener (&view);
}

TEST_F (ControllerFixture, HostChangeOfTheDraggedParameterLeavesTheRectangleAlone)
{
    juce::Rectangle<int> r (171, 176, 59, 48);
    controller.setSelection (r);
    controller.endAllGestures();

    // No endAllGestures here, so the FreqHigh gesture stays open as a drag, and the host's
    // FreqHigh write must not move that edge.
    juce::Rectangle<int> dragged (171, 150, 59, 74);
    controller.setSelection (dragged);
    hostSets (*processor.getFreqHighParameter(), 10000.0f);
    EXPECT_EQ (controller.getSelection(), juce::Rectangle<int> (171, 150, 59, 74));

    // Another edge moves, and the dragged one stays under the mouse.
    hostSets (*processor.getAzimuthRightParameter(), 0.5f);
    // AzimuthRight 0.5 maps to x 346, so the width becomes 346 - 171 while the dragged top stays
    // at 150.
    EXPECT_EQ (controller.getSelection(), juce::Rectangle<int> (171, 150, 346 - 171, 74));
    controller.endAllGestures();
}

TEST_F (ControllerFixture, HostChangeFromNoSelectionBuildsTheWholeRectangle)
{
    // The other three parameters are still at full range, so only the bottom edge moves: 1000 Hz
    // at y 161.
    hostSets (*processor.getFreqLowParameter(), 1000.0f);
    EXPECT_EQ (controller.getSelection(), juce::Rectangle<int> (0, 0, 461, 161));
}

TEST_F (ControllerFixture, HostChangeThatCrossesTheEdgesShowsNothing)
{
    juce::Rectangle<int> r (171, 176, 59, 48);
    controller.setSelection (r);
    controller.endAllGestures();

    // 5000 Hz puts the low edge above the 761.5 Hz high edge, and crossed edges give an empty
    // rectangle rather than a flipped one.
    hostSets (*processor.getFreqLowParameter(), 5000.0f);
    EXPECT_TRUE (controller.getSelection().isEmpty()) << controller.getSelection().toString();

    // Going back below the high edge rebuilds the rectangle, with the azimuth edges 171 and 230
    // untouched.
    hostSets (*processor.getFreqLowParameter(), 100.0f);
    EXPECT_FALSE (controller.getSelection().isEmpty());
    EXPECT_EQ (controller.getSelection().getX(), 171);
    EXPECT_EQ (controller.getSelection().getRight(), 230);
}

TEST_F (ControllerFixture, OuterEndsOfAllFourRangesEmptyTheSelection)
{
    juce::Rectangle<int> r (171, 176, 59, 48);
    controller.setSelection (r);
    controller.endAllGestures();

    // FreqLow 0 is below 20 Hz and clamps to the bottom. Only when the fourth range also reaches
    // its outer end does the whole display count as no selection.
    hostSets (*processor.getFreqLowParameter(), 0.0f);
    hostSets (*processor.getFreqHighParameter(), 20000.0f);
    hostSets (*processor.getAzimuthLeftParameter(), -1.0f);
    EXPECT_FALSE (controller.getSelection().isEmpty());
    hostSets (*processor.getAzimuthRightParameter(), 1.0f);
    EXPECT_TRUE (controller.getSelection().isEmpty());
}

TEST_F (ControllerFixture, SameDisplayBoundsChangeNothing)
{
    CountingListener view;
    controller.addListener (&view);
    hostSets (*processor.getFreqLowParameter(), 1000.0f);
    ASSERT_EQ (view.selection, 1);

    // Bounds equal to the current ones must not notify the views.
    controller.setDisplayBounds ({0, 0, 461, 372});
    EXPECT_EQ (view.selection, 1);

    // Doubling the display recomputes the edge from the frequency, not by scaling pixels: 744 × (1
    // - 0.566) = 322.7, giving 323 rather than 2 × 161.
    controller.setDisplayBounds ({0, 0, 922, 744});
    EXPECT_EQ (view.selection, 2);
    EXPECT_EQ (controller.getSelection(), juce::Rectangle<int> (0, 0, 922, 323));
    controller.removeListener (&view);
}

//==============================================================================
TEST_F (ControllerFixture, EqSwitchOpensAndClosesAGestureEvenWithoutChange)
{
    HostRecorder host (processor);
    CountingListener view;
    controller.addListener (&view);

    // The EQ is already enabled, so the gesture opens and closes with no value and no view is
    // told. Bypass is the opposite of the EQ switch, so disabling the EQ writes 1.
    controller.setEqEnabled (true);
    EXPECT_EQ (host.take(), (Events{"begin Bypass", "end Bypass"}));
    EXPECT_EQ (view.eqEnabled, 0);

    controller.setEqEnabled (false);
    EXPECT_EQ (host.take(), (Events{"begin Bypass", "Bypass=1.0000000", "end Bypass"}));
    EXPECT_TRUE (processor.getBypassParameter()->get());
    EXPECT_FALSE (controller.isEqEnabled());
    EXPECT_EQ (view.eqEnabled, 1);

    controller.setInverted (true);
    EXPECT_EQ (host.take(), (Events{"begin Invert", "Invert=1.0000000", "end Invert"}));
    EXPECT_TRUE (controller.isInverted());
    EXPECT_EQ (view.invert, 1);
    controller.removeListener (&view);
}

TEST_F (ControllerFixture, ShowViewAsksTheWindowThenTellsTheViews)
{
    CountingListener view;
    controller.addListener (&view);
    controller.addListener (&view);
    // A listener added twice, or a null one, must not cause extra or broken calls.
    controller.addListener (nullptr);

    controller.showView (EditorController::helpView);
    controller.showView (EditorController::helpView);

    // Each showView reaches the window even when that view is already shown; {2, 2} also shows the
    // listener is called once per showView despite being added twice.
    EXPECT_EQ (window.shown, (std::vector<int>{2, 2}));
    EXPECT_EQ (view.views, (std::vector<int>{2, 2}));
    controller.removeListener (&view);
}

TEST_F (ControllerFixture, ForwardsTheEnginesFlagsAndTrackRecord)
{
    controller.setMuteInvertedOutput (true);
    EXPECT_TRUE (processor.getMuteInvertedOutput());
    EXPECT_TRUE (controller.getMuteInvertedOutput());
    // Before any audio is processed, the input reports no signal and there is no display data.
    EXPECT_FALSE (controller.getInputHasSignal());
    EXPECT_TRUE (controller.getDisplayData().empty());

    CountingListener view;
    controller.addListener (&view);
    controller.setUserTrackColour (0xff4d88ff);
    controller.setUserTrackName ("Bass");
    // The colour and the name each notify the track listeners once.
    EXPECT_EQ (view.track, 2);
    EXPECT_EQ (controller.getTrackInfo()[""].userColour, 0xff4d88ffu);
    // Returning to the host's colour clears the stored user colour to 0.
    controller.useHostTrackColour();
    EXPECT_EQ (controller.getTrackInfo()[""].userColour, 0u);
    controller.removeListener (&view);
}

//==============================================================================
TEST_F (ControllerFixture, ChangesFromOtherThreadsArriveOnTheMessageThread)
{
    CountingListener view;
    controller.addListener (&view);

    // Every change here is made on a thread other than the message thread; joining the thread
    // first means none of them can still be in progress when the counts are read.
    std::thread host ([this]
                      {
                          hostSets (*processor.getFreqLowParameter(), 1000.0f);
                          hostSets (*processor.getInvertParameter(), 1.0f);
                          juce::AudioProcessor::TrackProperties properties;
                          properties.name = "Drums";
                          properties.colour = juce::Colour (0xff123456);
                          processor.updateTrackProperties (properties); });
    host.join();

    EXPECT_EQ (view.selection + view.invert + view.track, 0) << "nothing may reach the views off the message thread";

    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return view.selection == 1 && view.invert == 1 && view.track == 1; }));
    // The same rectangle as a FreqLow of 1000 Hz gives on the message thread.
    EXPECT_EQ (controller.getSelection(), juce::Rectangle<int> (0, 0, 461, 161));
    controller.removeListener (&view);
}

TEST (EditorController, EndsOpenGesturesWhenDestroyed)
{
    Processor processor;
    FakeWindow window;
    HostRecorder host (processor);

    {
        EditorController controller (window, processor);
        controller.setDisplayBounds ({0, 0, 461, 372});
        juce::Rectangle<int> r (171, 176, 59, 48);
        controller.setSelection (r);
        // Discards the begins and values, so only what the destructor sends is checked.
        host.take();
    }

    // Destruction ends all four open gestures, in the same order they were begun.
    EXPECT_EQ (host.take(), (Events{"end FreqLow", "end FreqHigh", "end AzimuthLeft", "end AzimuthRight"}));
}

// Parameter changes arrive from the host's threads while editors open and close; a
// notification must never reach a controller that is gone.
TEST (EditorController, SurvivesEditorsClosingDuringAutomation)
{
    Processor processor;
    FakeWindow window;
    std::atomic<bool> running{true};

    std::thread automation ([&]
                            {
                                for (int i = 0; running.load(); ++i)
                                {
                                    processor.getFreqLowParameter()->setValueNotifyingHost ((float) (i % 100) / 400.0f);
                                    processor.getInvertParameter()->setValueNotifyingHost ((float) (i % 2));
                                } });

    for (int i = 0; i < 200; ++i)
    {
        // Each iteration creates and destroys a controller while the automation thread keeps
        // writing parameters; the message-loop tick lets pending updates for it run before it
        // goes.
        auto controller = std::make_unique<EditorController> (window, processor);
        controller->setDisplayBounds ({0, 0, 461, 372});
        runMessageLoopFor (1);
    }

    // The thread is stopped and joined before the final message-loop run, so updates posted for
    // controllers already destroyed are delivered then; the test passes by not crashing.
    running = false;
    automation.join();
    runMessageLoopFor (20);
}
} // namespace
} // namespace tova::test
