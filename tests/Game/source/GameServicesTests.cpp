// The game services made on first use: the order the slots are filled in, the game camera and the play state
// they start with.
#include "GameTestSupport.h"

#include "AudioManager.h"
#include "YLevelColors.h"

#include "vesk/graphics/Camera.h"

#include <filesystem>
#include <nlohmann/json.hpp>

using namespace GameTest;

namespace
{
class GameServicesTest : public GameFixture
{
};

TEST_F(GameServicesTest, SlotsFillInOrderAndTheCameraLooksAtTheLevel)
{
    gHardcoreMode = true;
    gDeathCount = 7;
    gPlayTime = 12.5f;
    GameServices::myRenderMode = 0;
    GameServices::myInputManager.reset();

    // A broken level-colour file stops the construction at the level colours: everything made before them is
    // there, nothing made after them is.
    myFolder.Write("YLevelColors.json", "{");
    testing::internal::CaptureStdout();
    EXPECT_THROW(GameServices::GetInstance(), nlohmann::json::parse_error);
    testing::internal::GetCapturedStdout();
    EXPECT_NE(GameServices::myInputManager, nullptr);
    EXPECT_NE(GameServices::mySceneHandler, nullptr);
    EXPECT_NE(GameServices::myCamera, nullptr);
    EXPECT_NE(GameServices::myAudioManager, nullptr);
    EXPECT_EQ(GameServices::myYLevelColors, nullptr);
    EXPECT_EQ(GameServices::myCursor, nullptr);
    EXPECT_EQ(GameServices::myCanvasRegistry, nullptr);
    EXPECT_TRUE(gHardcoreMode);

    std::filesystem::remove(myFolder.GetPath() / "YLevelColors.json");
    testing::internal::CaptureStdout();
    GameServices::GetInstance();
    testing::internal::GetCapturedStdout();
    EXPECT_NE(GameServices::myYLevelColors, nullptr);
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
