// Our side of the sprite benchmark: the sprite drawer on the Direct3D stand-in, one batch per frame of N moving
// sprites, plus text layout of 10 000 characters.
//
// A timed frame: move the sprites, write their instance records, clear, draw the batch (ceil(N / 1024) instanced
// draws of at most 1024 sprites each) and glFinish, so the time holds the GPU's work, not only its submission.
// Nothing is presented, as on the peers' sides. Second argument 0 draws through the sRGB view of the back buffer
// (the engine's own target), 1 through its linear view, which is the target the peers write: compare those.
#include "SpriteScene.h"

#include "vesk/drawers/SpriteDrawer.h"
#include "vesk/engine/Engine.h"
#include "vesk/graphics/DX11.h"
#include "vesk/graphics/GraphicsEngine.h"
#include "vesk/graphics/GraphicsStateStack.h"
#include "vesk/graphics/RenderTarget.h"
#include "vesk/loaders/Texture.h"
#include "vesk/loaders/TextureManager.h"
#include "vesk/settings/Settings.h"
#include "vesk/text/FontAtlasBuilder.h"
#include "vesk/text/TextLayout.h"

#include "D3D11/D3D11TestSeams.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>

namespace
{
using namespace Orv;

// A windowless engine with a device on a hidden window of the benchmark's size, made once.
struct Renderer
{
    Renderer()
    {
        SettingsTest::SetAssetPaths(ORV_GENERATED_DIR "/engine", ORV_GENERATED_DIR "/game",
                                    ORV_GENERATED_DIR "/cooked");
        GetEngineCreateParameters().myRenderSize = {SpriteBench::WIDTH, SpriteBench::HEIGHT};
        Engine* engine = Engine::CreateForTesting();
        window = D3D11Test::CreateTestWindow(SpriteBench::WIDTH, SpriteBench::HEIGHT);
        dx11.Init(window);
        engine->SetTextureManagerForTesting(&textures);
        engine->SetGraphicsEngineForTesting(&graphics);
        graphics.Init();
        textures.Init();

        std::vector<uint32_t> pixels(SpriteBench::SPRITE_SIZE * SpriteBench::SPRITE_SIZE, 0xffffffffu);
        D3D11_TEXTURE2D_DESC desc = {};
        desc.Width = desc.Height = SpriteBench::SPRITE_SIZE;
        desc.MipLevels = desc.ArraySize = 1;
        desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
        desc.SampleDesc.Count = 1;
        desc.BindFlags = D3D11_BIND_SHADER_RESOURCE;
        const D3D11_SUBRESOURCE_DATA data = {pixels.data(), SpriteBench::SPRITE_SIZE * 4, 0};
        ID3D11Texture2D* texture2D = nullptr;
        ID3D11ShaderResourceView* view = nullptr;
        DX11::Device->CreateTexture2D(&desc, &data, &texture2D);
        DX11::Device->CreateShaderResourceView(texture2D, nullptr, &view);
        texture.SetShaderResourceView(view);
        view->Release();
        texture2D->Release();
        shared.myColorTexture = &texture;
    }

    HWND window = nullptr;
    DX11 dx11;
    TextureManager textures;
    GraphicsEngine graphics;
    Texture texture;
    SpriteSharedData shared;
};

Renderer& GetRenderer()
{
    static Renderer renderer;
    return renderer;
}

void Frame(Renderer& aRenderer, std::vector<SpriteBench::Sprite>& aSprites,
           std::vector<Sprite2DInstanceData>& aInstances, bool aLinearTarget)
{
    SpriteBench::Move(aSprites);
    for (size_t i = 0; i < aSprites.size(); ++i)
    {
        const SpriteBench::Sprite& sprite = aSprites[i];
        Sprite2DInstanceData& instance = aInstances[i];
        instance.myPosition = {sprite.x, sprite.y};
        instance.myRotation = sprite.angle;
        instance.myColor = {sprite.r, sprite.g, sprite.b, 1.f};
    }
    aRenderer.dx11.BeginFrame({0.f, 0.f, 0.f, 1.f});
    aRenderer.graphics.GetGraphicsStateStack().BeginFrame();
    // What the peers draw with: no depth test (they have no depth buffer, and the default "less" test would keep
    // only the first sprite on each pixel), nearest filtering (their default), alpha blending (the default here).
    GraphicsStateStack& states = aRenderer.graphics.GetGraphicsStateStack();
    states.SetDepthStencilState(DepthStencilState::Off);
    states.SetSamplerState(SamplerFilter::Point, SamplerAddressMode::Clamp);
    if (aLinearTarget)
    {
        // The buffer's own format: no sRGB encode, as SDL_Renderer writes.
        DX11::LinearBackBuffer->SetAsActiveTarget(nullptr);
    }
    {
        SpriteBatchScope scope;
        aRenderer.graphics.GetSpriteDrawer().BeginBatch(scope, aRenderer.shared);
        scope.Draw(aInstances.data(), aInstances.size());
    }
    glFinish();
}

void BM_OurSpriteDrawer(benchmark::State& aState)
{
    Renderer& renderer = GetRenderer();
    std::vector<SpriteBench::Sprite> sprites = SpriteBench::MakeSprites(static_cast<size_t>(aState.range(0)));
    std::vector<Sprite2DInstanceData> instances(sprites.size());
    for (Sprite2DInstanceData& instance : instances)
    {
        instance.mySize = {static_cast<float>(SpriteBench::SPRITE_SIZE), static_cast<float>(SpriteBench::SPRITE_SIZE)};
    }
    for (int i = 0; i < SpriteBench::WARM_UP_FRAMES; ++i)
    {
        Frame(renderer, sprites, instances, aState.range(1) != 0);
    }
    for (auto _ : aState)
    {
        Frame(renderer, sprites, instances, aState.range(1) != 0);
    }
    aState.counters["sprites/s"] =
        benchmark::Counter(static_cast<double>(sprites.size()), benchmark::Counter::kIsIterationInvariantRate);
}
// Second argument 1: into the linear view of the back buffer.
BENCHMARK(BM_OurSpriteDrawer)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_TextLayout10000Characters(benchmark::State& aState)
{
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    auto font = std::make_unique<InternalTextAndFontData>();
    FontAtlasBuilder::Build(library, ORV_GENERATED_DIR "/engine/Text/arial.ttf", 20, 0, *font);
    std::string text;
    for (int i = 0; i < 10000; ++i)
    {
        text.push_back(i % 61 == 60 ? '\n' : static_cast<char>('a' + i % 26));
    }
    for (auto _ : aState)
    {
        benchmark::DoNotOptimize(TextLayout::MeasureWidth(*font, text, 1.f));
        TextLayout::GlyphQuads quads;
        for (size_t at = 0; at < text.size(); at += TextLayout::MAX_GLYPHS)
        {
            benchmark::DoNotOptimize(
                TextLayout::PlaceGlyphs(*font, std::string_view(text).substr(at), 1.f, 0.f, quads));
        }
    }
    FT_Done_FreeType(library);
}
BENCHMARK(BM_TextLayout10000Characters)->Unit(benchmark::kMicrosecond);
} // namespace
