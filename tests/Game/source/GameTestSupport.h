// Shared set-up of the game tests: a temporary game assets folder, the service slots a test needs filled by
// hand, a manual frame clock, scripted input and a probe behaviour that counts its calls.
#pragma once

#include "BehaviourBase.h"
#include "BehaviourRegistry.h"
#include "GameCursor.h"
#include "GameServices.h"
#include "SceneHandler.h"

#include "support/TempFolder.h"
#include "vesk/loaders/Texture.h"
#include "vesk/UI/CanvasRegistry.h"
#include "vesk/input/InputManager.h"
#include "vesk/settings/Settings.h"

#include "Win32/Win32Messages.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace GameTest
{
// A texture and its view that only answer their size: animators and sprite-size reads need nothing else, so
// sprite-sheet tests need no device.
class FakeTexture2D final : public ID3D11Texture2D
{
public:
    FakeTexture2D(UINT aWidth, UINT aHeight) : myWidth(aWidth), myHeight(aHeight) {}
    HRESULT QueryInterface(REFIID aId, void** aObject) override
    {
        if (aId == IID_ID3D11Texture2D || aId == IID_ID3D11Resource || aId == IID_IUnknown)
        {
            *aObject = static_cast<ID3D11Texture2D*>(this);
            AddRef();
            return S_OK;
        }
        *aObject = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++myReferences; }
    ULONG Release() override { return --myReferences; }
    void GetDevice(ID3D11Device** aDevice) override { *aDevice = nullptr; }
    void GetType(D3D11_RESOURCE_DIMENSION* aDimension) override { *aDimension = D3D11_RESOURCE_DIMENSION_TEXTURE2D; }
    void GetDesc(D3D11_TEXTURE2D_DESC* aDesc) override
    {
        *aDesc = {};
        aDesc->Width = myWidth;
        aDesc->Height = myHeight;
    }

private:
    UINT myWidth;
    UINT myHeight;
    ULONG myReferences = 1;
};

class FakeView final : public ID3D11ShaderResourceView
{
public:
    explicit FakeView(FakeTexture2D* aTexture) : myTexture(aTexture) {}
    HRESULT QueryInterface(REFIID, void** aObject) override
    {
        *aObject = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++myReferences; }
    ULONG Release() override { return --myReferences; }
    void GetDevice(ID3D11Device** aDevice) override { *aDevice = nullptr; }
    void GetResource(ID3D11Resource** aResource) override
    {
        myTexture->AddRef();
        *aResource = myTexture;
    }
    void GetDesc(D3D11_SHADER_RESOURCE_VIEW_DESC* aDesc) override { *aDesc = {}; }

private:
    FakeTexture2D* myTexture;
    ULONG myReferences = 1;
};

// A sprite sheet of the given pixel size; mySlot is the texture slot to hand to an animator or shared data.
struct Sheet
{
    Sheet(UINT aWidth, UINT aHeight) : myResource(aWidth, aHeight), myView(&myResource)
    {
        myTexture = std::make_unique<Orv::Texture>();
        myTexture->SetShaderResourceView(&myView);
        mySlot = myTexture.get();
    }
    ~Sheet() { myTexture.reset(); }
    FakeTexture2D myResource;
    FakeView myView;
    std::unique_ptr<Orv::Texture> myTexture;
    Orv::Texture* mySlot = nullptr;
};

struct ProbeCounts
{
    int myInits = 0;
    int myUpdates = 0;
    int myRenders = 0;
    int myDestructions = 0;
};

inline Orv::Matrix4x4 At(float aX, float aY)
{
    return Orv::Matrix4x4::CreateTranslation({aX, aY, 0.0f});
}

// A behaviour with a scene object at a place, as level pieces have: the static list sorts and finds level
// colliders by their owner's height.
struct Owner
{
    explicit Owner(float aHeight, float aX = 0.0f)
    {
        myObject = std::make_shared<Orv::SceneObject>();
        myObject->translation = {aX, aHeight, 0.0f};
        myBehaviour.Init(myList, myObject);
    }
    std::vector<Orv::ScenePropertyDefinition> myList;
    std::shared_ptr<Orv::SceneObject> myObject;
    BehaviourBase myBehaviour;
};

// Counts its calls in a table keyed by the scene object's name; an optional action runs in Update.
class Probe : public BehaviourBase
{
public:
    static std::map<std::string, ProbeCounts>& Counts()
    {
        static std::map<std::string, ProbeCounts> counts;
        return counts;
    }
    static std::function<void(Probe&)>& UpdateAction()
    {
        static std::function<void(Probe&)> action;
        return action;
    }

    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override
    {
        BehaviourBase::Init(aProperties, aSceneObject);
        ++Counts()[Name()].myInits;
    }
    void Update() override
    {
        ++Counts()[Name()].myUpdates;
        if (UpdateAction())
        {
            UpdateAction()(*this);
        }
    }
    void Render() override { ++Counts()[Name()].myRenders; }
    ~Probe() override
    {
        ++Counts()[Name()].myDestructions;
        // A destructor that looks through the behaviour list must only meet live entries.
        if (GameServices::mySceneHandler != nullptr)
        {
            for (const auto& behaviour : GameServices::mySceneHandler->GetBehaviours())
            {
                EXPECT_NE(behaviour.get(), nullptr);
                (void)behaviour->IsDead();
            }
        }
    }
    std::string Name() const { return mySceneObject != nullptr ? mySceneObject->name : ""; }
};

// Registers the probe under each type name after every registry fill, so rows of the game's own behaviours
// do not replace it.
inline void RegisterProbeAs(std::vector<std::string> aTypeNames)
{
    SceneHandler::ourRegisterHookForTesting = [aTypeNames] {
        for (const std::string& name : aTypeNames)
        {
            BehaviourRegistry::Register(name, [] { return std::unique_ptr<BehaviourBase>(new Probe()); });
        }
    };
}

class GameFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Orv::SettingsTest::SetAssetPaths("engine", myFolder.GetPath().string(), "cooked");
        Probe::Counts().clear();
        Probe::UpdateAction() = nullptr;
        GameServices::ourTestClock = {};
        GameServices::ourTestClock.myDeltaTime = 1.0f / 64.0f;
        GameServices::ourTestClock.myUnscaledDeltaTime = 1.0f / 64.0f;
        GameServices::myShouldQuit = false;
        GameServices::myInputManager = std::make_unique<Orv::InputManager>(nullptr);
    }

    void TearDown() override
    {
        GameServices::DestroyServices();
        SceneHandler::ourPlayerPredicateForTesting = nullptr;
        SceneHandler::ourPreloadHookForTesting = nullptr;
        SceneHandler::ourRegisterHookForTesting = nullptr;
        Probe::UpdateAction() = nullptr;
        Orv::SettingsTest::Reset();
    }

    // Loads every canvas written so far into a fresh registry slot.
    void LoadCanvases()
    {
        GameServices::myCanvasRegistry = std::make_unique<Orv::CanvasRegistry>();
        GameServices::myCanvasRegistry->LoadAllCanvases(myFolder.GetPath().string());
    }

    // One object file in <aScene>.leveldata, named by a GUID made from aIndex.
    void WriteObject(const std::string& aScene, int aIndex, const std::string& aName, const std::string& aType,
                     float aY)
    {
        char guid[64];
        std::snprintf(guid, sizeof(guid), "6b1f3c2a-0000-4000-8000-%012d", aIndex);
        const std::string stem = aScene.substr(0, aScene.rfind('.'));
        myFolder.Write(stem + ".leveldata/" + guid, "{\"name\":\"" + aName + "\",\"object-definition\":\"" + aType +
                                                        "\",\"translation\":[0," + std::to_string(aY) + ",0]}");
    }

    // One frame of input: the messages, then the per-frame latch.
    void Frame(const std::vector<std::tuple<UINT, WPARAM, LPARAM>>& aMessages = {})
    {
        for (const auto& [message, wParam, lParam] : aMessages)
        {
            GameServices::myInputManager->HandleMessage(message, wParam, lParam);
        }
        GameServices::myInputManager->Update();
    }

    Orv::Test::TempFolder myFolder;
};

inline const char* TRANSITION_CANVAS = R"({"uiElements":[{"type":"Image","name":"SceneTransitionImage",
    "size":[1920,1080],"scaleUniformly":false,"renderOrder":1000,"data":{"sceneReference":"white.tga"}}],
    "renderOrder":[0]})";
} // namespace GameTest
