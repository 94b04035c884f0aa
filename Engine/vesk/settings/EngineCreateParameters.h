// The start parameters the engine is created from: filled from the settings file, adjusted by the game, copied
// by the engine at start.
#pragma once

#include "vesk/Math/Color.h"
#include "vesk/Math/Vector.h"

#include "Win32/WinTypes.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Orv
{
// Debug feature bits, named in the settings file by the enumerator's name. Only Filewatcher has an effect.
enum class DebugFeature : uint32_t
{
    None = 0,
    Fps = 1,
    Mem = 2,
    Drawcalls = 4,
    Cpu = 8,
    FpsGraph = 16,
    Filewatcher = 32,
    OptimizeWarnings = 64,
    MemoryTrackingStackTraces = 128,
    MemoryTrackingAllAllocations = 256,
    All = 511,
};

constexpr uint32_t ToBits(DebugFeature aFeature)
{
    return static_cast<uint32_t>(aFeature);
}

// Stored and copied; nothing else reads it.
enum class MultiSampling : uint32_t
{
    Off = 0,
    Low = 1,
    Medium = 2,
    High = 3,
};

using WindowProcCallback = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

struct EngineCreateParameters
{
    // Offered every window message first; the game installs it before start.
    WindowProcCallback myWindowProcCallback;
    // Collected by the engine into its callback lists at construction; nothing sets or calls them.
    std::function<void()> mySecondCallback;
    std::function<void()> myThirdCallback;
    // Outer window size asked for at creation.
    Vector2<uint32_t> myWindowSize{1280, 720};
    // Back-buffer size; the engine replaces it with the real size after every resize.
    Vector2<uint32_t> myRenderSize{1280, 720};
    // DebugFeature bits.
    uint32_t myDebugFeatures = ToBits(DebugFeature::Fps) | ToBits(DebugFeature::Mem);
    Color myClearColor{3.0f / 255.0f, 0.6f, 176.0f / 255.0f, 1.0f};
    // In: when not null at start, the window it points to is adopted. Out: points to the engine window's handle.
    HWND* myHwnd = nullptr;
    // Out: the program's module handle, written at window creation.
    HINSTANCE myHInstance = nullptr;
    std::wstring myWindowTitle = L"Plunge";
    bool myEnableVSync = false;
    bool myStartInFullscreen = false;
    bool myStartMaximized = false;
    bool myBorderless = false;
    MultiSampling myMultiSampling = MultiSampling::Off;
};
} // namespace Orv
