/*
 * Tests kostrel's any, plus its optional, its error types and ReferenceWrapper, through gtest
 * cases. The helper value types come in pairs: one of each pair is stored inside the any and the
 * other is not, and the static_asserts below check this. As a result, each test that takes them
 * covers both storages. FragileCopy can be armed to throw on its next copy, so a test can see what
 * a failed assignment leaves behind. Counted keeps a live-instance count, so a test can check that
 * every copy is destroyed. contentOf turns an any into short text so that swaps and moves can be
 * compared and reported.
 */
#include "kostrel/framework/Any.h"
#include "kostrel/framework/MultiChannelLayout.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

using kostrel::any;

namespace
{
// Plain aggregate of four floats with field-by-field equality, used as an ordinary user type that
// the any copies and compares.
struct Rectangle
{
    float frequencyMin, frequencyMax, azimuthMin, azimuthMax;

    // Uses float ==, so a NaN field makes two rectangles unequal and 0 equals -0.
    bool operator== (const Rectangle& other) const
    {
        return frequencyMin == other.frequencyMin && frequencyMax == other.frequencyMax && azimuthMin == other.azimuthMin && azimuthMax == other.azimuthMax;
    }
};

/** A value whose copy can be made to fail, to see what an assignment leaves behind.
    With a move that cannot throw it is small enough to be kept inside the any; without,
    it goes to the heap. */
template <bool nothrowMove>
struct FragileCopy
{
    // Each instantiation has its own flag. A test sets it just before the one operation expected
    // to throw, and the copy constructor clears it when it throws, so only a single copy fails per
    // arming.
    static inline bool failNextCopy = false;

    explicit FragileCopy (int v)
        : value (v)
    {
    }

    // value is copied before the check, but the throw aborts construction, so no half-made copy
    // survives.
    FragileCopy (const FragileCopy& other)
        : value (other.value)
    {
        if (failNextCopy)
        {
            failNextCopy = false;
            // Tests expect exactly std::runtime_error from this, via EXPECT_THROW.
            throw std::runtime_error ("copy failed");
        }
    }

    // The noexcept specification is the only difference between the two instantiations, and the
    // static_assert below ties it to storage: true is stored inline, false on the heap. Moves
    // never look at failNextCopy, so only copies can fail.
    FragileCopy (FragileCopy&& other) noexcept (nothrowMove)
        : value (other.value)
    {
    }

    bool operator== (const FragileCopy& other) const { return value == other.value; }

    int value;
};

/** A value that counts its live instances, in a small and a large size, to see that every
    copy made is destroyed exactly once whichever storage holds it. */
template <std::size_t numDoubles>
struct Counted
{
    // Counted<1> and Counted<32> each keep a separate count. It goes up in both constructors and
    // down in the destructor, so it must be back at zero once every value is gone.
    static inline int live = 0;

    explicit Counted (double v) noexcept
    {
        payload.fill (v);
        ++live;
    }
    Counted (const Counted& other) noexcept
        : payload (other.payload)
    {
        ++live;
    }
    ~Counted() { --live; }
    // Assignment only overwrites payload on an existing object, so it leaves live unchanged.
    Counted& operator= (const Counted&) = default;

    bool operator== (const Counted& other) const { return payload == other.payload; }
    double first() const { return payload[0]; }

    std::array<double, numDoubles> payload;
};

using SmallCounted = Counted<1>;
using LargeCounted = Counted<32>;
// If the inline-size rule of any changed, the build would fail here, rather than the tests quietly
// covering only one storage.
static_assert (any::isStoredInline<SmallCounted> && !any::isStoredInline<LargeCounted>,
               "the tests below need one value of each storage");
static_assert (any::isStoredInline<FragileCopy<true>> && !any::isStoredInline<FragileCopy<false>>,
               "the tests below need one value of each storage");

/** What a test any holds, as text: "-" when empty. */
std::string contentOf (const any& value)
{
    // Each getIf returns null unless the held type matches exactly, so at most one branch fires.
    // Numbers are cut to int, so SmallCounted(4.0) reads "small 4". Any other held type, such as
    // Rectangle, gives "?".
    if (!value.hasValue())
        return "-";
    if (const auto* small = value.getIf<SmallCounted>())
        return "small " + std::to_string ((int) small->first());
    if (const auto* large = value.getIf<LargeCounted>())
        return "large " + std::to_string ((int) large->first());
    if (const auto* number = value.getIf<int>())
        return "int " + std::to_string (*number);

    return "?";
}
} // namespace

// Only the exact held type can be read. An int 3 is refused as float, unsigned int and long, even
// though C++ would convert it. getIf reports the same refusal as null, where get throws.
TEST (Any, TypedReadNeedsExactlyTheHeldType)
{
    const any three (3);

    EXPECT_EQ (three.get<int>(), 3);
    EXPECT_THROW (three.get<float>(), kostrel::bad_any_cast);
    EXPECT_THROW (three.get<unsigned int>(), kostrel::bad_any_cast);
    EXPECT_THROW (three.get<long>(), kostrel::bad_any_cast);
    EXPECT_EQ (three.getIf<float>(), nullptr);
}

// An empty any reports typeid(void) as its type and throws bad_any_cast for every typed read.
TEST (Any, EmptyValueIsVoidAndRefusesEveryRead)
{
    const any empty;

    EXPECT_FALSE (empty.hasValue());
    EXPECT_EQ (empty.type(), typeid (void));
    EXPECT_THROW (empty.get<int>(), kostrel::bad_any_cast);
    EXPECT_THROW (empty.get<float>(), kostrel::bad_any_cast);
    EXPECT_THROW (empty.get<bool>(), kostrel::bad_any_cast);
}

// Writing through the mutable reference from get changes only the copy. The original keeps 20000
// after copy construction and -1 after copy assignment.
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

// Comparison uses the held type's == and requires the same type on both sides. NaN is unequal to
// itself and 0 equals -0, as with float ==. 1 and 1.0f differ because int is not float. Two empty
// values are equal. Layouts held through ReferenceWrapper compare by address, so otherStereo is
// unequal to stereo despite having the same name, channels and positions.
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

    // Each case is checked in both orders, so equality must also be symmetric.
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.a == c.b, c.equal) << c.what;
        EXPECT_EQ (c.b == c.a, c.equal) << c.what;
    }
}

// Assigning a value to itself through a reference must leave it intact; azimuthMax is still 4
// afterwards.
TEST (Any, SelfAssignmentKeepsTheValue)
{
    any value (Rectangle{1, 2, 3, 4});
    auto& alias = value;
    value = alias;

    ASSERT_TRUE (value.hasValue());
    EXPECT_EQ (value.get<Rectangle>().azimuthMax, 4.0f);
}

// Runs for both storages. Each arming is consumed by one operation: copy-assigning from another
// any, assigning a temporary Fragile and copy-constructing. The test expects each to throw, with
// target still holding 1 and source still holding 2.
template <typename Fragile>
void checkAssignmentWhoseCloneThrowsKeepsTheOldValue()
{
    any target (Fragile (1));
    const any source (Fragile (2));

    Fragile::failNextCopy = true;
    EXPECT_THROW (target = source, std::runtime_error);

    ASSERT_TRUE (target.hasValue());
    EXPECT_EQ (target.template get<Fragile>().value, 1);

    Fragile::failNextCopy = true;
    EXPECT_THROW (target = Fragile (3), std::runtime_error);
    EXPECT_EQ (target.template get<Fragile>().value, 1);

    Fragile::failNextCopy = true;
    // A failed copy construction must not disturb the any it copied from.
    EXPECT_THROW (any copy (source), std::runtime_error);
    EXPECT_EQ (source.template get<Fragile>().value, 2);
}

TEST (Any, AssignmentWhoseCloneThrowsKeepsTheOldValue)
{
    checkAssignmentWhoseCloneThrowsKeepsTheOldValue<FragileCopy<false>>();
    checkAssignmentWhoseCloneThrowsKeepsTheOldValue<FragileCopy<true>>();
}

// The six makers cover empty, int and each storage twice. The nested loops therefore try all 36
// ordered pairs. The inner braces end every any before the live counts are checked at the bottom.
TEST (Any, ValuesSurviveMovesAndSwapsBetweenBothStorages)
{
    {
        const std::function<any()> makers[] = {
            []
            { return any(); },
            []
            { return any (SmallCounted (1.0)); },
            []
            { return any (LargeCounted (2.0)); },
            []
            { return any (3); },
            []
            { return any (SmallCounted (4.0)); },
            []
            { return any (LargeCounted (5.0)); },
        };

        for (const auto& makeFirst : makers)
        {
            for (const auto& makeSecond : makers)
            {
                // Expected texts come from fresh instances, so they do not depend on the objects
                // being swapped and moved below.
                const auto firstText = contentOf (makeFirst());
                const auto secondText = contentOf (makeSecond());
                const auto context = firstText + " / " + secondText;

                auto a = makeFirst(), b = makeSecond();
                a.swap (b);
                EXPECT_EQ (contentOf (a), secondText) << context;
                EXPECT_EQ (contentOf (b), firstText) << context;

                // Swapping a value with itself must keep it.
                a.swap (a);
                EXPECT_EQ (contentOf (a), secondText) << context;

                // A move leaves the source empty.
                any moved (std::move (a));
                EXPECT_EQ (contentOf (moved), secondText) << context;
                EXPECT_FALSE (a.hasValue()) << context;

                b = std::move (moved);
                EXPECT_EQ (contentOf (b), secondText) << context;
                EXPECT_FALSE (moved.hasValue()) << context;

                // Move-assigning a value to itself must keep it, not empty it.
                auto& alias = b;
                b = std::move (alias);
                EXPECT_EQ (contentOf (b), secondText) << context;

                // A copy is equal and independent.
                a = makeFirst();
                b = a;
                EXPECT_TRUE (a == b) << context;
                EXPECT_EQ (contentOf (b), firstText) << context;

                // Only SmallCounted is changed. Setting payload[0] to 9 makes b read "small 9",
                // while a keeps its text and the two become unequal.
                if (b.getIf<SmallCounted>() != nullptr)
                {
                    b.get<SmallCounted>().payload[0] = 9.0;
                    EXPECT_EQ (contentOf (a), firstText) << context;
                    EXPECT_FALSE (a == b) << context;
                }

                // reset takes ownership of the given TypedValue<int> and replaces whatever b held,
                // in either storage.
                b.reset (std::make_unique<any::TypedValue<int>> (7));
                EXPECT_EQ (contentOf (b), "int 7") << context;
            }
        }
    }

    // Zero here means that every instance made during the swaps, moves, copies and resets was
    // destroyed exactly once.
    EXPECT_EQ (SmallCounted::live, 0);
    EXPECT_EQ (LargeCounted::live, 0);
}

// Both error types, when built without a message, report "Unknown exception", and so do their
// copies.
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

// An absent optional throws the framework's bad_optional_access from value() and from *, while
// value_or returns the fallback, here 9.
TEST (Any, AbsentOptionalThrowsTheFrameworkError)
{
    kostrel::optional<int> value;

    EXPECT_THROW (value.value(), kostrel::bad_optional_access);
    EXPECT_THROW (*value, kostrel::bad_optional_access);
    EXPECT_EQ (value.value_or (9), 9);

    value = 4;
    EXPECT_EQ (value.value(), 4);
}

// Two wrappers of the same object are equal and a wrapper of mono is not. Converting back yields
// the very object that was wrapped.
TEST (Any, ReferenceWrapperComparesByIdentity)
{
    const auto& stereo = kostrel::ChannelLayouts::stereo();
    const auto& mono = kostrel::ChannelLayouts::mono();
    const kostrel::ReferenceWrapper<const kostrel::MultiChannelLayout> a (stereo), b (stereo), c (mono);

    EXPECT_TRUE (a == b);
    EXPECT_FALSE (a == c);
    EXPECT_EQ (&static_cast<const kostrel::MultiChannelLayout&> (a), &stereo);
}
