// The project settings file ("settings/Game.json" under the working directory), the process-wide start
// parameters it fills, the three asset folders and the lookup of data files in them.
#pragma once

#include "vesk/settings/EngineCreateParameters.h"

#include <string>
#include <string_view>

namespace Orv
{
// Reads settings/<aFileName> (".json" appended when the name has no '.') into the start parameters and the
// asset paths. False, with an assertion report and nothing changed, when the working directory or the file is
// unavailable. Broken JSON, a missing required key or a wrong type raise the JSON library's exception, with
// every value read before the failing key kept.
bool LoadSettings(const std::string& aFileName);

// The process-wide record: written by LoadSettings and the game, copied by the engine at start.
EngineCreateParameters& GetEngineCreateParameters();

// The asset folders as the settings name them, lexically normalised with '/' separators; empty until set. A
// relative folder is relative to the working directory.
const std::wstring& GetEngineAssetsPath();
const std::wstring& GetGameAssetsPath();
const std::wstring& GetCookedAssetsPath();

// The first existing file among "data/" + aPath, the game folder + aPath and the engine folder + aPath, spelled
// as it is on disk; "" when none exists. Folders never count as found, and an existing aPath itself is accepted
// last, so resolving an already resolved path gives it back.
std::string ResolveAssetPath(const std::string& aPath);
} // namespace Orv

namespace Orv::SettingsTest
{
// Default record and empty asset paths.
void Reset();
// Sets the three asset paths as LoadSettings would store them.
void SetAssetPaths(std::string_view aEngine, std::string_view aGame, std::string_view aCooked);
} // namespace Orv::SettingsTest
