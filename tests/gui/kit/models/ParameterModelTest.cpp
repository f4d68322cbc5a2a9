/*
 * Tests the parameter models against a host: a PlugParameter that reads a ValueSource until it is
 * given a value, the PlugParameterHostAdapter that shows it to a juce::AudioProcessor, and
 * NotifyingParameter. The AdaptedModel fixture wires a model through an adapter into a processor.
 * HostLog records what the host hears, and CountingListener records what the model's listeners
 * hear. Listener notifications come through the message loop, so tests run it before counting,
 * while host changes are checked straight after each call.
 */
#include "support/BareProcessor.h"
#include "support/MessageLoop.h"

#include "kit/models/NotifyingParameter.h"
#include "kit/models/PlugParameter.h"
#include "kit/models/PlugParameterHostAdapter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using kostrel::NotifyingParameter;
using kostrel::PlugParameter;
using kostrel::PlugParameterHostAdapter;
using kostrel::ScaleDescription;

using tova::test::BareProcessor;

constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
constexpr auto inf = std::numeric_limits<float>::infinity();

/** What the host side hears of the processor's parameters. */
struct HostLog : juce::AudioProcessorListener
{
    // Records every parameter value the processor passes on, with the parameter's index.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        changes.push_back ({index, value});
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestureBegins; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++gestureEnds; }

    std::vector<std::pair<int, float>> changes;
    int gestureBegins = 0;
    int gestureEnds = 0;
};

struct FixedSource : PlugParameter::ValueSource
{
    explicit FixedSource (float v)
        : value (v)
    {
    }

    float getValue() const override { return value; }
    float value;
};

struct CountingListener : PlugParameter::Listener
{
    void parameterChanged (PlugParameter&) override { ++calls; }
    int calls = 0;
};

/** 0..100 linear: positions read as percentages. */
ScaleDescription percentScale() { return ScaleDescription ({{0.0f, 0.0f}, {100.0f, 1.0f}}); }
ScaleDescription unitScale() { return ScaleDescription ({{0.0f, 0.0f}, {1.0f, 1.0f}}); }

/** A processor with one adapter over a model that the test keeps too. */
struct AdaptedModel : ::testing::Test
{
    AdaptedModel()
    {
        // The processor takes ownership of the adapter, and the adapter keeps its own reference to
        // the model, as the lifetime test below shows.
        processor.addParameter (new PlugParameterHostAdapter (model));
        processor.addListener (&host);
        model->addListener (&listener);
    }

    // host and listener are destroyed before processor and model (reverse declaration order), so
    // they are detached here first.
    ~AdaptedModel() override
    {
        model->removeListener (&listener);
        processor.removeListener (&host);
    }

    juce::AudioProcessorParameter& hostParameter() { return *processor.getParameters()[0]; }

    void deliverNotifications() { tova::test::runMessageLoopFor (20); }

    // Declared first so it outlives the model that reads it. Its 40 reads as normalised 0.4 on the
    // 0..100 scale, and the default 25 as 0.25.
    FixedSource source{40.0f};
    PlugParameter::Ptr model = new PlugParameter ("Amount", &source, 25.0f, percentScale(), true);
    BareProcessor processor;
    HostLog host;
    CountingListener listener;
};

//==============================================================================
TEST_F (AdaptedModel, ReadsTheSourceUntilAValueIsSet)
{
    EXPECT_FLOAT_EQ (model->getValue(), 40.0f);
    EXPECT_FLOAT_EQ (hostParameter().getValue(), 0.4f);
    EXPECT_FLOAT_EQ (hostParameter().getDefaultValue(), 0.25f);

    // Once a value is set the source no longer counts: changing it to 10 still leaves 60.
    model->setValue (60.0f);
    source.value = 10.0f;
    EXPECT_FLOAT_EQ (model->getValue(), 60.0f);
}

TEST_F (AdaptedModel, IgnoresChangesBelowAThousandthOfTheValue)
{
    auto unitModel = PlugParameter::Ptr (new PlugParameter ("Unit", &source, 0.0f, unitScale(), false));
    CountingListener unitListener;
    unitModel->addListener (&unitListener);

    // Worked: a thousandth of 0.5001 is about 0.0005. Moving to 0.5004 changes by 0.0003 and is
    // dropped with no notification, while 0.501 changes by 0.0009 and is taken.
    unitModel->setValue (0.5001f);
    deliverNotifications();
    ASSERT_EQ (unitListener.calls, 1);

    unitModel->setValue (0.5004f);
    deliverNotifications();
    EXPECT_FLOAT_EQ (unitModel->getValue(), 0.5001f);
    EXPECT_EQ (unitListener.calls, 1);

    unitModel->setValue (0.501f);
    deliverNotifications();
    EXPECT_FLOAT_EQ (unitModel->getValue(), 0.501f);
    EXPECT_EQ (unitListener.calls, 2);

    unitModel->removeListener (&unitListener);
}

TEST_F (AdaptedModel, AFirstValueIsTakenEvenWhenItMatchesTheUnsetStoredOne)
{
    // Nothing has been set, so the stored value is the initial 0 while the source says 40.
    model->beginChangeGesture();
    // Compared with the stored 0, this 0.0004 would fall under the change threshold, yet the first
    // write is taken. On the percent scale the host hears 0.000004.
    model->setValue (0.0004f);
    model->endChangeGesture();

    EXPECT_FLOAT_EQ (model->getValue(), 0.0004f);
    ASSERT_EQ (host.changes.size(), 1u);
    EXPECT_NEAR (host.changes[0].second, 0.000004f, 1.0e-9f);
}

TEST_F (AdaptedModel, DuringAGestureTheUserWinsAndTheHostHearsIt)
{
    model->beginChangeGesture();
    EXPECT_TRUE (model->isChangeGestureActive());
    EXPECT_EQ (host.gestureBegins, 1);

    // While the gesture is active, host writes are dropped and the model keeps the source's 40.
    hostParameter().setValue (0.9f);
    EXPECT_FLOAT_EQ (model->getValue(), 40.0f) << "the host's write is ignored during the gesture";

    // Inside a gesture a user write reaches the host at once as a normalised value: 30 becomes 0.3
    // for parameter index 0.
    model->setValue (30.0f);
    ASSERT_EQ (host.changes.size(), 1u);
    EXPECT_EQ (host.changes[0].first, 0);
    EXPECT_FLOAT_EQ (host.changes[0].second, 0.3f);
    EXPECT_FLOAT_EQ (hostParameter().getValue(), 0.3f);

    model->endChangeGesture();
    EXPECT_FALSE (model->isChangeGestureActive());
    EXPECT_EQ (host.gestureEnds, 1);

    hostParameter().setValue (0.9f);
    EXPECT_FLOAT_EQ (model->getValue(), 90.0f) << "after the gesture the host writes again";

    // Two writes changed the value, yet the listener is expected to be called once after the loop
    // runs.
    deliverNotifications();
    EXPECT_EQ (listener.calls, 1) << "one coalesced notification on the message thread";
}

TEST_F (AdaptedModel, UserValuesOutsideAGestureStayWithTheModel)
{
    // Outside a gesture the host is not told, but it still reads the model's value when it asks.
    model->setValue (30.0f);
    EXPECT_TRUE (host.changes.empty());
    EXPECT_FLOAT_EQ (hostParameter().getValue(), 0.3f);
}

TEST_F (AdaptedModel, HostValuesOutOfRangeEndInsideIt)
{
    const std::vector<std::pair<float, float>> cases{{nan, 0.0f}, {inf, 1.0f}, {-inf, 0.0f}, {-0.5f, 0.0f}, {7.0f, 1.0f}, {0.5f, 0.5f}};

    for (const auto& [input, expected] : cases)
    {
        // Resetting to 0.25 first means a case cannot pass on a value left by the previous one.
        hostParameter().setValue (0.25f);
        hostParameter().setValue (input);
        EXPECT_FLOAT_EQ (hostParameter().getValue(), expected) << "host value " << input;
    }
}

TEST_F (AdaptedModel, NamesAndTexts)
{
    // getName takes a maximum length, so 3 cuts the name to its first three characters and a
    // larger limit gives it whole.
    EXPECT_EQ (hostParameter().getName (3), "Amo");
    EXPECT_EQ (hostParameter().getName (100), "Amount");
    EXPECT_EQ (hostParameter().getLabel(), "");
    EXPECT_FLOAT_EQ (hostParameter().getValueForText ("0.75"), 0.75f);
    EXPECT_TRUE (hostParameter().isAutomatable());
}

TEST (PlugParameterHostAdapter, KeepsItsModelAliveAndLetsGoOfItWhenDestroyed)
{
    // A null source: with nothing set, the value is the default, 25 on the 0..100 scale, 0.25
    // normalised.
    PlugParameter::Ptr model = new PlugParameter ("Amount", nullptr, 25.0f, percentScale(), true);
    auto processor = std::make_unique<BareProcessor>();
    processor->addParameter (new PlugParameterHostAdapter (model));

    auto* raw = model.get();
    // Dropping the test's reference leaves the adapter's as the only one.
    model = nullptr;
    EXPECT_EQ (raw->getReferenceCount(), 1) << "the adapter holds the model";
    EXPECT_FLOAT_EQ (processor->getParameters()[0]->getValue(), 0.25f) << "no source: the default value";

    model = raw;
    // Destroying the processor destroys the adapter, which is expected to clear the model's link
    // back to it.
    processor.reset();
    EXPECT_EQ (model->getHostParameter(), nullptr);

    model->beginChangeGesture(); // must not reach the destroyed adapter
    model->setValue (50.0f);
    model->endChangeGesture();
    EXPECT_FLOAT_EQ (model->getValue(), 50.0f);
}

//==============================================================================
struct ValueLog : NotifyingParameter::Listener
{
    void parameterValueChanged (NotifyingParameter&, float normalised, float plain) override
    {
        calls.push_back ({normalised, plain});
    }

    std::vector<std::pair<float, float>> calls;
};

// Depth on the 0..100 scale with a default of 25. numSteps is passed through to getNumSteps.
NotifyingParameter makeNotifyingParameter (int numSteps = 0)
{
    return NotifyingParameter (kostrel::ScaleConverter (percentScale()), "Depth", "%", 25.0f, false, numSteps);
}

TEST (NotifyingParameter, TellsListenersTheNormalisedAndThePlainValue)
{
    auto parameter = makeNotifyingParameter();
    ValueLog log;
    parameter.addListener (&log);

    EXPECT_FLOAT_EQ (parameter.getValue(), 0.25f);
    EXPECT_FLOAT_EQ (parameter.getDefaultValue(), 0.25f);

    parameter.setValue (0.6f);
    // The repeated 0.6 must add no second notification. The extra loop run after the wait gives a
    // late duplicate time to show up.
    parameter.setValue (0.6f);
    EXPECT_TRUE (tova::test::runMessageLoopUntil ([&]
                                                  { return !log.calls.empty(); }));
    tova::test::runMessageLoopFor (20);

    ASSERT_EQ (log.calls.size(), 1u);
    EXPECT_FLOAT_EQ (log.calls[0].first, 0.6f);
    EXPECT_FLOAT_EQ (log.calls[0].second, 60.0f);
    EXPECT_FLOAT_EQ (parameter.getPlainValue(), 60.0f);
    EXPECT_EQ (parameter.getText (0.5f, 100), juce::String (50.0f));
    EXPECT_FLOAT_EQ (parameter.getValueForText ("75"), 0.75f);

    parameter.removeListener (&log);
}

TEST (NotifyingParameter, IgnoresAsManyCallsAsItIsToldLessOne)
{
    auto parameter = makeNotifyingParameter();
    // A count of 3 drops the next two setValue calls and takes the third. Later calls are taken as
    // usual.
    parameter.setIgnoreCount (3);

    parameter.setValue (0.1f);
    parameter.setValue (0.2f);
    EXPECT_FLOAT_EQ (parameter.getValue(), 0.25f) << "two calls ignored";

    parameter.setValue (0.3f);
    EXPECT_FLOAT_EQ (parameter.getValue(), 0.3f) << "the third is taken";

    parameter.setValue (0.4f);
    EXPECT_FLOAT_EQ (parameter.getValue(), 0.4f);
}

TEST (NotifyingParameter, LimitsHostValuesToTheUnitRange)
{
    const std::vector<std::pair<float, float>> cases{{nan, 0.0f}, {inf, 1.0f}, {-inf, 0.0f}, {-0.5f, 0.0f}, {7.0f, 1.0f}};

    for (const auto& [input, expected] : cases)
    {
        auto parameter = makeNotifyingParameter();
        parameter.setValue (input);
        EXPECT_FLOAT_EQ (parameter.getValue(), expected) << "host value " << input;
    }
}

TEST (NotifyingParameter, ZeroStepsMeansJucesDefaultStepCount)
{
    // A step count of 0 is expected to give the largest 32-bit int rather than 0.
    EXPECT_EQ (makeNotifyingParameter (0).getNumSteps(), 2147483647);
    EXPECT_EQ (makeNotifyingParameter (5).getNumSteps(), 5);
}
} // namespace
