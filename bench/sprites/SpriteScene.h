// The scene both sides of the sprite benchmark draw: N sprites of one 32 x 32 texture in a 1280 x 720 frame,
// placed from the same seed and moved every frame the same way.
#pragma once

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace SpriteBench
{
inline constexpr int WIDTH = 1280;
inline constexpr int HEIGHT = 720;
inline constexpr int SPRITE_SIZE = 32;
inline constexpr int WARM_UP_FRAMES = 10;

struct Sprite
{
    float x, y, vx, vy, angle;
    float r, g, b;
};

inline std::vector<Sprite> MakeSprites(size_t aCount)
{
    std::mt19937 random(1);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    std::vector<Sprite> sprites(aCount);
    for (Sprite& sprite : sprites)
    {
        sprite = {unit(random) * WIDTH,
                  unit(random) * HEIGHT,
                  unit(random) * 4.f - 2.f,
                  unit(random) * 4.f - 2.f,
                  unit(random) * 6.283f,
                  unit(random),
                  unit(random),
                  unit(random)};
    }
    return sprites;
}

// One frame of movement: drift, bounce off the edges, spin.
inline void Move(std::vector<Sprite>& aSprites)
{
    for (Sprite& sprite : aSprites)
    {
        sprite.x += sprite.vx;
        sprite.y += sprite.vy;
        if (sprite.x < 0.f || sprite.x > WIDTH)
        {
            sprite.vx = -sprite.vx;
        }
        if (sprite.y < 0.f || sprite.y > HEIGHT)
        {
            sprite.vy = -sprite.vy;
        }
        sprite.angle += 0.01f;
    }
}

// Sets the headless drivers before anything opens a window, unless the caller chose others.
inline const bool HEADLESS = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
} // namespace SpriteBench
