/*
 * Checks the validators and the parameter descriptors built on them. Condition texts format
 * numbers as a stream does, and a failed validation yields one message giving the value and the
 * violated condition. Channel layout values are shown by address. A descriptor's checkValue tests
 * the type before the validator. ParameterInfo forwards to the descriptor it refers to, and a copy
 * refers to the same descriptor. The last test fixes the framework's channelLayout descriptor:
 * required, with no validator.
 */
#include "kostrel/framework/Parameter.h"
#include "kostrel/framework/ParameterInfo.h"
#include "kostrel/framework/Validators.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace kostrel;

namespace
{
// Renders a pointer the way the stream writes it, so expected messages can include layout
// addresses.
std::string addressText (const void* p)
{
    std::ostringstream s;
    s << p;
    return s.str();
}
} // namespace

TEST (Validators, ConditionTextsAndVerdicts)
{
    const IsGreaterThan<int> positive (0);
    const IsGreaterThan<float> positiveFloat (0.0f);
    const IsGreaterThan<float> quarter (0.25f);
    const IsGreaterThan<float> million (1.0e6f);
    const IsGreaterThanOrEqual<int> nonNegative (0);
    const IsNotEqualTo<int> notSeven (7);

    EXPECT_EQ (positive.getConditionText(), "> 0");
    // Floats use default stream formatting: 0.0f prints as "0" and 1.0e6f as "1e+06".
    EXPECT_EQ (positiveFloat.getConditionText(), "> 0");
    EXPECT_EQ (quarter.getConditionText(), "> 0.25");
    EXPECT_EQ (million.getConditionText(), "> 1e+06");
    EXPECT_EQ (nonNegative.getConditionText(), ">= 0");
    EXPECT_EQ (notSeven.getConditionText(), "!= 7");

    struct Case
    {
        Result result;
        bool ok;
        const char* text;
    };

    const Case cases[] = {
        {positive.validate (0), false, "value: 0; violated condition: > 0"},
        {positive.validate (1), true, ""},
        {positiveFloat.validate (-0.5f), false, "value: -0.5; violated condition: > 0"},
        {million.validate (1.0e6f), false, "value: 1e+06; violated condition: > 1e+06"},
        {nonNegative.validate (0), true, ""},
        {nonNegative.validate (-1), false, "value: -1; violated condition: >= 0"},
        {notSeven.validate (7), false, "value: 7; violated condition: != 7"},
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (c.result.isOk(), c.ok) << c.text;
        EXPECT_EQ (c.result.toString(), c.text);
        // A single validation yields at most one message.
        EXPECT_LE (c.result.getMessages().size(), 1u);
    }
}

TEST (Validators, LayoutValidators)
{
    const ChannelLayoutRef stereo (ChannelLayouts::stereo());
    const ChannelLayoutRef emptyLayout (ChannelLayouts::empty());
    const ChannelLayoutRef twoChannels (MultiChannelLayout::getGeneric (2));

    const IsNoEmptyChannelLayout notEmpty;
    EXPECT_TRUE (notEmpty.validate (stereo).isOk());
    // A layout reference is printed as the address of the layout object.
    EXPECT_EQ (notEmpty.validate (emptyLayout).toString(),
               "value: " + addressText (&ChannelLayouts::empty()) + "; violated condition:  is no empty channel layout");

    const IsEqualTo<ChannelLayoutRef> mustBeStereo (stereo);
    EXPECT_EQ (mustBeStereo.getConditionText(), "== " + addressText (&ChannelLayouts::stereo()));
    EXPECT_TRUE (mustBeStereo.validate (stereo).isOk());
    // The generic two-channel layout is a distinct object and fails equality with stereo despite
    // having the same channel count.
    EXPECT_FALSE (mustBeStereo.validate (twoChannels).isOk());
}

TEST (Parameter, DescriptorsReportTypeAndValidator)
{
    const Parameter<int> required ("blockSize");
    const OptionalParameter<int> optional ("hop", 0, std::make_unique<IsGreaterThanOrEqual<int>> (0));
    const Parameter<bool> flag ("invert");

    EXPECT_TRUE (required.isRequired());
    EXPECT_FALSE (optional.isRequired());
    EXPECT_EQ (required.getConditionText(), "");
    EXPECT_EQ (optional.getConditionText(), ">= 0");
    EXPECT_EQ (*required.getType(), typeid (int));

    const any anInt (5), aFloat (5.0f), aBool (true), nothing, negative (-2);

    struct Case
    {
        const ParameterBase& descriptor;
        const any* value;
        const char* expected;
    };

    // A null pointer is treated like an empty value and reported as type void; a wrong type is
    // reported before any validator runs.
    const Case cases[] = {
        {required, &aFloat, "invalid type: float; expected: int"},
        {required, &nothing, "invalid type: void; expected: int"},
        {required, nullptr, "invalid type: void; expected: int"},
        {flag, &anInt, "invalid type: int; expected: bool"},
        {required, &negative, ""}, // no validator: any value of the right type
        {flag, &aBool, ""},
        {optional, &negative, "value: -2; violated condition: >= 0"},
        {optional, &anInt, ""},
    };

    for (const auto& c : cases)
    {
        const auto result = c.descriptor.checkValue (c.value);
        EXPECT_EQ (result.isOk(), std::string (c.expected).empty()) << c.expected;
        EXPECT_EQ (result.toString(), c.expected);
    }
}

TEST (Parameter, InfoCopiesTheDeclarationAndForwards)
{
    const OptionalParameter<int> descriptor ("hop", 0, std::make_unique<IsGreaterThan<int>> (3));
    // The null second argument is passed as it stands; the copy still refers to the original
    // descriptor, which the address check confirms.
    const ParameterInfo info (descriptor, nullptr);
    const ParameterInfo copy (info);
    const any two (2);

    EXPECT_EQ (copy.getName(), "hop");
    EXPECT_EQ (copy.getType(), descriptor.getType());
    EXPECT_EQ (&copy.getDescriptor(), &descriptor);
    EXPECT_FALSE (copy.isRequired());
    EXPECT_EQ (copy.getConditionText(), "> 3");
    EXPECT_EQ (copy.checkValue (&two).toString(), "value: 2; violated condition: > 3");
}

TEST (Parameter, TheFrameworksChannelLayoutDescriptor)
{
    const auto& descriptor = channelLayoutParameter();

    EXPECT_EQ (descriptor.getName(), "channelLayout");
    EXPECT_TRUE (descriptor.isRequired());
    // The framework's channelLayout descriptor is required and has no validator, so any
    // ChannelLayoutRef passes its value check.
    EXPECT_EQ (descriptor.getValidator(), nullptr);
    EXPECT_EQ (*descriptor.getType(), typeid (ChannelLayoutRef));
}
