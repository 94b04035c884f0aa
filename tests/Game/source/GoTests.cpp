// The entry routine's failed starts on the real engine: a broken level-colour file ends the start with a line
// that names it, Go returns false, and the main level's preload thread has been joined before Go returns, so
// the exit never frees what it still reads.
#include "GameServices.h"
#include "Go.h"
#include "SceneHandler.h"

#include "support/AssertCapture.h"
#include "support/TempFolder.h"
#include "vesk/engine/Engine.h"
#include "vesk/settings/Settings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace
{
class GoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Not a terminal: a failed start must return at once instead of waiting for Enter.
        ASSERT_NE(std::freopen("/dev/null", "r", stdin), nullptr);
        Orv::SettingsTest::Reset();
        myFolder.Write("settings/Game.json", R"({
            "assets_path": {"engine": ")" ORV_GENERATED_DIR R"(/engine", "game": "game",
                            "cooked": ")" ORV_GENERATED_DIR R"(/cooked"},
            "window_settings": {"title": "Go test", "window_size": {"w": 64, "h": 48}}})");
        myFolder.Write("game/MainGame.leveldata/6b1f3c2a-0000-4000-8000-000000000001", R"({"name": "rock"})");
    }

    void TearDown() override
    {
        SceneHandler::ourPreloadHookForTesting = nullptr;
        Orv::SettingsTest::Reset();
    }

    Orv::Test::TempFolder myFolder{true};
};

TEST_F(GoTest, ABrokenColourFileEndsTheStartAfterThePreloadHasFinished)
{
    myFolder.Write("game/YLevelColors.json", "{ broken");
    // The preload is held back long enough that, without the join, Go would return while it still runs.
    static std::atomic<bool> gPreloadLeft{false};
    SceneHandler::ourPreloadHookForTesting = [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        gPreloadLeft = true;
    };
    char program[] = "Plunge";
    char* argv[] = {program, nullptr};
    testing::internal::CaptureStdout();
    const bool played = Go(argv);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(played);
    EXPECT_TRUE(gPreloadLeft.load());
    EXPECT_NE(out.find("Failed to load game/YLevelColors.json: [json.exception.parse_error.101]"), std::string::npos)
        << out;
    EXPECT_EQ(out.find("Press Enter"), std::string::npos) << out;
    // The engine was shut down and the services freed on the way out.
    EXPECT_EQ(Orv::Engine::GetInstance(), nullptr);
    EXPECT_EQ(GameServices::mySceneHandler, nullptr);
}

TEST_F(GoTest, AStartWithoutSettingsFailsAtOnce)
{
    std::filesystem::remove(myFolder.GetPath() / "settings/Game.json");
    char program[] = "Plunge";
    char* argv[] = {program, nullptr};
    Orv::Test::ScopedAssertCapture capture;
    testing::internal::CaptureStdout();
    const bool played = Go(argv);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(played);
    EXPECT_TRUE(capture.Contains("false && \"Could not open project settings file in Orv::LoadSettings\""));
    EXPECT_NE(out.find("Failed to load settings/Game.json: the file cannot be opened"), std::string::npos) << out;
    EXPECT_EQ(out.find("Press Enter"), std::string::npos) << out;
}
} // namespace
