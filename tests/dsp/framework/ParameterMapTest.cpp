/*
 * Checks how a parameter is found in a ParameterMap for an algorithm. The key scoped by the
 * instance name is tried first, then the key scoped by the class scope name, then the plain key. A
 * typed lookup skips a plain entry of the wrong type, but a scoped entry is chosen whatever it
 * holds, and reading it then fails. Validators apply to found values and to defaults alike. Scoped
 * stores replace existing entries, and copies of a map are independent.
 */
#include "TestAlgorithms.h"

#include "kostrel/framework/Parameter.h"
#include "kostrel/framework/ParameterMap.h"

#include <gtest/gtest.h>

using namespace kostrel;

namespace
{
// Two descriptors share the name blockSize: one is required, and one falls back to 256.
const Parameter<int> blockSize ("blockSize");
const OptionalParameter<int> blockSizeWithDefault ("blockSize", 256);
const OptionalParameter<int> offset ("offset", 0, std::make_unique<IsGreaterThanOrEqual<int>> (0));

// Builds a scoped key; the test further down shows the separator renders as "::".
std::string key (const std::string& scope, const std::string& name) { return scope + parameterScopeSeparator + name; }
} // namespace

TEST (ParameterMap, LookUpOrderIsInstanceThenClassThenPlain)
{
    // The third constructor argument is the class scope ("Fft"); the first is the instance name
    // used for the instance scope.
    const Probe fft ("analysis", nullptr, "Fft");
    const Probe other ("other", nullptr, "Ifft");

    ParameterMap map{{"blockSize", 1024}, {key ("Fft", "blockSize"), 2048}};

    // fft matches its class key, other (class "Ifft") falls through to the plain key, and a null
    // algorithm only ever sees the plain key.
    EXPECT_EQ (blockSize.get (map, &fft), 2048);
    EXPECT_EQ (blockSize.get (map, &other), 1024);
    EXPECT_EQ (blockSize.get (map, nullptr), 1024);

    // An instance-scoped key outranks the class key, but only for the algorithm with that instance
    // name.
    map[key ("analysis", "blockSize")] = 4096;
    EXPECT_EQ (blockSize.get (map, &fft), 4096);
    EXPECT_EQ (blockSize.get (map, &other), 1024);
    EXPECT_EQ (findParameter (map, "blockSize", &fft)->first, "analysis::blockSize");
    EXPECT_EQ (findParameter (map, "blockSize", nullptr)->first, "blockSize");
}

TEST (ParameterMap, WithoutAlgorithmOnlyThePlainKeyCounts)
{
    const ParameterMap map{{key ("Fft", "blockSize"), 2048}};

    EXPECT_EQ (findParameter (map, "blockSize", nullptr), map.end());
    // With no algorithm the class-scoped entry is invisible, so the default 256 applies.
    EXPECT_EQ (blockSizeWithDefault.get (map, nullptr), 256);
}

TEST (ParameterMap, TypedLookUpFiltersOnlyThePlainKey)
{
    const Probe fft ("analysis", nullptr, "Fft");
    const ParameterMap plainFloat{{"blockSize", 1024.0f}};

    // A plain float entry is skipped by the typed lookup, so the default is used, while the
    // untyped lookup still finds the entry.
    EXPECT_EQ (blockSizeWithDefault.get (plainFloat, &fft), 256);
    EXPECT_EQ (findTypedParameter<int> (plainFloat, "blockSize", &fft), plainFloat.end());
    EXPECT_NE (findParameter (plainFloat, "blockSize", &fft), plainFloat.end());

    try
    {
        blockSize.get (plainFloat, &fft);
        FAIL() << "expected MissingRequiredParameter";
    }
    catch (const AlgorithmExceptions::MissingRequiredParameter& e)
    {
        // The message is prefixed with the algorithm's class name, not its instance name.
        EXPECT_STREQ (e.what(), "[Probe] Missing required parameter: blockSize");
    }

    // A scoped key wins whatever it holds, and the read then fails instead of falling back.
    const ParameterMap scopedFloat{{key ("Fft", "blockSize"), 2048.0f}, {"blockSize", 1024}};
    // The scoped float entry wins over a valid plain int, and the failed cast escapes even when a
    // default exists.
    EXPECT_THROW (blockSize.get (scopedFloat, &fft), bad_any_cast);
    EXPECT_THROW (blockSizeWithDefault.get (scopedFloat, &fft), bad_any_cast);

    const ParameterMap scopedEmpty{{key ("analysis", "blockSize"), any()}};
    // An empty value under a scoped key also fails the cast instead of using the default.
    EXPECT_THROW (blockSizeWithDefault.get (scopedEmpty, &fft), bad_any_cast);
}

TEST (ParameterMap, TypedReadValidatesValuesAndDefaults)
{
    const Probe probe ("p");

    EXPECT_EQ (offset.get ({}, &probe), 0);
    EXPECT_EQ (offset.get ({{"offset", 5}}, &probe), 5);

    try
    {
        // A value of -1 breaks the ">= 0" validator and throws InvalidParameterValue naming the
        // key, the value and the condition.
        offset.get ({{"offset", -1}}, &probe);
        FAIL() << "expected InvalidParameterValue";
    }
    catch (const AlgorithmExceptions::InvalidParameterValue& e)
    {
        EXPECT_STREQ (e.what(), "[Probe] Invalid parameter value: key: offset; value: -1; violated condition: >= 0");
    }

    const OptionalParameter<int> badDefault ("limit", -5, std::make_unique<IsGreaterThan<int>> (0));
    // The default is validated too: -5 fails "> 0" when no value is given.
    EXPECT_THROW (badDefault.get ({}, &probe), AlgorithmExceptions::InvalidParameterValue);
}

TEST (ParameterMap, PresenceAndValueCheck)
{
    const Probe probe ("p");

    // check reports problems as a Result instead of throwing, and an absent optional parameter
    // passes.
    EXPECT_EQ (blockSize.check ({}, &probe).toString(), "Missing required parameter: blockSize");
    EXPECT_FALSE (blockSize.check ({}, &probe).isOk());
    EXPECT_TRUE (blockSizeWithDefault.check ({}, &probe).isOk());
    EXPECT_EQ (offset.check ({{"offset", -3}}, &probe).toString(), "value: -3; violated condition: >= 0");

    // Without a validator the type of a scoped entry is not looked at; with one, reading it throws.
    const ParameterMap scopedFloat{{key ("p", "blockSize"), 1.0f}, {key ("p", "offset"), 1.0f}};
    // With no validator only presence is checked, so the float entry passes; offset has a
    // validator, so reading the value throws.
    EXPECT_TRUE (blockSize.check (scopedFloat, &probe).isOk());
    EXPECT_THROW (offset.check (scopedFloat, &probe), bad_any_cast);
}

TEST (ParameterMap, ScopedStoreReplaces)
{
    const Probe probe ("analysis");
    ParameterMap map;

    setScopedParameter (map, blockSize, 512, probe);
    setScopedParameter (map, blockSize, 1024, probe);

    // Storing twice under the same scope leaves one entry, holding the later value.
    ASSERT_EQ (map.size(), 1u);
    EXPECT_EQ (map.begin()->first, "analysis::blockSize");
    EXPECT_EQ (map.begin()->second.get<int>(), 1024);
}

TEST (ParameterMap, CopiesOwnTheirValues)
{
    ParameterMap original{{"blockSize", 512}};
    auto copy = original;
    copy["blockSize"] = 1024;

    // Changing the copy leaves the original's value at 512.
    EXPECT_EQ (original["blockSize"].get<int>(), 512);
}
