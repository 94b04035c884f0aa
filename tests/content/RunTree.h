// The run folder the content check reads: content/ and then the build's generated/ laid into one temporary
// folder, as ./scripts/play lays them (a generated file wins). Files are linked, not copied. The tree also
// remembers which relative paths both sources hold, since one file in both trees is a fault of its own.
#pragma once

#include "support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace ContentCheck
{
class RunTree
{
public:
    RunTree(const std::filesystem::path& aContent, const std::filesystem::path& aGenerated);

    const std::filesystem::path& GetRoot() const { return myFolder.GetPath(); }
    std::filesystem::path GetGameFolder() const { return GetRoot() / "game"; }
    std::filesystem::path GetEngineFolder() const { return GetRoot() / "engine"; }

    // Relative to the run folder, e.g. "game/Objects/Player.kvo".
    const std::set<std::string>& GetPathsInBothTrees() const { return myPathsInBoth; }

    // Whether an asset path as data names it (texture, font) resolves: game folder first, then engine, as the
    // engine's path helper looks (case as written: the game's own data never relies on case folding).
    bool ResolvesAsset(const std::string& aPath) const;
    // The file such a path names, found the same way; empty when it names none.
    std::filesystem::path FindAsset(const std::string& aPath) const;
    bool IsGameFile(const std::string& aPath) const;

    // Every file below the game folder with that extension, as paths relative to the game folder, sorted.
    std::vector<std::string> ListGameFiles(const std::string& aExtension) const;

private:
    void Lay(const std::filesystem::path& aSource, bool aRecordClashes);

    Orv::Test::TempFolder myFolder;
    std::set<std::string> myPathsInBoth;
};

// The whole file parsed; a missing or broken file fails the calling test with its path and the message.
nlohmann::json ReadJson(const std::filesystem::path& aFile);

// The file's stem: "Objects/Player.kvo" gives "Player".
std::string StemOf(const std::string& aPath);

// 8-4-4-4-12 hexadecimal digits, as the object files of a scene are named.
bool IsGuidText(const std::string& aText);

// Printable ASCII and line breaks, at most 127 characters: what the UI's text buffers and the glyph atlas hold.
bool IsShortAscii(const std::string& aText);
} // namespace ContentCheck
