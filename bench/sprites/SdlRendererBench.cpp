// The peer side of the sprite benchmark: SDL2's SDL_Renderer on its OpenGL driver with batching on, drawing the
// same scene with one SDL_RenderCopyExF per sprite (colour through SDL_SetTextureColorMod). A timed frame: move,
// clear, submit every sprite, SDL_RenderFlush and glFinish; nothing is presented. The window's buffer is linear
// 8-bit, filtering nearest, blending SDL_BLENDMODE_BLEND.
#include "SpriteScene.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace
{
// Draws frames with one window, renderer and white texture that are made once and shared by all
// sprite counts. The benchmark fetches that set, skips if it has no renderer, builds its own
// sprites, runs the warm-up frames and then times the same frame function. Sprite positions carry
// on from warm-up into the timed loop.
struct Renderer
{
    Renderer()
    {
        // SDL reads these hints when the renderer and texture are created, so they must be set
        // before those calls.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        SDL_Init(SDL_INIT_VIDEO);
        window = SDL_CreateWindow("sprites", 0, 0, SpriteBench::WIDTH, SpriteBench::HEIGHT, SDL_WINDOW_OPENGL);
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                    SpriteBench::SPRITE_SIZE, SpriteBench::SPRITE_SIZE);
        // Opaque white texels, so the colour modulation alone decides each sprite's colour.
        std::vector<uint32_t> pixels(SpriteBench::SPRITE_SIZE * SpriteBench::SPRITE_SIZE, 0xffffffffu);
        SDL_UpdateTexture(texture, nullptr, pixels.data(), SpriteBench::SPRITE_SIZE * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // Looked up once the renderer has its GL context; Frame skips the call if the pointer is
        // null.
        finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    }

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    void (*finish)() = nullptr;
};

Renderer& GetRenderer()
{
    static Renderer renderer;
    return renderer;
}

void Frame(Renderer& aRenderer, std::vector<SpriteBench::Sprite>& aSprites)
{
    SpriteBench::Move(aSprites);
    SDL_SetRenderDrawColor(aRenderer.renderer, 0, 0, 0, 255);
    SDL_RenderClear(aRenderer.renderer);
    const float size = static_cast<float>(SpriteBench::SPRITE_SIZE);
    for (const SpriteBench::Sprite& sprite : aSprites)
    {
        SDL_SetTextureColorMod(aRenderer.texture, static_cast<Uint8>(sprite.r * 255.f),
                               static_cast<Uint8>(sprite.g * 255.f), static_cast<Uint8>(sprite.b * 255.f));
        // The scene's y points up and SDL's down, and the rectangle starts at its top left corner:
        // a sprite at (100, 700) gets x 84 and y 4.
        const SDL_FRect target = {sprite.x - size * 0.5f, SpriteBench::HEIGHT - sprite.y - size * 0.5f, size, size};
        // SDL turns clockwise in degrees, hence the minus sign and the factor 180/pi. The null
        // centre means the middle of the target.
        SDL_RenderCopyExF(aRenderer.renderer, aRenderer.texture, nullptr, &target, -sprite.angle * 57.29578f, nullptr,
                          SDL_FLIP_NONE);
    }
    // Batched copies reach OpenGL only here, so the flush must come before glFinish waits for
    // them.
    SDL_RenderFlush(aRenderer.renderer);
    if (aRenderer.finish)
    {
        aRenderer.finish();
    }
}

void BM_SdlRenderer(benchmark::State& aState)
{
    Renderer& renderer = GetRenderer();
    if (renderer.renderer == nullptr)
    {
        aState.SkipWithError("no SDL_Renderer on the OpenGL driver");
        return;
    }
    std::vector<SpriteBench::Sprite> sprites = SpriteBench::MakeSprites(static_cast<size_t>(aState.range(0)));
    for (int i = 0; i < SpriteBench::WARM_UP_FRAMES; ++i)
    {
        Frame(renderer, sprites);
    }
    for (auto _ : aState)
    {
        Frame(renderer, sprites);
    }
    // The sprite count is multiplied by the iterations and divided by the time: 1000 sprites at 2
    // ms a frame give 500000 per second.
    aState.counters["sprites/s"] =
        benchmark::Counter(static_cast<double>(sprites.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SdlRenderer)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
