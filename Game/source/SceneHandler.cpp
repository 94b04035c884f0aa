// The scene handler: scene loads through the behaviour registry, the per-frame update and render passes with
// their height band, the fade between scenes and the main level's preload thread.
#include "SceneHandler.h"

#include "BehaviourRegistry.h"
#include "Checkpoint.h"
#include "Collisions.h"
#include "GameCursor.h"
#include "GameServices.h"
#include "Player.h"

#include "vesk/Math/Color.h"
#include "vesk/UI/CanvasRegistry.h"
#include "vesk/UI/UIElementKinds.h"
#include "vesk/core/ReportOnce.h"
#include "vesk/core/StartTimings.h"
#include "vesk/core/TextConvert.h"
#include "vesk/graphics/Camera.h"
#include "vesk/loaders/TextureManager.h"
#include "vesk/loaders/TexturePreloader.h"
#include "vesk/scene/SceneAssetReferences.h"
#include "vesk/scene/SceneObjectDefinition.h"
#include "vesk/settings/Settings.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>
#include <set>

std::function<bool(const BehaviourBase&)> SceneHandler::ourPlayerPredicateForTesting;
std::function<void()> SceneHandler::ourPreloadHookForTesting;
std::function<void()> SceneHandler::ourRegisterHookForTesting;

namespace
{
const char* MAIN_GAME_SCENE = "MainGame.kvs";
const char* CREDITS_SCENE = "CreditsScene.kvs";

bool IsTint(const Orv::Color& aColor, float aAlpha)
{
    return aColor.r == 0.0f && aColor.g == 0.0f && aColor.b == 0.0f && aColor.a == aAlpha;
}

float Lerp(float aFrom, float aTo, float aT)
{
    return aFrom + aT * (aTo - aFrom);
}

// Every texture the scene's sprites name, once each, as its objects will combine their properties.
std::vector<std::string> SpriteTexturesOf(const Orv::Scene& aScene)
{
    std::vector<std::string> textures;
    try
    {
        Orv::SceneObjectDefinitionManager definitions;
        definitions.LoadDefinitions(Orv::ToNarrowString(Orv::GetGameAssetsPath()));
        std::set<std::string> seen;
        std::vector<Orv::ScenePropertyDefinition> properties;
        for (const std::shared_ptr<Orv::SceneObject>& object : aScene.GetObjectsInLoadOrder())
        {
            properties.clear();
            object->CalculateCombinedPropertySet(definitions, properties);
            for (const Orv::ScenePropertyDefinition& property : properties)
            {
                const auto* sprite = property.value.TryGet<Orv::CopyOnWriteWrapper<Orv::SceneSprite>>();
                if (sprite == nullptr)
                {
                    continue;
                }
                for (const Orv::StringId texture : sprite->Get().textures)
                {
                    if (!texture.IsEmpty() && seen.insert(texture.GetString()).second)
                    {
                        textures.emplace_back(texture.GetString());
                    }
                }
            }
        }
    }
    catch (const std::exception&)
    {
        // A broken definition is reported by the load that uses it; here only the reading ahead is lost.
    }
    return textures;
}

// An object whose definition no ".kvo" file holds gets no properties from it; without a behaviour of that name
// (a misspelt type) it is left out of the scene altogether. Either way the scene file is not what was meant.
void ReportMissingDefinition(const std::string& aSceneName, const Orv::SceneObject& aObject, bool aHasBehaviour)
{
    const std::string what = aObject.definition.IsEmpty()
                                 ? std::string("names no object definition")
                                 : "names the object definition \"" + std::string(aObject.definition.GetString()) +
                                       "\", which no .kvo file defines";
    Orv::ReportOnce("Scene " + aSceneName + ": object \"" + aObject.name + "\" " + what +
                    (aHasBehaviour ? "; its behaviour starts without properties" : "; the object is left out"));
}
} // namespace

SceneHandler::SceneHandler()
{
    for (int i = 0; i < 7; ++i)
    {
        myAlwaysUpdatedIds[i] = Orv::StringRegistry::RegisterOrGetString(myAlwaysUpdatedNames[i]);
    }
    myPlayerId = Orv::StringRegistry::RegisterOrGetString(myPlayerName);
    myRainForegroundId = Orv::StringRegistry::RegisterOrGetString("RainForeground");
    myPreloadThread = std::thread([this] { PreloadMainGame(); });
}

SceneHandler::~SceneHandler()
{
    myIsStopping.store(true, std::memory_order_relaxed);
    if (myPreloadThread.joinable())
    {
        myPreloadThread.join();
    }
    DeleteAllBehaviours();
}

void SceneHandler::PreloadMainGame()
{
    if (ourPreloadHookForTesting)
    {
        ourPreloadHookForTesting();
    }
    // An exception leaving a thread body ends the process, so a broken main level is reported here instead.
    try
    {
        Orv::LoadScene(MAIN_GAME_SCENE, myPreloadedMainScene);
    }
    catch (const std::exception& exception)
    {
        std::printf("Failed to load scene %s: %s\n", MAIN_GAME_SCENE, exception.what());
    }
    // The level's pictures are named and resolved before the handshake, while the scene and the asset folders
    // are this thread's to read, and read after it: entering the level never waits for them, and finds those
    // read by then ready to upload.
    // A game that ends early (a failed start, a quit on the splash) does not wait for them.
    const std::vector<std::string> pictures =
        myIsStopping.load(std::memory_order_relaxed)
            ? std::vector<std::string>{}
            : Orv::TexturePreloader::Resolve(SpriteTexturesOf(myPreloadedMainScene));
    myIsPreloadDone.store(true, std::memory_order_release);
    Orv::TexturePreloader::Read(pictures, &myIsStopping);
}

void SceneHandler::DeleteAllBehaviours()
{
    // Moved out first: a destructor that looks through the list must not meet freed entries.
    std::vector<std::unique_ptr<BehaviourBase>> behaviours = std::move(myBehaviours);
    myBehaviours.clear();
    for (std::unique_ptr<BehaviourBase>& behaviour : behaviours)
    {
        behaviour.reset();
    }
}

void SceneHandler::LoadScene(const std::string& aSceneName)
{
    Orv::StartTimings::Steps steps;
    if (steps.IsEnabled())
    {
        steps.SetPrefix("scene " + aSceneName + ": ");
    }
    ++myLoadCount;
    Orv::StartTimings::TakeTotal(Orv::TextureManager::TEXTURE_LOADS_TIMING);
    myCurrentSceneName = aSceneName;
    DeleteAllBehaviours();
    RegisterAllBehaviours();
    if (ourRegisterHookForTesting)
    {
        ourRegisterHookForTesting();
    }

    Orv::Scene scene;
    if (aSceneName != MAIN_GAME_SCENE)
    {
        try
        {
            Orv::LoadScene(aSceneName.c_str(), scene);
        }
        catch (const std::exception& exception)
        {
            std::printf("Failed to load scene %s: %s\n", aSceneName.c_str(), exception.what());
        }
    }
    else
    {
        while (!myIsPreloadDone.load(std::memory_order_acquire))
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        scene = myPreloadedMainScene;
    }
    steps.End("old behaviours and scene file");

    // Read ahead when a change asked for this load, else now.
    ReadDefinitions read = myDefinitionsAhead.valid() ? myDefinitionsAhead.get() : ReadAllDefinitions();
    const Orv::SceneObjectDefinitionManager& definitions = *read.myDefinitions;
    const bool definitionsLoaded = read.myIsComplete;
    if (!definitionsLoaded)
    {
        std::printf("Failed to load scene %s: %s\n", aSceneName.c_str(), read.myError.c_str());
    }

    steps.End("object definitions");

    std::vector<Orv::ScenePropertyDefinition> properties;
    for (const std::shared_ptr<Orv::SceneObject>& object : scene.GetObjectsInLoadOrder())
    {
        properties.clear();
        object->CalculateCombinedPropertySet(definitions, properties);
        std::unique_ptr<BehaviourBase> behaviour = BehaviourRegistry::Create(object->definition.GetString());
        // After a failed definition load every object would say so; the failure is reported once above.
        if (definitionsLoaded && definitions.GetDefinition(object->definition) == nullptr)
        {
            ReportMissingDefinition(aSceneName, *object, behaviour != nullptr);
        }
        if (behaviour == nullptr)
        {
            continue;
        }
        // A behaviour that cannot start (a missing or broken file it reads) is dropped on its own; the rest of
        // the scene goes on without it.
        try
        {
            behaviour->Init(properties, object);
        }
        catch (const std::exception& exception)
        {
            std::printf("Failed to start %s in scene %s: %s\n", object->definition.GetString(), aSceneName.c_str(),
                        exception.what());
            continue;
        }
        behaviour->ForgetProperties();
        myBehaviours.push_back(std::move(behaviour));
    }

    steps.Note("of the behaviours, texture loads",
               Orv::StartTimings::TakeTotal(Orv::TextureManager::TEXTURE_LOADS_TIMING));
    steps.End("behaviours");

    BaseCollisions::SortStaticColliders();
    myCullBand = myCullDistance + myCullMargin;
    // Without a checkpoint nothing saves the player's progress: every death goes back to the start.
    if (FindPlayer() != nullptr && FindFirst<Checkpoint>() == nullptr)
    {
        Orv::ReportOnce("Scene " + aSceneName +
                        ": a player but no checkpoint; every death takes the player back to where it started");
    }

    if (myTransitionImage == nullptr)
    {
        if (GameServices::myCanvasRegistry != nullptr)
        {
            myTransitionCanvas.Load(Orv::StringRegistry::RegisterOrGetString("SceneTransitionCanvas"),
                                    *GameServices::myCanvasRegistry);
        }
        myTransitionImage = myTransitionCanvas.GetImage("SceneTransitionImage");
        myTransitionDuration = 1.0f;
        if (myTransitionImage != nullptr)
        {
            myTransitionImage->myTint = Orv::Color(0.0f, 0.0f, 0.0f, 0.0f);
        }
    }
    if (GameServices::myCursor != nullptr)
    {
        GameServices::myCursor->Init();
    }
    steps.Note("whole load", steps.SinceStart());
}

SceneHandler::ReadDefinitions SceneHandler::ReadAllDefinitions()
{
    ReadDefinitions read;
    read.myDefinitions = std::make_unique<Orv::SceneObjectDefinitionManager>();
    // What was read before an error stays: the load goes on with those definitions, as it always has.
    try
    {
        read.myDefinitions->LoadDefinitions(Orv::ToNarrowString(Orv::GetGameAssetsPath()));
    }
    catch (const std::exception& exception)
    {
        read.myIsComplete = false;
        read.myError = exception.what();
    }
    return read;
}

void SceneHandler::ChangeScene(const std::string& aSceneName)
{
    myNextSceneName = aSceneName;
    myCurrentSceneName = aSceneName;
    myIsChangingScene = true;
    myTransitionTimer = 0.0f;
    // Walking the asset folders and parsing the files takes a reload's load frame 10-15 ms; the fade hides it.
    ReadDefinitionsAhead();
}

void SceneHandler::ReadDefinitionsAhead()
{
    // Every scene uses all the definitions, so one read serves whichever scene the next load is. A file changed
    // after the read began is read at the load after.
    if (!myDefinitionsAhead.valid())
    {
        myDefinitionsAhead = std::async(std::launch::async, &SceneHandler::ReadAllDefinitions);
    }
}

BehaviourBase* SceneHandler::FindPlayer() const
{
    for (const std::unique_ptr<BehaviourBase>& behaviour : myBehaviours)
    {
        const bool isPlayer = ourPlayerPredicateForTesting ? ourPlayerPredicateForTesting(*behaviour)
                                                           : dynamic_cast<const Player*>(behaviour.get()) != nullptr;
        if (isPlayer)
        {
            return behaviour.get();
        }
    }
    return nullptr;
}

Orv::StringId SceneHandler::GetTypeName(const BehaviourBase& aBehaviour)
{
    const std::shared_ptr<Orv::SceneObject>& object = aBehaviour.GetSceneObject();
    return object != nullptr ? object->definition : Orv::StringId();
}

bool SceneHandler::IsAlwaysUpdated(Orv::StringId aTypeName) const
{
    return std::find(std::begin(myAlwaysUpdatedIds), std::end(myAlwaysUpdatedIds), aTypeName) !=
           std::end(myAlwaysUpdatedIds);
}

namespace
{
float GetHeight(const BehaviourBase& aBehaviour)
{
    const std::shared_ptr<Orv::SceneObject>& object = aBehaviour.GetSceneObject();
    return object != nullptr ? object->translation.y : 0.0f;
}
} // namespace

void SceneHandler::Update()
{
    gPlayTime += GameServices::GetDeltaTime();
    BehaviourBase* player = FindPlayer();

    if (myIsChangingScene)
    {
        myTransitionTimer += GameServices::GetUnscaledDeltaTime();
        // Without a transition image there is nothing to fade: the change loads at once.
        if (myTransitionImage == nullptr || IsTint(myTransitionImage->myTint, 1.0f))
        {
            gRainEmitters.clear();
            DeleteAllBehaviours();
            LoadScene(myNextSceneName);
            myIsChangingScene = false;
            myTransitionTimer = 0.0f;
            return;
        }
        const float t = myTransitionDuration > 0.0f ? myTransitionTimer / myTransitionDuration : 1.0f;
        const float alpha = std::clamp(Lerp(myTransitionImage->myTint.a, 1.0f, t), 0.0f, 1.0f);
        myTransitionImage->myTint = Orv::Color(0.0f, 0.0f, 0.0f, alpha);
        return;
    }
    if (myTransitionImage != nullptr && !IsTint(myTransitionImage->myTint, 0.0f))
    {
        const float t = myTransitionDuration > 0.0f ? myTransitionTimer / myTransitionDuration : 1.0f;
        const float alpha = std::clamp(Lerp(myTransitionImage->myTint.a, 0.0f, t), 0.0f, 1.0f);
        myTransitionImage->myTint = Orv::Color(0.0f, 0.0f, 0.0f, alpha);
        myTransitionTimer += GameServices::GetUnscaledDeltaTime();
    }

    if (GameServices::myCursor != nullptr)
    {
        GameServices::myCursor->Update();
    }

    const bool isCredits = myCurrentSceneName == CREDITS_SCENE;
    for (size_t i = 0; i < myBehaviours.size(); ++i)
    {
        BehaviourBase& behaviour = *myBehaviours[i];
        if (behaviour.IsMarkedForDestroy())
        {
            continue;
        }
        const Orv::StringId typeName = GetTypeName(behaviour);
        if (IsAlwaysUpdated(typeName))
        {
            behaviour.Update();
            continue;
        }
        const bool isPlayerType = typeName == myPlayerId;
        if (isPlayerType)
        {
            myPlayerPosition = behaviour.GetPosition();
        }
        if (behaviour.IsDead() && !isPlayerType && player != nullptr)
        {
            if (player->IsDead())
            {
                behaviour.SetActive(true);
                behaviour.SetDead(false);
            }
            if (player->IsCheckpointSaved())
            {
                behaviour.Destroy();
            }
        }
        const float height = GetHeight(behaviour);
        const float playerY = myPlayerPosition.y;
        if ((playerY + myCullBand > height && height > playerY - myCullBand) || isPlayerType || isCredits)
        {
            behaviour.Update();
        }
    }

    myFpsTimer += GameServices::GetDeltaTime();
    if (myFpsTimer < 1.0f)
    {
        myFrameCount += 1.0f;
    }
    else
    {
        myFps = myFrameCount;
        myFpsTimer = 0.0f;
        myFrameCount = 0.0f;
        std::cout << "Calculate FPS: " << myFps << std::endl;
    }

    // Marked behaviours leave the list before any of them is deleted, so their destructors see only live ones.
    const auto firstMarked = std::stable_partition(
        myBehaviours.begin(), myBehaviours.end(),
        [](const std::unique_ptr<BehaviourBase>& aBehaviour) { return !aBehaviour->IsMarkedForDestroy(); });
    std::vector<std::unique_ptr<BehaviourBase>> marked(std::make_move_iterator(firstMarked),
                                                       std::make_move_iterator(myBehaviours.end()));
    myBehaviours.erase(firstMarked, myBehaviours.end());
    marked.clear();
}

void SceneHandler::Render()
{
    const bool isCredits = myCurrentSceneName == CREDITS_SCENE;
    for (size_t i = 0; i < myBehaviours.size(); ++i)
    {
        BehaviourBase& behaviour = *myBehaviours[i];
        const float cameraY = GameServices::myCamera != nullptr ? GameServices::myCamera->GetTransform()(4, 2) : 0.0f;
        const float height = GetHeight(behaviour);
        const Orv::StringId typeName = GetTypeName(behaviour);
        if ((cameraY + myCullBand > height && height > cameraY - myCullBand) || typeName == myPlayerId ||
            typeName == myRainForegroundId || isCredits)
        {
            behaviour.Render();
        }
    }
}
