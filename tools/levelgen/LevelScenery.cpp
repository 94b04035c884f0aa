// Flyer placement and the level's scenery; see LevelScenery.h.
#include "LevelScenery.h"

#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <limits>

using nlohmann::json;

namespace LevelGen
{
namespace
{
// Art is drawn at 2 world units per pixel.
constexpr float UNITS_PER_PIXEL = 2.0f;
// Depths: far to near. Props stand behind the characters, backgrounds further back, clouds near the sky.
constexpr float PROP_Z = 20.0f;
constexpr float HANGING_Z = 15.0f;
constexpr float BACKGROUND_Z = 300.0f;
constexpr float SIDE_BACKGROUND_Z = 200.0f;
constexpr float HAZE_Z = 190.0f;
constexpr float CLOUD_Z = 1800.0f;
constexpr float SKY_Z = 2700.0f;
// Room kept between a flyer's patrol and the player's path, and between it and the level.
constexpr float FLYER_PATH_CLEARANCE = 70.0f;
constexpr float FLYER_LEVEL_CLEARANCE = 30.0f;

const Zone ZONES[] = {
    {"Meadow", 30000.0f, "Grass", nullptr},
    {"Rain", 15000.0f, "Stone", "Cliff"},
    {"NightWood", 0.0f, "Wood", "Forest"},
    {"Cave", -15000.0f, "Cave", "Cave"},
    {"Castle", -std::numeric_limits<float>::infinity(), "Brick", "Castle"},
};

struct Prop
{
    const char* texture;
    int width; // pixels
    int height;
    int baseline; // pixels from the bottom up to where it stands
    bool hangs;   // hangs below a slab (its top edge is the slab's underside)
};

const Prop MEADOW_PROPS[] = {{"Sprites/Decor/T_Tree.png", 160, 224, 4, false},
                             {"Sprites/Decor/T_Bush.png", 96, 64, 3, false},
                             {"Sprites/Decor/T_GrassTuft.png", 48, 32, 2, false},
                             {"Sprites/Decor/T_Mushroom.png", 40, 40, 2, false},
                             {"Sprites/Decor/T_PineTree.png", 128, 256, 4, false}};
const Prop RAIN_PROPS[] = {{"Sprites/Decor/T_Rock.png", 80, 56, 3, false},
                           {"Sprites/Decor/T_GrassTuft.png", 48, 32, 2, false},
                           {"Sprites/Decor/T_Vines.png", 48, 160, 0, true},
                           {"Sprites/Decor/T_Bush.png", 96, 64, 3, false}};
const Prop NIGHT_PROPS[] = {{"Sprites/Decor/T_PineTree.png", 128, 256, 4, false},
                            {"Sprites/Decor/T_Mushroom.png", 40, 40, 2, false},
                            {"Sprites/Decor/T_Crate.png", 56, 56, 2, false},
                            {"Sprites/Decor/T_Signpost.png", 64, 80, 3, false}};
const Prop CAVE_PROPS[] = {{"Sprites/Decor/T_Crystals.png", 64, 64, 3, false},
                           {"Sprites/Decor/T_Rock.png", 80, 56, 3, false},
                           {"Sprites/Decor/T_Stalactite.png", 48, 112, 0, true}};
const Prop CASTLE_PROPS[] = {{"Sprites/Decor/T_Crate.png", 56, 56, 2, false},
                             {"Sprites/Decor/T_Banner.png", 48, 128, 0, true}};

template <size_t N> std::vector<Prop> List(const Prop (&aProps)[N])
{
    return std::vector<Prop>(aProps, aProps + N);
}

std::vector<Prop> PropsOf(const Zone& aZone)
{
    const std::string name = aZone.name;
    if (name == "Meadow")
    {
        return List(MEADOW_PROPS);
    }
    if (name == "Rain")
    {
        return List(RAIN_PROPS);
    }
    if (name == "NightWood")
    {
        return List(NIGHT_PROPS);
    }
    if (name == "Cave")
    {
        return List(CAVE_PROPS);
    }
    return List(CASTLE_PROPS);
}

SceneItem SpriteItem(const std::string& aName, const std::string& aTexture, float aX, float aY, float aZ,
                     float aWidth, float aHeight)
{
    SceneItem item = MakeItem("Sprite", aName, aX, aY, aZ);
    item.properties.push_back(Property("sprite", "Sprite", SpriteValue(aTexture, aWidth, aHeight)));
    return item;
}

SceneItem Persistent(const std::string& aType, float aX, float aY, float aZ)
{
    SceneItem item = MakeItem(aType, aType, aX, aY, aZ);
    item.fixedOrder = true;
    return item;
}

SceneItem ParticleItem(const std::string& aFile, float aX, float aY, float aZ, bool aRain)
{
    SceneItem item = MakeItem("Particle", aFile.substr(aFile.find('/') + 1), aX, aY, aZ);
    item.properties.push_back(Property("ParticleName", "StringId", aFile));
    item.properties.push_back(Property("isRainParticle", "Bool", aRain));
    return item;
}

SceneItem AnimatedItem(const std::string& aName, const std::string& aSheet, float aX, float aY, float aZ,
                       int aCellWidth, int aCellHeight, int aFrames, int aFps)
{
    SceneItem item = MakeItem("AnimatedSprite", aName, aX, aY, aZ);
    item.properties.push_back(Property("SpriteSheet", "Sprite",
                                       SpriteValue(aSheet, aCellWidth * UNITS_PER_PIXEL,
                                                   aCellHeight * UNITS_PER_PIXEL)));
    item.properties.push_back(Property("CellSize", "Float2", json::array({aCellWidth, aCellHeight})));
    item.properties.push_back(Property("FrameCount", "Int", aFrames));
    item.properties.push_back(Property("FPS", "Int", aFps));
    return item;
}

std::string BackgroundTexture(const std::string& aStyle, float aWidth, float aHeight)
{
    return "Sprites/Level/Generated/T_Background" + aStyle + "_" + std::to_string(static_cast<int>(aWidth)) +
           "x" + std::to_string(static_cast<int>(aHeight)) + ".png";
}
} // namespace

const Zone& ZoneAt(float aY)
{
    for (const Zone& zone : ZONES)
    {
        if (aY > zone.bottom)
        {
            return zone;
        }
    }
    return ZONES[std::size(ZONES) - 1];
}

bool PlaceFlyers(Layout& aLayout, std::string& aError)
{
    std::vector<Rect> path;
    for (const PlannedStep& step : aLayout.steps)
    {
        for (const Sample& sample : step.outcome.samples)
        {
            path.push_back(sample.box.Grown(FLYER_PATH_CLEARANCE));
        }
        // A jump's walk to its spot and the settle after each landing cover the floor between them.
        const float low = std::min(step.walkToX, step.startX) - HALF_WIDTH;
        const float high = std::max(step.walkToX, step.startX) + HALF_WIDTH;
        path.push_back(Rect{low, step.startY - HALF_HEIGHT, high, step.startY + HALF_HEIGHT}.Grown(
            FLYER_PATH_CLEARANCE));
    }
    const World world = aLayout.MakeWorld();
    std::vector<Rect> blocked;
    for (const Rect& solid : world.solids)
    {
        blocked.push_back(solid.Grown(FLYER_LEVEL_CLEARANCE));
    }
    for (const CheckpointItem& checkpoint : aLayout.checkpoints)
    {
        blocked.push_back(checkpoint.Box().Grown(FLYER_LEVEL_CLEARANCE));
    }

    for (FlyerItem& flyer : aLayout.flyers)
    {
        const PlannedStep& step = aLayout.steps[static_cast<size_t>(flyer.step)];
        float low = step.startY;
        float high = step.startY;
        for (const Sample& sample : step.outcome.samples)
        {
            low = std::min(low, sample.box.CentreY());
            high = std::max(high, sample.box.CentreY());
        }
        const float midX = step.outcome.samples.empty() ? step.startX
                                                        : step.outcome.samples[step.outcome.samples.size() / 2]
                                                              .box.CentreX();
        const float midY = (low + high) * 0.5f;
        std::vector<Rect> nearPath;
        std::vector<Rect> nearBlocked;
        const float window = 600.0f;
        for (const Rect& box : path)
        {
            if (box.maxY > low - window && box.minY < high + window)
            {
                nearPath.push_back(box);
            }
        }
        for (const Rect& box : blocked)
        {
            if (box.maxY > low - window && box.minY < high + window)
            {
                nearBlocked.push_back(box);
            }
        }
        for (const FlyerItem& other : aLayout.flyers)
        {
            if (&other != &flyer && other.range > 0.0f && other.step >= 0 && other.y != 0.0f)
            {
                nearBlocked.push_back(other.Envelope().Grown(FLYER_LEVEL_CLEARANCE));
            }
        }
        float bestScore = std::numeric_limits<float>::infinity();
        bool found = false;
        FlyerItem best = flyer;
        for (float y = std::round(low / 25.0f) * 25.0f - 200.0f; y <= high + 200.0f; y += 25.0f)
        {
            for (float x = aLayout.innerLeft(); x <= aLayout.innerRight(); x += 25.0f)
            {
                FlyerItem candidate = flyer;
                candidate.x = x;
                candidate.y = y;
                const Rect envelope = candidate.Envelope();
                if (envelope.minX < aLayout.innerLeft() + FLYER_LEVEL_CLEARANCE ||
                    envelope.maxX > aLayout.innerRight() - FLYER_LEVEL_CLEARANCE)
                {
                    continue;
                }
                // Nearest to the middle of its move: a threat beside the path, never on it.
                const float score = std::fabs(x - midX) + std::fabs(y - midY) * 0.5f;
                if (score >= bestScore)
                {
                    continue;
                }
                const auto hits = [&](const Rect& aBox) { return aBox.Overlaps(envelope); };
                if (std::any_of(nearPath.begin(), nearPath.end(), hits) ||
                    std::any_of(nearBlocked.begin(), nearBlocked.end(), hits))
                {
                    continue;
                }
                bestScore = score;
                best = candidate;
                found = true;
            }
        }
        if (!found)
        {
            aError = step.label + ": no room for its flyer";
            return false;
        }
        flyer = best;
    }
    return true;
}

void AddScenery(Layout& aLayout)
{
    std::vector<SceneItem>& items = aLayout.items;
    const float startY = aLayout.steps.empty() ? aLayout.top : aLayout.steps.front().startY;

    // Always-updated objects: they follow the camera or hold screens, so where they start hardly matters.
    items.push_back(Persistent("PauseMenu", 0.0f, startY, 0.0f));
    items.push_back(Persistent("HardcoreOverlay", 0.0f, startY, 0.0f));
    items.push_back(Persistent("Borders", 0.0f, startY, -40.0f));
    items.push_back(Persistent("Sky", 0.0f, startY, SKY_Z));
    items.push_back(Persistent("RainForeground", -2100.0f, 29400.0f, -1.0f));

    // Zone props on each floor, away from its ends so nothing hangs over an edge.
    for (size_t i = 0; i < aLayout.platforms.size(); ++i)
    {
        const Platform& floor = aLayout.platforms[i];
        const Zone& zone = ZoneAt(floor.top);
        const std::vector<Prop> props = PropsOf(zone);
        GameArt::Random random("floor" + std::to_string(i));
        const float length = floor.right - floor.left;
        const int count = length > 900.0f ? 2 : 1;
        for (int k = 0; k < count; ++k)
        {
            const Prop& prop = props[static_cast<size_t>(random.Unit() * props.size()) % props.size()];
            const float width = prop.width * UNITS_PER_PIXEL;
            const float height = prop.height * UNITS_PER_PIXEL;
            const float room = length - width - 120.0f;
            if (room <= 0.0f)
            {
                continue;
            }
            const float slot = room / count;
            const float x = floor.left + 60.0f + width * 0.5f + slot * (k + random.Unit());
            const float y = prop.hangs ? floor.top - SLAB_THICKNESS - height * 0.5f
                                       : floor.top + height * 0.5f - prop.baseline * UNITS_PER_PIXEL;
            // Nothing grows through a floor above or hangs into one below, and no prop hides a spike strip.
            const Rect box = Rect::Centred(std::round(x), y, width, height);
            const bool blocked =
                std::any_of(aLayout.platforms.begin(), aLayout.platforms.end(),
                            [&](const Platform& aOther) { return &aOther != &floor && aOther.Box().Overlaps(box); }) ||
                std::any_of(aLayout.spikes.begin(), aLayout.spikes.end(),
                            [&](const SpikeItem& aSpikes) { return aSpikes.Box().Overlaps(box); });
            if (blocked)
            {
                continue;
            }
            items.push_back(SpriteItem(std::string(zone.name) + "Prop", prop.texture, std::round(x), y,
                                       prop.hangs ? HANGING_Z : PROP_Z, width, height));
        }
    }

    // Backgrounds: full panels in the cave and the castle, cliffs or woods at the sides higher up.
    const float panelWidth = 3400.0f;
    const float panelHeight = 2400.0f;
    // The side panels frame the shaft only (over the floors they would hide the platforms' edges); they stand
    // behind the walls, so seen in perspective they must reach past them to meet them.
    const float sideWidth = 800.0f;
    const float sideX = 1600.0f;
    // The haze bands reach past the walls on both sides and over most of a panel's height.
    const float hazeWidth = 4000.0f;
    const float hazeHeight = 1600.0f;
    // Each backdrop fades out on the side that faces the play area, so no backdrop edge reads as a wall. Where
    // the backdrop changes from one zone to the next (or starts below the open sky), a band of haze in front of
    // it hides the seam: the backdrops themselves stay whole from top to bottom, so their pictures join.
    const auto backdropAt = [&](float aY) {
        return aY > aLayout.bottom && aY < aLayout.top ? ZoneAt(aY).background : nullptr;
    };
    for (float y = aLayout.bottom + panelHeight * 0.5f; y < aLayout.top; y += panelHeight)
    {
        const char* background = backdropAt(y);
        const char* above = backdropAt(y + panelHeight);
        if ((background != nullptr || above != nullptr) &&
            (background == nullptr || above == nullptr || std::string(background) != above))
        {
            const std::string under = background != nullptr ? background : above;
            items.push_back(SpriteItem(
                "BackgroundHaze", BackgroundTexture("Haze" + under + "_FadeLeftRightTopBottom", hazeWidth, hazeHeight),
                0.0f, y + panelHeight * 0.5f, HAZE_Z, hazeWidth, hazeHeight));
        }
        if (background == nullptr)
        {
            continue;
        }
        const std::string style = background;
        if (style == "Cave" || style == "Castle")
        {
            items.push_back(SpriteItem("Background" + style,
                                       BackgroundTexture(style + "_FadeLeftRight", panelWidth, panelHeight), 0.0f, y,
                                       BACKGROUND_Z, panelWidth, panelHeight));
        }
        else
        {
            for (const float side : {-1.0f, 1.0f})
            {
                const std::string inner = side < 0.0f ? "Right" : "Left";
                items.push_back(SpriteItem("Background" + style,
                                           BackgroundTexture(style + "_Fade" + inner, sideWidth, panelHeight),
                                           side * sideX, y, SIDE_BACKGROUND_Z, sideWidth, panelHeight));
            }
        }
    }

    // Clouds drift across the sky of the upper world.
    for (int i = 0; i < 6; ++i)
    {
        GameArt::Random random("cloud" + std::to_string(i));
        const int sheet = 1 + i % 3;
        SceneItem cloud = SpriteItem("Cloud", "Sprites/Sky/T_Cloud" + std::to_string(sheet) + ".png",
                                     std::round(-4500.0f + 1800.0f * i + 400.0f * random.Unit()),
                                     std::round(aLayout.top - 1500.0f - 2400.0f * i), CLOUD_Z,
                                     (sheet == 2 ? 384.0f : 256.0f) * 4.0f, 128.0f * 4.0f);
        cloud.type = "ScrollingSprite";
        cloud.properties.push_back(Property("ScrollSpeed", "Float", -2.0f - 0.5f * (i % 3)));
        items.push_back(cloud);
    }

    // Torches on the castle walls, waterfalls down the rain cliffs.
    for (float y = -15500.0f; y > aLayout.bottom + 600.0f; y -= 1400.0f)
    {
        for (const float side : {-1.0f, 1.0f})
        {
            items.push_back(AnimatedItem("Torch", "Sprites/Objects/T_Torch.png", side * 1560.0f, y, 30.0f, 64, 128,
                                         8, 12));
        }
    }
    for (float y = 28000.0f; y > 16000.0f; y -= 3000.0f)
    {
        const float side = (static_cast<int>(y / 3000.0f) % 2 == 0) ? -1.0f : 1.0f;
        items.push_back(AnimatedItem("Waterfall", "Sprites/Objects/T_Waterfall.png", side * 1480.0f, y - 256.0f,
                                     150.0f, 128, 512, 6, 12));
    }

    // Particles by zone; the rain emitters fade with the rain band.
    for (float y = 33000.0f; y > 15000.0f; y -= 2500.0f)
    {
        items.push_back(ParticleItem("Particles/RainDrops", 0.0f, y, -5.0f, true));
    }
    for (float y = 36500.0f; y > 30500.0f; y -= 3000.0f)
    {
        items.push_back(ParticleItem("Particles/Leaves", 0.0f, y, -5.0f, false));
    }
    for (float y = 14000.0f; y > 500.0f; y -= 3000.0f)
    {
        items.push_back(ParticleItem("Particles/Fireflies", 0.0f, y, 10.0f, false));
    }
    for (float y = -1000.0f; y > -15000.0f; y -= 3500.0f)
    {
        items.push_back(ParticleItem("Particles/Mist", 0.0f, y, 10.0f, false));
    }
    for (float y = -16000.0f; y > aLayout.bottom + 500.0f; y -= 2500.0f)
    {
        items.push_back(ParticleItem("Particles/Embers", 0.0f, y, 10.0f, false));
    }
}
} // namespace LevelGen
