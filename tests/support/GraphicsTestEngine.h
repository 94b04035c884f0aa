// A windowless engine for drawing tests (OffscreenEngine) and the look-ups drawing tests share. One per test
// binary, registered from a test file with
//     static auto* const gEngine = testing::AddGlobalTestEnvironment(new Orv::Test::GraphicsTestEngine());
// Header-only, so only test binaries that link the engine use it.
#pragma once

#include "support/OffscreenEngine.h"
#include "vesk/drawers/SpriteDrawer.h"
#include "vesk/graphics/GraphicsStateStack.h"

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

    // At WIDTH x HEIGHT unless a suite asks for another size (PixelFromBottom reads frames of the default size).
    explicit GraphicsTestEngine(unsigned int aWidth = WIDTH, unsigned int aHeight = HEIGHT)
        : myWidth(aWidth), myHeight(aHeight)
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(myEngine.Start(myWidth, myHeight, ORV_GENERATED_DIR));
        ourDX11 = myEngine.GetDX11();
    }

    void TearDown() override
    {
        myEngine.Stop();
        ourDX11 = nullptr;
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
    unsigned int myWidth;
    unsigned int myHeight;
    OffscreenEngine myEngine;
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
// suites do not wait for it: derive the suite's fixture from this (over another fixture when it has one), at the
// default size or at the size the suite names.
template <class Base = testing::Test, unsigned int Width = GraphicsTestEngine::WIDTH,
          unsigned int Height = GraphicsTestEngine::HEIGHT>
class GraphicsTestSuite : public Base
{
protected:
    static void SetUpTestSuite()
    {
        ourEngine = std::make_unique<GraphicsTestEngine>(Width, Height);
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
