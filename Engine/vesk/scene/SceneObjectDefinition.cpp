#include "vesk/scene/SceneObjectDefinition.h"

#include "WinFS/AssetPath.h"
#include "vesk/core/ReportOnce.h"
#include "vesk/scene/FolderListing.h"
#include "vesk/scene/JsonRead.h"
#include "vesk/settings/Settings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace Orv
{
namespace
{
namespace fs = std::filesystem;
using nlohmann::json;

StringId Intern(const std::string& aText)
{
    return StringRegistry::RegisterOrGetString(aText);
}

// An optional string member: absent gives null, present must be a string (null included).
StringId OptionalString(const json& aElement, const char* aKey)
{
    if (!aElement.is_object())
    {
        return StringId();
    }
    const auto it = aElement.find(aKey);
    return it != aElement.end() ? Intern(JsonRead::String(*it)) : StringId();
}
} // namespace

void SceneObjectDefinition::Load(const char* aPath)
{
    path = aPath;
    const fs::path generic(WinFS::ToGenericPath(aPath));
    name = Intern(generic.stem().string());

    // A file that cannot be read gives empty input, which the parser reports.
    std::string text;
    JsonRead::ReadTextFile(WinFS::ResolveOnDisk(fs::path(GetGameAssetsPath()) / generic), text);
    const json file = json::parse(text);

    parent = Intern(JsonRead::String(JsonRead::Member(file, "parent-object-definition")));
    for (const json& element : JsonRead::Member(file, "properties"))
    {
        ScenePropertyDefinition property;
        property.name = Intern(JsonRead::String(JsonRead::Member(element, "name")));
        property.group = OptionalString(element, "group");
        property.description = OptionalString(element, "description");
        if (JsonRead::Bool(JsonRead::Member(element, "is-dynamic")))
        {
            property.flags |= ScenePropertyFlags::Dynamic;
        }
        if (JsonRead::Bool(JsonRead::Member(element, "is-per-instance")))
        {
            property.flags |= ScenePropertyFlags::PerInstance;
        }
        property.type = GetPropertyType(Intern(JsonRead::String(JsonRead::Member(element, "type"))));
        if (property.type == nullptr)
        {
            continue;
        }
        property.value.FromJson(property.type, JsonRead::Member(element, "value"));
        properties.push_back(std::move(property));
    }
}

void SceneObjectDefinitionManager::LoadDefinitions(std::string_view aFolder)
{
    const fs::path assets = fs::weakly_canonical(fs::path(GetGameAssetsPath()));
    LoadFolder(WinFS::ResolveOnDisk(aFolder), assets);
    ReportParentCycles();
}

void SceneObjectDefinitionManager::ReportParentCycles() const
{
    for (const auto& entry : myDefinitions)
    {
        const SceneObjectDefinition* definition = entry.second.get();
        // Walks the parents until one repeats or a name has no definition.
        std::vector<const SceneObjectDefinition*> chain;
        const SceneObjectDefinition* at = definition;
        while (at != nullptr && std::find(chain.begin(), chain.end(), at) == chain.end())
        {
            chain.push_back(at);
            at = GetDefinition(at->parent);
        }
        // Each cycle once, told from its member with the smallest name, whatever the table's order.
        if (at != definition)
        {
            continue;
        }
        const bool smallest = std::all_of(chain.begin(), chain.end(), [&](const SceneObjectDefinition* aMember) {
            return std::strcmp(definition->name.GetString(), aMember->name.GetString()) <= 0;
        });
        if (!smallest)
        {
            continue;
        }
        std::string line = "Object definitions name each other as \"parent-object-definition\" in a cycle: ";
        for (const SceneObjectDefinition* member : chain)
        {
            line += std::string(member->name.GetString()) + " (" + member->path + ") -> ";
        }
        ReportOnce(line + definition->name.GetString() + "; the parents are not followed");
    }
}

void SceneObjectDefinitionManager::LoadFolder(const fs::path& aFolder, const fs::path& aAssetsFolder)
{
    for (const fs::directory_entry& entry : ListFolderInNameOrder(aFolder))
    {
        if (entry.is_regular_file() && entry.path().extension() == ".kvo")
        {
            auto definition = std::make_unique<SceneObjectDefinition>();
            const fs::path relative = fs::weakly_canonical(entry.path()).lexically_relative(aAssetsFolder);
            definition->Load(relative.string().c_str());
            const StringId name = definition->name;
            if (!myDefinitions.try_emplace(name, std::move(definition)).second)
            {
                std::printf("Multiple kvo files exist with same name. That is not allowed: %s\n", name.GetString());
            }
        }
        // Like the recursive walk it stands for: folders are entered right after they are listed, and links to
        // folders are not followed. Asked of the entry, the type comes from the listing where the file system
        // gives it (a stat of every file in the assets folder otherwise: most of the walk's time).
        if (!entry.is_symlink() && entry.is_directory())
        {
            LoadFolder(entry.path(), aAssetsFolder);
        }
    }
}

const SceneObjectDefinition* SceneObjectDefinitionManager::GetDefinition(StringId aName) const
{
    if (aName.IsEmpty())
    {
        return nullptr;
    }
    const auto it = myDefinitions.find(aName);
    return it != myDefinitions.end() ? it->second.get() : nullptr;
}
} // namespace Orv
