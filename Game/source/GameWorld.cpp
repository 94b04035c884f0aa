// The game world: start-up of the game's content and the per-frame update and render order.
#include "GameWorld.h"

#include "AudioManager.h"
#include "Canvas.h"
#include "GameServices.h"
#include "SceneHandler.h"
#include "YLevelColors.h"

#include "vesk/UI/CanvasRegistry.h"
#include "vesk/core/StartTimings.h"
#include "vesk/core/TextConvert.h"
#include "vesk/drawers/SpriteDrawer.h"
#include "vesk/engine/Engine.h"
#include "vesk/graphics/Camera.h"
#include "vesk/graphics/DX11.h"
#include "vesk/graphics/GraphicsEngine.h"
#include "vesk/graphics/GraphicsStateStack.h"
#include "vesk/graphics/RenderTarget.h"
#include "vesk/input/InputManager.h"
#include "vesk/loaders/TextureManager.h"
#include "vesk/settings/Settings.h"

#include <cstdio>
#include <string>

namespace
{
constexpr int KEY_F1 = 112;
constexpr int KEY_F2 = 113;
const char* FIRST_SCENE = "SplashScene.kvs";
const char* MAIN_GAME_SCENE = "MainGame.kvs";
} // namespace

// Needs the services already built, since the slots are used without a null check. An exception
// from a canvas file passes through to the caller, which ends the game.
void GameWorld::Init(char** aArgv)
{
    myIsFirstFrame = true;
    // The first scene's definitions are read while the canvases load.
    GameServices::mySceneHandler->ReadDefinitionsAhead();
    {
        Orv::StartTimings::Scope timing("game start: all canvases");
        // The result is dropped on purpose: this empties the running total, so the figure taken
        // after the canvases covers only their own texture loads.
        Orv::StartTimings::TakeTotal(Orv::TextureManager::TEXTURE_LOADS_TIMING);
        GameServices::myCanvasRegistry->LoadAllCanvases(Orv::ToNarrowString(Orv::GetGameAssetsPath()));
        Orv::StartTimings::Record("game start: of all canvases, texture loads",
                                  Orv::StartTimings::TakeTotal(Orv::TextureManager::TEXTURE_LOADS_TIMING));
    }
    {
        Orv::StartTimings::Scope timing("game start: audio");
        AudioManager::GetInstance()->Init();
    }
    // The list ends with a null entry, so each entry is tested before the next is read; with an
    // empty list, index 1 would lie past the end.
    const bool hasArgument = aArgv != nullptr && aArgv[0] != nullptr && aArgv[1] != nullptr;
    // Loads directly, without the fade of ChangeScene, and picks up the definitions read ahead
    // above. Naming the main level here waits until its preload is done.
    GameServices::mySceneHandler->LoadScene(hasArgument ? aArgv[1] : FIRST_SCENE);
}

// aDeltaTime is not used; the scene handler takes its times from GameServices.
void GameWorld::Update(float aDeltaTime)
{
    const Orv::InputManager& input = *GameServices::myInputManager;
    if (input.IsKeyPressed(KEY_F1))
    {
        // Bit 0 is the tiles and bit 1 the art. From the starting value 2, F1 gives 3 and F2 gives
        // 0; a second press restores 2.
        GameServices::myRenderMode ^= 1;
        std::printf("Toggled render mode: Tiles\n");
    }
    if (input.IsKeyPressed(KEY_F2))
    {
        GameServices::myRenderMode ^= 2;
        std::printf("Toggled render mode: Art\n");
    }
    Canvas::UpdateAll();
    // May delete every behaviour and load the next scene within this call, so Render can already
    // meet the new scene in the same frame.
    GameServices::mySceneHandler->Update();
    AudioManager::GetInstance()->Update();
}

void GameWorld::Render()
{
    Orv::Engine* engine = Orv::Engine::GetInstance();
    Orv::GraphicsEngine* graphics = engine != nullptr ? engine->GetGraphicsEngine() : nullptr;
    // Leaves before the Push below, so Push and Pop stay paired.
    if (graphics == nullptr || Orv::DX11::BackBuffer == nullptr)
    {
        myIsFirstFrame = false;
        return;
    }
    Orv::DX11::BackBuffer->SetAsActiveTarget(Orv::DX11::BackBufferDepth);
    Orv::GraphicsStateStack& stack = graphics->GetGraphicsStateStack();
    stack.Push();
    stack.SetSamplerState(Orv::SamplerFilter::Bilinear, Orv::SamplerAddressMode::Wrap);
    stack.SetBlendState(Orv::BlendState::AlphaBlend);
    stack.SetDepthStencilState(Orv::DepthStencilState::ReadOnly);
    stack.SetCamera(*GameServices::myCamera);

    if (GameServices::mySceneHandler->GetCurrentSceneName() == MAIN_GAME_SCENE)
    {
        // Element (4, 2) is the camera's height, the same value the scene handler culls by.
        engine->SetClearColor(
            GameServices::myYLevelColors->GetBackgroundColor(GameServices::myCamera->GetTransform()(4, 2)));
    }
    GameServices::mySceneHandler->Render();
    // Must come before the camera is switched to the UI one.
    graphics->GetSpriteDrawer().DrawQueued3D();

    if (gUICamera != nullptr)
    {
        gUICamera->SetPerspectiveProjection(90.0f, GameServices::GetResolution(), 0.1f, 1000.0f);
        stack.SetCamera(*gUICamera);
        if (!myIsFirstFrame)
        {
            Canvas::RenderAll();
        }
        graphics->GetSpriteDrawer().DrawQueued2D();
    }
    stack.Pop();
    myIsFirstFrame = false;
}
