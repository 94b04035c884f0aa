// A scene folder: the parts of the input (cut at NUL bytes) are its object files. Each part starts with the file
// name up to the first line break, so GUID names are fuzzed too; names that are no plain file name are skipped.
#include "FuzzSupport.h"

#include "vesk/scene/Scene.h"
#include "vesk/scene/SceneObjectDefinition.h"
#include "vesk/settings/Settings.h"

namespace
{
bool IsPlainName(std::string_view aName)
{
    if (aName.empty() || aName == "." || aName == "..")
    {
        return false;
    }
    for (const char c : aName)
    {
        if (c == '/' || c == '\\' || c == '\0')
        {
            return false;
        }
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::string assets = Orv::Fuzz::ScratchFolder().string();
    Orv::SettingsTest::SetAssetPaths(assets, assets, assets);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    Orv::Fuzz::ClearScratchFolder();
    std::filesystem::create_directories(Orv::Fuzz::ScratchFolder() / "Level.leveldata");
    for (const std::string_view part : Orv::Fuzz::SplitAtNul(aData, aSize, 16))
    {
        const size_t lineEnd = part.find('\n');
        const std::string_view name = part.substr(0, lineEnd == std::string_view::npos ? part.size() : lineEnd);
        if (IsPlainName(name) && name.size() < 200)
        {
            const std::string_view text = lineEnd == std::string_view::npos ? "" : part.substr(lineEnd + 1);
            Orv::Fuzz::WriteScratchFile(std::filesystem::path("Level.leveldata") / std::string(name), text);
        }
    }
    Orv::Fuzz::ReadAllowingDocumentedErrors([] {
        Orv::Scene scene;
        Orv::LoadScene("Level.kvs", scene);
        const Orv::SceneObjectDefinitionManager definitions;
        for (const auto& object : scene.GetObjectsInLoadOrder())
        {
            std::vector<Orv::ScenePropertyDefinition> combined;
            object->CalculateCombinedPropertySet(definitions, combined);
            (void)object->GetTransform();
        }
    });
    return 0;
}
