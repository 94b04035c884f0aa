// Writes the level's files; see LevelWriter.h.
#include "LevelWriter.h"

#include "ArtSet.h"
#include "LevelScenery.h"
#include "LevelTextures.h"
#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <system_error>

using nlohmann::json;

namespace LevelGen
{
namespace
{
// The scene's code in the first group of its object file names.
constexpr const char* SCENE_CODE = "4d61696e";
// Floor art lies at z 5, apart from its collider tile at 0 and from the spikes' art at 2.
constexpr float PLATFORM_ART_Z = 5.0f;
// Goes into the name of the spike picture, and so into the height it is drawn at. The strip's
// objects take their height from spikes.height instead, so the two have to agree.
constexpr float SPIKE_HEIGHT = 40.0f;
// The flyer's and spitter's sprite sizes, which give their boxes (the flyer's box is half as wide and three
// quarters as tall as its sprite).
constexpr float FLYER_SPRITE_WIDTH = 320.0f;
constexpr float FLYER_SPRITE_HEIGHT = 160.0f;

// Cuts the fraction off, so 480.0 gives "480" and 479.9 gives "479". The sizes of generated
// pictures are read back from these names, so widths and heights should be whole numbers that fit
// an int.
std::string Number(float aValue)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%d", static_cast<int>(aValue));
    return text;
}

// The name is the whole order for the picture: ParseGenerated reads style and size back out of it.
// "Grass", 480 and 60 give "T_PlatformGrass_480x60.png". Floors of equal style and size share one
// name, and so one picture.
std::string PlatformTexture(const std::string& aStyle, float aWidth, float aHeight)
{
    return "Sprites/Level/Generated/T_Platform" + aStyle + "_" + Number(aWidth) + "x" + Number(aHeight) + ".png";
}

// Spikes have no style, so the size follows the kind directly: a width of 200 gives
// "T_Spikes_200x40.png".
std::string SpikeTexture(float aWidth)
{
    return "Sprites/Level/Generated/T_Spikes_" + Number(aWidth) + "x" + Number(SPIKE_HEIGHT) + ".png";
}

// Splits a texture path "Sprites/Level/Generated/T_<Kind><Style>_<w>x<h>.png" into a request.
bool ParseGenerated(const std::string& aPath, TextureRequest& aRequest)
{
    const std::string prefix = "Sprites/Level/Generated/T_";
    // With a start of 0, rfind tests the beginning of the path alone. A path outside the generated
    // set returns false here with aRequest untouched.
    if (aPath.rfind(prefix, 0) != 0)
    {
        return false;
    }
    // The 4 is the length of ".png"; a generated path must end in an extension of that length.
    const std::string rest = aPath.substr(prefix.size(), aPath.size() - prefix.size() - 4);
    // Searched from the end because a style may hold underscores itself:
    // "BackgroundHazeCliff_FadeLeft_1920x1080" splits into the name "BackgroundHazeCliff_FadeLeft"
    // and the size 1920 by 1080.
    const size_t underscore = rest.rfind('_');
    const size_t times = rest.rfind('x');
    // Without an "x" behind the last underscore there is no size to read, and the length passed to
    // substr below would wrap round.
    if (underscore == std::string::npos || times == std::string::npos || times < underscore)
    {
        return false;
    }
    const std::string name = rest.substr(0, underscore);
    // Path and size are filled in before the kind is known, so a false return further down can
    // leave aRequest half filled. Callers must drop it then.
    aRequest.path = aPath;
    aRequest.width = std::stof(rest.substr(underscore + 1, times - underscore - 1));
    aRequest.height = std::stof(rest.substr(times + 1));
    // What follows the kind is the style: "PlatformGrass" gives "platform" and "Grass", while
    // "Spikes" leaves the style empty. No kind is the start of another, so their order here is
    // free.
    for (const char* kind : {"Platform", "Background", "Spikes"})
    {
        const std::string k = kind;
        if (name.rfind(k, 0) == 0)
        {
            aRequest.kind = k == "Platform" ? "platform" : k == "Background" ? "background" : "spikes";
            aRequest.style = name.substr(k.size());
            return true;
        }
    }
    return false;
}
} // namespace

// The index is written as twelve hexadecimal digits with leading zeros, so the names sort as text
// in the order of the indexes: 9 ends in "000000000009", 10 in "00000000000a". Without the
// padding, 16 ("10") would sort before 2.
std::string ObjectFileName(size_t aIndex)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%s-0000-4000-8000-%012zx", SCENE_CODE, aIndex);
    return text;
}

std::vector<SceneItem> SceneItems(const Layout& aLayout)
{
    // Starts from a copy of the layout's own items and appends the objects made from floors, walls
    // and hazards. The order of appending still counts after the sort, for objects at equal
    // height.
    std::vector<SceneItem> items = aLayout.items;
    for (size_t i = 0; i < aLayout.platforms.size(); ++i)
    {
        const Platform& floor = aLayout.platforms[i];
        const float width = floor.right - floor.left;
        const float x = (floor.left + floor.right) * 0.5f;
        // Objects are placed by their centre, while a floor is given by its upper edge, so the
        // centre lies half a slab lower. A floor from 100 to 500 gets x 300 and width 400.
        const float y = floor.top - SLAB_THICKNESS * 0.5f;
        // A style set on the floor wins; otherwise the zone at the height of its top decides.
        const std::string style = floor.style.empty() ? ZoneAt(floor.top).platformStyle : floor.style;
        // A floor without an anchor is named by its index, so the eighth becomes "Floor7" and its
        // picture "Floor7Art".
        const std::string name = floor.anchor.empty() ? "Floor" + std::to_string(i) : floor.anchor;
        SceneItem tile = MakeItem("SpriteCollider", name, x, y, 0.0f);
        // The property is "Sprite" on a collider, "sprite" on a drawn sprite and "SpikeSprite" on
        // spikes. Overrides are checked against the names in the object definitions, so these
        // spellings cannot be unified here.
        tile.properties.push_back(
            Property("Sprite", "Sprite", SpriteValue("Sprites/Debug/T_Collision.png", width, SLAB_THICKNESS)));
        items.push_back(tile);
        SceneItem art = MakeItem("Sprite", name + "Art", x, y, PLATFORM_ART_Z);
        art.properties.push_back(
            Property("sprite", "Sprite", SpriteValue(PlatformTexture(style, width, SLAB_THICKNESS), width,
                                                     SLAB_THICKNESS)));
        items.push_back(art);
    }
    for (const Rect& wall : aLayout.walls)
    {
        // The side comes from the sign of the centre; a wall centred exactly on 0 would be named
        // "WallRight". Walls get a collider here but no art object.
        SceneItem tile = MakeItem("SpriteCollider", wall.CentreX() < 0.0f ? "WallLeft" : "WallRight", wall.CentreX(),
                              wall.CentreY(), 0.0f);
        tile.properties.push_back(Property(
            "Sprite", "Sprite",
            SpriteValue("Sprites/Debug/T_Collision.png", wall.maxX - wall.minX, wall.maxY - wall.minY)));
        items.push_back(tile);
    }
    for (const CheckpointItem& checkpoint : aLayout.checkpoints)
    {
        SceneItem item = MakeItem("Checkpoint", "Checkpoint", checkpoint.x, checkpoint.y, 1.0f);
        // A levelPosition of 0 stands for no level start and writes no override, just as a false
        // hardcore flag does below.
        if (checkpoint.levelPosition != 0)
        {
            item.properties.push_back(Property("LevelPosition", "Int", checkpoint.levelPosition));
        }
        if (checkpoint.hardcore)
        {
            item.properties.push_back(Property("HardcoreCheckpoint", "Bool", true));
        }
        items.push_back(item);
    }
    for (const SpikeItem& spikes : aLayout.spikes)
    {
        // Unlike a floor, a strip stands on the height it is given, so its centre lies above: top
        // 1000 and height 40 give y 1020.
        const float y = spikes.top + spikes.height * 0.5f;
        SceneItem item = MakeItem("Spikes", "Spikes", spikes.x, y, 0.0f);
        item.properties.push_back(Property(
            "SpikeSprite", "Sprite", SpriteValue("Sprites/Debug/T_Trigger.png", spikes.width, spikes.height)));
        items.push_back(item);
        // Spikes draw nothing themselves: their art is a sprite of the same size.
        SceneItem art = MakeItem("Sprite", "SpikesArt", spikes.x, y, 2.0f);
        art.properties.push_back(
            Property("sprite", "Sprite", SpriteValue(SpikeTexture(spikes.width), spikes.width, spikes.height)));
        items.push_back(art);
    }
    for (const FlyerItem& flyer : aLayout.flyers)
    {
        SceneItem item = MakeItem("Flyer", "Flyer", flyer.x, flyer.y, 0.0f);
        item.properties.push_back(Property("Range", "Float", flyer.range));
        item.properties.push_back(Property("FlySpeed", "Float", flyer.speed));
        item.properties.push_back(Property("Right Direction", "Bool", flyer.right));
        // At this size the flyer's box comes to 160 by 120.
        item.properties.push_back(Property(
            "sprite", "Sprite",
            SpriteValue("Sprites/Enemies/T_Flyer.png", FLYER_SPRITE_WIDTH, FLYER_SPRITE_HEIGHT)));
        items.push_back(item);
    }
    for (const SpitterItem& spitter : aLayout.spitters)
    {
        SceneItem item = MakeItem("Spitter", "Spitter", spitter.x, spitter.y, 0.0f);
        item.properties.push_back(Property("IsRight", "Bool", spitter.right));
        // The x offset points the way the spitter faces, so its sign must change together with
        // IsRight.
        item.properties.push_back(
            Property("VicinityPosition", "Float3", json::array({spitter.right ? 600.0f : -600.0f, 0.0f, 0.0f})));
        item.properties.push_back(Property("ProjectileSpeed", "Float", spitter.speed));
        items.push_back(item);
    }

    // The player and the always-updated objects first (the player must come before anything that empties a
    // collider the player still has to find in the same frame), then from the top of the level down.
    std::stable_sort(items.begin(), items.end(), [](const SceneItem& aLeft, const SceneItem& aRight) {
        if (aLeft.fixedOrder != aRight.fixedOrder)
        {
            return aLeft.fixedOrder;
        }
        // Two fixed objects compare as equal whatever their heights, so the stable sort leaves
        // them in the order they have in the layout's items.
        if (aLeft.fixedOrder)
        {
            return false;
        }
        // Strictly greater, as a sort needs: objects at equal height count as equal and keep their
        // order of appending, so a floor's collider stays ahead of its art.
        return aLeft.y > aRight.y;
    });
    return items;
}

// The set drops repeated paths and sorts the rest, so a picture shared by many objects is
// requested once and the requests come in the same order on each run.
std::set<std::string> TexturePaths(const std::vector<SceneItem>& aItems)
{
    std::set<std::string> paths;
    for (const SceneItem& item : aItems)
    {
        for (const json& property : item.properties)
        {
            if (property.value("type", "") == "Sprite")
            {
                for (const json& texture : property["value"]["textures"])
                {
                    paths.insert(texture.get<std::string>());
                }
            }
        }
    }
    return paths;
}

std::vector<TextureRequest> TextureRequests(const std::vector<SceneItem>& aItems)
{
    std::vector<TextureRequest> requests;
    for (const std::string& path : TexturePaths(aItems))
    {
        // A fresh request for each path, so nothing from a half-parsed name carries over.
        TextureRequest request;
        if (ParseGenerated(path, request))
        {
            requests.push_back(request);
        }
    }
    return requests;
}

namespace
{
// The properties as the scene file holds them: sprites name the files the game reads.
json GameProperties(const json& aProperties)
{
    // Works on a copy: the caller's items must keep their planned ".png" names, because
    // TextureRequests parses those.
    json properties = aProperties;
    for (json& property : properties)
    {
        if (property.value("type", "") == "Sprite")
        {
            for (json& texture : property["value"]["textures"])
            {
                texture = GameArt::GameTexturePath(texture.get<std::string>());
            }
        }
    }
    return properties;
}
} // namespace

// An object's file name comes from its position in aItems alone, so the list must be passed in the
// order SceneItems returns. Until the swap near the end, a failure leaves the existing scene
// folder as it was.
bool WriteScene(const std::vector<SceneItem>& aItems, const std::filesystem::path& aGameFolder, std::string& aError)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder = aGameFolder / "MainGame.leveldata";
    const fs::path temporary = aGameFolder / "MainGame.leveldata.tmp";
    // Clears what an interrupted run may have left; otherwise its object files with higher indexes
    // would move into the new scene.
    fs::remove_all(temporary, error);
    fs::create_directories(temporary, error);
    if (error)
    {
        aError = "cannot create " + temporary.string() + ": " + error.message();
        return false;
    }
    for (size_t i = 0; i < aItems.size(); ++i)
    {
        const SceneItem& item = aItems[i];
        const json object = {{"name", item.name},
                             {"object-definition", item.type},
                             {"translation", json::array({item.x, item.y, item.z})},
                             {"rotation", json::array({0.0, 0.0, 0.0})},
                             {"scale", json::array({1.0, 1.0, 1.0})},
                             {"properties", GameProperties(item.properties)}};
        std::ofstream file(temporary / ObjectFileName(i), std::ios::binary);
        file << object.dump(4) << '\n';
        // A file that could not be opened also ends up here, since writing to a failed stream does
        // nothing and keeps the failure set.
        if (!file)
        {
            aError = "cannot write the object file of " + item.name;
            return false;
        }
    }
    // The old folder has to go first, because a folder cannot be renamed onto one that still has
    // files. If the removal falls short, the rename reports it.
    fs::remove_all(folder, error);
    fs::rename(temporary, folder, error);
    if (error)
    {
        aError = "cannot move the scene folder into place: " + error.message();
        return false;
    }
    // Holds an empty JSON object, and is written once the scene folder is in place.
    if (!GameArt::WriteBytes(aGameFolder / "MainGame.kvs", {'{', '}', '\n'}))
    {
        aError = "cannot write MainGame.kvs";
        return false;
    }
    return true;
}

bool WriteTextures(const std::vector<TextureRequest>& aRequests, const std::filesystem::path& aGameFolder,
                   std::string& aError)
{
    using namespace GameArt;
    // The keys are the style texts as they appear in picture names. A new style needs its entry
    // here, or its request ends in the error below.
    const std::map<std::string, PlatformStyle> platformStyles = {{"Grass", PlatformStyle::Grass},
                                                                 {"Stone", PlatformStyle::Stone},
                                                                 {"Wood", PlatformStyle::Wood},
                                                                 {"Brick", PlatformStyle::Brick},
                                                                 {"Cave", PlatformStyle::Cave}};
    const std::map<std::string, BackgroundStyle> backgroundStyles = {{"Cliff", BackgroundStyle::Cliff},
                                                                     {"Cave", BackgroundStyle::Cave},
                                                                     {"Castle", BackgroundStyle::Castle},
                                                                     {"Forest", BackgroundStyle::Forest}};
    for (const TextureRequest& request : aRequests)
    {
        // The same path conversion as in GameProperties, so the scene names exactly the file
        // written here.
        const std::filesystem::path file = aGameFolder / GameTexturePath(request.path);
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        // Seeded by the picture's name, so the art does not depend on the file it is written to.
        const uint64_t seed = GameArt::SeedOf(request.path);
        bool written = false;
        if (request.kind == "platform" && platformStyles.count(request.style))
        {
            written = MakePlatformTexture(file, request.width, request.height, platformStyles.at(request.style), seed);
        }
        else if (request.kind == "background")
        {
            // "[Haze]<Style>[_Fade<edges>]": a backdrop, or the band of its haze, with the named edges faded out.
            const std::string name = request.style.substr(0, request.style.find('_'));
            // For "HazeCliff_FadeLeftTop" the name is "HazeCliff", so haze is true, the style is
            // "Cliff" and the edges are "LeftTop", which sets left and top.
            const bool haze = name.rfind("Haze", 0) == 0;
            const std::string style = haze ? name.substr(4) : name;
            const size_t fadeAt = request.style.find("_Fade");
            // The 5 skips "_Fade" itself. Without that part the edges are empty and no side fades.
            const std::string edges = fadeAt == std::string::npos ? "" : request.style.substr(fadeAt + 5);
            BackgroundFade fade;
            fade.left = edges.find("Left") != std::string::npos;
            fade.right = edges.find("Right") != std::string::npos;
            fade.top = edges.find("Top") != std::string::npos;
            fade.bottom = edges.find("Bottom") != std::string::npos;
            if (backgroundStyles.count(style))
            {
                written = haze ? MakeHazeTexture(file, request.width, request.height, backgroundStyles.at(style), fade)
                               : MakeBackgroundTexture(file, request.width, request.height, backgroundStyles.at(style),
                                                       seed, fade);
            }
        }
        else if (request.kind == "spikes")
        {
            written = MakeSpikeTexture(file, request.width, request.height, seed);
        }
        // An unknown kind or style has left written false, so it is reported here in the same way
        // as a picture that could not be made.
        if (!written)
        {
            aError = "cannot make the texture " + request.path;
            return false;
        }
        // Comes after the check, so a failed picture does not cost the older one.
        RemoveOlderPicture(aGameFolder, request.path);
    }
    return true;
}

bool WriteReport(const Layout& aLayout, const std::filesystem::path& aFile, std::string& aError)
{
    const Tuning& t = aLayout.tuning;
    json report = {{"tuning",
                    {{"moveSpeed", t.moveSpeed},
                     {"gravityForce", t.gravity},
                     {"maxGravityForce", t.maxGravity},
                     {"minMaxJumpAngle", json::array({t.minAngle, t.maxAngle})},
                     {"minMaxJumpForce", json::array({t.minForce, t.maxForce})},
                     {"maxJumpHoldTime", t.maxHold},
                     {"jumpDiagonalForceMultiplier", t.diagonal},
                     {"deathDistance", t.deathDistance}}},
                   {"frameStep", FRAME_STEP},
                   {"steps", json::array()}};
    // The steps go out in route order with their planned moves and ends, charge times counted in
    // frames of the frameStep given above.
    for (const PlannedStep& step : aLayout.steps)
    {
        json entry = {{"label", step.label},
                      {"start", json::array({step.startX, step.startY})},
                      {"walkTo", step.walkToX},
                      {"direction", step.move.direction},
                      {"jump", step.move.jump},
                      {"chargeFrames", step.move.chargeFrames},
                      {"event", step.event},
                      {"end", json::array({step.endX, step.endY})},
                      {"knightBounce", step.outcome.knightBounce},
                      {"checkpoint", step.outcome.checkpoint >= 0}};
        // A negative index means the step has no floor. The "floor" key is then missing
        // altogether, so a reader has to test for it.
        if (step.platform >= 0)
        {
            const Platform& floor = aLayout.platforms[static_cast<size_t>(step.platform)];
            entry["floor"] = json::array({floor.left, floor.right, floor.top});
        }
        report["steps"].push_back(entry);
    }
    const std::string text = report.dump(2) + "\n";
    if (!GameArt::WriteBytes(aFile, std::vector<uint8_t>(text.begin(), text.end())))
    {
        aError = "cannot write the route report " + aFile.string();
        return false;
    }
    return true;
}
} // namespace LevelGen
