// The settings the game ships with (content/settings/Game.json), read by the engine's own reader, for both sides
// of the present benchmark: the window and render sizes, the clear colour and the vsync choice.
#pragma once

#include "vesk/settings/EngineCreateParameters.h"
#include "vesk/settings/Settings.h"

#include <filesystem>
#include <system_error>

namespace PresentBench
{
inline constexpr int WARM_UP_FRAMES = 30;

// The settings file is found under the working directory: the benchmark steps into content/ to read it. False
// when it cannot be read (the parameters then keep their defaults).
inline bool LoadShippedSettings()
{
    std::error_code error;
    const std::filesystem::path previous = std::filesystem::current_path(error);
    std::filesystem::current_path(ORV_CONTENT_DIR, error);
    if (error)
    {
        return false;
    }
    const bool loaded = Orv::LoadSettings("Game.json");
    std::filesystem::current_path(previous, error);
    return loaded;
}

// The window's client size of a run: the shipped window size, or the shipped render size when aAtRenderSize (the
// back buffer follows the client size, so that case presents a frame as large as the one the game renders for).
inline Orv::Vector2<uint32_t> WindowSize(const Orv::EngineCreateParameters& aParameters, bool aAtRenderSize)
{
    return aAtRenderSize ? aParameters.myRenderSize : aParameters.myWindowSize;
}
} // namespace PresentBench
