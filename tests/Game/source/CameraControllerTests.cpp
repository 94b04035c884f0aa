// Tests of the camera controller: snapping and easing towards the target, the floor, the shake and the
// projection rebuilt on a resolution change.
#include "CameraController.h"
#include "GameServices.h"

#include "vesk/graphics/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Steps a CameraController by hand against a shared camera and a scripted clock, then checks where
// the camera ends up. SetUp gives each test a default clock with 1/64 s frames and a camera at
// (30, 0, -2125), and TearDown clears both because they are statics that would carry over into the
// next test. Tests write time and resolution straight into the clock, then call Update to see the
// effect.
class CameraControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        GameServices::ourTestClock = {};
        // 1/64 is exact in binary floating point, which keeps the worked easing values below free
        // of rounding in the frame time.
        GameServices::ourTestClock.myDeltaTime = 1.0f / 64.0f;
        GameServices::myCamera = std::make_unique<Orv::Camera>();
        GameServices::myCamera->GetTransform().SetTranslation({30.0f, 0.0f, -2125.0f});
    }
    void TearDown() override
    {
        GameServices::myCamera.reset();
        GameServices::ourTestClock = {};
    }
    Orv::Vector3f CameraPosition() const { return GameServices::myCamera->GetTransform().GetTranslation(); }
};
} // namespace

TEST_F(CameraControllerTest, SnapsOrEasesTowardsTheTarget)
{
    CameraController controller;
    controller.SetTargetY(1000.0f, true);
    // The camera rests 450 below the target: 1000 - 450 = 550.
    EXPECT_EQ(CameraPosition().y, 550.0f);
    for (int frame = 0; frame < 10; ++frame)
    {
        // Once snapped there is no distance left to ease, so further updates must not drift.
        controller.Update();
    }
    EXPECT_EQ(CameraPosition(), Orv::Vector3f(30.0f, 550.0f, -2125.0f));

    GameServices::myCamera->GetTransform().SetTranslation({30.0f, 0.0f, -2125.0f});
    CameraController fresh;
    fresh.SetTargetY(1000.0f, false);
    // Without the snap flag, setting a target moves nothing until Update runs.
    EXPECT_EQ(CameraPosition().y, 0.0f);
    // Each frame covers 1.5 x 1/64 = 0.0234375 of the way left to the target at 550.
    fresh.Update();
    EXPECT_FLOAT_EQ(CameraPosition().y, 12.890625f);
    fresh.Update();
    EXPECT_NEAR(CameraPosition().y, 25.479126f, 1e-4f); // 12.890625 + 537.109375 x 0.0234375
}

TEST_F(CameraControllerTest, TheFloorHoldsAfterTheShake)
{
    CameraController controller;
    controller.SetRandomSeed(7);
    // The camera would rest at -30000 - 450 = -30450, far below the floor of -22700.
    controller.SetTargetY(-30000.0f, true);
    controller.StartShake(15.0f, 0.5f);
    for (int frame = 0; frame < 5; ++frame)
    {
        // Five steps reach 0.05 s of a 0.5 s shake, so the shake is still running at every check
        // and a downward offset could cross a floor that was applied before it.
        GameServices::ourTestClock.myTotalTime += 0.01f;
        controller.Update();
        EXPECT_GE(CameraPosition().y, -22700.0f);
    }
}

TEST_F(CameraControllerTest, ShakeFadesFromItsMagnitudeWithASeededDirection)
{
    CameraController controller;
    controller.SetRandomSeed(1234);
    controller.SetTargetY(450.0f, true); // camera at 0
    // With no frame time the easing covers none of the way, so the measured distance is the
    // shake's alone.
    GameServices::ourTestClock.myDeltaTime = 0.0f;
    GameServices::ourTestClock.myTotalTime = 10.0f;
    controller.StartShake(15.0f, 0.5f);
    controller.StartShake(99.0f, 9.0f); // dropped while the first runs

    // At the start the offset has the whole magnitude, in a direction that the seed alone decides.
    controller.Update();
    const Orv::Vector3f start = CameraPosition();
    // The distance is taken from the rest position (30, 0), with the shake acting in x and y.
    EXPECT_NEAR(std::hypot(start.x - 30.0f, start.y), 15.0f, 1e-3f);
    // Repeats the first shaken frame with a new controller, from the same rest position and at the
    // same clock time, so only the seed can change the result.
    const auto firstOffset = [&](unsigned int aSeed) {
        GameServices::myCamera->GetTransform().SetTranslation({30.0f, 0.0f, -2125.0f});
        CameraController other;
        other.SetRandomSeed(aSeed);
        other.SetTargetY(450.0f, true);
        other.StartShake(15.0f, 0.5f);
        other.Update();
        const Orv::Vector3f position = CameraPosition();
        // Both controllers move the same camera, so it is put back where the outer one left it.
        GameServices::myCamera->GetTransform().SetTranslation(start);
        return position;
    };
    EXPECT_EQ(firstOffset(1234), start);
    EXPECT_NE(firstOffset(4321), start);

    // 0.25 s of 0.5 s has passed, so half of the magnitude remains: 7.5.
    GameServices::ourTestClock.myTotalTime = 10.25f;
    controller.Update();
    const Orv::Vector3f halfway = CameraPosition();
    EXPECT_NEAR(std::hypot(halfway.x - 30.0f, halfway.y), 7.5f, 1e-3f);
    EXPECT_TRUE(controller.IsShaking());

    // The shake ends once the elapsed scaled time reaches the duration.
    GameServices::ourTestClock.myTotalTime = 10.5f;
    controller.Update();
    // The dropped shake would have lasted 9 s, so it would still be running here had it been
    // accepted or queued.
    EXPECT_FALSE(controller.IsShaking());
    // The camera is back exactly at rest, so the offsets of earlier frames do not add up.
    EXPECT_EQ(CameraPosition(), Orv::Vector3f(30.0f, 0.0f, -2125.0f));
}

TEST_F(CameraControllerTest, ResolutionChangeRebuildsTheProjection)
{
    GameServices::myCamera->SetPerspectiveProjection(90.0f, {1920.0f, 1080.0f}, 1500.0f, 5000.0f);
    CameraController controller;
    // This update runs before the resolution changes, so the projection saved next is the
    // baseline.
    controller.Update();
    const Orv::Matrix4x4 original = GameServices::myCamera->GetProjection();

    GameServices::ourTestClock.myResolution = {1280, 720};
    controller.Update();
    Orv::Camera expected;
    // The near plane is 0.1, not the 1500 set above: the rebuild keeps the angle and the far plane
    // but not the near one.
    expected.SetPerspectiveProjection(90.0f, {1280.0f, 720.0f}, 0.1f, 5000.0f);
    EXPECT_NE(GameServices::myCamera->GetProjection(), original);
    EXPECT_EQ(GameServices::myCamera->GetProjection(), expected.GetProjection());
}

TEST_F(CameraControllerTest, CurrentControllerIsTheFirstAndClearedByAnyDestruction)
{
    // Holds only if no controller from an earlier test is still alive.
    EXPECT_EQ(gCurrentCameraController, nullptr);
    auto first = std::make_unique<CameraController>();
    EXPECT_EQ(gCurrentCameraController, first.get());
    {
        CameraController second;
        EXPECT_EQ(gCurrentCameraController, first.get());
    }
    // The first controller still exists, yet the pointer is null. Code that uses the global must
    // check it even while a controller is alive.
    EXPECT_EQ(gCurrentCameraController, nullptr);
    first.reset();
    EXPECT_EQ(gCurrentCameraController, nullptr);

    // Made without a camera slot, the controller never moves a camera that comes later.
    GameServices::myCamera.reset();
    CameraController cameraless;
    GameServices::myCamera = std::make_unique<Orv::Camera>();
    GameServices::myCamera->GetTransform().SetTranslation({1.0f, 2.0f, 3.0f});
    // Snapping and a shaken update both move the camera in the tests above, so both are tried
    // here.
    cameraless.SetTargetY(5.0f, true);
    cameraless.StartShake(1.0f, 1.0f);
    cameraless.Update();
    EXPECT_EQ(CameraPosition(), Orv::Vector3f(1.0f, 2.0f, 3.0f));
}
