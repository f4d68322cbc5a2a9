#include "kostrel/framework/Any.h"
#include "kostrel/framework/MultiChannelLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using kostrel::any;

namespace
{
struct Rectangle
{
    float frequencyMin, frequencyMax, azimuthMin, azimuthMax;

    bool operator== (const Rectangle& other) const
    {
        return frequencyMin == other.frequencyMin && frequencyMax == other.frequencyMax && azimuthMin == other.azimuthMin && azimuthMax == other.azimuthMax;
    }
};

/** A value whose copy can be made to fail, to see what an assignment leaves behind. */
struct FragileCopy
{
    static inline bool failNextCopy = false;

    explicit FragileCopy (int v)
        : value (v)
    {
    }

    FragileCopy (const FragileCopy& other)
        : value (other.value)
    {
        if (failNextCopy)
        {
            failNextCopy = false;
            throw std::runtime_error ("copy failed");
        }
    }

    bool operator== (const FragileCopy& other) const { return value == other.value; }

    int value;
};
} // namespace

TEST (Any, TypedReadNeedsExactlyTheHeldType)
{
    const any three (3);

    EXPECT_EQ (three.get<int>(), 3);
    EXPECT_THROW (three.get<float>(), kostrel::bad_any_cast);
    EXPECT_THROW (three.get<unsigned int>(), kostrel::bad_any_cast);
    EXPECT_THROW (three.get<long>(), kostrel::bad_any_cast);
    EXPECT_EQ (three.getIf<float>(), nullptr);
}

TEST (Any, EmptyValueIsVoidAndRefusesEveryRead)
{
    const any empty;

    EXPECT_FALSE (empty.hasValue());
    EXPECT_EQ (empty.type(), typeid (void));
    EXPECT_THROW (empty.get<int>(), kostrel::bad_any_cast);
    EXPECT_THROW (empty.get<float>(), kostrel::bad_any_cast);
    EXPECT_THROW (empty.get<bool>(), kostrel::bad_any_cast);
}

TEST (Any, CopiesAreIndependent)
{
    any original (Rectangle{20.0f, 20000.0f, -1.0f, 1.0f});
    any copy (original);
    copy.get<Rectangle>().frequencyMax = 500.0f;

    EXPECT_EQ (original.get<Rectangle>().frequencyMax, 20000.0f);

    any assigned;
    assigned = original;
    assigned.get<Rectangle>().azimuthMin = 0.5f;

    EXPECT_EQ (original.get<Rectangle>().azimuthMin, -1.0f);
}

TEST (Any, Equality)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto& stereo = kostrel::ChannelLayouts::stereo();
    const kostrel::SurroundChannelLayout otherStereo ("Stereo", stereo.getChannels(), stereo.getPositions());
    using LayoutRef = kostrel::ReferenceWrapper<const kostrel::MultiChannelLayout>;

    struct Case
    {
        const char* what;
        any a, b;
        bool equal;
    };

    const Case cases[] = {
        {"NaN never equals", any (nan), any (nan), false},
        {"0 equals -0", any (0.0f), any (-0.0f), true},
        {"same int", any (7), any (7), true},
        {"int against float", any (1), any (1.0f), false},
        {"two empty values", any(), any(), true},
        {"empty against a value", any(), any (0), false},
        {"same layout object", any (LayoutRef (stereo)), any (LayoutRef (stereo)), true},
        {"equal-looking layouts", any (LayoutRef (stereo)), any (LayoutRef (otherStereo)), false},
        {"same rectangle", any (Rectangle{1, 2, 3, 4}), any (Rectangle{1, 2, 3, 4}), true},
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (c.a == c.b, c.equal) << c.what;
        EXPECT_EQ (c.b == c.a, c.equal) << c.what;
    }
}

TEST (Any, SelfAssignmentKeepsTheValue)
{
    any value (Rectangle{1, 2, 3, 4});
    auto& alias = value;
    value = alias;

    ASSERT_TRUE (value.hasValue());
    EXPECT_EQ (value.get<Rectangle>().azimuthMax, 4.0f);
}

TEST (Any, AssignmentWhoseCloneThrowsKeepsTheOldValue)
{
    any target (FragileCopy (1));
    const any source (FragileCopy (2));

    FragileCopy::failNextCopy = true;
    EXPECT_THROW (target = source, std::runtime_error);

    ASSERT_TRUE (target.hasValue());
    EXPECT_EQ (target.get<FragileCopy>().value, 1);

    FragileCopy::failNextCopy = true;
    EXPECT_THROW (target = FragileCopy (3), std::runtime_error);
    EXPECT_EQ (target.get<FragileCopy>().value, 1);
}

TEST (Any, ErrorTypesReportTheDefaultText)
{
    const kostrel::bad_any_cast castError;
    const kostrel::bad_optional_access optionalError;
    const auto castCopy = castError;
    const auto optionalCopy = optionalError;

    EXPECT_STREQ (castError.what(), "Unknown exception");
    EXPECT_STREQ (optionalError.what(), "Unknown exception");
    EXPECT_STREQ (castCopy.what(), "Unknown exception");
    EXPECT_STREQ (optionalCopy.what(), "Unknown exception");
}

TEST (Any, AbsentOptionalThrowsTheFrameworkError)
{
    kostrel::optional<int> value;

    EXPECT_THROW (value.value(), kostrel::bad_optional_access);
    EXPECT_THROW (*value, kostrel::bad_optional_access);
    EXPECT_EQ (value.value_or (9), 9);

    value = 4;
    EXPECT_EQ (value.value(), 4);
}

TEST (Any, ReferenceWrapperComparesByIdentity)
{
    const auto& stereo = kostrel::ChannelLayouts::stereo();
    const auto& mono = kostrel::ChannelLayouts::mono();
    const kostrel::ReferenceWrapper<const kostrel::MultiChannelLayout> a (stereo), b (stereo), c (mono);

    EXPECT_TRUE (a == b);
    EXPECT_FALSE (a == c);
    EXPECT_EQ (&static_cast<const kostrel::MultiChannelLayout&> (a), &stereo);
}
