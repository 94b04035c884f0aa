// The real main level's frames drawn with the renderer's shortcuts and without them: instances of colour alpha 0 left
// out, the depth test left to the pixel shader while the depth buffer holds its clear, the colour clear left until it
// is needed, the sky kept and copied, white textures drawn as their colour without sampling, what a later opaque
// full-screen sprite covers left out, and sprites wholly outside the view left out. Every frame of a scripted visit
// (the meadow with an NPC talking, the pause menu, the rain, the night, the cave, a level select's fade out and in,
// then the intro watched to its end, each slide over the ones before, and its fade into the level) is drawn both ways
// from the same game state and read back; the two must be the same bytes.
#include "GameTestSupport.h"
#include "GraphicsSuite.h"
#include "player/PlayerRig.h"

#include "AudioManager.h"
#include "Canvas.h"
#include "GameWorld.h"
#include "Player.h"
#include "SceneHandler.h"
#include "YLevelColors.h"
#include "story/NpcBehaviour.h"

#include "support/GraphicsTestEngine.h"
#include "vesk/audio/AudioEngine.h"
#include "vesk/drawers/SpriteDrawer.h"
#include "vesk/engine/Engine.h"
#include "vesk/graphics/Camera.h"

#include "D3D11/D3D11TestSeams.h"
#include "Win32/Win32VirtualKeys.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace GameTest;
using Orv::Test::GraphicsTestEngine;

namespace
{
namespace fs = std::filesystem;

constexpr float STEP = 1.0f / 64.0f;

// The game's own shape (16:9), so full-screen pictures fill the frame as they do in the game, instead of standing
// between bars as they do at the default test size's 4:3.
constexpr unsigned int FRAME_WIDTH = 384;
constexpr unsigned int FRAME_HEIGHT = 216;

class GameWorldFrames : public GraphicsSuite<GameFixture, FRAME_WIDTH, FRAME_HEIGHT>
{
protected:
    void SetUp() override
    {
        GraphicsSuite::SetUp();
        // The run folder's game assets as ./scripts/play lays them: the authored content, then the generated
        // scene and pictures.
        const fs::path folder = myFolder.GetPath();
        fs::copy(ORV_SOURCE_DIR "/content/game", folder, fs::copy_options::recursive | fs::copy_options::skip_existing);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(ORV_GENERATED_DIR "/game"))
        {
            const fs::path target = folder / entry.path().lexically_relative(ORV_GENERATED_DIR "/game");
            if (entry.is_directory())
            {
                fs::create_directories(target);
            }
            else if (!fs::exists(target))
            {
                fs::create_symlink(entry.path(), target);
            }
        }
        Orv::SettingsTest::SetAssetPaths(ORV_GENERATED_DIR "/engine", folder.string(), ORV_GENERATED_DIR "/cooked");
        PlayerTest::ResetPlayState();
        GameServices::myRenderMode = 2; // the art, as the game starts
        GameServices::mySceneHandler = std::make_unique<SceneHandler>();
        GameServices::myCamera = std::make_unique<Orv::Camera>();
        GameServices::myCamera->SetPerspectiveProjection(90.0f, GameServices::GetResolution(), 1500.0f, 5000.0f);
        GameServices::myCamera->GetTransform().SetTranslation({0.0f, 0.0f, -2125.0f});
        GameServices::myYLevelColors = std::make_unique<YLevelColors>(folder / "YLevelColors.json");
        GameServices::myCanvasRegistry = std::make_unique<Orv::CanvasRegistry>();
        GameServices::myCursor = std::make_unique<GameCursor>();
        AudioManager::ResetForTests();
        char program[] = "Plunge";
        char scene[] = "MainGame.kvs";
        char* argv[] = {program, scene, nullptr};
        testing::internal::CaptureStdout();
        myWorld.Init(argv);
        testing::internal::GetCapturedStdout();
    }

    void TearDown() override
    {
        Orv::SpriteDrawerTest::SetShortcuts(true);
        Orv::SpriteDrawerTest::SetKeepsPictures(true);
        D3D11Test::SetDepthTestElision(true);
        D3D11Test::SetColorClearDeferral(true);
        D3D11Test::SetDrawUploads(true);
        Orv::Engine::GetInstance()->SetTimeScale(1.0f);
        AudioManager::ResetForTests();
        Orv::AudioEngine::ResetForTests();
        GameFixture::TearDown();
    }

    // One frame of the game: input, the clock, the update, then the drawing twice from the same state, with the
    // shortcuts and without them (the clocks stopped, so what drawing moves along, the rain's fade, moves once).
    void Frame(const std::string& aStage, const std::vector<PlayerTest::Message>& aMessages = {})
    {
        GameFixture::Frame(aMessages);
        GameServices::TestClock& clock = GameServices::ourTestClock;
        const float scale = Orv::Engine::GetInstance()->GetTimeScale();
        clock.myDeltaTime = STEP * scale;
        clock.myTotalTime += STEP * scale;
        clock.myUnscaledDeltaTime = STEP;
        clock.myUnscaledTotalTime += STEP;
        myWorld.Update(clock.myDeltaTime);
        const Orv::Color clear = Orv::Engine::GetInstance()->GetCreateParameters().myClearColor;
        std::vector<uint8_t> frames[2];
        for (const bool shortcuts : {true, false})
        {
            Orv::SpriteDrawerTest::SetShortcuts(shortcuts);
            Orv::SpriteDrawerTest::SetKeepsPictures(shortcuts);
            D3D11Test::SetDepthTestElision(shortcuts);
            D3D11Test::SetColorClearDeferral(shortcuts);
            D3D11Test::SetDrawUploads(shortcuts);
            GraphicsTestEngine::BeginFrame(clear);
            const uint64_t copies = D3D11Test::GetCallCount(D3D11Test::Call::CopyResource);
            const uint64_t colorDraws = Orv::SpriteDrawerTest::GetColorShaderDrawCount();
            const uint64_t covered = Orv::SpriteDrawerTest::GetCoveredInstanceCount();
            const uint64_t offView = Orv::SpriteDrawerTest::GetOffViewInstanceCount();
            const uint64_t worlds = Orv::SpriteDrawerTest::GetKeptWorldCopyCount();
            const uint64_t screens = Orv::SpriteDrawerTest::GetKeptScreenCopyCount();
            myWorld.Render();
            if (shortcuts)
            {
                myCopies += D3D11Test::GetCallCount(D3D11Test::Call::CopyResource) - copies;
                myColorDraws += Orv::SpriteDrawerTest::GetColorShaderDrawCount() - colorDraws;
                myCovered += Orv::SpriteDrawerTest::GetCoveredInstanceCount() - covered;
                myOffView += Orv::SpriteDrawerTest::GetOffViewInstanceCount() - offView;
                myKeptWorlds += Orv::SpriteDrawerTest::GetKeptWorldCopyCount() - worlds;
                myKeptScreens += Orv::SpriteDrawerTest::GetKeptScreenCopyCount() - screens;
            }
            frames[shortcuts ? 0 : 1] = GraphicsTestEngine::ReadFrame();
            clock.myDeltaTime = 0.0f;
            clock.myUnscaledDeltaTime = 0.0f;
        }
        ++myFrames;
        if (frames[0] != frames[1] && myDifferences.size() < 5)
        {
            myDifferences.push_back(aStage + " frame " + std::to_string(myFrames));
        }
    }

    void Frames(const std::string& aStage, int aCount)
    {
        for (int i = 0; i < aCount; ++i)
        {
            Frame(aStage);
        }
    }

    Player* FindPlayer() const { return GameServices::mySceneHandler->FindFirst<Player>(); }

    // Puts the player down on the floor of the route's move that starts nearest to height aY, through the
    // level-select path (a level start 250 units below the player), the camera snapped to it, and lets it land.
    void Visit(const std::string& aStage, float aY)
    {
        std::ifstream file(ORV_LEVEL_REPORT);
        const nlohmann::json report = nlohmann::json::parse(file, nullptr, false);
        float x = 0.0f;
        float y = 0.0f;
        if (!report.is_discarded())
        {
            for (const nlohmann::json& step : report["steps"])
            {
                const float startY = step["start"][1].get<float>();
                if (std::fabs(startY - aY) < std::fabs(y - aY))
                {
                    x = step["start"][0].get<float>();
                    y = startY;
                }
            }
        }
        gLevelStartPositions[1] = {x, y - 250.0f, 0.0f};
        gSelectedLevel = 1;
        Frames(aStage, 48);
        const Player* player = FindPlayer();
        if (player == nullptr || std::fabs(player->GetPosition().y - y) > 30.0f)
        {
            myMissedVisits.push_back(aStage);
        }
    }

    GameWorld myWorld;
    int myFrames = 0;
    // Copies made while drawing with the shortcuts: the kept sky among them, so the comparison is not idle.
    uint64_t myCopies = 0;
    // Draws of a white texture made as its colour (the fade and the pause menu's dimming among them).
    uint64_t myColorDraws = 0;
    // Instances left out under a later opaque full-screen sprite (the intro's earlier slides among them).
    uint64_t myCovered = 0;
    // Instances left out as wholly outside the view (the level's objects above and below the screen).
    uint64_t myOffView = 0;
    // World passes copied from a kept picture (the level under the pause menu and behind the fades).
    uint64_t myKeptWorlds = 0;
    // Screen passes begun from a kept picture (the pause menu and the canvases under a fade).
    uint64_t myKeptScreens = 0;
    std::vector<std::string> myDifferences;
    std::vector<std::string> myMissedVisits;
};

TEST_F(GameWorldFrames, EveryFrameIsTheSameWithTheShortcutsAndWithout)
{
    ASSERT_EQ(GameServices::mySceneHandler->GetCurrentSceneName(), "MainGame.kvs");
    ASSERT_NE(FindPlayer(), nullptr);
    // The game prints lines every frame (the talking NPC's among them); they are no part of this test.
    testing::internal::CaptureStdout();
    // The first frame draws no canvases, whichever way it is drawn first.
    Frames("the first frames", 2);
    myDifferences.clear();

    // The meadow at the start, the guard speaking.
    NpcBehaviour::ForceDialogue({"Halt! Who goes there?"}, 0);
    Frames("the meadow with dialogue", 90);
    // The pause menu over the meadow, then back.
    Frame("the pause menu", {PlayerTest::Down(VK_ESCAPE)});
    Frame("the pause menu", {PlayerTest::Up(VK_ESCAPE)});
    Frames("the pause menu", 20);
    Frame("the pause menu", {PlayerTest::Down(VK_ESCAPE)});
    Frame("the pause menu", {PlayerTest::Up(VK_ESCAPE)});
    Frames("after the pause menu", 4);

    // The rain band (18250 to 28400) fading in, the night below 16000, the cave below 0.
    Visit("the rain", 24000.0f);
    Frames("the rain", 32);
    Visit("the night", 9000.0f);
    Visit("the cave", -8000.0f);

    // A level select: the fade out, the load, the fade in at the level's start.
    gSelectedLevel = 2;
    GameServices::mySceneHandler->ChangeScene("MainGame.kvs");
    int frames = 0;
    while (GameServices::mySceneHandler->IsChangingScene() && frames++ < 400)
    {
        Frame("the scene change");
    }
    const bool changed = !GameServices::mySceneHandler->IsChangingScene();
    Frames("after the scene change", 48);

    // The intro watched to its end, each slide shown over the ones before it, at eight times the speed (a slide
    // every 20 frames), then its fade into the main level at the game's speed.
    SceneHandler& scenes = *GameServices::mySceneHandler;
    scenes.ChangeScene("IntroScene.kvs");
    frames = 0;
    while (scenes.IsChangingScene() && frames++ < 400)
    {
        Frame("the change to the intro");
    }
    const bool inIntro = scenes.GetCurrentSceneName() == "IntroScene.kvs";
    const uint64_t coveredBeforeIntro = myCovered;
    Orv::Engine::GetInstance()->SetTimeScale(8.0f);
    frames = 0;
    while (!scenes.IsChangingScene() && frames++ < 400)
    {
        Frame("the intro");
    }
    Orv::Engine::GetInstance()->SetTimeScale(1.0f);
    frames = 0;
    while (scenes.IsChangingScene() && frames++ < 400)
    {
        Frame("the intro's fade into the level");
    }
    const bool backInLevel = scenes.GetCurrentSceneName() == "MainGame.kvs";
    testing::internal::GetCapturedStdout();

    EXPECT_TRUE(changed);
    EXPECT_TRUE(inIntro);
    EXPECT_TRUE(backInLevel);
    // Counted in the frames drawn: those whose slides stand still are mostly copies of a kept picture.
    EXPECT_GT(myCovered - coveredBeforeIntro, 20u) << "no slide was left out under a later one";
    EXPECT_GT(myOffView, 1000u) << "nothing was left out as outside the view";
    EXPECT_GT(myKeptWorlds, 30u) << "the world standing still was never copied";
    EXPECT_GT(myKeptScreens, 30u) << "the screen standing still was never copied: " << myKeptScreens;
    EXPECT_TRUE(myMissedVisits.empty()) << "the player is not where it was put: "
                                        << testing::PrintToString(myMissedVisits);
    EXPECT_GT(myFrames, 300);
    EXPECT_GT(myCopies, 100u) << "the sky was never kept and copied";
    EXPECT_GT(myColorDraws, 50u) << "no white texture was drawn as its colour";
    EXPECT_TRUE(myDifferences.empty()) << "frames that differ: " << testing::PrintToString(myDifferences);
}
} // namespace
