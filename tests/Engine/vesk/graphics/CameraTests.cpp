// Camera: projection matrices and the projection of world points to the screen.
#include "vesk/graphics/Camera.h"

#include "support/AssertCapture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
using Orv::Camera;
using Orv::Matrix4x4;
using Orv::Vector2f;
using Orv::Vector3f;

TEST(Camera, OrthographicProjectionWritesOnlyItsElements)
{
    Camera camera;
    camera.SetOrthographicProjection(0.0f, 1920.0f, 0.0f, 1080.0f, 0.0f, 1.0f);
    Matrix4x4 expected;
    expected(1, 1) = 2.0f / 1920.0f;
    expected(2, 2) = 2.0f / 1080.0f;
    expected(3, 3) = 1.0f;
    expected(4, 1) = -1.0f;
    expected(4, 2) = -1.0f;
    expected(4, 3) = 0.0f;
    EXPECT_EQ(camera.GetProjection(), expected);
    EXPECT_EQ(camera.GetFirstShaderValue(), 1.0f);
    EXPECT_EQ(camera.GetSecondShaderValue(), 10000.0f);

    // A second set-up starts again from the identity.
    camera.SetPerspectiveProjection(90.0f, {1920.0f, 1080.0f}, 1500.0f, 5000.0f);
    camera.SetOrthographicProjection(-1.0f, 1.0f, -1.0f, 1.0f, 0.0f, 2.0f);
    EXPECT_EQ(camera.GetProjection()(3, 4), 0.0f);
    EXPECT_EQ(camera.GetProjection()(4, 4), 1.0f);
}

TEST(Camera, PerspectiveProjectionUsesTheHorizontalFieldOfView)
{
    Camera camera;
    camera.SetPerspectiveProjection(90.0f, {1920.0f, 1080.0f}, 1500.0f, 5000.0f);
    const Matrix4x4& p = camera.GetProjection();
    EXPECT_NEAR(p(1, 1), 1.0f, 1e-6f);
    EXPECT_NEAR(p(2, 2), 1920.0f / 1080.0f, 1e-5f);
    EXPECT_NEAR(p(3, 3), 5000.0f / 3500.0f, 1e-6f);
    EXPECT_NEAR(p(4, 3), -1500.0f * 5000.0f / 3500.0f, 1e-2f);
    EXPECT_EQ(p(3, 4), 1.0f);
    EXPECT_EQ(p(4, 4), 0.0f);
    EXPECT_EQ(p(1, 2), 0.0f);
    EXPECT_EQ(p(4, 1), 0.0f);
}

TEST(Camera, BadPlanesAreReportedAndTheMatrixStillBuilt)
{
    Orv::Test::ScopedAssertCapture capture;
    Camera camera;
    camera.SetPerspectiveProjection(90.0f, {100.0f, 100.0f}, 0.0f, 10.0f);
    EXPECT_TRUE(capture.Contains("aNearPlane >= FMath::KindaSmallNumber"));
    EXPECT_EQ(capture.Count(), 1u);
    EXPECT_EQ(camera.GetProjection()(4, 3), 0.0f);
    EXPECT_EQ(camera.GetProjection()(3, 3), 1.0f);

    capture.Clear();
    camera.SetPerspectiveProjection(90.0f, {100.0f, 100.0f}, 10.0f, 10.0f);
    EXPECT_TRUE(capture.Contains("aNearPlane < aFarPlane"));
    EXPECT_EQ(capture.Count(), 1u);
    EXPECT_FALSE(std::isfinite(camera.GetProjection()(3, 3)));
}

TEST(Camera, ProjectToScreenWithTheIdentityCamera)
{
    struct Case
    {
        Vector3f point;
        bool accepted;
        Vector2f screen;
    };
    const Case cases[] = {
        {{0.5f, -0.25f, 0.0f}, true, {480.0f, -135.0f}},
        {{1.0f, 1.0f, 1.0f}, true, {960.0f, 540.0f}},
        {{0.0f, 0.0f, -1.0f}, true, {0.0f, 0.0f}},
        {{0.0f, 0.0f, 1.01f}, false, {}},
        {{0.0f, 0.0f, -1.01f}, false, {}},
    };
    const Camera camera;
    for (const Case& c : cases)
    {
        Vector2f out(7.0f, 7.0f);
        EXPECT_EQ(camera.ProjectToScreen(c.point, out, {1920.0f, 1080.0f}), c.accepted) << c.point.z;
        const Vector2f expected = c.accepted ? c.screen : Vector2f(7.0f, 7.0f); // untouched when rejected
        EXPECT_FLOAT_EQ(out.x, expected.x);
        EXPECT_FLOAT_EQ(out.y, expected.y);
    }
}

TEST(Camera, ProjectToScreenThroughAPlacedPerspectiveCamera)
{
    // The game's camera: 90 degrees, near 1500, far 5000, moved back to z = -2125.
    Camera camera;
    camera.SetPerspectiveProjection(90.0f, {1920.0f, 1080.0f}, 1500.0f, 5000.0f);
    camera.GetTransform().SetTranslation({100.0f, 200.0f, -2125.0f});
    const Vector2f resolution(1920.0f, 1080.0f);

    // On the z = 0 plane, 2125 in front: x scales by 1 / 2125 and half the width.
    Vector2f out;
    ASSERT_TRUE(camera.ProjectToScreen({100.0f + 425.0f, 200.0f - 170.0f, 0.0f}, out, resolution));
    EXPECT_NEAR(out.x, 425.0f / 2125.0f * 960.0f, 1e-2f);
    EXPECT_NEAR(out.y, -170.0f / 2125.0f * (1920.0f / 1080.0f) * 540.0f, 1e-2f);

    // Slightly nearer than the near plane: depth ratio still above -1, so accepted.
    EXPECT_TRUE(camera.ProjectToScreen({100.0f, 200.0f, -2125.0f + 1400.0f}, out, resolution));
    // Behind the camera: the depth ratio exceeds 1.
    Vector2f untouched(3.0f, 4.0f);
    EXPECT_FALSE(camera.ProjectToScreen({100.0f, 200.0f, -2125.0f - 500.0f}, untouched, resolution));
    EXPECT_EQ(untouched.x, 3.0f);
    EXPECT_EQ(untouched.y, 4.0f);
}

TEST(Camera, ProjectToScreenDividesByOneWhenClipWIsZero)
{
    // A point level with the camera has view z 0, so clip w is 0; near 0.5 and far 1 put its depth at exactly -1.
    Camera camera;
    camera.SetPerspectiveProjection(90.0f, {100.0f, 100.0f}, 0.5f, 1.0f);
    Vector2f out;
    ASSERT_TRUE(camera.ProjectToScreen({0.1f, 0.0f, 0.0f}, out, {100.0f, 100.0f}));
    EXPECT_NEAR(out.x, 5.0f, 1e-4f);
    EXPECT_EQ(out.y, 0.0f);
}

TEST(Camera, ProjectToScreenUsesTheTransformRowsAsAxes)
{
    // Rotated 90 degrees about z: the camera's x axis points along world +y.
    Camera camera;
    Matrix4x4 transform;
    transform(1, 1) = 0.0f;
    transform(1, 2) = 1.0f;
    transform(2, 1) = -1.0f;
    transform(2, 2) = 0.0f;
    camera.SetTransform(transform);
    Vector2f out;
    ASSERT_TRUE(camera.ProjectToScreen({0.0f, 0.5f, 0.0f}, out, {100.0f, 100.0f}));
    EXPECT_FLOAT_EQ(out.x, 25.0f);
    EXPECT_FLOAT_EQ(out.y, 0.0f);
}
} // namespace
