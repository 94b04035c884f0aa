// Reading a scene folder: one JSON object file per scene object, named by the object's GUID.
#include "vesk/scene/FolderListing.h"
#include "vesk/scene/GuidRegistry.h"
#include "vesk/scene/JsonRead.h"
#include "vesk/scene/Scene.h"

#include "WinFS/AssetPath.h"
#include "vesk/core/Assert.h"
#include "vesk/core/ReportOnce.h"
#include "vesk/settings/Settings.h"

#include <array>
#include <filesystem>
#include <string>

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

Vector3<float> ReadVector3(const json& aValue)
{
    float values[3];
    JsonRead::FloatsStrict(aValue, values, 3);
    return {values[0], values[1], values[2]};
}

void ReadObjectFile(const fs::directory_entry& aFile, Scene& aScene)
{
    std::string text;
    const bool obj_in = JsonRead::ReadTextFile(aFile, text);
    // A folder or an unreadable file: reported, then the empty text fails as a parse error.
    ORV_ASSERT(obj_in);
    const json file = json::parse(text);

    auto object = std::make_shared<SceneObject>();
    object->name = file.value("name", std::string("unknown"));
    object->SetPath(nullptr, Intern(file.value("path", std::string())));
    if (const auto it = file.find("transform"); it != file.end())
    {
        std::array<float, 16> values;
        JsonRead::FloatsStrict(*it, values.data(), 16);
        object->SetTransformFromMatrix(Matrix4x4(values));
    }
    if (const auto it = file.find("translation"); it != file.end())
    {
        object->translation = ReadVector3(*it);
    }
    if (const auto it = file.find("rotation"); it != file.end())
    {
        object->rotation = ReadVector3(*it);
    }
    if (const auto it = file.find("scale"); it != file.end())
    {
        object->scale = ReadVector3(*it);
    }
    if (const auto it = file.find("object-definition"); it != file.end())
    {
        object->definition = Intern(JsonRead::String(*it));
    }
    if (const auto it = file.find("properties"); it != file.end())
    {
        for (const json& element : *it)
        {
            SceneProperty property;
            property.name = Intern(JsonRead::String(JsonRead::Member(element, "name")));
            property.type = GetPropertyType(Intern(JsonRead::String(JsonRead::Member(element, "type"))));
            if (property.type == nullptr)
            {
                continue;
            }
            property.value.FromJson(property.type, JsonRead::Member(element, "value"));
            object->properties.push_back(std::move(property));
        }
    }
    aScene.SetObject(GuidRegistry::GetIndex(aFile.path().filename().string().c_str()), std::move(object));
}
} // namespace

bool LoadScene(const char* aPath, Scene& aScene)
{
    // The scene path may use '\' separators; it is normalised before joining, since here '\' is no separator.
    const fs::path full = fs::path(GetGameAssetsPath()) / WinFS::ToGenericPath(aPath);
    aScene.path = aPath;
    aScene.Clear();
    aScene.name = full.stem().string();

    fs::path folder = full;
    folder.replace_extension(".leveldata");
    folder = WinFS::ResolveOnDisk(folder);
    if (!fs::exists(folder))
    {
        // The scene file itself is never read, so this is the only sign that the scene was named wrongly or its
        // objects were not copied along.
        ReportOnce("Scene " + std::string(aPath) + ": the folder " + folder.string() +
                   " with its objects is missing; the scene has no objects");
        return true;
    }

    for (const fs::directory_entry& entry : ListFolderInNameOrder(folder))
    {
        // Only extension-less names are object files; a subfolder among them fails to read.
        if (entry.path().filename().extension().empty())
        {
            ReadObjectFile(entry, aScene);
        }
    }
    return true;
}
} // namespace Orv
