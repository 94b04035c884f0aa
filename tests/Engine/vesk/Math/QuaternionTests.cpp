#include "MathTestHelpers.h"

#include "vesk/Math/Matrix4x4.h"
#include "vesk/Math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Orv
{
namespace
{
using Test::MatrixNear;
using Test::SameRotation;
using Test::VectorNear;

constexpr float HALF_SQRT2 = 0.70710678f;
} // namespace

TEST(Quaternion, FromRotationAxesTakesEachBranch)
{
    struct Case
    {
        const char* myName;
        Vector3f myX, myY, myZ;
        Quaternion myExpected;
    };
    const Case cases[] = {
        {"identity (trace)", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0, 0}},
        {"half turn about X (cx)", {1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {0, 1, 0, 0}},
        {"half turn about Y (cy)", {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1, 0}},
        {"half turn about Z (cz)", {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, 0, 1}},
        // Quarter turn about Z: X becomes Y. trace = 1 wins over cz = 1 (ties go to the earlier candidate).
        {"quarter turn about Z (tie)", {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {HALF_SQRT2, 0, 0, HALF_SQRT2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.myName);
        const Quaternion q = Quaternion::FromRotationAxes(c.myX, c.myY, c.myZ);
        EXPECT_NEAR(q.w, c.myExpected.w, 1e-6f);
        EXPECT_NEAR(q.x, c.myExpected.x, 1e-6f);
        EXPECT_NEAR(q.y, c.myExpected.y, 1e-6f);
        EXPECT_NEAR(q.z, c.myExpected.z, 1e-6f);
    }
}

TEST(Quaternion, EulerAnglesTurnAboutXThenYThenZ)
{
    // 90 degrees about Z: X goes to Y, Y goes to -X.
    const Matrix4x4 m = Quaternion::FromEulerAngles({0, 0, 90}).GetRotationMatrix();
    EXPECT_TRUE(VectorNear(m.GetRow(1).GetXYZ(), {0, 1, 0}));
    EXPECT_TRUE(VectorNear(m.GetRow(2).GetXYZ(), {-1, 0, 0}));
    EXPECT_EQ(m.GetRow(4), Vector4f(0, 0, 0, 1));

    std::mt19937 random(4);
    for (int i = 0; i < Orv::Test::RANDOM_CASES; ++i)
    {
        const Vector3f degrees = Orv::Test::RandomVector(random, -180.0f, 180.0f);
        const Vector3f radians = degrees * 0.017453292f;
        const Matrix4x4 expected = Matrix4x4::CreateRotationAroundX(radians.x) *
                                   Matrix4x4::CreateRotationAroundY(radians.y) *
                                   Matrix4x4::CreateRotationAroundZ(radians.z);
        EXPECT_TRUE(MatrixNear(Quaternion::FromEulerAngles(degrees).GetRotationMatrix(), expected)) << "case " << i;
    }
}

TEST(Quaternion, GetEulerAnglesRoundTripAndPole)
{
    std::mt19937 random(5);
    for (int i = 0; i < Orv::Test::RANDOM_CASES; ++i)
    {
        Vector3f degrees = Orv::Test::RandomVector(random, -170.0f, 170.0f);
        degrees.y = std::clamp(degrees.y, -80.0f, 80.0f);
        EXPECT_TRUE(VectorNear(Quaternion::FromEulerAngles(degrees).GetEulerAngles(), degrees, 2e-2f)) << i;
    }

    // Straight up about Y is a pole: the angle about Z is dropped and Y is s x 1.570796 in degrees.
    const Vector3f pole = Quaternion::FromEulerAngles({0, 90, 0}).GetEulerAngles();
    EXPECT_EQ(pole.z, 0.0f);
    EXPECT_NEAR(pole.y, 90.0f, 1e-3f);
    EXPECT_NEAR(pole.x, 0.0f, 1e-3f);
}

TEST(Quaternion, RotationMatrixBackToAxesKeepsTheRotation)
{
    std::mt19937 random(6);
    for (int i = 0; i < Orv::Test::RANDOM_CASES; ++i)
    {
        const Quaternion q = Orv::Test::RandomRotation(random);
        const Matrix4x4 m = q.GetRotationMatrix();
        const Quaternion back =
            Quaternion::FromRotationAxes(m.GetRow(1).GetXYZ(), m.GetRow(2).GetXYZ(), m.GetRow(3).GetXYZ());
        EXPECT_TRUE(SameRotation(back, q)) << "case " << i;
    }
}

TEST(Quaternion, ProductComposesLikeMatrices)
{
    const Quaternion a = Quaternion::FromEulerAngles({30, 0, 0});
    const Quaternion b = Quaternion::FromEulerAngles({0, 0, 45});
    EXPECT_TRUE(MatrixNear((b * a).GetRotationMatrix(), a.GetRotationMatrix() * b.GetRotationMatrix()));
}

TEST(Quaternion, Slerp)
{
    std::mt19937 random(7);
    for (int i = 0; i < Orv::Test::RANDOM_CASES; ++i)
    {
        const Quaternion a = Orv::Test::RandomRotation(random);
        const Quaternion b = Orv::Test::RandomRotation(random);
        EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.0f), a)) << "case " << i;
        EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 1.0f), b)) << "case " << i;
    }

    // Identical inputs come back renormalised at any t.
    const Quaternion q = Quaternion::FromEulerAngles({10, 20, 30});
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(q, q, 0.3f), q, 1e-6f));

    // q and -q are the same rotation: the short arc never leaves it.
    const Quaternion minusQ{-q.w, -q.x, -q.y, -q.z};
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(q, minusQ, 0.5f), q, 1e-6f));

    // A half turn apart (dot 0) takes the spherical branch: the midpoint is the quarter turn.
    const Quaternion halfTurnX{0, 1, 0, 0};
    const Quaternion mid = Quaternion::Slerp(Quaternion(), halfTurnX, 0.5f);
    EXPECT_TRUE(SameRotation(mid, {HALF_SQRT2, HALF_SQRT2, 0, 0}, 1e-6f));
}
} // namespace Orv
