// A windowless engine for drawing tests: the test engine published without Init, plus a device on a hidden test
// window, the texture manager, the graphics engine and the text service, on the generated engine assets and
// shaders, and the look-ups drawing tests share. One per test binary, registered from a test file with
//     static auto* const gEngine = testing::AddGlobalTestEnvironment(new Orv::Test::GraphicsTestEngine());
// Header-only, so only test binaries that link the engine use it.
#pragma once

#include "vesk/drawers/SpriteDrawer.h"
#include "vesk/engine/Engine.h"
#include "vesk/graphics/DX11.h"
#include "vesk/graphics/GraphicsEngine.h"
#include "vesk/graphics/GraphicsStateStack.h"
#include "vesk/loaders/TextureManager.h"
#include "vesk/settings/Settings.h"
#include "vesk/text/TextService.h"

#include "D3D11/D3D11TestSeams.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace Orv::Test
{
class GraphicsTestEngine : public testing::Environment
{
public:
    static constexpr unsigned int WIDTH = 320;
    static constexpr unsigned int HEIGHT = 240;

    void SetUp() override
    {
        SettingsTest::Reset();
        SettingsTest::SetAssetPaths(ORV_GENERATED_DIR "/engine", ORV_GENERATED_DIR "/game",
                                    ORV_GENERATED_DIR "/cooked");
        GetEngineCreateParameters().myRenderSize = {WIDTH, HEIGHT};
        Engine* engine = Engine::CreateForTesting();
        ASSERT_NE(engine, nullptr);
        myWindow = D3D11Test::CreateTestWindow(WIDTH, HEIGHT);
        myDX11 = std::make_unique<DX11>();
        ASSERT_TRUE(myDX11->Init(myWindow));
        ourDX11 = myDX11.get();
        myTextureManager = std::make_unique<TextureManager>();
        engine->SetTextureManagerForTesting(myTextureManager.get());
        myGraphicsEngine = std::make_unique<GraphicsEngine>();
        engine->SetGraphicsEngineForTesting(myGraphicsEngine.get());
        ASSERT_TRUE(myGraphicsEngine->Init());
        myTextureManager->Init();
        myTextService = std::make_unique<TextService>();
        engine->SetTextServiceForTesting(myTextService.get());
        ASSERT_EQ(myTextService->Init(), 0);
    }

    void TearDown() override
    {
        myTextService.reset();
        myTextureManager.reset();
        myGraphicsEngine.reset();
        myDX11.reset();
        ourDX11 = nullptr;
        // The shader caches live for the process; emptied here so the leak check sees only real leaks.
        DX11::ReleaseShaderCaches();
        Engine::DestroyForTesting();
        D3D11Test::DestroyTestWindow(myWindow);
    }

    // The frame start of the engine without its message pump: clear (black by default), reset the state stack.
    static void BeginFrame(const Color& aClearColor = {0.f, 0.f, 0.f, 1.f})
    {
        ourDX11->BeginFrame(aClearColor);
        Engine::GetInstance()->GetGraphicsEngine()->GetGraphicsStateStack().BeginFrame();
    }

    // RGBA bytes of the back buffer, row 0 at the top.
    static std::vector<uint8_t> ReadFrame() { return D3D11Test::ReadBackBuffer(DX11::SwapChain); }
    // One pixel in bottom-left coordinates, the sprites' screen space.
    static std::array<int, 4> PixelFromBottom(const std::vector<uint8_t>& aFrame, int aX, int aY)
    {
        const size_t at = (static_cast<size_t>(HEIGHT - 1 - aY) * WIDTH + static_cast<size_t>(aX)) * 4;
        return {aFrame[at], aFrame[at + 1], aFrame[at + 2], aFrame[at + 3]};
    }

private:
    static inline DX11* ourDX11 = nullptr;
    HWND myWindow = nullptr;
    std::unique_ptr<DX11> myDX11;
    std::unique_ptr<TextureManager> myTextureManager;
    std::unique_ptr<GraphicsEngine> myGraphicsEngine;
    std::unique_ptr<TextService> myTextService;
};

// The running engine's sprite drawer.
inline SpriteDrawer& Drawer()
{
    return Engine::GetInstance()->GetGraphicsEngine()->GetSpriteDrawer();
}

// The instanced draws recorded since the last D3D11Test::ClearDraws, and their instance counts.
inline std::vector<D3D11Test::PipelineSnapshot> InstancedDraws()
{
    std::vector<D3D11Test::PipelineSnapshot> draws;
    for (const D3D11Test::PipelineSnapshot& draw : D3D11Test::GetDraws())
    {
        if (draw.myDraw == D3D11Test::Call::DrawInstanced)
        {
            draws.push_back(draw);
        }
    }
    return draws;
}

inline std::vector<UINT> InstancedDrawCounts()
{
    std::vector<UINT> counts;
    for (const D3D11Test::PipelineSnapshot& draw : InstancedDraws())
    {
        counts.push_back(draw.myInstanceCount);
    }
    return counts;
}

// A suite with a device of its own, made before its first test and gone after its last, so the binary's other
// suites do not wait for it: derive the suite's fixture from this (over another fixture when it has one).
template <class Base = testing::Test> class GraphicsTestSuite : public Base
{
protected:
    static void SetUpTestSuite()
    {
        ourEngine = std::make_unique<GraphicsTestEngine>();
        ourEngine->SetUp();
    }

    static void TearDownTestSuite()
    {
        ourEngine->TearDown();
        ourEngine.reset();
    }

    static inline std::unique_ptr<GraphicsTestEngine> ourEngine;
};
} // namespace Orv::Test
