// Turns a validated layout into the scene's files: one object file per object in "MainGame.leveldata" (named by
// GUIDs whose order is the creation order: the player first, then the always-updated objects, then everything
// from the top of the level down), the textures of the exact sizes of its floors, backgrounds and spike strips,
// and the route report that the replay test reads.
#pragma once

#include "LevelLayout.h"

#include <filesystem>
#include <set>
#include <string>

namespace LevelGen
{
// The scene objects of a layout, in file order (floors, walls and hazards made into objects).
std::vector<SceneItem> SceneItems(const Layout& aLayout);

// The texture paths the objects name that the level must generate itself (all others come from the art set).
struct TextureRequest
{
    std::string path;
    std::string kind; // "platform", "background" or "spikes"
    std::string style;
    float width = 0.0f;
    float height = 0.0f;
};
std::vector<TextureRequest> TextureRequests(const std::vector<SceneItem>& aItems);

// Every texture path named by the objects, as the pictures are named while the level is planned (".png").
std::set<std::string> TexturePaths(const std::vector<SceneItem>& aItems);

// Writes "MainGame.kvs" and "MainGame.leveldata/" into aGameFolder (through a temporary folder renamed into
// place) and the textures; false with a message on the first failure. Both name and write each picture as the
// file the game reads (GameArt::GameTexturePath).
bool WriteScene(const std::vector<SceneItem>& aItems, const std::filesystem::path& aGameFolder, std::string& aError);
bool WriteTextures(const std::vector<TextureRequest>& aRequests, const std::filesystem::path& aGameFolder,
                   std::string& aError);
bool WriteReport(const Layout& aLayout, const std::filesystem::path& aFile, std::string& aError);

// The object file name of the object at an index: a GUID whose last group counts up.
std::string ObjectFileName(size_t aIndex);
} // namespace LevelGen
