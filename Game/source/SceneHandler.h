// The scene holder: loads a scene and makes one behaviour per scene object, updates and renders them in a height
// band around the player and the camera, deletes the ones marked for destruction, revives or removes dead
// enemies by the player's state, and switches scenes behind a fade to black. "MainGame.kvs" is read once on a
// background thread at start, and entering the main level takes that copy.
#pragma once

#include "BehaviourBase.h"
#include "Canvas.h"

#include "vesk/Math/Vector.h"
#include "vesk/scene/Scene.h"
#include "vesk/scene/SceneObjectDefinition.h"

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Orv
{
struct UIImage;
}

class SceneHandler
{
public:
    SceneHandler();
    // Waits for the preload thread, then deletes the behaviours in list order.
    ~SceneHandler();
    SceneHandler(const SceneHandler&) = delete;
    SceneHandler& operator=(const SceneHandler&) = delete;

    void PreloadMainGame();
    void LoadScene(const std::string& aSceneName);
    void ChangeScene(const std::string& aSceneName);
    // Reads the object definitions for the next load on a thread of their own, unless a read is under way: a
    // change does at its request, the game's start before its canvases.
    void ReadDefinitionsAhead();
    bool IsChangingScene() const { return myIsChangingScene; }

    void Update();
    void Render();

    // The first behaviour of dynamic type T, or null.
    template <class T> T* FindFirst() const
    {
        for (const std::unique_ptr<BehaviourBase>& behaviour : myBehaviours)
        {
            if (T* found = dynamic_cast<T*>(behaviour.get()))
            {
                return found;
            }
        }
        return nullptr;
    }
    // The first behaviour that is a Player (or that the test predicate accepts), or null.
    BehaviourBase* FindPlayer() const;

    // The type name of a behaviour: its scene object's definition name, "" for none.
    static Orv::StringId GetTypeName(const BehaviourBase& aBehaviour);

    const std::vector<std::unique_ptr<BehaviourBase>>& GetBehaviours() const { return myBehaviours; }
    const std::string& GetCurrentSceneName() const { return myCurrentSceneName; }
    // How many scenes LoadScene has loaded, so a frame can tell that it loaded one.
    int GetLoadCount() const { return myLoadCount; }
    Orv::UIImage* GetTransitionImage() const { return myTransitionImage; }
    float GetCullBand() const { return myCullBand; }
    Orv::Vector2<float> GetPlayerPosition() const { return myPlayerPosition; }

    // Test seams: a stand-in for the Player type test, a hook the preload thread runs before it reads, and one
    // that LoadScene runs right after filling the registry (tests register their own behaviours there).
    static std::function<bool(const BehaviourBase&)> ourPlayerPredicateForTesting;
    static std::function<void()> ourPreloadHookForTesting;
    static std::function<void()> ourRegisterHookForTesting;

private:
    // The object definitions as a load finds them, and what stopped their reading when something did.
    struct ReadDefinitions
    {
        std::unique_ptr<Orv::SceneObjectDefinitionManager> myDefinitions;
        bool myIsComplete = true;
        std::string myError;
    };
    static ReadDefinitions ReadAllDefinitions();

    void DeleteAllBehaviours();
    bool IsAlwaysUpdated(Orv::StringId aTypeName) const;

    float myFrameCount = 0.0f;
    float myFps = 0.0f;
    float myFpsTimer = 0.0f;
    std::string myAlwaysUpdatedNames[7] = {
        "PauseMenu", "TitleScreenLoader", "IntroLoader", "Borders", "HardcoreOverlay", "Sky", "RainForeground"};
    std::vector<std::unique_ptr<BehaviourBase>> myBehaviours;
    std::string myNextSceneName;
    std::string myCurrentSceneName;
    bool myIsChangingScene = false;
    float myCullMargin = 500.0f;
    float myCullDistance = 4500.0f;
    float myCullBand = 0.0f;
    Orv::Vector2<float> myPlayerPosition{0.0f, 0.0f};
    std::string myPlayerName = "Player";
    float myTransitionDuration = 0.0f;
    float myTransitionTimer = 0.0f;
    Canvas myTransitionCanvas;
    Orv::UIImage* myTransitionImage = nullptr;
    Orv::Scene myPreloadedMainScene;
    std::atomic<bool> myIsPreloadDone{false};
    // Set when the handler goes: the preload thread stops reading the level's pictures ahead.
    std::atomic<bool> myIsStopping{false};
    int myLoadCount = 0;
    // Interned once: type names compare by pointer.
    Orv::StringId myAlwaysUpdatedIds[7];
    Orv::StringId myPlayerId;
    Orv::StringId myRainForegroundId;
    // The definitions the next load uses, read ahead (ReadDefinitionsAhead); waited for at destruction.
    std::future<ReadDefinitions> myDefinitionsAhead;
    // Joined at destruction: a detached reader would outlive the scene it fills.
    std::thread myPreloadThread;
};
