// The second peer of the sprite benchmark: SFML's sf::VertexArray, the same scene as six textured, coloured
// vertices per sprite, corners rotated on the CPU inside the timed frame and drawn with one draw call. SFML opens
// its GL context through an X display: without one (run it under xvfb-run) the benchmark reports a skip.
#include "SpriteScene.h"

#include <SFML/Graphics.hpp>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
struct Renderer
{
    Renderer()
    {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0')
        {
            return;
        }
        window = std::make_unique<sf::RenderWindow>(sf::VideoMode(SpriteBench::WIDTH, SpriteBench::HEIGHT), "sprites",
                                                    sf::Style::None);
        window->setVerticalSyncEnabled(false);
        sf::Image image;
        image.create(SpriteBench::SPRITE_SIZE, SpriteBench::SPRITE_SIZE, sf::Color::White);
        texture.loadFromImage(image);
        // Nearest filtering, SFML's default, as on the other sides.
        texture.setSmooth(false);
        finish = reinterpret_cast<void (*)()>(sf::Context::getFunction("glFinish"));
    }

    std::unique_ptr<sf::RenderWindow> window;
    sf::Texture texture;
    void (*finish)() = nullptr;
};

Renderer& GetRenderer()
{
    static Renderer renderer;
    return renderer;
}

void Frame(Renderer& aRenderer, std::vector<SpriteBench::Sprite>& aSprites, sf::VertexArray& aVertices)
{
    SpriteBench::Move(aSprites);
    const float half = SpriteBench::SPRITE_SIZE * 0.5f;
    const float size = static_cast<float>(SpriteBench::SPRITE_SIZE);
    // Corner offsets from the centre and texture coordinates of the two triangles, y down.
    const float corners[6][2] = {{-half, -half}, {half, -half}, {-half, half},
                                 {half, -half},  {half, half},  {-half, half}};
    const float uvs[6][2] = {{0, 0}, {size, 0}, {0, size}, {size, 0}, {size, size}, {0, size}};
    for (size_t i = 0; i < aSprites.size(); ++i)
    {
        const SpriteBench::Sprite& sprite = aSprites[i];
        // Counter-clockwise on screen with y down, as on the other sides.
        const float c = std::cos(sprite.angle);
        const float s = std::sin(sprite.angle);
        const float x = sprite.x;
        const float y = SpriteBench::HEIGHT - sprite.y;
        const sf::Color color(static_cast<sf::Uint8>(sprite.r * 255.f), static_cast<sf::Uint8>(sprite.g * 255.f),
                              static_cast<sf::Uint8>(sprite.b * 255.f));
        for (int corner = 0; corner < 6; ++corner)
        {
            sf::Vertex& vertex = aVertices[i * 6 + corner];
            const float cx = corners[corner][0];
            const float cy = corners[corner][1];
            vertex.position = {x + cx * c + cy * s, y - cx * s + cy * c};
            vertex.texCoords = {uvs[corner][0], uvs[corner][1]};
            vertex.color = color;
        }
    }
    aRenderer.window->clear(sf::Color::Black);
    sf::RenderStates states(sf::BlendAlpha);
    states.texture = &aRenderer.texture;
    aRenderer.window->draw(aVertices, states);
    if (aRenderer.finish)
    {
        aRenderer.finish();
    }
}

void BM_SfmlVertexArray(benchmark::State& aState)
{
    Renderer& renderer = GetRenderer();
    if (!renderer.window)
    {
        aState.SkipWithError("no X display for SFML: run under xvfb-run");
        return;
    }
    std::vector<SpriteBench::Sprite> sprites = SpriteBench::MakeSprites(static_cast<size_t>(aState.range(0)));
    sf::VertexArray vertices(sf::Triangles, sprites.size() * 6);
    for (int i = 0; i < SpriteBench::WARM_UP_FRAMES; ++i)
    {
        Frame(renderer, sprites, vertices);
    }
    for (auto _ : aState)
    {
        Frame(renderer, sprites, vertices);
    }
    aState.counters["sprites/s"] =
        benchmark::Counter(static_cast<double>(sprites.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SfmlVertexArray)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
