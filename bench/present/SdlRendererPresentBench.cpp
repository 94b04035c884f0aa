// The peer side of the present benchmark: SDL2's SDL_Renderer on its OpenGL driver, on a window of the same
// client size as ours, clearing to the shipped clear colour and presenting, then glFinish; vsync off.
// "shipped_window" and "render_size_window" are the sizes of our side.
#include "ShippedSettings.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

namespace
{
void BM_SdlRendererPresent(benchmark::State& aState, bool aAtRenderSize)
{
    if (!PresentBench::LoadShippedSettings())
    {
        aState.SkipWithError("content/settings/Game.json could not be read");
        return;
    }
    const Orv::EngineCreateParameters& parameters = Orv::GetEngineCreateParameters();
    const Orv::Vector2<uint32_t> size = PresentBench::WindowSize(parameters, aAtRenderSize);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // Once per process: SDL's X11 driver does not start again after SDL_VideoQuit.
    static const bool videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!videoStarted)
    {
        aState.SkipWithError("SDL's video subsystem did not start");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("present", 0, 0, static_cast<int>(size.x), static_cast<int>(size.y),
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    auto finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    if (!renderer || !finish)
    {
        aState.SkipWithError("no SDL_Renderer on the OpenGL driver");
    }
    else
    {
        const Orv::Color& clear = parameters.myClearColor;
        SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(clear.r * 255.f + 0.5f),
                               static_cast<Uint8>(clear.g * 255.f + 0.5f), static_cast<Uint8>(clear.b * 255.f + 0.5f),
                               255);
        const auto frame = [&] {
            SDL_Event event;
            while (SDL_PollEvent(&event))
            {
            }
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
            finish();
        };
        for (int i = 0; i < PresentBench::WARM_UP_FRAMES; ++i)
        {
            frame();
        }
        for (auto _ : aState)
        {
            frame();
        }
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window, &width, &height);
        aState.counters["fps"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
        aState.counters["window_w"] = width;
        aState.counters["window_h"] = height;
    }
    if (renderer)
    {
        SDL_DestroyRenderer(renderer);
    }
    if (window)
    {
        SDL_DestroyWindow(window);
    }
}
BENCHMARK_CAPTURE(BM_SdlRendererPresent, shipped_window, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SdlRendererPresent, render_size_window, true)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
