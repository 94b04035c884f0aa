// Reading the project settings file, key by key, into the start parameters and the asset paths.
#include "vesk/settings/Settings.h"

#include "vesk/core/Assert.h"
#include "vesk/core/JsonNumber.h"
#include "vesk/core/ReportOnce.h"
#include "vesk/core/TextConvert.h"

#include "Win32/WorkingDirectory.h"
#include "WinFS/AssetPath.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace Orv
{
namespace
{
using json = nlohmann::json;

// The largest texture side the device makes, and so the largest back buffer.
constexpr uint32_t LARGEST_BACK_BUFFER = 16384;

struct AssetPaths
{
    std::wstring myEngine;
    std::wstring myGame;
    std::wstring myCooked;
};

// Never destroyed: the scene preload thread is detached and may read the game folder while the process exits.
AssetPaths& GetAssetPaths()
{
    static AssetPaths* const paths = new AssetPaths;
    return *paths;
}

std::wstring NormaliseAssetPath(std::string_view aPath)
{
    return ToWideString(std::filesystem::path(WinFS::ToGenericPath(aPath)).lexically_normal().string());
}

// The value under aKey, or null when the key is absent, its value is null, or aParent is no object at all.
const json* Find(const json* aParent, const char* aKey)
{
    if (aParent == nullptr || !aParent->is_object())
    {
        return nullptr;
    }
    const auto found = aParent->find(aKey);
    if (found == aParent->end() || found->is_null())
    {
        return nullptr;
    }
    return &*found;
}

// A required key: absent reads as null, which raises "type must be ..., but is null".
template <typename T> T Required(const json* aParent, const char* aKey)
{
    const json* value = Find(aParent, aKey);
    return value != nullptr ? value->get<T>() : json(nullptr).get<T>();
}

// A required number or boolean; a double beyond the float range is clamped.
float RequiredFloat(const json* aParent, const char* aKey)
{
    const json* value = Find(aParent, aKey);
    return value != nullptr ? JsonNumber::Float(*value) : json(nullptr).get<float>();
}

// One side of a size as the file writes it: any JSON number or boolean, a fraction truncated toward zero, true
// as 1. Beyond the 64-bit range it is held at the range's ends, and NaN is 0, so a side that is far too large
// or negative stays so rather than wrapping into a size that looks sound.
int64_t ReadSide(const json* aParent, const char* aKey)
{
    const json* value = Find(aParent, aKey);
    if (value == nullptr)
    {
        return json(nullptr).get<uint32_t>();
    }
    if (value->is_number_float())
    {
        const double number = std::trunc(value->get<double>());
        return std::isnan(number) ? 0 : static_cast<int64_t>(std::clamp(number, -9.2e18, 9.2e18));
    }
    if (value->is_number_unsigned())
    {
        return static_cast<int64_t>(std::min<uint64_t>(value->get<uint64_t>(), INT64_MAX));
    }
    if (value->is_number_integer())
    {
        return value->get<int64_t>();
    }
    if (value->is_boolean())
    {
        return value->get<bool>() ? 1 : 0;
    }
    // Anything else raises the library's "type must be number" error.
    return value->get<uint32_t>();
}

std::string SizeText(Vector2<uint32_t> aSize)
{
    return std::to_string(aSize.x) + " x " + std::to_string(aSize.y);
}

// The size under a "window_settings" key. A side below 1 (zero or negative, which would otherwise wrap to four
// billion), or beyond aLargest when that is not 0, is refused with one line that names the file and the key,
// and aDefault is used. A side beyond 32 bits is held at the largest 32-bit value rather than wrapped.
Vector2<uint32_t> ReadSize(const json* aSize, const char* aKey, uint32_t aLargest, Vector2<uint32_t> aDefault,
                           const std::string& aFile)
{
    const int64_t width = ReadSide(aSize, "w");
    const int64_t height = ReadSide(aSize, "h");
    const bool tooSmall = width < 1 || height < 1;
    const bool tooLarge = aLargest != 0 && (width > aLargest || height > aLargest);
    if (!tooSmall && !tooLarge)
    {
        return {static_cast<uint32_t>(std::min<int64_t>(width, UINT32_MAX)),
                static_cast<uint32_t>(std::min<int64_t>(height, UINT32_MAX))};
    }
    const std::string why = tooSmall ? "not a size (each side must be at least 1)"
                                     : "larger than the largest back buffer (" + SizeText({aLargest, aLargest}) + ")";
    ReportOnce(aFile + ": \"window_settings\".\"" + aKey + "\" " + aSize->at("w").dump() + " x " +
               aSize->at("h").dump() + " is " + why + "; using " + SizeText(aDefault));
    return aDefault;
}

// Walks a word list: each element of an array, or the single value. Every element must be a string.
template <typename Visitor> void WalkWords(const json* aValue, Visitor&& aVisit)
{
    if (aValue == nullptr)
    {
        return;
    }
    if (!aValue->is_array())
    {
        aVisit(aValue->get<std::string>());
        return;
    }
    for (const json& element : *aValue)
    {
        if (!aVisit(element.get<std::string>()))
        {
            return;
        }
    }
}

uint32_t ReadDebugFeatures(const json* aValue)
{
    struct Word
    {
        const char* myName;
        DebugFeature myBit;
    };
    static constexpr Word WORDS[] = {
        {"Fps", DebugFeature::Fps},
        {"Mem", DebugFeature::Mem},
        {"Drawcalls", DebugFeature::Drawcalls},
        {"Cpu", DebugFeature::Cpu},
        {"FpsGraph", DebugFeature::FpsGraph},
        {"Filewatcher", DebugFeature::Filewatcher},
        {"OptimizeWarnings", DebugFeature::OptimizeWarnings},
        {"MemoryTrackingStackTraces", DebugFeature::MemoryTrackingStackTraces},
        {"MemoryTrackingAllAllocations", DebugFeature::MemoryTrackingAllAllocations},
    };
    uint32_t result = 0;
    WalkWords(aValue, [&result](const std::string& aWord) {
        // "All" and "None" settle the result and end the walk.
        if (aWord == "All")
        {
            result = ToBits(DebugFeature::All);
            return false;
        }
        if (aWord == "None")
        {
            result = ToBits(DebugFeature::None);
            return false;
        }
        for (const Word& word : WORDS)
        {
            if (aWord == word.myName)
            {
                result |= ToBits(word.myBit);
            }
        }
        return true;
    });
    return result;
}

void ReadMultiSampling(const json* aValue, MultiSampling& aResult)
{
    MultiSampling result = aResult;
    WalkWords(aValue, [&result](const std::string& aWord) {
        static constexpr std::pair<const char*, MultiSampling> WORDS[] = {
            {"Off", MultiSampling::Off},
            {"Low", MultiSampling::Low},
            {"Medium", MultiSampling::Medium},
            {"High", MultiSampling::High},
        };
        for (const auto& [name, value] : WORDS)
        {
            if (aWord == name)
            {
                result = value;
            }
        }
        return true;
    });
    aResult = result;
}

// Stores the keys in the order of the format, so a failing key leaves every earlier one stored.
void ReadDocument(const json& aDocument, EngineCreateParameters& aParameters, const std::string& aFile)
{
    AssetPaths& paths = GetAssetPaths();
    if (const json* assets = Find(&aDocument, "assets_path"))
    {
        paths.myEngine = NormaliseAssetPath(Required<std::string>(assets, "engine"));
        paths.myGame = NormaliseAssetPath(Required<std::string>(assets, "game"));
        if (const json* cooked = Find(assets, "cooked"))
        {
            paths.myCooked = NormaliseAssetPath(cooked->get<std::string>());
        }
    }

    // An absent "window_settings" reads as an empty object, so the required title raises the type error.
    const json* window = Find(&aDocument, "window_settings");
    const std::string title = Required<std::string>(window, "title");
    if (!title.empty())
    {
        aParameters.myWindowTitle = ToWideString(title);
    }

    if (const json* clear = Find(window, "clear_color"))
    {
        // All four are read before any is stored.
        const float r = RequiredFloat(clear, "r");
        const float g = RequiredFloat(clear, "g");
        const float b = RequiredFloat(clear, "b");
        const float a = RequiredFloat(clear, "a");
        aParameters.myClearColor = {r, g, b, a};
    }

    // The back buffer may be larger than the window (it is scaled to it), up to the largest texture the device
    // makes. Whether the window fits the display is for the start to tell: the display is not asked here.
    const EngineCreateParameters defaults;
    const json* windowSize = Find(window, "window_size");
    const json* renderSize = Find(window, "render_size");
    if (windowSize != nullptr)
    {
        aParameters.myWindowSize = ReadSize(windowSize, "window_size", 0, defaults.myWindowSize, aFile);
        aParameters.myRenderSize = renderSize != nullptr ? ReadSize(renderSize, "render_size", LARGEST_BACK_BUFFER,
                                                                    defaults.myRenderSize, aFile)
                                                         : aParameters.myWindowSize;
    }
    else if (renderSize != nullptr)
    {
        aParameters.myRenderSize =
            ReadSize(renderSize, "render_size", LARGEST_BACK_BUFFER, defaults.myRenderSize, aFile);
        aParameters.myWindowSize = aParameters.myRenderSize;
    }

    // Only the top-level key counts; one inside "window_settings" is not read.
    if (const json* vsync = Find(&aDocument, "enable_vsync"))
    {
        aParameters.myEnableVSync = vsync->get<bool>();
    }
    if (const json* fullscreen = Find(window, "start_in_fullscreen"))
    {
        aParameters.myStartInFullscreen = fullscreen->get<bool>();
    }
    if (const json* maximized = Find(window, "start_maximized"))
    {
        aParameters.myStartMaximized = maximized->get<bool>();
    }
    if (const json* borderless = Find(window, "borderless"))
    {
        aParameters.myBorderless = borderless->get<bool>();
    }

    // Stored also when absent: a file without the key switches every feature off.
    aParameters.myDebugFeatures = ReadDebugFeatures(Find(&aDocument, "debug_features"));
    ReadMultiSampling(Find(&aDocument, "multisampling"), aParameters.myMultiSampling);
}
} // namespace

bool LoadSettings(const std::string& aFileName)
{
    // No fixed-size buffer: deep working directories are longer than 260 characters.
    const std::unique_ptr<char, decltype(&std::free)> workingDirectory(WinCrt::_getcwd(nullptr, 0), &std::free);
    if (workingDirectory == nullptr)
    {
        ORV_ASSERT(false && "GetModuleFileName failed in Orv::LoadSettings");
        return false;
    }

    const std::string fileName = aFileName.find('.') != std::string::npos ? aFileName : aFileName + ".json";
    const std::string joined = std::string(workingDirectory.get()) + "\\settings\\" + fileName;
    const std::filesystem::path path = WinFS::ResolveOnDisk(std::string_view(joined));
    std::ifstream stream;
    if (WinFS::IsRegularFile(path))
    {
        stream.open(path);
    }
    if (!stream.is_open())
    {
        ORV_ASSERT(false && "Could not open project settings file in Orv::LoadSettings");
        return false;
    }

    // Stream extraction reads one JSON value and leaves any text after it unread.
    json document;
    stream >> document;
    stream.close();

    ReadDocument(document, GetEngineCreateParameters(), "settings/" + fileName);
    return true;
}

EngineCreateParameters& GetEngineCreateParameters()
{
    // Never destroyed, like the asset paths: nothing that runs at exit finds it gone.
    static EngineCreateParameters* const parameters = new EngineCreateParameters;
    return *parameters;
}

const std::wstring& GetEngineAssetsPath()
{
    return GetAssetPaths().myEngine;
}

const std::wstring& GetGameAssetsPath()
{
    return GetAssetPaths().myGame;
}

const std::wstring& GetCookedAssetsPath()
{
    return GetAssetPaths().myCooked;
}

std::string ResolveAssetPath(const std::string& aPath)
{
    // An empty path would name the folders themselves, which no loader can open.
    if (aPath.empty())
    {
        return {};
    }
    const std::filesystem::path relative(WinFS::ToGenericPath(aPath));
    const AssetPaths& paths = GetAssetPaths();

    std::filesystem::path candidates[4];
    int count = 0;
    candidates[count++] = std::filesystem::path("data/") / relative;
    if (!paths.myGame.empty())
    {
        candidates[count++] = std::filesystem::path(ToNarrowString(paths.myGame)) / relative;
    }
    if (!paths.myEngine.empty())
    {
        candidates[count++] = std::filesystem::path(ToNarrowString(paths.myEngine)) / relative;
    }
    // Last, the path as given: names built from an already resolved path then resolve to themselves.
    candidates[count++] = relative;

    for (int i = 0; i < count; ++i)
    {
        if (WinFS::IsRegularFile(candidates[i]))
        {
            return WinFS::ResolveOnDisk(candidates[i]).string();
        }
    }
    return {};
}
} // namespace Orv

namespace Orv::SettingsTest
{
void Reset()
{
    GetEngineCreateParameters() = EngineCreateParameters{};
    GetAssetPaths() = AssetPaths{};
}

void SetAssetPaths(std::string_view aEngine, std::string_view aGame, std::string_view aCooked)
{
    AssetPaths& paths = GetAssetPaths();
    paths.myEngine = NormaliseAssetPath(aEngine);
    paths.myGame = NormaliseAssetPath(aGame);
    paths.myCooked = NormaliseAssetPath(aCooked);
}
} // namespace Orv::SettingsTest
