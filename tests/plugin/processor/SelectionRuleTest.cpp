/*
 * Pins down two static Engine rules that turn raw parameter values into what the separator gets.
 * makeSelection fits the frequency edges to the sample rate, and isPassThrough decides when no
 * separation runs at all. Both are pure functions of their arguments, so each table row is checked
 * on its own.
 */
#include "Engine.h"

#include <gtest/gtest.h>

namespace kostrel::TOVA
{
namespace
{
TEST (SelectionRule, ParametersBecomeTheRectangleTheSeparatorReceives)
{
    struct Case
    {
        const char* name;
        float lo, hi, left, right;
        bool invert;
        double sampleRate;
        SeparatorSelection expected;
    };

    // A high edge of exactly 20000 is the top of the range and becomes half the rate, so 96 kHz
    // gives 48000 and 32 kHz gives 16000. Any other high edge is only capped there, so 15000 at
    // 22050 gives 11025. If low then equals high, the result is the whole plane, 0 to half by -1
    // to 1, not inverted. A low edge left above the capped high edge is sent as it is.
    const Case cases[] = {
        {"defaults at 48 kHz reach half the rate", 0, 20000, -1, 1, false, 48000, {0, 24000, -1, 1, false}},
        {"top of the range at 96 kHz", 0, 20000, -1, 1, false, 96000, {0, 48000, -1, 1, false}},
        {"a band inside", 500, 2000, -0.2f, 0.3f, true, 48000, {500, 2000, -0.2f, 0.3f, true}},
        {"high edge above half the rate", 100, 15000, -1, 0, false, 22050, {100, 11025, -1, 0, false}},
        {"top of the range below 40 kHz is capped", 100, 20000, -1, 0, false, 32000, {100, 16000, -1, 0, false}},
        {"cleared selection is the whole plane", 0, 0, -0.5f, 0.5f, true, 48000, {0, 24000, -1, 1, false}},
        {"equal edges anywhere", 3000, 3000, 0.1f, 0.2f, true, 44100, {0, 22050, -1, 1, false}},
        {"both edges above half the rate", 15000, 18000, -1, 1, true, 22050, {15000, 11025, -1, 1, true}},
        {"low edge at half, high capped to it", 11025, 20000, -1, 1, true, 22050, {0, 11025, -1, 1, false}},
        {"reversed pair is sent unchanged", 5000, 1000, -1, 1, false, 48000, {5000, 1000, -1, 1, false}},
    };

    for (const auto& c : cases)
    {
        const auto s = Processor::Engine::makeSelection (c.lo, c.hi, c.left, c.right, c.invert, c.sampleRate);
        EXPECT_EQ (s.frequencyLow, c.expected.frequencyLow) << c.name;
        EXPECT_EQ (s.frequencyHigh, c.expected.frequencyHigh) << c.name;
        EXPECT_EQ (s.azimuthLeft, c.expected.azimuthLeft) << c.name;
        EXPECT_EQ (s.azimuthRight, c.expected.azimuthRight) << c.name;
        EXPECT_EQ (s.inverted, c.expected.inverted) << c.name;

        // The separator refuses anything outside [0, half] by [-1, 1].
        EXPECT_GE (s.frequencyLow, 0.0f) << c.name;
        EXPECT_LE (s.frequencyHigh, (float) (c.sampleRate / 2)) << c.name;
        EXPECT_GE (s.azimuthLeft, -1.0f) << c.name;
        EXPECT_LE (s.azimuthRight, 1.0f) << c.name;
    }
}

TEST (SelectionRule, PassThroughWhenBypassedOrTheSelectionIsEmpty)
{
    struct Case
    {
        bool bypass;
        float lo, hi, left, right;
        bool passThrough;
    };

    // Pass-through holds when bypassed or when either span is empty or reversed, meaning low is
    // not below high or left is not below right. A span as narrow as 999 to 1000 Hz by -1 to -0.99
    // still separates.
    const Case cases[] = {
        {false, 0, 20000, -1, 1, false},
        {true, 0, 20000, -1, 1, true},
        {false, 0, 0, -1, 1, true},
        {false, 3000, 1000, -1, 1, true},
        {false, 0, 20000, 0.5f, 0.5f, true},
        {false, 0, 20000, 0.6f, -0.6f, true},
        {false, 999, 1000, -1, -0.99f, false},
    };

    for (const auto& c : cases)
        EXPECT_EQ (Processor::Engine::isPassThrough (c.bypass, c.lo, c.hi, c.left, c.right), c.passThrough)
            << c.bypass << " " << c.lo << " " << c.hi << " " << c.left << " " << c.right;
}
} // namespace
} // namespace kostrel::TOVA
