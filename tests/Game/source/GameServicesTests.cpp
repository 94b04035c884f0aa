// The game services made on first use: the slots they fill, a broken level-colour file kept as the start's
// failure, the game camera and the play state they start with.
#include "GameTestSupport.h"

#include "AudioManager.h"
#include "YLevelColors.h"

#include "vesk/graphics/Camera.h"

#include <filesystem>

using namespace GameTest;

namespace
{
class GameServicesTest : public GameFixture
{
};

TEST_F(GameServicesTest, SlotsFillAroundABrokenColourFileAndTheCameraLooksAtTheLevel)
{
    gHardcoreMode = true;
    gDeathCount = 7;
    gPlayTime = 12.5f;
    GameServices::myRenderMode = 0;
    GameServices::myInputManager.reset();

    // A broken level-colour file is kept as the start's failure, one line naming the file, rather than thrown
    // through the window procedure: every other slot is filled, the colours' stays empty.
    myFolder.Write("YLevelColors.json", "{");
    testing::internal::CaptureStdout();
    EXPECT_NO_THROW(GameServices::GetInstance());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    const std::string colours = (myFolder.GetPath() / "YLevelColors.json").string();
    EXPECT_EQ(
        GameServices::GetStartFailure().rfind("Failed to load " + colours + ": [json.exception.parse_error.101]", 0),
        0u)
        << GameServices::GetStartFailure();
    EXPECT_EQ(GameServices::GetStartFailure().find('\n'), std::string::npos);
    EXPECT_NE(GameServices::myInputManager, nullptr);
    EXPECT_NE(GameServices::mySceneHandler, nullptr);
    EXPECT_NE(GameServices::myCamera, nullptr);
    EXPECT_NE(GameServices::myAudioManager, nullptr);
    EXPECT_EQ(GameServices::myYLevelColors, nullptr);
    EXPECT_NE(GameServices::myCursor, nullptr);
    EXPECT_NE(GameServices::myCanvasRegistry, nullptr);
    EXPECT_FALSE(gHardcoreMode);
    EXPECT_EQ(gDeathCount, 0);
    EXPECT_EQ(gPlayTime, 0.0f);
    EXPECT_EQ(GameServices::myRenderMode, 2);

    // 90 degrees across at 1920 x 1080, near 1500, far 5000, the camera 2125 in front of the level.
    const Orv::Camera& camera = *GameServices::myCamera;
    EXPECT_NEAR(camera.GetProjection()(1, 1), 1.0f, 1e-6f);
    EXPECT_NEAR(camera.GetProjection()(2, 2), 16.0f / 9.0f, 1e-5f);
    EXPECT_NEAR(camera.GetProjection()(3, 3), 5000.0f / 3500.0f, 1e-6f);
    EXPECT_EQ(camera.GetProjection()(3, 4), 1.0f);
    EXPECT_NEAR(camera.GetProjection()(4, 3), -2142.857f, 1e-3f);
    EXPECT_EQ(camera.GetProjection()(4, 4), 0.0f);
    EXPECT_EQ(camera.GetTransform().GetTranslation(), Orv::Vector3<float>(0.0f, 0.0f, -2125.0f));
}
} // namespace
