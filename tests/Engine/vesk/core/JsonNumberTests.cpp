// The shared number conversions of the data readers: one rule for every JSON number, however the JSON library
// holds it (signed, unsigned or double).
#include "vesk/core/JsonNumber.h"

#include <gtest/gtest.h>

namespace
{
TEST(JsonNumber, IntClampsEveryKindOfNumberAlike)
{
    struct Case
    {
        const char* myText;
        int32_t myExpected;
    };
    const Case cases[] = {
        {"7", 7},
        {"-7", -7},
        {"2.9", 2},
        {"-2.9", -2},
        {"true", 1},
        {"false", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        // Beyond 32 bits: integers clamp as doubles do, they do not wrap.
        {"2147483648", 2147483647},
        {"3000000000", 2147483647},
        {"3e9", 2147483647},
        {"4294967295", 2147483647},
        {"4294967296", 2147483647},
        {"18446744073709551615", 2147483647},
        {"-2147483649", -2147483647 - 1},
        {"-3000000000", -2147483647 - 1},
        {"-3e9", -2147483647 - 1},
        {"-9223372036854775808", -2147483647 - 1},
        {"1e300", 2147483647},
        {"-1e300", -2147483647 - 1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Orv::JsonNumber::Int(nlohmann::json::parse(c.myText)), c.myExpected) << c.myText;
    }
}

TEST(JsonNumber, NonNumbersRaiseTheLibrarysTypeError)
{
    for (const char* text : {R"("3")", "null", "[]", "{}"})
    {
        EXPECT_THROW((void)Orv::JsonNumber::Int(nlohmann::json::parse(text)), nlohmann::json::type_error) << text;
        EXPECT_THROW((void)Orv::JsonNumber::Float(nlohmann::json::parse(text)), nlohmann::json::type_error) << text;
    }
}
} // namespace
