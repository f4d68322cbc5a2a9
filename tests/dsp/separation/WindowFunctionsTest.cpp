/*
 * Checks that makeHannWindow fills a vector with a Hann curve whose zero end points are left out,
 * and that makeRectangularWindow sets every entry to 1. Both must leave an empty vector untouched.
 * A WindowFunction parameter must be refused when null and printed as its address.
 */
#include "kostrel/separation/WindowFunctions.h"
#include "kostrel/separation/WeightedOverlapAddStep.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace kostrel;

TEST (WindowFunctions, HannLeavesOutItsZeroEndPoints)
{
    Vector<float> one (1), three (3);
    makeHannWindow (one);
    makeHannWindow (three);

    EXPECT_FLOAT_EQ (one[0], 1.0f);
    // Three points are the inner points of the five-point Hann curve 0, 0.5, 1, 0.5, 0, so no
    // sample is zero.
    EXPECT_FLOAT_EQ (three[0], 0.5f);
    EXPECT_FLOAT_EQ (three[1], 1.0f);
    EXPECT_FLOAT_EQ (three[2], 0.5f);
}

TEST (WindowFunctions, LongHannIsSymmetricPositiveAndPeaksInTheMiddle)
{
    Vector<float> window (4096);
    makeHannWindow (window);

    EXPECT_EQ (window[0], window[4095]);
    EXPECT_GT (window[0], 0.0f);
    EXPECT_LT (window[0], 1.0e-6f);
    // With an even length no sample lies on the exact centre, so the two middle samples are equal
    // and both stay just under 1.
    EXPECT_EQ (window[2047], window[2048]);
    EXPECT_LT (window[2047], 1.0f);
    EXPECT_GT (window[2047], 0.9999f);

    for (int i = 0; i < 4096; ++i)
    {
        ASSERT_GT (window[i], 0.0f) << i;
        ASSERT_NEAR (window[i], window[4095 - i], 1.0e-6f) << i;
    }
}

TEST (WindowFunctions, EmptyVectorsAreLeftAlone)
{
    Vector<float> empty;
    makeHannWindow (empty);
    makeRectangularWindow (empty);
    EXPECT_EQ (empty.size, 0);
}

TEST (WindowFunctions, RectangularOverwritesWhateverWasThere)
{
    Vector<float> window (5);

    // Large, distinct values show that each entry is replaced by 1 whatever it held before.
    for (int i = 0; i < 5; ++i)
        window[i] = -3.5f * float (i) + 1.0e30f;

    makeRectangularWindow (window);

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (window[i], 1.0f);
}

TEST (WindowFunctions, DescriptorsRefuseTheNullWindowAndOtherTypes)
{
    WeightedOverlapAddStep step;
    // The two window entries are wrong in different ways: one is a null function and the other an
    // int instead of a WindowFunction, and the text must report both.
    ParameterMap map{{"blockSize", any (8)},
                     {"hopSize", any (4)},
                     {"analysisWindow", any (WindowFunction (nullptr))},
                     {"synthesisWindow", any (7)}};

    const auto check = step.checkPrepare (map);
    ASSERT_FALSE (check.isOk());

    std::ostringstream nullText;
    // The expected text is built through the same stream conversion because standard libraries
    // print a null pointer differently.
    nullText << static_cast<const void*> (nullptr);
    const auto text = check.toString();
    EXPECT_NE (text.find ("violated condition: != " + nullText.str()), std::string::npos) << text;
    EXPECT_NE (text.find ("invalid type: "), std::string::npos) << text;
}

TEST (WindowFunctions, AWindowIsWrittenAsItsAddress)
{
    std::ostringstream expected;
    const WindowFunction hann = &makeHannWindow;
    expected << reinterpret_cast<const void*> (hann);
    EXPECT_EQ (ValueText<WindowFunction>::of (hann), expected.str());
    // Streaming the function pointer directly would convert it to bool and print 1.
    EXPECT_NE (ValueText<WindowFunction>::of (hann), "1");
}
