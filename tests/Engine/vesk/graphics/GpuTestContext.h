// A headless device for tests: a hidden 64 x 64 window, Orv::DX11 on it, a windowless test engine that owns
// nothing, the asset folders pointed at the generated assets, and (optionally) an initialised texture manager.
// Everything is undone in reverse order; the device and its objects must all be gone afterwards.
#pragma once

#include "vesk/engine/Engine.h"
#include "vesk/graphics/DX11.h"
#include "vesk/loaders/TextureManager.h"
#include "vesk/settings/Settings.h"

#include "D3D11/D3D11TestSeams.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Orv::Test
{
// A single-level 2D texture on the engine's device, with optional initial pixels (tightly packed texels of
// aTexelBytes each).
inline ID3D11Texture2D* CreateTestTexture(UINT aWidth, UINT aHeight, DXGI_FORMAT aFormat, UINT aBindFlags,
                                          const void* aPixels = nullptr, UINT aTexelBytes = 4)
{
    D3D11_TEXTURE2D_DESC desc{};
    desc.Width = aWidth;
    desc.Height = aHeight;
    desc.MipLevels = 1;
    desc.ArraySize = 1;
    desc.Format = aFormat;
    desc.SampleDesc = {1, 0};
    desc.Usage = D3D11_USAGE_DEFAULT;
    desc.BindFlags = aBindFlags;
    const D3D11_SUBRESOURCE_DATA data = {aPixels, aWidth * aTexelBytes, aWidth * aHeight * aTexelBytes};
    ID3D11Texture2D* texture = nullptr;
    EXPECT_EQ(DX11::Device->CreateTexture2D(&desc, aPixels ? &data : nullptr, &texture), S_OK);
    return texture;
}

class GpuTestContext
{
public:
    explicit GpuTestContext(int aWidth = 64, int aHeight = 64, bool aWithTextureManager = true,
                            const std::string& aGameAssets = ORV_GENERATED_DIR "/game")
    {
        D3D11Test::ResetAll();
        SettingsTest::SetAssetPaths(ORV_GENERATED_DIR "/engine", aGameAssets, ORV_GENERATED_DIR "/cooked");
        GetEngineCreateParameters().myRenderSize = {static_cast<uint32_t>(aWidth), static_cast<uint32_t>(aHeight)};
        myEngine = Engine::CreateForTesting();
        myWindow = D3D11Test::CreateTestWindow(aWidth, aHeight);
        myDX11 = std::make_unique<DX11>();
        myIsReady = myEngine && myWindow && myDX11->Init(myWindow);
        if (myIsReady && aWithTextureManager)
        {
            myTextureManager = std::make_unique<TextureManager>();
            myEngine->SetTextureManagerForTesting(myTextureManager.get());
            myIsReady = myTextureManager->Init();
        }
    }

    ~GpuTestContext()
    {
        if (myEngine)
        {
            myEngine->SetTextureManagerForTesting(nullptr);
        }
        myTextureManager.reset();
        DX11::ReleaseShaderCaches();
        myDX11.reset();
        D3D11Test::DestroyTestWindow(myWindow);
        Engine::DestroyForTesting();
        SettingsTest::Reset();
        EXPECT_EQ(D3D11Test::GetLiveObjectCount(), 0u) << "Direct3D objects outlived the device";
        D3D11Test::ResetAll();
    }

    GpuTestContext(const GpuTestContext&) = delete;
    GpuTestContext& operator=(const GpuTestContext&) = delete;

    bool IsReady() const { return myIsReady; }
    DX11& GetDX11() { return *myDX11; }
    TextureManager* GetTextureManager() { return myTextureManager.get(); }
    Engine* GetEngine() { return myEngine; }
    HWND GetWindow() const { return myWindow; }

    // Objects created by a test must be released before the context goes.
    void DestroyTextureManager()
    {
        myEngine->SetTextureManagerForTesting(nullptr);
        myTextureManager.reset();
    }

private:
    Engine* myEngine = nullptr;
    HWND myWindow = nullptr;
    std::unique_ptr<DX11> myDX11;
    std::unique_ptr<TextureManager> myTextureManager;
    bool myIsReady = false;
};
} // namespace Orv::Test
