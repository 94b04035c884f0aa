// Our side of the present benchmark: the engine started from the shipped settings on a window of its own (a real
// X window under an X display, an offscreen one under SDL's offscreen driver) running its clear-and-present loop.
//
// A timed frame: Orv::Engine::BeginFrame (messages, file-watcher callbacks, clear of the back buffer and its
// depth, state reset) and Orv::Engine::EndFrame (timer, present), then glFinish so the time holds the GPU's work
// on every driver alike. Vsync is off whatever the settings say: the figure is the cost of a frame, not the
// display's refresh. "shipped_window" runs at the shipped window size, "render_size_window" on a window of the
// shipped render size. Counters: fps, context moves per frame, the window's client size and the back buffer's.
#include "ShippedSettings.h"

#include "vesk/engine/Engine.h"
#include "vesk/graphics/DX11.h"

#include "D3D11/D3D11TestSeams.h"
#include "Win32/Win32Window.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

namespace
{
using namespace Orv;

void BM_EnginePresent(benchmark::State& aState, bool aAtRenderSize)
{
    if (!PresentBench::LoadShippedSettings())
    {
        aState.SkipWithError("content/settings/Game.json could not be read");
        return;
    }
    SettingsTest::SetAssetPaths(ORV_GENERATED_DIR "/engine", ORV_GENERATED_DIR "/game", ORV_GENERATED_DIR "/cooked");
    EngineCreateParameters& parameters = GetEngineCreateParameters();
    parameters.myWindowSize = PresentBench::WindowSize(parameters, aAtRenderSize);
    parameters.myEnableVSync = false;
    if (!Engine::Start())
    {
        Engine::Shutdown();
        aState.SkipWithError("the engine did not start");
        return;
    }
    Engine* engine = Engine::GetInstance();
    for (int i = 0; i < PresentBench::WARM_UP_FRAMES && engine->BeginFrame(); ++i)
    {
        engine->EndFrame();
    }
    D3D11Test::ResetCallCounts();
    for (auto _ : aState)
    {
        if (!engine->BeginFrame())
        {
            aState.SkipWithError("the window was closed");
            break;
        }
        engine->EndFrame();
        glFinish();
    }
    RECT client = {};
    GetClientRect(*engine->GetHWND(), &client);
    const Vector2ui buffer = DX11::GetResolution();
    aState.counters["fps"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
    aState.counters["moves/frame"] = benchmark::Counter(
        static_cast<double>(D3D11Test::GetCallCount(D3D11Test::Call::MakeCurrent)), benchmark::Counter::kAvgIterations);
    aState.counters["window_w"] = static_cast<double>(client.right - client.left);
    aState.counters["window_h"] = static_cast<double>(client.bottom - client.top);
    aState.counters["buffer_w"] = buffer.x;
    aState.counters["buffer_h"] = buffer.y;
    Engine::Shutdown();
}
BENCHMARK_CAPTURE(BM_EnginePresent, shipped_window, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_EnginePresent, render_size_window, true)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
