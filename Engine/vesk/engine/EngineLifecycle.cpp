// The engine's life steps: start-up in a fixed order, the frame's begin and end, resizing, and shutdown.
#include "vesk/engine/Engine.h"

#include "vesk/core/StartTimings.h"
#include "vesk/engine/EngineCallbacks.h"
#include "vesk/engine/FileWatcher.h"
#include "vesk/engine/WindowHandler.h"
#include "vesk/graphics/DX11.h"
#include "vesk/graphics/GraphicsEngine.h"
#include "vesk/graphics/GraphicsStateStack.h"
#include "vesk/graphics/RenderTarget.h"
#include "vesk/loaders/TextureManager.h"
#include "vesk/model/ModelFactory.h"
#include "vesk/settings/Settings.h"
#include "vesk/text/TextService.h"

#include "Win32/Win32Messages.h"
#include "Win32/Win32Window.h"

namespace Orv
{
bool Engine::Start()
{
    if (GetInstance() != nullptr)
    {
        return false;
    }
    // Published before Init: the window procedure and the game's window hook reach the engine while the window
    // is being created and sized. A failed Init leaves everything in place; the caller ends the program.
    Engine* engine = new Engine();
    Publish(engine);
    return engine->Init();
}

bool Engine::Init()
{
    myFileWatcher = new FileWatcher();

    StartTimings::Steps steps("engine start: ");
    myWindowHandler = new WindowHandler();
    if (!myWindowHandler->Init(myParameters, &myParameters.myHInstance, &myParameters.myHwnd))
    {
        return false;
    }
    steps.End("window");

    myDX11 = new DX11();
    if (!myDX11->Init(myWindowHandler))
    {
        myWindowHandler->Close();
        return false;
    }
    steps.End("device");

    myTextureManager = new TextureManager();
    myGraphicsEngine = new GraphicsEngine();
    if (!myGraphicsEngine->Init())
    {
        myWindowHandler->Close();
        return false;
    }
    steps.End("graphics engine");
    // Early requests (cube maps, default sprite textures) that failed have become view-less placeholders.
    myTextureManager->Init();

    steps.Restart();
    myTextService = new TextService();
    myTextService->Init(); // a FreeType failure leaves texts without fonts
    steps.End("text service");

    myTimeScale = 1.0f;
    return true;
}

bool Engine::BeginFrame()
{
    if (myShouldQuit)
    {
        return false;
    }
    MSG message = {};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&message);
        DispatchMessageW(&message);
        if (message.message == WM_QUIT)
        {
            myShouldQuit = true;
            return false;
        }
    }
    myFileWatcher->FlushChanges();
    myDX11->BeginFrame(myParameters.myClearColor);
    myGraphicsEngine->GetGraphicsStateStack().BeginFrame();
    LatchDrawCallCount();
    return true;
}

void Engine::EndFrame()
{
    TickTimer();
    myDX11->EndFrame(myParameters.myEnableVSync);
    if (myResizePending)
    {
        myResizePending = false;
        HandleResize();
    }
}

void Engine::HandleResize()
{
    // A failed resize leaves no back buffer: nothing is bound and the resize stays pending for the next frame.
    if (!myDX11->Resize() || DX11::BackBuffer == nullptr)
    {
        myResizePending = true;
        return;
    }
    DX11::BackBuffer->SetAsActiveTarget(nullptr);
    const Vector2ui size = DX11::GetResolution();
    myParameters.myRenderSize = {size.x, size.y};
    RECT rect = {};
    GetWindowRect(*myParameters.myHwnd, &rect);
    myParameters.myWindowSize = {static_cast<uint32_t>(rect.right - rect.left),
                                 static_cast<uint32_t>(rect.bottom - rect.top)};
    // Resizing clears the device context's state. A resize in the middle of a frame (SetFullscreen from a
    // behaviour) would leave the rest of the frame without constant buffers, sampler and blend state, since the
    // state stack believes they are still bound: send everything again.
    if (myGraphicsEngine != nullptr)
    {
        myGraphicsEngine->GetGraphicsStateStack().UpdateGpuStates(true);
    }
}

void Engine::SetFullscreen(bool aFullscreen)
{
    // The test engines have no window or device of their own: the state is only recorded there.
    if (myWindowHandler == nullptr || myDX11 == nullptr)
    {
        myIsFullscreen = aFullscreen;
        return;
    }
    myWindowHandler->SetFullscreen(aFullscreen);
    myIsFullscreen = aFullscreen;
    myResizePending = true;
    HandleResize();
}

void Engine::Shutdown()
{
    // The model factory goes first (and the importer with it), whether or not an engine exists: it owns nothing
    // of the engine's. Deleted as it is: asking for the instance would make one.
    delete ModelFactory::FindInstance();
    Engine* engine = GetInstance();
    if (engine == nullptr)
    {
        return;
    }
    delete engine->myFileWatcher;
    engine->myFileWatcher = nullptr;
    delete engine->myCallbacks;
    engine->myCallbacks = nullptr;
    engine->myParameters.mySecondCallback = nullptr;
    engine->myParameters.myThirdCallback = nullptr;
    engine->myParameters.myWindowTitle.clear();
    delete engine->myTextService;
    engine->myTextService = nullptr;
    delete engine->myTextureManager;
    engine->myTextureManager = nullptr;
    delete engine->myGraphicsEngine;
    engine->myGraphicsEngine = nullptr;
    // The cached shaders belong to the device: released while it still exists, and a later start loads them
    // again. Nothing that points into the caches outlives the graphics engine.
    DX11::ReleaseShaderCaches();
    delete engine->myDX11;
    engine->myDX11 = nullptr;
    delete engine->myWindowHandler;
    engine->myWindowHandler = nullptr;
    delete engine;
    Publish(nullptr);
}
} // namespace Orv
