// Every canvas of the game, loaded once at start-up and kept by name for the rest of the run.
#pragma once

#include "vesk/UI/UICanvas.h"
#include "vesk/stringRegistry/StringRegistry.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace Orv
{
class CanvasRegistry
{
public:
    CanvasRegistry() = default;
    CanvasRegistry(const CanvasRegistry&) = delete;
    CanvasRegistry& operator=(const CanvasRegistry&) = delete;

    // Loads every regular file with the exact extension ".canvas" below aFolder. A second canvas of a name
    // already registered is reported on standard output and dropped; the first one stays. Filesystem errors and
    // the JSON library's errors of a broken canvas leave this call.
    void LoadAllCanvases(const std::string& aFolder);

    // Null when no canvas has that name. The canvas lives as long as the registry.
    UICanvas* GetCanvas(StringId aName) const;

private:
    std::unordered_map<StringId, std::unique_ptr<UICanvas>, StringIdHash> myCanvases;
};
} // namespace Orv
