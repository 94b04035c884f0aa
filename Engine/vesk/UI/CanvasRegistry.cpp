// Finding, loading and keeping canvases by name.
#include "vesk/UI/CanvasRegistry.h"

#include "vesk/core/StartTimings.h"
#include "vesk/settings/Settings.h"

#include <cstdio>
#include <filesystem>

namespace Orv
{
void CanvasRegistry::LoadAllCanvases(const std::string& aFolder)
{
    const std::filesystem::path assets = std::filesystem::weakly_canonical(std::filesystem::path(GetGameAssetsPath()));
    for (const std::filesystem::directory_entry& entry : std::filesystem::recursive_directory_iterator(aFolder))
    {
        // Exactly ".canvas": "Title.CANVAS" and "Title.canvas.bak" are not canvases.
        if (!entry.is_regular_file() || entry.path().extension() != ".canvas")
        {
            continue;
        }
        StartTimings::Scope timing("canvas " + entry.path().filename().string());
        auto canvas = std::make_unique<UICanvas>();
        const std::string relative =
            std::filesystem::weakly_canonical(entry.path()).lexically_relative(assets).string();
        canvas->Parse(relative.c_str());

        // Checked before priming, so a dropped canvas never leaves anything behind that points into it.
        if (myCanvases.contains(canvas->myName))
        {
            std::printf("Multiple canvas files exist with same name. That is not allowed: %s\n",
                        canvas->myName.GetString());
            continue;
        }
        canvas->Prime();
        const StringId name = canvas->myName;
        myCanvases.emplace(name, std::move(canvas));
    }
}

UICanvas* CanvasRegistry::GetCanvas(StringId aName) const
{
    const auto it = myCanvases.find(aName);
    return it != myCanvases.end() ? it->second.get() : nullptr;
}
} // namespace Orv
