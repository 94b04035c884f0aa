// Generates the main level "MainGame.kvs" from its authored route: plans every move with the player's movement
// model, places the floors under the landings, the hazards, checkpoints, NPCs and scenery around the path,
// refuses a layout that breaks the level's rules, then writes the scene's object files, the textures of the
// exact sizes it uses and a report of the planned moves for the replay test.
//
// Usage:
//   orv_levelgen <route file> <game assets folder> --manifest <art manifest> --report <file>
//                [--definitions <folder of .kvo files>] [--npcs <NPCS.json>] [--level-colours <YLevelColors.json>]
// The player's definition ("Player.kvo" in the definitions folder) supplies the movement numbers (the route's own
// "tuning" stands in while there is none). With the definitions, every object must name a definition and every
// override a per-instance property of that name and type, and the sky's transitions must lie in the level; with
// the NPC file, every NPC id must be in it; with the level colours, their keys must span the level.
#include "ArtSet.h"
#include "LevelLayout.h"
#include "LevelScenery.h"
#include "LevelValidator.h"
#include "LevelWriter.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

using nlohmann::json;

namespace
{
bool ReadJson(const std::filesystem::path& aPath, json& aOut, std::string& aError)
{
    std::ifstream file(aPath);
    if (!file)
    {
        aError = "cannot open " + aPath.string();
        return false;
    }
    try
    {
        aOut = json::parse(file);
    }
    catch (const json::exception& aException)
    {
        aError = aPath.string() + ": " + aException.what();
        return false;
    }
    return true;
}

int Fail(const std::string& aMessage)
{
    std::printf("levelgen: %s\n", aMessage.c_str());
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    std::string manifestPath;
    std::string reportPath;
    std::string definitionsPath;
    std::string npcsPath;
    std::string coloursPath;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i)
    {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--manifest") == 0 && hasValue)
        {
            manifestPath = argv[++i];
        }
        else if (std::strcmp(argv[i], "--report") == 0 && hasValue)
        {
            reportPath = argv[++i];
        }
        else if (std::strcmp(argv[i], "--definitions") == 0 && hasValue)
        {
            definitionsPath = argv[++i];
        }
        else if (std::strcmp(argv[i], "--npcs") == 0 && hasValue)
        {
            npcsPath = argv[++i];
        }
        else if (std::strcmp(argv[i], "--level-colours") == 0 && hasValue)
        {
            coloursPath = argv[++i];
        }
        else
        {
            positional.push_back(argv[i]);
        }
    }
    if (positional.size() != 2 || manifestPath.empty() || reportPath.empty())
    {
        std::fprintf(stderr,
                     "Usage: %s <route file> <game assets folder> --manifest <art manifest> --report <file> "
                     "[--definitions <folder>] [--npcs <NPCS.json>] [--level-colours <YLevelColors.json>]\n",
                     argv[0]);
        return 1;
    }

    std::string error;
    json route;
    json manifest;
    if (!ReadJson(positional[0], route, error) || !ReadJson(manifestPath, manifest, error))
    {
        return Fail(error);
    }
    // The object definitions by type (the file stem), as the game loads them.
    std::map<std::string, json> definitions;
    if (!definitionsPath.empty() && std::filesystem::is_directory(definitionsPath))
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(definitionsPath))
        {
            if (entry.path().extension() == ".kvo")
            {
                json definition;
                if (!ReadJson(entry.path(), definition, error))
                {
                    return Fail(error);
                }
                definitions[entry.path().stem().string()] = definition;
            }
        }
    }
    const auto player = definitions.find("Player");
    const bool hasDefinition = player != definitions.end();
    const LevelGen::Tuning tuning = LevelGen::ReadTuning(route, hasDefinition ? &player->second : nullptr);
    if (!npcsPath.empty() && std::filesystem::exists(npcsPath))
    {
        json npcs;
        if (!ReadJson(npcsPath, npcs, error))
        {
            return Fail(error);
        }
        route["npcIds"] = json::array();
        for (const json& npc : npcs.value("Npcs", json::array()))
        {
            route["npcIds"].push_back(npc.value("NpcID", ""));
        }
    }

    json colours;
    const bool hasColours = !coloursPath.empty() && std::filesystem::exists(coloursPath);
    if (hasColours && !ReadJson(coloursPath, colours, error))
    {
        return Fail(error);
    }

    LevelGen::Layout layout;
    try
    {
        if (!LevelGen::BuildLayout(route, tuning, layout, error) || !LevelGen::PlaceFlyers(layout, error))
        {
            return Fail("the route cannot be laid out: " + error);
        }
    }
    catch (const json::exception& aException)
    {
        return Fail(std::string("the route file is malformed: ") + aException.what());
    }
    LevelGen::AddScenery(layout);

    std::vector<std::string> problems = LevelGen::ValidateLayout(layout);
    const std::vector<LevelGen::SceneItem> items = LevelGen::SceneItems(layout);
    // Every picture the objects name comes from the art set or is made here. The manifest names the files the
    // game reads, the plan the pictures as drawn.
    std::set<std::string> known;
    for (const json& sheet : manifest.value("sheets", json::array()))
    {
        known.insert(sheet.value("path", ""));
    }
    const std::vector<LevelGen::TextureRequest> requests = LevelGen::TextureRequests(items);
    for (const LevelGen::TextureRequest& request : requests)
    {
        known.insert(GameArt::GameTexturePath(request.path));
    }
    for (const std::string& path : LevelGen::TexturePaths(items))
    {
        if (path.rfind("Textures/", 0) != 0 && !known.count(GameArt::GameTexturePath(path)))
        {
            problems.push_back("the texture \"" + path + "\" is neither in the art manifest nor made here");
        }
    }
    if (!definitions.empty())
    {
        const std::vector<std::string> content =
            LevelGen::ValidateContent(layout, items, definitions, hasColours ? &colours : nullptr);
        problems.insert(problems.end(), content.begin(), content.end());
    }
    if (!problems.empty())
    {
        for (const std::string& problem : problems)
        {
            std::printf("levelgen: %s\n", problem.c_str());
        }
        return Fail("the layout breaks " + std::to_string(problems.size()) + " rule(s); nothing was written");
    }

    const std::filesystem::path game = positional[1];
    if (!LevelGen::WriteTextures(requests, game, error) || !LevelGen::WriteScene(items, game, error) ||
        !LevelGen::WriteReport(layout, reportPath, error))
    {
        return Fail(error);
    }
    std::printf("levelgen: %zu moves, %zu floors, %zu objects, %zu textures%s\n", layout.steps.size(),
                layout.platforms.size(), items.size(), requests.size(),
                hasDefinition ? "" : " (movement from the route's tuning: no player definition yet)");
    return 0;
}
