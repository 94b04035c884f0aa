// The generated main level played along its planned route by the game's own code: the scene handler loads
// "MainGame.kvs" from the generated object files with the shipped definitions, and the real player, enemies,
// checkpoints and story objects update on a fixed-step clock while scripted keys perform each planned move.
// Every move must come to rest alive where the route report says, and the story must run from the sword to
// the credits trigger.
#include "GameTestSupport.h"
#include "GraphicsSuite.h"
#include "player/PlayerRig.h"

#include "PlayerMotion.h"
#include "RouteDriver.h"

#include "AudioManager.h"
#include "Player.h"
#include "SceneHandler.h"
#include "YLevelColors.h"

#include "vesk/drawers/SpriteDrawer.h"
#include "vesk/graphics/Camera.h"
#include "vesk/graphics/GraphicsEngine.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using PlayerTest::Down;
using PlayerTest::Up;
using PlayerTest::KEY_JUMP;
using PlayerTest::KEY_LEFT;
using PlayerTest::KEY_OTHER;
using PlayerTest::KEY_RIGHT;

// The fixed step the route was planned at.
constexpr float STEP = LevelGen::FRAME_STEP;
// How far the player walks in one frame at the definition's speed of 380.
constexpr float WALK_FRAME = 380.0f * STEP;
// The most a frame may move her up or down: a little more than the fastest fall of 2400 a second.
constexpr float MAX_FRAME_RISE_OR_DROP = 50.0f;

nlohmann::json ReadReport()
{
    std::ifstream file(ORV_LEVEL_REPORT);
    return nlohmann::json::parse(file);
}

class MainGameRoute : public GameTest::GraphicsSuite<GameTest::GameFixture>
{
protected:
    void SetUp() override
    {
        GraphicsSuite::SetUp();
        // The run folder's game assets: the authored content, then the generated scene and pictures.
        const fs::path folder = myFolder.GetPath();
        fs::copy(ORV_SOURCE_DIR "/content/game", folder, fs::copy_options::recursive | fs::copy_options::skip_existing);
        // The menus' canvases take most of the load and the route never opens a menu.
        for (const char* menu : {"TitleCanvas", "PauseMenuCanvas", "IntroCanvas", "CreditsCanvas", "SplashCanvas"})
        {
            fs::remove(folder / "Canvases" / (std::string(menu) + ".canvas"));
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(ORV_GENERATED_DIR "/game"))
        {
            if (entry.path().filename() == "Sprites")
            {
                for (const fs::directory_entry& sprites : fs::directory_iterator(entry.path()))
                {
                    const fs::path link = folder / "Sprites" / sprites.path().filename();
                    if (!fs::exists(link))
                    {
                        fs::create_symlink(sprites.path(), link);
                    }
                }
            }
            else if (!fs::exists(folder / entry.path().filename()))
            {
                fs::create_symlink(entry.path(), folder / entry.path().filename());
            }
        }
        Orv::SettingsTest::SetAssetPaths(ORV_GENERATED_DIR "/engine", folder.string(), ORV_GENERATED_DIR "/cooked");
        PlayerTest::ResetPlayState();
        LoadCanvases();
        GameServices::myCamera = std::make_unique<Orv::Camera>();
        GameServices::myCamera->SetPerspectiveProjection(90.0f, GameServices::GetResolution(), 1500.0f, 5000.0f);
        GameServices::myCamera->GetTransform().SetTranslation({0.0f, 0.0f, -2125.0f});
        GameServices::myYLevelColors = std::make_unique<YLevelColors>(folder / "YLevelColors.json");
        AudioManager::ResetForTests();

        testing::internal::CaptureStdout();
        GameServices::mySceneHandler = std::make_unique<SceneHandler>();
        GameServices::mySceneHandler->LoadScene("MainGame.kvs");
        myOutput = testing::internal::GetCapturedStdout();
        for (const auto& behaviour : GameServices::mySceneHandler->GetBehaviours())
        {
            if (auto* player = dynamic_cast<Player*>(behaviour.get()); player != nullptr && myPlayer == nullptr)
            {
                myPlayer = player;
            }
        }
    }

    void TearDown() override
    {
        myPlayer = nullptr;
        Orv::Engine::GetInstance()->SetTimeScale(1.0f);
        AudioManager::ResetForTests();
        GraphicsSuite::TearDown();
    }

    // One frame as the game runs it, minus the drawing: input, clock, then the scene's update.
    void Step(const std::vector<PlayerTest::Message>& aMessages = {})
    {
        Frame(aMessages);
        const float scale = Orv::Engine::GetInstance()->GetTimeScale();
        GameServices::TestClock& clock = GameServices::ourTestClock;
        clock.myDeltaTime = STEP * scale;
        clock.myTotalTime += STEP * scale;
        clock.myUnscaledDeltaTime = STEP;
        clock.myUnscaledTotalTime += STEP;
        GameServices::mySceneHandler->Update();
        // Drawing places the sprites that the colliders follow (the player's box rides on its sheet).
        GameServices::mySceneHandler->Render();
        Orv::Engine::GetInstance()->GetGraphicsEngine()->FindSpriteDrawer()->my3DQueue.clear();
    }

    bool Dead() const
    {
        const PlayerState state = myPlayer->GetState();
        return state == PlayerState::DeadFloor || state == PlayerState::DeadSides || state == PlayerState::DeadRoof;
    }
    float X() const { return myPlayer->GetPosition().x; }
    float Y() const { return myPlayer->GetPosition().y; }

    LevelGen::RouteView View() const
    {
        const PlayerState state = myPlayer->GetState();
        LevelGen::RouteView view;
        view.x = X();
        view.y = Y();
        view.standing = myPlayer->GetFloorContact() < 0.0f;
        view.inSequence = state == PlayerState::ScriptedEventsSword || state == PlayerState::ScriptedEventsBoots ||
                          state == PlayerState::ScriptedEventsKnight;
        view.unlockScreen = myPlayer->IsUnlockScreenShown();
        view.credits = GameServices::mySceneHandler->GetCurrentSceneName() == "CreditsScene.kvs";
        return view;
    }

    static WPARAM KeyOf(LevelGen::RouteKey aKey)
    {
        switch (aKey)
        {
        case LevelGen::RouteKey::Left:
            return KEY_LEFT;
        case LevelGen::RouteKey::Right:
            return KEY_RIGHT;
        case LevelGen::RouteKey::Jump:
            return KEY_JUMP;
        case LevelGen::RouteKey::Other:
            break;
        }
        return KEY_OTHER;
    }

    // Where a move came to rest against the plan; "" when it matches.
    std::string CheckLanding(const nlohmann::json& aStep) const
    {
        const std::string event = aStep["event"].get<std::string>();
        if (event == "credits" || event == "knight")
        {
            return "";
        }
        const nlohmann::json& floor = aStep["floor"];
        const float endX = aStep["end"][0].get<float>();
        const bool onFloor = X() >= floor[0].get<float>() && X() <= floor[1].get<float>();
        if (!event.empty())
        {
            // The sequences move the player by their own clips: it must stand on the planned floor again where the
            // plan says, within a frame or two of walking (the sword sequence's walk back lasts its clip; the boots
            // pickup notices the touch a frame or so after the plan's box overlap).
            const float slack = 2.0f * WALK_FRAME;
            return onFloor && std::fabs(Y() - aStep["end"][1].get<float>()) <= 10.0f && std::fabs(X() - endX) <= slack
                       ? ""
                       : "its sequence ends off the plan";
        }
        // A walk reaches the edge at a phase of its frames that depends on where it began, so a landing may lie up
        // to one frame's walk from the plan; the player may also stand a few units above a top it met at the end
        // of a frame, as its floor rays allow.
        const float above = Y() - PlayerTest::HALF_HEIGHT - floor[2].get<float>();
        // The knight's bounce flings the player at 500 units a second from the frame its box meets the knight's,
        // which the plan may place a frame early or late.
        const float tolerance = aStep["knightBounce"].get<bool>() ? 2.0f * 500.0f * STEP : WALK_FRAME + 5.0f;
        if (above < -0.01f || above > 9.0f || std::fabs(X() - endX) > tolerance || !onFloor)
        {
            return "lands off the plan (" + std::to_string(endX) + ", " +
                   std::to_string(aStep["end"][1].get<float>()) + ")";
        }
        return "";
    }

    Player* myPlayer = nullptr;
    std::string myOutput;
};

// Every move of the route, in order, with the keys a player would press: the planned landings are reached
// alive and the story triggers fire in the order the route plans them.
TEST_F(MainGameRoute, EveryPlannedMoveLandsAliveWhereTheRouteSays)
{
    ASSERT_NE(myPlayer, nullptr);
    const nlohmann::json report = ReadReport();
    ASSERT_EQ(report["frameStep"].get<float>(), STEP);
    const nlohmann::json& start = report["steps"][0]["start"];
    EXPECT_EQ(X(), start[0].get<float>());
    // The plan moved with the numbers the game's player was given.
    const nlohmann::json& tuning = report["tuning"];
    EXPECT_FLOAT_EQ(myPlayer->GetDeathLineIndicator().GetLine().y, Y() - tuning["deathDistance"].get<float>());

    // The game prints a line per talking NPC each frame: the run's output is kept for the checks below and the
    // moves report their own failures.
    testing::internal::CaptureStdout();
    std::string failure;
    LevelGen::RouteDriver driver(report, STEP);
    const nlohmann::json& steps = report["steps"];
    const auto where = [&] { return " at (" + std::to_string(X()) + ", " + std::to_string(Y()) + ")"; };
    while (!driver.Finished() && failure.empty())
    {
        std::vector<PlayerTest::Message> messages;
        for (const LevelGen::RouteKeyEvent& key : driver.Frame(View()))
        {
            messages.push_back(key.down ? Down(KeyOf(key.key)) : Up(KeyOf(key.key)));
        }
        const size_t move = std::min(driver.Move(), steps.size() - 1);
        const std::string label = steps[move]["label"].get<std::string>() + " (move " + std::to_string(move + 1) + ")";
        if (!driver.Stalled().empty())
        {
            failure = driver.Stalled() + where();
            break;
        }
        if (const int ended = driver.EndedMove(); ended >= 0)
        {
            const std::string off = CheckLanding(steps[static_cast<size_t>(ended)]);
            if (!off.empty())
            {
                failure = steps[static_cast<size_t>(ended)]["label"].get<std::string>() + ": " + off + where();
                break;
            }
        }
        if (driver.Finished())
        {
            break;
        }
        const float before = Y();
        Step(messages);
        if (Dead())
        {
            failure = label + ": dies" + where();
        }
        // Falls, bounces and jumps move her less than 40 a frame: more is a story trigger setting her down at
        // its height at once, which the level must place within a short step of that height.
        else if (std::fabs(Y() - before) > MAX_FRAME_RISE_OR_DROP)
        {
            failure = label + ": moves " + std::to_string(Y() - before) + " in height in one frame" + where();
        }
    }
    const std::string output = testing::internal::GetCapturedStdout();
    if (!failure.empty())
    {
        // The game's own lines of the last moments (deaths print their contact angle), without the NPC chatter.
        std::string tail;
        for (size_t end = output.size(); end > 0 && tail.size() < 1500;)
        {
            const size_t begin = output.rfind('\n', end - 1);
            const std::string line = output.substr(begin == std::string::npos ? 0 : begin + 1,
                                                   end - (begin == std::string::npos ? 0 : begin + 1));
            if (line.rfind("NPC", 0) != 0)
            {
                tail.insert(0, line + "\n");
            }
            end = begin == std::string::npos ? 0 : begin;
        }
        FAIL() << failure << "\n" << tail;
    }
    EXPECT_EQ(output.find("ERROR IN COLLISIONLAYER CHECK"), std::string::npos);
    EXPECT_EQ(output.find("Failed to find property"), std::string::npos);
    EXPECT_EQ(myOutput.find("Failed to find property"), std::string::npos) << myOutput.substr(0, 2000);
    EXPECT_EQ(GameServices::mySceneHandler->GetCurrentSceneName(), "CreditsScene.kvs");
}
} // namespace
