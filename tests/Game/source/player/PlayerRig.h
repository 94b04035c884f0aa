// The player's test rig: one player in a small level of hand-placed boxes, on a fixed-step clock that applies the
// engine's time scale at each tick as the engine does, with scripted keys per frame and a record of sounds. The
// device (for the sprite sheets' textures) is made once per suite. All tuning is dyadic, so positions are exact.
#pragma once

#include "GameTestSupport.h"
#include "GraphicsSuite.h"

#include "AudioManager.h"
#include "Collisions.h"
#include "Player.h"
#include "YLevelColors.h"

#include "support/GraphicsTestEngine.h"
#include "vesk/drawers/SpriteDrawer.h"
#include "vesk/graphics/Camera.h"
#include "vesk/graphics/GraphicsEngine.h"
#include "vesk/scene/SceneAssetReferences.h"

#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace PlayerTest
{
using Message = std::tuple<UINT, WPARAM, LPARAM>;

constexpr WPARAM KEY_JUMP = 0x20;
constexpr WPARAM KEY_LEFT = 0x41;
constexpr WPARAM KEY_RIGHT = 0x44;
constexpr WPARAM KEY_OTHER = 0x51;

inline Message Down(WPARAM aKey)
{
    return {WM_KEYDOWN, aKey, 0};
}
inline Message Up(WPARAM aKey)
{
    return {WM_KEYUP, aKey, 0};
}

// The rig's tuning: moveSpeed 256, gravity -2048 (capped at -4096), jump force 1024 to 2048 over 0.5 s at 45 to
// 75 degrees, wall friction 0.5, ceiling 1, diagonal 1, death distance 1024.
constexpr float MOVE_SPEED = 256.0f;
constexpr float GRAVITY = -2048.0f;
constexpr float MAX_GRAVITY = -4096.0f;
constexpr float MIN_FORCE = 1024.0f;
constexpr float MAX_FORCE = 2048.0f;
constexpr float MAX_HOLD = 0.5f;
constexpr float DEATH_DISTANCE = 1024.0f;
// The main box is 133 x 180: a player standing on a floor whose top is at t sits at t + 90.
constexpr float HALF_HEIGHT = 90.0f;

template <typename T> Orv::ScenePropertyDefinition Define(const char* aName, const T& aValue)
{
    Orv::ScenePropertyDefinition definition;
    definition.name = Orv::StringRegistry::RegisterOrGetString(aName);
    definition.type = &Orv::PropertyType<T>::Instance;
    definition.value = Orv::Property::Create(aValue);
    return definition;
}

// A sprite property on the rig's sheet, 256 x 256 world units unless sized otherwise.
inline Orv::ScenePropertyDefinition DefineSprite(const char* aName, float aWidth = 256.0f, float aHeight = 256.0f)
{
    Orv::CopyOnWriteWrapper<Orv::SceneSprite> sprite(Orv::CopyOnWriteWrapper<Orv::SceneSprite>::FreshSlot{});
    sprite.Write().textures[0] = Orv::StringRegistry::RegisterOrGetString("Sheet.tga");
    sprite.Write().size = {aWidth, aHeight};
    sprite.Write().pivot = {0.5f, 0.5f};
    return Define(aName, sprite);
}

inline std::vector<Orv::ScenePropertyDefinition> PlayerProperties(bool aCanJump = true)
{
    return {Define("sizeSpriteY", 256.0f),
            Define("sizeSpriteX", 256.0f),
            Define("moveSpeed", MOVE_SPEED),
            Define("minMaxJumpAngle", Orv::Vector2<float>(45.0f, 75.0f)),
            Define("minMaxJumpForce", Orv::Vector2<float>(MIN_FORCE, MAX_FORCE)),
            Define("maxJumpHoldTime", MAX_HOLD),
            Define("bounceFrictionVelocityMultiplier", 0.5f),
            Define("cellingBounceMultiplier", 1.0f),
            Define("jumpDiagonalForceMultiplier", 1.0f),
            Define("canJump", aCanJump),
            Define("gravityForce", GRAVITY),
            Define("maxGravityForce", MAX_GRAVITY),
            Define("deathDistance", DEATH_DISTANCE),
            DefineSprite("sprite"),
            DefineSprite("spriteScriptedEventsOne", 250.0f),
            DefineSprite("sprite2", 252.0f),
            DefineSprite("sprite3", 254.0f),
            DefineSprite("sprite4", 248.0f)};
}

// Replaces the value of the property of that name.
template <typename T>
void Replace(std::vector<Orv::ScenePropertyDefinition>& aProperties, const char* aName, const T& aValue)
{
    for (Orv::ScenePropertyDefinition& definition : aProperties)
    {
        if (definition.name == Orv::StringRegistry::RegisterOrGetString(aName))
        {
            definition = Define(aName, aValue);
        }
    }
}

// A box of the level or a dynamic collider on any layer, centred at (x, y); its owner stands at the centre, as
// the static list sorts by owner height.
struct Box
{
    Box(int aLayer, float aX, float aY, float aWidth, float aHeight)
        : myOwner(aY, aX), myTransform(GameTest::At(aX, aY)),
          myCollider(aLayer, {aWidth, aHeight}, &myTransform, &myOwner.myBehaviour)
    {
    }
    GameTest::Owner myOwner;
    Orv::Matrix4x4 myTransform;
    BoxCollider2D myCollider;
};

// The play state a run starts from: the clock at 1 s, time scale 1, an easy run from the top, nothing counted,
// not paused and no level start written.
inline void ResetPlayState()
{
    GameServices::ourTestClock.myTotalTime = 1.0f;
    GameServices::ourTestClock.myUnscaledTotalTime = 1.0f;
    Orv::Engine::GetInstance()->SetTimeScale(1.0f);
    gSelectedLevel = 0;
    gHardcoreMode = false;
    gDeathCount = 0;
    gPlayTime = 0.0f;
    gIsPaused = false;
    std::fill(std::begin(gLevelStartPositions), std::end(gLevelStartPositions), Orv::Vector3<float>{});
}

class PlayerRig : public GameTest::GraphicsSuite<GameTest::GameFixture>
{
protected:
    void SetUp() override
    {
        GraphicsSuite::SetUp();
        Orv::SettingsTest::SetAssetPaths(ORV_GENERATED_DIR "/engine", myFolder.GetPath().string(),
                                         ORV_GENERATED_DIR "/cooked");
        SetStep(1.0f / 64.0f);
        ResetPlayState();

        WriteSheet();
        myFolder.Write("LandParticle.kvp", R"({"count": 4, "Lifetime": {"min": 1.0}})");
        myFolder.Write("YLevelColors.json", R"({"Colors":{
            "Background":[{"YLevel":-1000.0,"Color":[1.0,1.0,1.0,1.0]},{"YLevel":1000.0,"Color":[1.0,1.0,1.0,1.0]}],
            "Character":[{"YLevel":-1000.0,"Color":[1.0,1.0,1.0,1.0]},{"YLevel":1000.0,"Color":[1.0,1.0,1.0,1.0]}]}})");
        const char* screen = R"({"uiElements":[{"type":"Image","name":"Screen","size":[100,100]}],"renderOrder":[0]})";
        myFolder.Write("MiniSkirtUnlockedScreen.canvas", screen);
        myFolder.Write("SpikeBootsUnlockedScreen.canvas", screen);
        myFolder.Write("ScriptedEventSkipPrompt.canvas", R"({"uiElements":[{"type":"Text","name":"SkipPromptText",
            "data":{"text":"Skip"}}],"renderOrder":[0]})");
        myFolder.Write("DeathLineCanvas.canvas", R"({"uiElements":[
            {"type":"Image","name":"DeathlineLeft","anchor":[-1,0],"position":[40,0],"size":[32,8]},
            {"type":"Image","name":"DeathlineRight","anchor":[1,0],"position":[-40,0],"size":[32,8]}],
            "renderOrder":[0,1]})");
        LoadCanvases();

        GameServices::myCamera = std::make_unique<Orv::Camera>();
        GameServices::myCamera->SetPerspectiveProjection(90.0f, GameServices::GetResolution(), 1500.0f, 5000.0f);
        GameServices::myCamera->GetTransform().SetTranslation({0.0f, 0.0f, -2125.0f});
        GameServices::myYLevelColors = std::make_unique<YLevelColors>(myFolder.GetPath() / "YLevelColors.json");
        AudioManager::ResetForTests();
        AudioManager::ourSoundObserverForTesting = [this](const SoundCall& aCall) { mySounds.push_back(aCall); };
        Drawer().my3DQueue.clear();
    }

    void TearDown() override
    {
        myPlayer.reset();
        myBoxes.clear();
        Drawer().my3DQueue.clear();
        AudioManager::ourSoundObserverForTesting = nullptr;
        AudioManager::ResetForTests();
        Orv::Engine::GetInstance()->SetTimeScale(1.0f);
        gSelectedLevel = 0;
        gHardcoreMode = false;
        gDeathCount = 0;
        gIsPaused = false;
        GraphicsSuite::TearDown();
    }

    static Orv::SpriteDrawer& Drawer()
    {
        return *Orv::Engine::GetInstance()->GetGraphicsEngine()->FindSpriteDrawer();
    }

    // A 1024 x 768 sheet of 48 cells of 128 pixels, each cell a colour of its own (its index in red and green).
    void WriteSheet()
    {
        const int width = 1024;
        const int height = 768;
        std::string bytes(18, '\0');
        bytes[2] = 2;
        bytes[12] = static_cast<char>(width & 0xff);
        bytes[13] = static_cast<char>(width >> 8);
        bytes[14] = static_cast<char>(height & 0xff);
        bytes[15] = static_cast<char>(height >> 8);
        bytes[16] = 32;
        // Rows are stored bottom-up.
        for (int row = height - 1; row >= 0; --row)
        {
            for (int column = 0; column < width; ++column)
            {
                const int cell = (row / 128) * 8 + column / 128;
                bytes += {static_cast<char>(255), static_cast<char>(cell * 5), static_cast<char>(255 - cell * 5),
                          static_cast<char>(255)};
            }
        }
        myFolder.Write("Sheet.tga", bytes);
    }

    // The frame step from now on; the clock applies the engine's time scale to it at each tick.
    void SetStep(float aStep) { myStep = aStep; }

    void Tick()
    {
        const float scale = Orv::Engine::GetInstance()->GetTimeScale();
        GameServices::TestClock& clock = GameServices::ourTestClock;
        clock.myDeltaTime = myStep * scale;
        clock.myTotalTime += myStep * scale;
        clock.myUnscaledDeltaTime = myStep;
        clock.myUnscaledTotalTime += myStep;
    }

    // A player made as the scene handler makes it (value-initialised) at (aX, aY).
    Player& MakePlayer(float aX, float aY, std::vector<Orv::ScenePropertyDefinition> aProperties = PlayerProperties())
    {
        myProperties = std::move(aProperties);
        auto object = std::make_shared<Orv::SceneObject>();
        object->name = "Player";
        object->translation = {aX, aY, 0.0f};
        myPlayer.reset(new Player());
        testing::internal::CaptureStdout();
        myPlayer->Init(myProperties, object);
        myInitOutput = testing::internal::GetCapturedStdout();
        myPlayer->ForgetProperties();
        myPlayer->GetCameraController().SetRandomSeed(7);
        return *myPlayer;
    }

    Box& AddBox(int aLayer, float aX, float aY, float aWidth, float aHeight)
    {
        myBoxes.emplace_back(aLayer, aX, aY, aWidth, aHeight);
        if (aLayer == STATIC_COLLISION_LAYER)
        {
            BaseCollisions::SortStaticColliders();
        }
        return myBoxes.back();
    }

    // A floor whose top is at aTop, 100 high, so a player standing on it stays within its owner's height band.
    Box& AddFloor(float aTop, float aX = 0.0f, float aWidth = 4000.0f) { return AddBox(4, aX, aTop - 50.0f, aWidth, 100.0f); }

    // A wall whose face towards the player is at aFaceX (aLeftOfPlayer: the wall lies left of that face), made of
    // pieces 200 high from aBottom to aTop, each within the rays' height band.
    void AddWall(float aFaceX, bool aLeftOfPlayer, float aBottom, float aTop)
    {
        for (float y = aBottom; y < aTop; y += 200.0f)
        {
            AddBox(4, aLeftOfPlayer ? aFaceX - 50.0f : aFaceX + 50.0f, y + 100.0f, 100.0f, 200.0f);
        }
    }

    // One frame: the keys, the input latch, the clock tick, then the player's update and drawing.
    void Step(const std::vector<Message>& aMessages = {})
    {
        Frame(aMessages);
        Tick();
        myPlayer->Update();
        myPlayer->Render();
        myQueuedLastFrame = Drawer().my3DQueue.size();
        Drawer().my3DQueue.clear();
    }

    void Steps(int aCount)
    {
        for (int i = 0; i < aCount; ++i)
        {
            Step();
        }
    }

    // Steps until aDone holds (true) or aLimit frames have passed (false).
    template <typename Done> bool StepUntil(Done&& aDone, int aLimit = 2000)
    {
        for (int i = 0; i < aLimit; ++i)
        {
            if (aDone())
            {
                return true;
            }
            Step();
        }
        return aDone();
    }

    int CountSounds(SoundCall::Kind aKind, SoundId aId) const
    {
        return static_cast<int>(std::count_if(mySounds.begin(), mySounds.end(), [&](const SoundCall& aCall) {
            return aCall.myKind == aKind && aCall.myId == aId;
        }));
    }

    // Touches a boots pickup where the player stands (the pickup goes, as pickups do once touched), plays the
    // boots sequence to its end and dismisses its unlock screen: the player then wears the boots (box layer 1).
    void WearBoots()
    {
        Box& boots = AddBox(9, X(), Y(), 50.0f, 50.0f);
        Step();
        boots.myTransform.SetTranslation({-10000.0f, -10000.0f, 0.0f});
        StepUntil([&] { return myPlayer->IsUnlockScreenShown(); }, 1000);
        Steps(70);
        Step({Down(KEY_OTHER)});
        Step({Up(KEY_OTHER)});
    }

    std::string Clip() const { return myPlayer->GetAnimator().GetCurrentClipName(); }
    float X() const { return myPlayer->GetPosition().x; }
    float Y() const { return myPlayer->GetPosition().y; }
    PlayerState State() const { return myPlayer->GetState(); }
    float Now() const { return GameServices::ourTestClock.myTotalTime; }

    std::vector<Orv::ScenePropertyDefinition> myProperties;
    std::unique_ptr<Player> myPlayer;
    std::list<Box> myBoxes;
    std::vector<SoundCall> mySounds;
    std::string myInitOutput;
    size_t myQueuedLastFrame = 0;
    float myStep = 1.0f / 64.0f;
};
} // namespace PlayerTest
