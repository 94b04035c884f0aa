// Object definitions: the ".kvo" files anywhere under the game assets folder, each a named list of typed
// properties with defaults, flags, a group and a help text. A definition's name is its file's stem.
#pragma once

#include "vesk/scene/PropertyType.h"
#include "vesk/stringRegistry/StringRegistry.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Orv
{
struct SceneObjectDefinition
{
    // Reads the file aPath (relative to the game assets folder) into this definition. Broken or mistyped content
    // throws the JSON library's exception; a property of an unknown type is dropped.
    void Load(const char* aPath);

    std::string path;
    StringId name;
    StringId parent;
    std::vector<ScenePropertyDefinition> properties;
};

class SceneObjectDefinitionManager
{
public:
    // Loads every ".kvo" file below aFolder. Of several files with one stem the first met stays and the others
    // are reported on standard output. Folders are listed in name order, so the first met is the same on every
    // file system. Errors of the walk raise std::filesystem::filesystem_error, errors of a file the JSON
    // library's exceptions. A cycle of "parent-object-definition" among the loaded files is reported once on
    // standard output (parents are kept, never followed, so it changes nothing else).
    void LoadDefinitions(std::string_view aFolder);

    // The definition of that name, or null (also for a null name).
    const SceneObjectDefinition* GetDefinition(StringId aName) const;

    size_t GetDefinitionCount() const { return myDefinitions.size(); }

private:
    void ReportParentCycles() const;
    void LoadFolder(const std::filesystem::path& aFolder, const std::filesystem::path& aAssetsFolder);

    std::unordered_map<StringId, std::unique_ptr<SceneObjectDefinition>, StringIdHash> myDefinitions;
};
} // namespace Orv
