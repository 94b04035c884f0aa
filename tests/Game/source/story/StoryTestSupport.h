// Shared set-up of the story tests: a small level written into the temporary assets folder (object definitions
// for every story type, objects placed by hand in a chosen update order), a stand-in player the NPCs find and
// the triggers touch, the dialogue canvas fixture, a fixed-step clock and a log of the sounds asked for.
#pragma once

#include "GameTestSupport.h"

#include "AudioManager.h"
#include "Collisions.h"
#include "NpcBehaviour.h"
#include "Player.h"

#include "support/AssertCapture.h"
#include "vesk/Math/Matrix4x4.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace StoryTest
{
using namespace GameTest;

inline constexpr float FRAME_TIME = 0.02f;
inline const char* STORY_SCENE = "Story.kvs";

inline std::string ReadFixture(const std::string& aName)
{
    std::ifstream file(std::string(ORV_TEST_FIXTURES_DIR) + "/" + aName, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A Player as the NPCs and triggers see one: a position, and a box on a player layer at that place. It neither
// moves nor draws by itself; tests move it, and the NPCs read its position through their test seam.
class StandInPlayer : public Player
{
public:
    static constexpr float BOX_SIZE = 40.0f;

    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override
    {
        BehaviourBase::Init(aProperties, aSceneObject);
        MoveTo(mySceneObject->translation.x, mySceneObject->translation.y);
    }
    // Runs the test's own check in the player's place in the update order.
    void Update() override
    {
        if (myOnUpdate)
        {
            myOnUpdate(*this);
        }
    }
    void Render() override {}

    void MoveTo(float aX, float aY)
    {
        myTransform.SetTranslation({aX, aY, 0.0f});
        myBox.UpdateBounds();
        SetPosition({aX, aY});
    }
    // Where the stand-in stands (the scene handler's band follows it too).
    Orv::Vector2<float> GetStandInPosition() const { return BehaviourBase::GetPosition(); }
    // Layer 0 normally, 1 during the boots event; any other layer makes the box one nobody asks about.
    void SetLayer(CollisionLayer aLayer) { myBox = BoxCollider2D(aLayer, {BOX_SIZE, BOX_SIZE}, &myTransform, this); }
    BoxCollider2D& GetBox() { return myBox; }

    std::function<void(StandInPlayer&)> myOnUpdate;

private:
    Orv::Matrix4x4 myTransform;
    BoxCollider2D myBox{0, {BOX_SIZE, BOX_SIZE}, &myTransform, this};
};

// The sprite property's JSON form.
inline nlohmann::json Sprite(float aWidth, float aHeight, const std::string& aTexture = "")
{
    return {{"texturePath", aTexture}, {"size", {aWidth, aHeight}}, {"pivot", {0.5f, 0.5f}}};
}

class StoryFixture : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        GameServices::ourTestClock.myDeltaTime = FRAME_TIME;
        GameServices::ourTestClock.myUnscaledDeltaTime = FRAME_TIME;
        myFolder.Write("DialogueCanvas.canvas", ReadFixture("DialogueCanvas.canvas"));
        LoadCanvases();
        myDefinitions = {
            {"Player", {}},
            {"NPCLoader",
             {{"id", "StringId"},
              {"interactionRadius", "Float"},
              {"sprite", "Sprite"},
              {"size", "Int"},
              {"fps", "Int"},
              {"disabled", "Bool"}}},
            {"ScriptedEvents", {{"SpriteScriptedEvents", "Sprite"}}},
            {"Knight1ScriptedEvent", {{"SpriteWithSword", "Sprite"}, {"SpriteWithoutSword", "Sprite"}}},
            {"Grumm", {{"SpriteGrumm", "Sprite"}, {"Sprite2Grumm", "Sprite"}}},
            {"Knight2ScriptedEvent", {{"SpriteKnight", "Sprite"}}},
            {"ScriptedEvents3", {{"SpriteScriptedEvents3", "Sprite"}}},
            {"Gate", {{"SpriteGate", "Sprite"}, {"SpriteGate2", "Sprite"}}},
            {"Knight3", {}},
            {"ColliderObjectGateAndPrince", {{"SpriteObject", "Sprite"}}},
            {"tempObjectPrince", {{"SpritePrince", "Sprite"}}},
            {"SceneloadingCollider", {{"Size", "Float2"}}},
        };
        AudioManager::ourSoundObserverForTesting = [this](const SoundCall& aCall) { mySounds.push_back(aCall); };
        NpcBehaviour::ourPlayerPositionForTesting = [](const Player& aPlayer) {
            const auto* standIn = dynamic_cast<const StandInPlayer*>(&aPlayer);
            return standIn != nullptr ? standIn->GetStandInPosition() : aPlayer.GetPosition();
        };
    }

    void TearDown() override
    {
        AudioManager::ourSoundObserverForTesting = nullptr;
        NpcBehaviour::ourPlayerPositionForTesting = nullptr;
        gHardcoreMode = false;
        gSelectedLevel = 0;
        GameFixture::TearDown();
    }

    // One object of the story level; objects update in the order of aIndex. Property values are given by
    // name in their JSON form; the definition of aType says their types.
    void Place(int aIndex, const std::string& aName, const std::string& aType, float aX, float aY,
               const nlohmann::json& aProperties = nlohmann::json::object())
    {
        nlohmann::json properties = nlohmann::json::array();
        for (const auto& [name, value] : aProperties.items())
        {
            properties.push_back({{"name", name}, {"type", myDefinitions.at(aType).at(name)}, {"value", value}});
        }
        const nlohmann::json object = {{"name", aName},
                                       {"object-definition", aType},
                                       {"translation", {aX, aY, 0.0f}},
                                       {"properties", properties}};
        char guid[64];
        std::snprintf(guid, sizeof(guid), "6b1f3c2a-0000-4000-8000-%012d", aIndex);
        myFolder.Write(std::string("Story.leveldata/") + guid, object.dump());
    }

    // An NPC 128 units square with the fixture's sheet and cell size, at that place and radius.
    void PlaceNpc(int aIndex, const std::string& aId, float aX, float aY, float aRadius, bool aDisabled = false)
    {
        Place(aIndex, aId, "NPCLoader", aX, aY,
              {{"id", aId},
               {"interactionRadius", aRadius},
               {"sprite", Sprite(128.0f, 128.0f, myNpcSheet)},
               {"size", myNpcCellSize},
               {"fps", 8},
               {"disabled", aDisabled}});
    }

    void WriteNpcs(const std::string& aText) { myFolder.Write("NPCS.json", aText); }

    // The definitions as they stand, then a fresh scene handler; "Player" objects become stand-ins unless the
    // game's own player is asked for.
    void Load(bool aWithStandIn = true)
    {
        for (const auto& [type, properties] : myDefinitions)
        {
            nlohmann::json list = nlohmann::json::array();
            for (const auto& [name, kind] : properties)
            {
                list.push_back({{"name", name},
                                {"is-dynamic", false},
                                {"is-per-instance", true},
                                {"type", kind},
                                {"value", DefaultValue(kind)}});
            }
            myFolder.Write("Objects/" + type + ".kvo",
                           nlohmann::json{{"parent-object-definition", ""}, {"properties", list}}.dump());
        }
        SceneHandler::ourRegisterHookForTesting = nullptr;
        if (aWithStandIn)
        {
            SceneHandler::ourRegisterHookForTesting = [] {
                BehaviourRegistry::Register("Player",
                                            [] { return std::unique_ptr<BehaviourBase>(new StandInPlayer()); });
            };
        }
        GameServices::mySceneHandler = std::make_unique<SceneHandler>();
        testing::internal::CaptureStdout();
        GameServices::mySceneHandler->LoadScene(STORY_SCENE);
        myLoadOutput = testing::internal::GetCapturedStdout();
    }

    // Frames on the fixed clock: the time moves, then the scene updates.
    void Step(int aFrames = 1)
    {
        for (int i = 0; i < aFrames; ++i)
        {
            GameServices::ourTestClock.myTotalTime += GameServices::ourTestClock.myDeltaTime;
            GameServices::ourTestClock.myUnscaledTotalTime += GameServices::ourTestClock.myUnscaledDeltaTime;
            GameServices::mySceneHandler->Update();
        }
    }

    // One update at the given total time, the clock otherwise standing.
    std::string StepAt(float aTotalTime)
    {
        GameServices::ourTestClock.myTotalTime = aTotalTime;
        testing::internal::CaptureStdout();
        GameServices::mySceneHandler->Update();
        return testing::internal::GetCapturedStdout();
    }

    // Steps with standard output swallowed (the NPCs write a line each frame).
    std::string QuietStep(int aFrames = 1)
    {
        testing::internal::CaptureStdout();
        Step(aFrames);
        return testing::internal::GetCapturedStdout();
    }

    StandInPlayer* GetPlayer() const { return GameServices::mySceneHandler->FindFirst<StandInPlayer>(); }
    template <class T> T* Find() const { return GameServices::mySceneHandler->FindFirst<T>(); }

    // The calls of one kind in order, as (id, flag) pairs.
    std::vector<std::pair<SoundId, bool>> Sounds(SoundCall::Kind aKind) const
    {
        std::vector<std::pair<SoundId, bool>> calls;
        for (const SoundCall& call : mySounds)
        {
            if (call.myKind == aKind)
            {
                calls.emplace_back(call.myId, call.myFlag);
            }
        }
        return calls;
    }
    int CountPlays(SoundId aId) const
    {
        int count = 0;
        for (const SoundCall& call : mySounds)
        {
            count += call.myKind == SoundCall::Kind::Play && call.myId == aId ? 1 : 0;
        }
        return count;
    }

    std::map<std::string, std::map<std::string, std::string>> myDefinitions;
    std::vector<SoundCall> mySounds;
    std::string myLoadOutput;
    std::string myNpcSheet;
    int myNpcCellSize = 128;

private:
    static nlohmann::json DefaultValue(const std::string& aKind)
    {
        if (aKind == "StringId")
        {
            return "";
        }
        if (aKind == "Bool")
        {
            return false;
        }
        if (aKind == "Float2")
        {
            return {0.0f, 0.0f};
        }
        if (aKind == "Sprite")
        {
            return nullptr;
        }
        return 0;
    }
};
} // namespace StoryTest
