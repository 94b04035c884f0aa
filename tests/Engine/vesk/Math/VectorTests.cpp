/*
 * Checks vector arithmetic, products, length, normalising and conversion with small numbers whose
 * results floats hold exactly.
 */
#include "vesk/Math/Vector.h"

#include <gtest/gtest.h>

namespace Orv
{
TEST(Vector, ArithmeticAndProducts)
{
    EXPECT_EQ(Vector2f(1, 2) + Vector2f(3, 4) * 2.0f, Vector2f(7, 10));
    EXPECT_EQ(Vector3f(6, 8, 10) / 2.0f - Vector3f(1, 1, 1), Vector3f(2, 3, 4));
    EXPECT_EQ(-Vector4f(1, -2, 3, -4), Vector4f(-1, 2, -3, 4));
    EXPECT_EQ(Vector2f(2, 3) * Vector2f(4, 5), Vector2f(8, 15));
    // X cross Y gives +Z, which fixes the order of the operands; swapping them would give -Z.
    EXPECT_EQ(Cross(Vector3f(1, 0, 0), Vector3f(0, 1, 0)), Vector3f(0, 0, 1));
    EXPECT_EQ(Dot(Vector3f(1, 2, 3), Vector3f(4, 5, 6)), 32.0f);
    EXPECT_FLOAT_EQ(Vector2f(3, 4).Length(), 5.0f);
    // A zero vector normalises to zero, not NaN.
    EXPECT_EQ(Vector3f().GetNormalized(), Vector3f());
    EXPECT_EQ(Vector2f(Vector2ui(1920, 1080)), Vector2f(1920.0f, 1080.0f));
}
} // namespace Orv
