// A windowless engine: the engine object published without Init, a device on a hidden test window, the texture
// manager, the graphics engine and the text service, on the generated engine assets and shaders. The drawing tests
// hold one through GraphicsTestEngine; the fuzz targets that draw hold one for their whole run. Header-only, so only
// binaries that link the engine use it.
#pragma once

#include "vesk/engine/Engine.h"
#include "vesk/graphics/DX11.h"
#include "vesk/graphics/GraphicsEngine.h"
#include "vesk/loaders/TextureManager.h"
#include "vesk/settings/Settings.h"
#include "vesk/text/TextService.h"

#include "D3D11/D3D11TestSeams.h"

#include <memory>
#include <string>

namespace Orv::Test
{
class OffscreenEngine
{
public:
    // Settings and asset paths are reset to the generated engine and game assets under aGeneratedFolder. False when
    // a step fails; Stop then takes down what was made.
    bool Start(unsigned int aWidth, unsigned int aHeight, const std::string& aGeneratedFolder)
    {
        SettingsTest::Reset();
        SettingsTest::SetAssetPaths(aGeneratedFolder + "/engine", aGeneratedFolder + "/game",
                                    aGeneratedFolder + "/cooked");
        GetEngineCreateParameters().myRenderSize = {aWidth, aHeight};
        Engine* engine = Engine::CreateForTesting();
        if (engine == nullptr)
        {
            return false;
        }
        myWindow = D3D11Test::CreateTestWindow(static_cast<int>(aWidth), static_cast<int>(aHeight));
        myDX11 = std::make_unique<DX11>();
        if (!myDX11->Init(myWindow))
        {
            return false;
        }
        myTextureManager = std::make_unique<TextureManager>();
        engine->SetTextureManagerForTesting(myTextureManager.get());
        myGraphicsEngine = std::make_unique<GraphicsEngine>();
        engine->SetGraphicsEngineForTesting(myGraphicsEngine.get());
        if (!myGraphicsEngine->Init())
        {
            return false;
        }
        myTextureManager->Init();
        myTextService = std::make_unique<TextService>();
        engine->SetTextServiceForTesting(myTextService.get());
        return myTextService->Init() == 0;
    }

    void Stop()
    {
        myTextService.reset();
        myTextureManager.reset();
        myGraphicsEngine.reset();
        myDX11.reset();
        // The shader caches live for the process; emptied here so the leak check sees only real leaks.
        DX11::ReleaseShaderCaches();
        Engine::DestroyForTesting();
        if (myWindow != nullptr)
        {
            D3D11Test::DestroyTestWindow(myWindow);
            myWindow = nullptr;
        }
    }

    DX11* GetDX11() const { return myDX11.get(); }

private:
    HWND myWindow = nullptr;
    std::unique_ptr<DX11> myDX11;
    std::unique_ptr<TextureManager> myTextureManager;
    std::unique_ptr<GraphicsEngine> myGraphicsEngine;
    std::unique_ptr<TextService> myTextService;
};
} // namespace Orv::Test
