// Per-frame costs of the renderer's bookkeeping: state stack pushes, changes and pops with the GPU update a draw
// makes, and texture cache look-ups.
#include "vesk/engine/Engine.h"
#include "vesk/graphics/DX11.h"
#include "vesk/graphics/GraphicsStateStack.h"
#include "vesk/loaders/TextureManager.h"
#include "vesk/settings/Settings.h"

#include "D3D11/D3D11TestSeams.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A headless device with the state stack initialised on it, for the whole run.
struct HeadlessRenderer
{
    HeadlessRenderer()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Orv::SettingsTest::SetAssetPaths(ORV_GENERATED_DIR "/engine", ORV_GENERATED_DIR "/game",
                                         ORV_GENERATED_DIR "/cooked");
        myEngine = Orv::Engine::CreateForTesting();
        myWindow = D3D11Test::CreateTestWindow(64, 64);
        myIsReady = myDX11.Init(myWindow);
        myEngine->SetTextureManagerForTesting(&myTextures);
        myIsReady = myIsReady && myTextures.Init() && myStack.Init();
    }

    ~HeadlessRenderer()
    {
        myEngine->SetTextureManagerForTesting(nullptr);
        Orv::DX11::ReleaseShaderCaches();
    }

    Orv::Engine* myEngine = nullptr;
    HWND myWindow = nullptr;
    Orv::DX11 myDX11;
    Orv::TextureManager myTextures;
    Orv::GraphicsStateStack myStack;
    bool myIsReady = false;
};

HeadlessRenderer& Renderer()
{
    static HeadlessRenderer renderer; // kept to process exit: the device is not torn down between runs
    return renderer;
}

// One typical draw's worth of state work: push, change blend and camera, update, pop, update.
void BM_StateStackPushChangeUpdatePop(benchmark::State& aState)
{
    HeadlessRenderer& renderer = Renderer();
    if (!renderer.myIsReady)
    {
        aState.SkipWithError("no headless device");
        return;
    }
    Orv::Camera camera;
    for (auto _ : aState)
    {
        renderer.myStack.Push();
        renderer.myStack.SetBlendState(Orv::BlendState::Additive);
        renderer.myStack.SetCamera(camera);
        renderer.myStack.UpdateGpuStates(false);
        renderer.myStack.Pop();
        renderer.myStack.UpdateGpuStates(false);
    }
}
BENCHMARK(BM_StateStackPushChangeUpdatePop);

// A frame start: the frame buffer write and the full rebind of the default state.
void BM_StateStackBeginFrame(benchmark::State& aState)
{
    HeadlessRenderer& renderer = Renderer();
    if (!renderer.myIsReady)
    {
        aState.SkipWithError("no headless device");
        return;
    }
    for (auto _ : aState)
    {
        renderer.myStack.BeginFrame();
    }
}
BENCHMARK(BM_StateStackBeginFrame);

// Cached look-ups among aState.range(0) entries (placeholders: no device needed).
void BM_TextureCacheLookup(benchmark::State& aState)
{
    Orv::TextureManager textures;
    std::vector<std::string> paths;
    for (int64_t i = 0; i < aState.range(0); ++i)
    {
        paths.push_back("Sprites/Level/sprite_" + std::to_string(i) + ".dds");
        textures.GetTexture(paths.back().c_str(), Orv::SrgbMode::ForceSrgb);
    }
    size_t next = 0;
    for (auto _ : aState)
    {
        benchmark::DoNotOptimize(textures.GetTexture(paths[next].c_str(), Orv::SrgbMode::ForceSrgb));
        next = next + 1 == paths.size() ? 0 : next + 1;
    }
}
BENCHMARK(BM_TextureCacheLookup)->Arg(16)->Arg(1024);
} // namespace
