// The game's service locator: one owning slot per game service, the frame-time and resolution accessors, the
// quit flag, and the game-wide play state that behaviours, menus and the player share.
#pragma once

#include "vesk/Math/Vector.h"

#include <memory>
#include <string>
#include <vector>

namespace Orv
{
class Engine;
class InputManager;
class Camera;
class CanvasRegistry;
class ParticleEmitter;
} // namespace Orv

class SceneHandler;
class AudioManager;
class YLevelColors;
class GameCursor;

class GameServices
{
public:
    // Built on the first call (from the window hook inside engine start, or right after it); never call it from
    // inside a service constructor.
    static GameServices& GetInstance();

    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    static float GetDeltaTime();
    static float GetTotalTime();
    static float GetUnscaledDeltaTime();
    static float GetUnscaledTotalTime();
    static Orv::Vector2<float> GetResolution();
    static Orv::Vector2<int> GetIntResolution();

    static void Quit();

    // Frees every slot in dependency order: users before what they use.
    static void DestroyServices();

    // Why the services could not all be built (a broken "YLevelColors.json"), one line naming the file; empty
    // when they were.
    static const std::string& GetStartFailure();

    static Orv::Engine* myEngine;
    static std::unique_ptr<Orv::InputManager> myInputManager;
    static std::unique_ptr<SceneHandler> mySceneHandler;
    static std::unique_ptr<Orv::Camera> myCamera;
    static std::unique_ptr<AudioManager> myAudioManager;
    static std::unique_ptr<YLevelColors> myYLevelColors;
    static std::unique_ptr<GameCursor> myCursor;
    static std::unique_ptr<Orv::CanvasRegistry> myCanvasRegistry;

    static std::string myStartFailure;
    static bool myShouldQuit;
    static int myRenderMode;

    // Frame times and render size read while no engine is set (tests fill them by hand).
    struct TestClock
    {
        float myDeltaTime = 0.0f;
        float myTotalTime = 0.0f;
        float myUnscaledDeltaTime = 0.0f;
        float myUnscaledTotalTime = 0.0f;
        Orv::Vector2<unsigned int> myResolution{1920, 1080};
    };
    static TestClock ourTestClock;

private:
    GameServices();
};

extern bool gHardcoreMode;
extern int gSelectedLevel;
extern Orv::Vector3<float> gLevelStartPositions[4];
extern bool gIsPaused;
extern int gDeathCount;
extern float gPlayTime;
extern std::vector<Orv::ParticleEmitter*> gRainEmitters;
