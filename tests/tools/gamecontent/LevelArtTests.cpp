// The level's art against what the player meets: the heroine's standing figure fills her box, the borders' drawn
// rock meets the walls' faces as the game camera sees them, the backdrops are darker and flatter than the floors in
// front of them and fade out at the edges they are asked to, and a band of haze hides the seam between two of them.
#include "ArtSet.h"
#include "LevelTextures.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

namespace
{
// The pictures of one drawing module, found by path without the extension (the file format is the writer's).
const GameArt::Image* FindPicture(const GameArt::ArtSet& aSet, const std::string& aStem)
{
    for (const GameArt::Asset& asset : aSet.GetAssets())
    {
        if (asset.info.path.substr(0, asset.info.path.rfind('.')) == aStem)
        {
            return &asset.image;
        }
    }
    return nullptr;
}

nlohmann::json ReadContent(const std::string& aPath)
{
    std::ifstream file(std::string(ORV_SOURCE_DIR) + "/content/" + aPath);
    return nlohmann::json::parse(file);
}

float PropertyValue(const nlohmann::json& aDefinition, const std::string& aName)
{
    for (const nlohmann::json& property : aDefinition.at("properties"))
    {
        if (property.at("name") == aName)
        {
            return property.at("value").get<float>();
        }
    }
    ADD_FAILURE() << "no property " << aName;
    return 0.0f;
}

struct Bounds
{
    int minX = 1 << 30;
    int minY = 1 << 30;
    int maxX = -1;
    int maxY = -1;
};

// The pixels of a region that are more than faintly drawn.
Bounds DrawnBounds(const GameArt::Image& aImage, int aX, int aY, int aWidth, int aHeight)
{
    Bounds bounds;
    for (int y = aY; y < aY + aHeight; ++y)
    {
        for (int x = aX; x < aX + aWidth; ++x)
        {
            if (aImage.Get(x, y).a > 40)
            {
                bounds.minX = std::min(bounds.minX, x - aX);
                bounds.maxX = std::max(bounds.maxX, x - aX);
                bounds.minY = std::min(bounds.minY, y - aY);
                bounds.maxY = std::max(bounds.maxY, y - aY);
            }
        }
    }
    return bounds;
}

float Luma(GameArt::Rgba aColor)
{
    return 0.2126f * aColor.r + 0.7152f * aColor.g + 0.0722f * aColor.b;
}

struct Tones
{
    float mean = 0.0f;
    float spread = 0.0f; // standard deviation of the luma
};

Tones ToneOf(const GameArt::Image& aImage)
{
    double sum = 0.0;
    double squares = 0.0;
    int count = 0;
    for (int y = 0; y < aImage.height; ++y)
    {
        for (int x = 0; x < aImage.width; ++x)
        {
            if (aImage.Get(x, y).a == 255)
            {
                const double luma = Luma(aImage.Get(x, y));
                sum += luma;
                squares += luma * luma;
                ++count;
            }
        }
    }
    const double mean = count > 0 ? sum / count : 0.0;
    return {static_cast<float>(mean), static_cast<float>(std::sqrt(std::max(0.0, squares / count - mean * mean)))};
}
} // namespace

// The player's main box is 60 x 180 about her position, its bottom on her feet; a sheet cell of 128 pixels is
// drawn 256 units wide, 2 units a pixel. Her standing frames fill it to within 3 pixels across and 5 up (the
// boots add their soles).
TEST(LevelArt, TheHeroineStandingFillsHerBox)
{
    GameArt::ArtSet set;
    GameArt::AddPlayer(set);
    for (const char* sheet : {"Sprites/Player/T_Player0", "Sprites/Player/T_Player2", "Sprites/Player/T_Player3"})
    {
        const GameArt::Image* image = FindPicture(set, sheet);
        ASSERT_NE(image, nullptr) << sheet;
        for (int cell = 0; cell < 4; ++cell)
        {
            SCOPED_TRACE(testing::Message() << sheet << " idle cell " << cell + 1);
            const Bounds drawn = DrawnBounds(*image, cell * 128, 0, 128, 128);
            const int width = drawn.maxX - drawn.minX + 1;
            const int height = drawn.maxY - drawn.minY + 1;
            EXPECT_LE(std::abs(width * 2 - 60), 6) << width << " pixels wide";
            EXPECT_LE(std::abs(height * 2 - 180), 10) << height << " pixels tall";
            // Centred on the cell, where the box is centred on her position.
            EXPECT_LE(std::abs(drawn.minX + drawn.maxX + 1 - 128), 4);
        }
    }
}

// The game camera stands 2125 in front of the play area with a horizontal field of view of 90 degrees: a point
// (x, z) shows x / (2125 + z) of the half-width from the centre. The borders' left column reaches from -Margin - 600
// to -Margin at their depth, the picture's right side innermost; the walls' faces stand at wallX - wallWidth / 2.
// At 1920 pixels across the rock's inner edge lies within 3 pixels of the walls' faces on every row.
TEST(LevelArt, TheBordersRockMeetsTheWallFacesOnScreen)
{
    GameArt::ArtSet set;
    GameArt::AddScenery(set);
    const GameArt::Image* border = FindPicture(set, "Sprites/Level/T_Border");
    ASSERT_NE(border, nullptr);
    const nlohmann::json definition = ReadContent("game/Objects/Borders.kvo");
    const float margin = PropertyValue(definition, "Margin");
    const float depth = PropertyValue(definition, "Depth");
    const nlohmann::json level = ReadContent("level/MainGame.route.json").at("level");
    const float face = level.at("wallX").get<float>() - level.at("wallWidth").get<float>() * 0.5f;
    constexpr float CAMERA_DISTANCE = 2125.0f;
    constexpr float HALF_SCREEN = 960.0f;
    const float facePixels = HALF_SCREEN * face / CAMERA_DISTANCE;
    float worst = 0.0f;
    for (int y = 0; y < border->height; ++y)
    {
        int inner = -1;
        for (int x = 0; x < border->width; ++x)
        {
            inner = border->Get(x, y).a > 0 ? x : inner;
        }
        ASSERT_GE(inner, 0) << "row " << y << " has no rock";
        const float rockX =
            margin + 600.0f * (1.0f - static_cast<float>(inner + 1) / static_cast<float>(border->width));
        const float rockPixels = HALF_SCREEN * rockX / (CAMERA_DISTANCE + depth);
        worst = std::max(worst, std::fabs(rockPixels - facePixels));
    }
    EXPECT_LE(worst, 3.0f);
}

TEST(LevelArt, BackdropsAreDarkerAndFlatterThanTheFloorsAndFadeWhereAsked)
{
    struct Pair
    {
        GameArt::BackgroundStyle backdrop;
        GameArt::PlatformStyle floor;
    };
    const Pair pairs[] = {{GameArt::BackgroundStyle::Cliff, GameArt::PlatformStyle::Stone},
                          {GameArt::BackgroundStyle::Forest, GameArt::PlatformStyle::Wood},
                          {GameArt::BackgroundStyle::Cave, GameArt::PlatformStyle::Cave},
                          {GameArt::BackgroundStyle::Castle, GameArt::PlatformStyle::Brick}};
    for (const Pair& pair : pairs)
    {
        SCOPED_TRACE(testing::Message() << "backdrop " << static_cast<int>(pair.backdrop));
        const Tones backdrop = ToneOf(GameArt::BackgroundTexture(800.0f, 800.0f, pair.backdrop, 3));
        const Tones floor = ToneOf(GameArt::PlatformTexture(800.0f, 100.0f, pair.floor, 3));
        EXPECT_LT(backdrop.mean, floor.mean * 0.8f);
        EXPECT_LT(backdrop.spread, floor.spread * 0.5f);
    }

    // A panel faded at its right side and its top: clear along those edges, drawn at the others and inside.
    GameArt::BackgroundFade fade;
    fade.right = true;
    fade.top = true;
    const GameArt::Image panel = GameArt::BackgroundTexture(800.0f, 2400.0f, GameArt::BackgroundStyle::Cliff, 3, fade);
    ASSERT_EQ(panel.width, 400);
    ASSERT_EQ(panel.height, 1200);
    EXPECT_LT(panel.Get(399, 600).a, 8);
    EXPECT_LT(panel.Get(100, 0).a, 8);
    EXPECT_EQ(panel.Get(2, 600).a, 255);
    EXPECT_EQ(panel.Get(100, 1197).a, 255);
    // The last pixels of the opposite edges, which wrapped sampling blends into the faded ones, are clear.
    EXPECT_EQ(panel.Get(0, 600).a, 0);
    EXPECT_EQ(panel.Get(1, 600).a, 0);
    EXPECT_EQ(panel.Get(100, 1199).a, 0);
    EXPECT_EQ(panel.Get(150, 600).a, 255);
    EXPECT_EQ(panel.Get(100, 450).a, 255);
    // Alpha rises steadily from the faded edge inwards.
    for (int x = 300; x < 399; ++x)
    {
        EXPECT_GE(panel.Get(x, 600).a, panel.Get(x + 1, 600).a) << x;
    }
}

// The band of haze laid over the seam between two backdrops: opaque along its middle 100 units above and below
// the seam, where the backdrops behind it meet, and clear at all four edges.
TEST(LevelArt, AHazeBandHidesTheSeamAndFadesOutAtItsEdges)
{
    GameArt::BackgroundFade fade;
    fade.left = fade.right = fade.top = fade.bottom = true;
    const GameArt::Image band = GameArt::HazeTexture(4000.0f, 1600.0f, GameArt::BackgroundStyle::Forest, fade);
    ASSERT_EQ(band.width, 2000);
    ASSERT_EQ(band.height, 800);
    // The walls stand at 1650 from the middle: 825 pixels either side of x 1000.
    for (const int x : {175, 1000, 1825})
    {
        for (int y = 350; y < 450; ++y)
        {
            ASSERT_EQ(band.Get(x, y).a, 255) << x << ", " << y;
        }
    }
    for (const int x : {0, 1000, 1999})
    {
        EXPECT_EQ(band.Get(x, 0).a, 0) << x;
        EXPECT_EQ(band.Get(x, 799).a, 0) << x;
    }
    EXPECT_EQ(band.Get(0, 400).a, 0);
    EXPECT_EQ(band.Get(1999, 400).a, 0);
}
