#include "vesk/Math/Color.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

namespace Orv
{
TEST(Color, ToLinear)
{
    struct Case
    {
        float mySrgb;
        float myLinear;
    };
    const Case cases[] = {
        {0.0f, 0.0f},
        {1.0f, 1.0f},
        {0.04f, 0.04f / 12.92f},       // below the threshold: the linear segment
        {0.04045f, 0.0031308f},        // at the threshold: the power branch
        {0.5f, 0.2140411f},            //
        {3.0f / 255.0f, 0.000910581f}, // the default clear colour's channels
        {0.6f, 0.3185467f},            //
        {176.0f / 255.0f, 0.4341536f}, //
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mySrgb);
        const Color linear = Color(c.mySrgb, c.mySrgb, c.mySrgb, 0.25f).ToLinear();
        EXPECT_NEAR(linear.r, c.myLinear, 1e-6f);
        EXPECT_EQ(linear.g, linear.r);
        EXPECT_EQ(linear.b, linear.r);
        EXPECT_EQ(linear.a, 0.25f);
    }
}

// The cache of recent conversions hands back the formula's own bits: for values met for the first time, met
// again, pushed out by others that share their slot, and odd ones (signed zero, infinity, NaNs, the bits the
// cache starts with).
TEST(Color, ToLinearGivesTheFormulasBitsWhateverItConvertedBefore)
{
    std::vector<float> values = {0.0f,
                                 -0.0f,
                                 1.0f,
                                 std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN(),
                                 std::bit_cast<float>(0xffffffffu),
                                 std::bit_cast<float>(0x7fc00001u)};
    for (int i = 0; i < 20000; ++i)
    {
        values.push_back(static_cast<float>(i) / 19999.0f);
    }
    for (int pass = 0; pass < 2; ++pass)
    {
        for (const float value : values)
        {
            const Color linear = Color(value, 0.5f, value, 1.0f).ToLinear();
            const uint32_t expected = std::bit_cast<uint32_t>(Color::ChannelToLinear(value));
            ASSERT_EQ(std::bit_cast<uint32_t>(linear.r), expected) << "pass " << pass << ", value " << value;
            ASSERT_EQ(std::bit_cast<uint32_t>(linear.b), expected) << "pass " << pass << ", value " << value;
            ASSERT_EQ(std::bit_cast<uint32_t>(linear.g), std::bit_cast<uint32_t>(Color::ChannelToLinear(0.5f)));
        }
    }
}
} // namespace Orv
