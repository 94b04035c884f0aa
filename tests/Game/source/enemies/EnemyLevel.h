// A small level for the enemy and level-object tests: scene files written into the temporary assets folder
// (one object definition per type, declaring the properties its objects carry), loaded by the real scene handler
// and run on a fixed 1/16-second step. A stand-in player with one box on layer 0 or 1 records what it touches,
// level pieces are layer-4 boxes, and every sound call is recorded.
#pragma once

#include "GameTestSupport.h"

#include "AudioManager.h"
#include "Collisions.h"
#include "YLevelColors.h"

#include "support/GraphicsTestEngine.h"
#include "support/TargaFile.h"
#include "vesk/drawers/SpriteDrawer.h"
#include "vesk/engine/Engine.h"
#include "vesk/graphics/GraphicsEngine.h"

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace EnemyTest
{
using namespace GameTest;

inline constexpr float STEP = 1.0f / 16.0f;
// Every height of the level tints characters this colour.
inline const Orv::Color LEVEL_TINT{0.5f, 1.0f, 0.25f, 1.0f};

// The player's stand-in ("Player"): a box of property "Layer" and "Size" on its own transform. Each update it
// publishes its position and records which of the layers other behaviours make it touches.
class PlayerProbe : public BehaviourBase
{
public:
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override
    {
        BehaviourBase::Init(aProperties, std::move(aSceneObject));
        myTransform = mySceneObject->GetTransform();
        myBox = BoxCollider2D(GetProperty<int>("Layer"), GetProperty<Orv::Vector2<float>>("Size"), &myTransform, this);
        Publish();
    }
    void Update() override
    {
        Publish();
        myTouched.clear();
        for (const int layer : {2, 3, 8, 9, 11, 12})
        {
            if (myBox.CheckCollisionWithLayer(layer))
            {
                myTouched.insert(layer);
            }
        }
    }
    void MoveTo(float aX, float aY)
    {
        myTransform.SetTranslation({aX, aY, 0.0f});
        Publish();
    }
    bool Touches(int aLayer) { return myBox.CheckCollisionWithLayer(aLayer); }

    // The layers touched in the last update.
    std::set<int> myTouched;
    BoxCollider2D myBox{NO_COLLISION_LAYER, {1.0f, 1.0f}, nullptr, this};
    Orv::Matrix4x4 myTransform;

private:
    void Publish()
    {
        const Orv::Vector3<float> at = myTransform.GetTranslation();
        SetPosition({at.x, at.y});
    }
};

// A level piece ("TestTile"): a static box of property "Size" on its object's place.
class TestTile : public BehaviourBase
{
public:
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override
    {
        BehaviourBase::Init(aProperties, std::move(aSceneObject));
        myTransform = mySceneObject->GetTransform();
        myBox = BoxCollider2D(STATIC_COLLISION_LAYER, GetProperty<Orv::Vector2<float>>("Size"), &myTransform, this);
    }
    // Static membership is chosen at construction, so the placeholder is built on layer 4.
    BoxCollider2D myBox{STATIC_COLLISION_LAYER, {1.0f, 1.0f}, nullptr, this};
    Orv::Matrix4x4 myTransform;
};

// A box that is not a behaviour: a second player box, as the player's backup box is.
struct LooseBox
{
    LooseBox(CollisionLayer aLayer, Orv::Vector2<float> aSize, float aX, float aY)
        : myTransform(At(aX, aY)), myBox(aLayer, aSize, &myTransform, nullptr)
    {
    }
    Orv::Matrix4x4 myTransform;
    BoxCollider2D myBox;
};

// One property of a placed object: its name, property type and JSON value.
struct Prop
{
    std::string myName;
    std::string myType;
    std::string myValue;
};

inline Prop SpriteProp(const std::string& aName, const std::string& aSheet, float aWidth, float aHeight)
{
    char value[256];
    std::snprintf(value, sizeof(value), R"({"textures": ["%s"], "pivot": [0.5, 0.5], "size": [%g, %g]})",
                  aSheet.c_str(), static_cast<double>(aWidth), static_cast<double>(aHeight));
    return {aName, "Sprite", value};
}

class EnemyLevelTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        GameServices::ourTestClock.myDeltaTime = STEP;
        GameServices::ourTestClock.myUnscaledDeltaTime = STEP;
        gHardcoreMode = false;
        for (Orv::Vector3<float>& position : gLevelStartPositions)
        {
            position = {0.0f, 0.0f, 0.0f};
        }
        myFolder.Write("YLevelColors.json", R"({"Colors":{"Character":[
            {"YLevel":-50000.0,"Color":[0.5,1.0,0.25,1.0]},{"YLevel":50000.0,"Color":[0.5,1.0,0.25,1.0]}]}})");
        GameServices::myYLevelColors = std::make_unique<YLevelColors>(myFolder.GetPath() / "YLevelColors.json");
        AudioManager::ResetForTests();
        AudioManager::ourSoundObserverForTesting = [this](const SoundCall& aCall) { mySounds.push_back(aCall); };
        SceneHandler::ourRegisterHookForTesting = [] {
            BehaviourRegistry::Register("Player", [] { return std::unique_ptr<BehaviourBase>(new PlayerProbe()); });
            BehaviourRegistry::Register("TestTile", [] { return std::unique_ptr<BehaviourBase>(new TestTile()); });
        };
        SceneHandler::ourPlayerPredicateForTesting = [](const BehaviourBase& aBehaviour) {
            return dynamic_cast<const PlayerProbe*>(&aBehaviour) != nullptr;
        };
    }

    void TearDown() override
    {
        ClearQueue();
        AudioManager::ourSoundObserverForTesting = nullptr;
        AudioManager::ResetForTests();
        gHardcoreMode = false;
        GameFixture::TearDown();
    }

    // Places an object in the level being written; its type's definition declares every property it carries.
    void Place(const std::string& aType, const std::string& aName, float aX, float aY, std::vector<Prop> aProps = {})
    {
        myObjects.push_back({aType, aName, aX, aY, std::move(aProps)});
    }
    void PlacePlayer(float aX, float aY, int aLayer = 0, Orv::Vector2<float> aSize = {50.0f, 50.0f})
    {
        Place("Player", "Player", aX, aY,
              {{"Layer", "Int", std::to_string(aLayer)}, {"Size", "Float2", Pair(aSize.x, aSize.y)}});
    }
    void PlaceTile(const std::string& aName, float aX, float aY, float aWidth, float aHeight)
    {
        Place("TestTile", aName, aX, aY, {{"Size", "Float2", Pair(aWidth, aHeight)}});
    }
    // "[a, b]", the JSON form of a Float2 and of a translation without z.
    static std::string Pair(float aA, float aB)
    {
        char text[64];
        std::snprintf(text, sizeof(text), "[%g, %g]", static_cast<double>(aA), static_cast<double>(aB));
        return text;
    }

    // Writes the placed objects as scene aScene (behaviours are made in placing order) and loads it; the
    // placing list starts again empty. Returns what the load printed.
    std::string Load(const std::string& aScene = "Level.kvs")
    {
        std::map<std::string, std::map<std::string, Prop>> declared;
        const std::string stem = aScene.substr(0, aScene.rfind('.'));
        int index = 0;
        for (const Placed& object : myObjects)
        {
            std::string properties;
            for (const Prop& prop : object.myProps)
            {
                declared[object.myType].emplace(prop.myName, prop);
                properties += std::string(properties.empty() ? "" : ",") + R"({"name": ")" + prop.myName +
                              R"(", "type": ")" + prop.myType + R"(", "value": )" + prop.myValue + "}";
            }
            declared[object.myType];
            char guid[64];
            std::snprintf(guid, sizeof(guid), "6b1f3c2a-0000-4000-8000-%012d", ++index);
            std::string translation = Pair(object.myX, object.myY);
            translation.insert(translation.size() - 1, ", 0");
            myFolder.Write(stem + ".leveldata/" + guid, R"({"name": ")" + object.myName +
                                                            R"(", "object-definition": ")" + object.myType +
                                                            R"(", "translation": )" + translation +
                                                            R"(, "properties": [)" + properties + "]}");
        }
        for (const auto& [type, props] : declared)
        {
            std::string list;
            for (const auto& [name, prop] : props)
            {
                list += std::string(list.empty() ? "" : ",") + R"({"name": ")" + name +
                        R"(", "is-dynamic": false, "is-per-instance": true, "type": ")" + prop.myType +
                        R"(", "value": )" + prop.myValue + "}";
            }
            myFolder.Write("Objects/" + type + ".kvo",
                           R"({"parent-object-definition": "", "properties": [)" + list + "]}");
        }
        myObjects.clear();
        if (GameServices::mySceneHandler == nullptr)
        {
            GameServices::mySceneHandler = std::make_unique<SceneHandler>();
        }
        testing::internal::CaptureStdout();
        GameServices::mySceneHandler->LoadScene(aScene);
        return testing::internal::GetCapturedStdout();
    }

    // One frame: the clock moves on a step, the scene handler updates and renders, and the 3D queue is kept in
    // myQueued (and emptied) for the test to read.
    void Step(int aCount = 1)
    {
        for (int i = 0; i < aCount; ++i)
        {
            GameServices::ourTestClock.myTotalTime += STEP;
            GameServices::ourTestClock.myUnscaledTotalTime += STEP;
            ++myFrame;
            testing::internal::CaptureStdout();
            GameServices::mySceneHandler->Update();
            ClearQueue();
            GameServices::mySceneHandler->Render();
            myQueued.clear();
            if (Orv::SpriteDrawer* drawer = Drawer())
            {
                myQueued = drawer->my3DQueue;
            }
            ClearQueue();
            myPrinted += testing::internal::GetCapturedStdout();
        }
    }

    template <class T> T* Find(const std::string& aName) const
    {
        for (const auto& behaviour : GameServices::mySceneHandler->GetBehaviours())
        {
            if (behaviour->GetSceneObject()->name == aName)
            {
                return dynamic_cast<T*>(behaviour.get());
            }
        }
        return nullptr;
    }
    PlayerProbe& Player() const { return *Find<PlayerProbe>("Player"); }

    // Whether the last frame queued this instance.
    bool WasQueued(const Orv::Sprite3DInstanceData& aInstance) const
    {
        for (const Orv::SpriteQueueEntry& entry : myQueued)
        {
            if (entry.my3DInstances == &aInstance && entry.myInstanceCount == 1)
            {
                return true;
            }
        }
        return false;
    }

    int CountSounds(SoundCall::Kind aKind, SoundId aId) const
    {
        int count = 0;
        for (const SoundCall& call : mySounds)
        {
            count += call.myKind == aKind && call.myId == aId ? 1 : 0;
        }
        return count;
    }

    static Orv::SpriteDrawer* Drawer()
    {
        Orv::Engine* engine = Orv::Engine::GetInstance();
        return engine != nullptr && engine->GetGraphicsEngine() != nullptr
                   ? engine->GetGraphicsEngine()->FindSpriteDrawer()
                   : nullptr;
    }
    static void ClearQueue()
    {
        if (Orv::SpriteDrawer* drawer = Drawer())
        {
            drawer->my3DQueue.clear();
        }
    }

    struct Placed
    {
        std::string myType;
        std::string myName;
        float myX;
        float myY;
        std::vector<Prop> myProps;
    };
    std::vector<Placed> myObjects;
    std::vector<SoundCall> mySounds;
    std::vector<Orv::SpriteQueueEntry> myQueued;
    std::string myPrinted;
    int myFrame = 0;
};

// The same level with a device, so sprite sheets load as real textures and animators step through their cells.
// The device is made for the suite alone.
class SheetLevelTest : public Orv::Test::GraphicsTestSuite<EnemyLevelTest>
{
protected:
    // A white 32-bit Targa sheet of that pixel size in the assets folder; returns its asset path.
    std::string WriteSheet(const std::string& aName, int aWidth, int aHeight) const
    {
        const Orv::Test::TargaFile sheet =
            Orv::Test::TargaFile::Filled(static_cast<uint16_t>(aWidth), static_cast<uint16_t>(aHeight), 32, 0xff);
        myFolder.Write("Sheets/" + aName, sheet.Bytes());
        return "Sheets/" + aName;
    }
};

// The cell rectangle (left, top, right, bottom) of 0-based cell aCell of a sheet cut into aColumns x aRows.
inline Orv::Vector4<float> Cell(int aCell, int aColumns, int aRows)
{
    const float column = static_cast<float>(aCell % aColumns);
    const float row = static_cast<float>(aCell / aColumns);
    const float columns = static_cast<float>(aColumns);
    const float rows = static_cast<float>(aRows);
    return {column / columns, row / rows, (column + 1.0f) / columns, (row + 1.0f) / rows};
}
} // namespace EnemyTest
