// Object definitions: the parts of the input (cut at NUL bytes) are ".kvo" files below the game assets folder,
// some in a subfolder, and a scene object then takes its combined properties from them.
#include "FuzzSupport.h"

#include "vesk/scene/Scene.h"
#include "vesk/scene/SceneObjectDefinition.h"
#include "vesk/settings/Settings.h"
#include "vesk/stringRegistry/StringRegistry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::string assets = Orv::Fuzz::ScratchFolder().string();
    Orv::SettingsTest::SetAssetPaths(assets, assets, assets);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    static const char* const NAMES[] = {"Player.kvo", "Objects/Spike.kvo", "Objects/Sub/Player.kvo", "Gate.KVO"};
    Orv::Fuzz::ClearScratchFolder();
    size_t index = 0;
    for (const std::string_view part : Orv::Fuzz::SplitAtNul(aData, aSize, 4))
    {
        Orv::Fuzz::WriteScratchFile(NAMES[index++], part);
    }
    Orv::Fuzz::ReadAllowingDocumentedErrors([] {
        Orv::SceneObjectDefinitionManager definitions;
        definitions.LoadDefinitions(Orv::Fuzz::ScratchFolder().string());
        Orv::SceneObject object;
        object.definition = Orv::StringRegistry::RegisterOrGetString("Player");
        std::vector<Orv::ScenePropertyDefinition> combined;
        object.CalculateCombinedPropertySet(definitions, combined);
    });
    return 0;
}
