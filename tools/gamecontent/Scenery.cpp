// The backdrop and weather: the three skies (first day, night, second day), drifting clouds, the rain sheet and
// its full-screen tint, the borders' cliff tile, and sample level textures of each style.
#include "ArtSet.h"
#include "LevelTextures.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace GameArt
{
namespace
{
constexpr float PI = 3.14159265f;

struct SkyColors
{
    Rgba top;
    Rgba middle;
    Rgba bottom;
};

// The sky is drawn centred on the camera at a far depth, so the middle third of the picture is what shows: the
// gradient and the sun or moon sit there.
Image Sky(const char* aName, const SkyColors& aColors, float aStars, Vec2 aDisc, float aDiscRadius, Rgba aDisc1,
          Rgba aDisc2, float aClouds, Rgba aCloud)
{
    constexpr int W = 1024;
    constexpr int H = 768;
    Image image(W, H);
    const uint64_t seed = SeedOf(aName);
    Random random(aName);
    for (int y = 0; y < H; ++y)
    {
        const float v = static_cast<float>(y) / static_cast<float>(H);
        // The visible band is about v 0.33 to 0.67: stretch the gradient over it.
        const float t = std::clamp((v - 0.25f) / 0.5f, 0.0f, 1.0f);
        for (int x = 0; x < W; ++x)
        {
            const float u = static_cast<float>(x) / static_cast<float>(W);
            Rgba c = t < 0.5f ? Mix(aColors.top, aColors.middle, t * 2.0f)
                              : Mix(aColors.middle, aColors.bottom, (t - 0.5f) * 2.0f);
            // The sky is shown many times its size, so it is smooth: no dither, soft cloud edges.
            if (aClouds > 0.0f)
            {
                const float n = Fbm(seed, u * 12.0f, v * 30.0f, 3, 12, 0);
                const float cover = std::clamp((n - (1.0f - aClouds)) * 3.0f, 0.0f, 0.75f);
                c = Mix(c, aCloud, cover);
            }
            image.Set(x, y, c);
        }
    }
    // Stars: single pixels and a few crosses.
    const int stars = static_cast<int>(aStars * 900.0f);
    for (int i = 0; i < stars; ++i)
    {
        const int x = random.Int(0, W - 1);
        const int y = random.Int(0, H - 1);
        const float bright = random.Range(0.4f, 1.0f);
        const Rgba star = Mix(image.Get(x, y), Hex(0xfff8e0), bright);
        image.Set(x, y, star);
        if (bright > 0.93f)
        {
            image.Set(x - 1, y, Mix(image.Get(x - 1, y), star, 0.6f));
            image.Set(x + 1, y, Mix(image.Get(x + 1, y), star, 0.6f));
            image.Set(x, y - 1, Mix(image.Get(x, y - 1), star, 0.6f));
            image.Set(x, y + 1, Mix(image.Get(x, y + 1), star, 0.6f));
        }
    }
    if (aDiscRadius > 0.0f)
    {
        Painter painter(image);
        const Vec2 c{aDisc.x * W, aDisc.y * H};
        painter.Shade(Circle(c, aDiscRadius * 2.6f), [&](Vec2 aP, float) {
            const float d = Length(aP - c) / (aDiscRadius * 2.6f);
            return WithAlpha(aDisc1, 0.35f * (1.0f - d) * (1.0f - d));
        });
        painter.Shade(Circle(c, aDiscRadius), [&](Vec2 aP, float aDistance) {
            return Mix(aDisc2, aDisc1,
                       std::clamp(Length(aP - c) / aDiscRadius, 0.0f, 1.0f) * 0.8f +
                           0.2f * std::clamp(-aDistance, 0.0f, 1.0f));
        });
    }
    return image;
}

Image Cloud(const std::string& aName, int aWidth, int aHeight)
{
    Image image(aWidth, aHeight);
    Painter painter(image, GUTTER, GUTTER, aWidth - 2 * GUTTER, aHeight - 2 * GUTTER);
    Random random(aName);
    const float w = static_cast<float>(aWidth);
    const float h = static_cast<float>(aHeight);
    Shape cloud = Ellipse({w * 0.5f, h * 0.68f}, w * 0.42f, h * 0.16f);
    for (int i = 0; i < 6; ++i)
    {
        const float x = w * (0.18f + 0.64f * static_cast<float>(i) / 5.0f);
        const float r = h * random.Range(0.18f, 0.34f) * (1.0f - std::fabs(static_cast<float>(i) - 2.5f) * 0.12f);
        cloud = Union(cloud, Circle({x, h * 0.7f - r * 0.8f}, r));
    }
    painter.Fill(cloud, Paint{Palette::SNOW, true, Shading::Rim, 0.95f});
    return image;
}

// Rain streaks that repeat across the cell edges and fall a quarter of the cell per frame. The frames sit side by
// side, so each keeps a clear gutter left and right; from top to bottom a frame repeats over the whole cell, and
// wrapped sampling carries a streak across the edge into its next copy.
Image Rain()
{
    constexpr int CELL = 256;
    Image image(CELL * 4, CELL);
    Random random("rain");
    struct Drop
    {
        float x;
        float y;
        float length;
        float alpha;
    };
    std::vector<Drop> drops;
    for (int i = 0; i < 70; ++i)
    {
        drops.push_back({random.Range(0.0f, CELL), random.Range(0.0f, CELL), random.Range(14.0f, 30.0f),
                         random.Range(0.35f, 0.8f)});
    }
    constexpr float SLANT = 0.25f; // wind from the left
    const int inner = CELL - 2 * GUTTER;
    for (int frame = 0; frame < 4; ++frame)
    {
        const int x0 = frame * CELL + GUTTER;
        for (const Drop& drop : drops)
        {
            const float fall = static_cast<float>(frame) * CELL / 4.0f;
            for (float s = 0.0f; s < drop.length; s += 0.5f)
            {
                const float y = drop.y + fall + s;
                const float x = drop.x + (fall + s) * SLANT;
                const int px = static_cast<int>(std::fmod(x, static_cast<float>(inner)));
                const int py = static_cast<int>(std::fmod(y, static_cast<float>(CELL)));
                image.Blend(x0 + px, py, WithAlpha(Hex(0xcfe4ff), drop.alpha * (0.3f + 0.7f * s / drop.length)));
            }
        }
    }
    return image;
}

// The cliff faces that frame the play area: the inner edge (toward the level) runs close to the texture's right
// side, wandering by only a few pixels so that the drawn rock meets the walls' boxes everywhere, and the picture
// repeats seamlessly from top to bottom.
Image Border()
{
    constexpr int W = 256;
    constexpr int H = 512;
    Image image(W, H);
    const uint64_t seed = SeedOf("Sprites/Level/T_Border.png");
    for (int y = 0; y < H; ++y)
    {
        for (int x = 0; x < W; ++x)
        {
            const float u = static_cast<float>(x) / W;
            const float v = static_cast<float>(y) / H;
            // The cliff's inner edge wanders between u 0.95 and 0.99; right of it is transparent.
            const float edge = 0.97f + 0.02f * (Fbm(seed, 0.5f, v * 8.0f, 3, 0, 8) - 0.5f) * 2.0f;
            if (u > edge)
            {
                continue;
            }
            const float n = Fbm(seed + 1, u * 8.0f, v * 16.0f, 4, 8, 16);
            const float strata = std::sin((v * 10.0f + n * 2.0f) * 2.0f * PI) * 0.5f + 0.5f;
            float tone = 0.25f + 0.5f * n + 0.15f * strata + 0.35f * std::max(0.0f, u - edge + 0.12f) / 0.12f;
            Rgba c = RampTone(Palette::STONE, tone, x, y);
            if (u > edge - 0.008f)
            {
                c = Palette::INK;
            }
            else if (std::fabs(Fbm(seed + 2, u * 6.0f, v * 12.0f, 2, 6, 12) - 0.5f) < 0.006f)
            {
                c = Palette::STONE.outline;
            }
            else if (Fbm(seed + 3, u * 10.0f, v * 20.0f, 2, 10, 20) > 0.7f && u > edge - 0.2f)
            {
                c = RampTone(Palette::MOSS, tone, x, y);
            }
            // Darker toward the outer side so the frame recedes.
            image.Set(x, y, Mix(c, Hex(0x101018), std::max(0.0f, 0.55f - u * 0.8f)));
        }
    }
    return image;
}
} // namespace

void AddScenery(ArtSet& aSet)
{
    const auto sky = [&](const char* aPath, const char* aWhat, Image aImage) {
        SheetInfo info{aPath, 0, 0, 0, 0, {}, 0, "", 0.0f, aWhat};
        aSet.Add(info, std::move(aImage));
    };
    sky("Sprites/Sky/T_SkyDay1.png", "the first day sky (top of the world): blue with high haze and the sun",
        Sky("Sprites/Sky/T_SkyDay1.png", {Hex(0x2e5cb8), Hex(0x5c9ae0), Hex(0xb8e0f8)}, 0.0f, {0.64f, 0.42f}, 14.0f,
            Hex(0xfff4c0), Hex(0xffffff), 0.45f, Hex(0xffffff)));
    sky("Sprites/Sky/T_SkyNight.png", "the night sky (middle of the world): deep blue, stars and the moon",
        Sky("Sprites/Sky/T_SkyNight.png", {Hex(0x080a1e), Hex(0x141a40), Hex(0x2a2e60)}, 1.0f, {0.36f, 0.4f}, 11.0f,
            Hex(0xe8ecff), Hex(0xffffff), 0.2f, Hex(0x3a3e70)));
    sky("Sprites/Sky/T_SkyDay2.png", "the second day sky (bottom of the world): a dawn of rose and gold",
        Sky("Sprites/Sky/T_SkyDay2.png", {Hex(0x3a2c6a), Hex(0xd86a7a), Hex(0xffc878)}, 0.15f, {0.55f, 0.6f}, 18.0f,
            Hex(0xffe08a), Hex(0xfff6d0), 0.35f, Hex(0xffd8c0)));

    for (int i = 1; i <= 3; ++i)
    {
        const std::string path = "Sprites/Sky/T_Cloud" + std::to_string(i) + ".png";
        SheetInfo info{path, 0, 0, 0, 0, {}, 0, "", 4.0f, "a drifting cloud for the scrolling sprites"};
        aSet.Add(info, Cloud(path, i == 2 ? 384 : 256, 128));
    }

    SheetInfo rain{
        "Sprites/Weather/T_Rain.png",
        1024,
        256,
        256,
        256,
        CellRange(1, 4),
        0,
        "",
        600.0f / 256.0f,
        "rain streaks, 4 frames of 256: each repeats side by side and above, falling a quarter cell a frame"};
    rain.tilesX = true;
    rain.tilesY = true;
    aSet.Add(rain, Rain());
    aSet.AddClip(rain.path, "Animation", CellRange(1, 4));
    {
        Image tint(64, 64);
        for (int y = 0; y < 64; ++y)
        {
            for (int x = 0; x < 64; ++x)
            {
                const float n =
                    Fbm(SeedOf("rain tint"), static_cast<float>(x) / 16.0f, static_cast<float>(y) / 16.0f, 3, 4, 4);
                const uint8_t level = static_cast<uint8_t>(215 + 40 * n);
                tint.Set(x, y, {level, level, level, 255});
            }
        }
        aSet.Add({"Sprites/Weather/T_RainTint.png",
                  0,
                  0,
                  0,
                  0,
                  {},
                  0,
                  "",
                  0.0f,
                  "the rain's full-screen tint: a soft misty white"},
                 std::move(tint));
    }

    SheetInfo border{"Sprites/Level/T_Border.png",
                     0,
                     0,
                     0,
                     0,
                     {},
                     0,
                     "",
                     600.0f / 256.0f,
                     "the cliff that frames the play area; inner edge on the right, repeats from top to bottom"};
    border.tilesY = true;
    aSet.Add(border, Border());

    // One sample of each level texture style at common sizes (the level generator asks for its own sizes).
    const std::pair<const char*, PlatformStyle> platforms[] = {{"Grass", PlatformStyle::Grass},
                                                               {"Stone", PlatformStyle::Stone},
                                                               {"Wood", PlatformStyle::Wood},
                                                               {"Brick", PlatformStyle::Brick},
                                                               {"Cave", PlatformStyle::Cave}};
    for (const auto& [name, style] : platforms)
    {
        const std::string path = std::string("Sprites/Level/T_Platform") + name + ".png";
        SheetInfo info{path, 0, 0, 0, 0, {}, 0, "", LEVEL_UNITS_PER_PIXEL, "a sample 600 x 100 slab"};
        aSet.Add(info, PlatformTexture(600.0f, 100.0f, style, SeedOf(path)));
    }
    const std::pair<const char*, WallStyle> walls[] = {
        {"Rock", WallStyle::Rock}, {"Brick", WallStyle::Brick}, {"Cave", WallStyle::Cave}};
    for (const auto& [name, style] : walls)
    {
        const std::string path = std::string("Sprites/Level/T_Wall") + name + ".png";
        SheetInfo info{path,
                       0,
                       0,
                       0,
                       0,
                       {},
                       0,
                       "",
                       LEVEL_UNITS_PER_PIXEL,
                       "a sample 200 x 300 wall segment; repeats from top to bottom"};
        info.tilesY = true;
        aSet.Add(info, WallTexture(200.0f, 300.0f, style, SeedOf(path)));
    }
    const std::pair<const char*, BackgroundStyle> backgrounds[] = {{"Cliff", BackgroundStyle::Cliff},
                                                                   {"Cave", BackgroundStyle::Cave},
                                                                   {"Castle", BackgroundStyle::Castle},
                                                                   {"Forest", BackgroundStyle::Forest}};
    for (const auto& [name, style] : backgrounds)
    {
        const std::string path = std::string("Sprites/Level/T_Background") + name + ".png";
        SheetInfo info{
            path, 0, 0, 0, 0, {}, 0, "", LEVEL_UNITS_PER_PIXEL, "a sample 1024 x 1024 far layer; repeats both ways"};
        info.tilesX = true;
        info.tilesY = true;
        aSet.Add(info, BackgroundTexture(1024.0f, 1024.0f, style, SeedOf(path)));
    }
}
} // namespace GameArt
