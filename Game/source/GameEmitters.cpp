// Emitter loading for behaviours; see GameEmitters.h.
#include "GameEmitters.h"

#include "vesk/settings/Settings.h"

#include "WinFS/AssetPath.h"

#include <cstdio>
#include <exception>
#include <filesystem>

Orv::ParticleEmitter LoadEmitter(const std::string& aPath)
{
    // Looked up the way the emitter itself resolves it, so a missing file is told apart before the emitter would
    // report it as a failed assertion.
    const std::filesystem::path path =
        WinFS::ResolveOnDisk(std::filesystem::path(Orv::GetGameAssetsPath()) / WinFS::ToGenericPath(aPath));
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
    {
        std::printf("Failed to load particle emitter %s: the file is missing\n", aPath.c_str());
        return Orv::ParticleEmitter();
    }
    try
    {
        return Orv::ParticleEmitter(aPath);
    }
    catch (const std::exception& exception)
    {
        std::printf("Failed to load particle emitter %s: %s\n", aPath.c_str(), exception.what());
        return Orv::ParticleEmitter();
    }
}
