#include "vesk/Math/Color.h"

#include <gtest/gtest.h>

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
} // namespace Orv
