// Game services: the slots, their construction order at the first GetInstance, the time accessors and the play
// state globals.
#include "GameServices.h"

#include "AudioManager.h"
#include "GameCursor.h"
#include "GameFiles.h"
#include "SceneHandler.h"
#include "YLevelColors.h"

#include "vesk/UI/CanvasRegistry.h"
#include "vesk/engine/Engine.h"
#include "vesk/graphics/Camera.h"
#include "vesk/input/InputManager.h"

#include <exception>

Orv::Engine* GameServices::myEngine = nullptr;
std::unique_ptr<Orv::InputManager> GameServices::myInputManager;
std::unique_ptr<SceneHandler> GameServices::mySceneHandler;
std::unique_ptr<Orv::Camera> GameServices::myCamera;
std::unique_ptr<AudioManager> GameServices::myAudioManager;
std::unique_ptr<YLevelColors> GameServices::myYLevelColors;
std::unique_ptr<GameCursor> GameServices::myCursor;
std::unique_ptr<Orv::CanvasRegistry> GameServices::myCanvasRegistry;
std::string GameServices::myStartFailure;
bool GameServices::myShouldQuit = false;
int GameServices::myRenderMode = 0;
GameServices::TestClock GameServices::ourTestClock;

bool gHardcoreMode = false;
int gSelectedLevel = 0;
Orv::Vector3<float> gLevelStartPositions[4] = {};
bool gIsPaused = false;
int gDeathCount = 0;
float gPlayTime = 0.0f;
std::vector<Orv::ParticleEmitter*> gRainEmitters;

namespace
{
// The new object is stored first, then the previous one is deleted.
template <class T> void Replace(std::unique_ptr<T>& aSlot, std::unique_ptr<T> aNew)
{
    std::unique_ptr<T> previous = std::move(aSlot);
    aSlot = std::move(aNew);
    previous.reset();
}
} // namespace

GameServices& GameServices::GetInstance()
{
    static GameServices instance;
    return instance;
}

GameServices::GameServices()
{
    myStartFailure.clear();
    myEngine = Orv::Engine::GetInstance();
    HWND window = nullptr;
    if (myEngine != nullptr && myEngine->GetHWND() != nullptr)
    {
        window = *myEngine->GetHWND();
    }
    Replace(myInputManager, std::make_unique<Orv::InputManager>(window));
    Replace(mySceneHandler, std::make_unique<SceneHandler>());
    Replace(myCamera, std::make_unique<Orv::Camera>());
    Replace(myAudioManager, std::make_unique<AudioManager>());
    // Built inside the window's first message: an exception would unwind through the window procedure and the
    // engine start and leave the preload thread running into the exit. Kept for Go, which ends the start.
    try
    {
        Replace(myYLevelColors, std::make_unique<YLevelColors>());
    }
    catch (const std::exception& aError)
    {
        myStartFailure = "Failed to load " + FindGameFile("YLevelColors.json").string() + ": " + aError.what();
    }
    myShouldQuit = false;
    gHardcoreMode = false;
    gPlayTime = 0.0f;
    gDeathCount = 0;
    Replace(myCursor, std::make_unique<GameCursor>());
    Replace(myCanvasRegistry, std::make_unique<Orv::CanvasRegistry>());
    myCamera->SetPerspectiveProjection(90.0f, GetResolution(), 1500.0f, 5000.0f);
    Orv::Matrix4x4& transform = myCamera->GetTransform();
    transform(4, 3) += -2125.0f;
    myRenderMode = 2;
}

GameServices::~GameServices()
{
    DestroyServices();
}

void GameServices::DestroyServices()
{
    // Behaviours and canvases point into the cursor, the camera and the canvas registry, so they go first; the
    // scene handler also joins its preload thread here.
    mySceneHandler.reset();
    myCursor.reset();
    myCamera.reset();
    myAudioManager.reset();
    myYLevelColors.reset();
    myInputManager.reset();
    myCanvasRegistry.reset();
    myEngine = nullptr;
}

const std::string& GameServices::GetStartFailure()
{
    return myStartFailure;
}

float GameServices::GetDeltaTime()
{
    return myEngine != nullptr ? myEngine->GetDeltaTime() : ourTestClock.myDeltaTime;
}

float GameServices::GetTotalTime()
{
    return myEngine != nullptr ? myEngine->GetTotalTime() : ourTestClock.myTotalTime;
}

float GameServices::GetUnscaledDeltaTime()
{
    return myEngine != nullptr ? myEngine->GetUnscaledDeltaTime() : ourTestClock.myUnscaledDeltaTime;
}

float GameServices::GetUnscaledTotalTime()
{
    return myEngine != nullptr ? myEngine->GetUnscaledTotalTime() : ourTestClock.myUnscaledTotalTime;
}

Orv::Vector2<float> GameServices::GetResolution()
{
    const Orv::Vector2<unsigned int> size = myEngine != nullptr ? myEngine->GetRenderSize() : ourTestClock.myResolution;
    return {static_cast<float>(size.x), static_cast<float>(size.y)};
}

Orv::Vector2<int> GameServices::GetIntResolution()
{
    const Orv::Vector2<unsigned int> size = myEngine != nullptr ? myEngine->GetRenderSize() : ourTestClock.myResolution;
    return {static_cast<int>(size.x), static_cast<int>(size.y)};
}

void GameServices::Quit()
{
    myShouldQuit = true;
}
