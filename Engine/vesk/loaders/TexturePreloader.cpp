// Texture files read ahead; see TexturePreloader.h.
#include "vesk/loaders/TexturePreloader.h"

#include "vesk/core/StartTimings.h"
#include "vesk/loaders/Texture.h"
#include "vesk/settings/Settings.h"

#include "DirectXTex/DdsFile.h"
#include "DirectXTex/TextureFileLoaders.h"

#include <filesystem>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace Orv
{
namespace
{
struct Stamp
{
    std::filesystem::file_time_type myWriteTime;
    uintmax_t mySize = 0;
    bool operator==(const Stamp&) const = default;
};

struct Kept
{
    DirectX::DdsImage myImage;
    Stamp myStamp;
    TexelFacts myFacts;
};

struct Store
{
    std::mutex myMutex;
    std::unordered_map<std::string, Kept> myKept;
    std::unordered_set<std::string> myLoaded;
};

// Never destroyed: the thread that reads ahead may still be reading while the process exits, after the statics
// constructed before this one are gone.
Store& GetStore()
{
    static Store* store = new Store();
    return *store;
}

// Paths are kept absolute and normalised, so the same file is found whichever form names it.
std::string KeyOf(const std::string& aPath)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(aPath, error);
    return (error ? std::filesystem::path(aPath) : absolute).lexically_normal().generic_string();
}

bool ReadStamp(const std::string& aPath, Stamp& aStamp)
{
    std::error_code error;
    aStamp.myWriteTime = std::filesystem::last_write_time(aPath, error);
    if (error)
    {
        return false;
    }
    aStamp.mySize = std::filesystem::file_size(aPath, error);
    return !error;
}
} // namespace

std::vector<std::string> TexturePreloader::Resolve(const std::vector<std::string>& aAssetPaths)
{
    std::vector<std::string> resolved;
    for (const std::string& path : aAssetPaths)
    {
        const std::string file = ResolveAssetPath(path);
        if (!file.empty())
        {
            resolved.push_back(KeyOf(file));
        }
    }
    return resolved;
}

void TexturePreloader::Read(const std::vector<std::string>& aResolvedPaths, const std::atomic<bool>* aStop)
{
    Store& store = GetStore();
    const StartTimings::Clock::time_point start = StartTimings::Clock::now();
    double opacityMilliseconds = 0.0;
    size_t count = 0;
    for (const std::string& path : aResolvedPaths)
    {
        if (aStop != nullptr && aStop->load(std::memory_order_relaxed))
        {
            return;
        }
        const std::string key = KeyOf(path);
        {
            const std::lock_guard lock(store.myMutex);
            if (store.myKept.contains(key) || store.myLoaded.contains(key))
            {
                continue;
            }
        }
        // The stamp is taken before reading: a write during the read then shows as a change at Take.
        Kept kept;
        std::string error;
        if (!ReadStamp(key, kept.myStamp) || !DirectX::ReadDdsImage(key, kept.myImage, error))
        {
            continue;
        }
        // Here rather than at the upload: the scan reads every texel, and the upload runs on the frame that
        // loads the scene.
        const StartTimings::Clock::time_point scan = StartTimings::Clock::now();
        kept.myFacts.myIsOpaque = DirectX::FindDdsAlphaMode(kept.myImage) == DirectX::DDS_ALPHA_MODE_OPAQUE;
        kept.myFacts.myIsWhite = DirectX::IsDdsImageWhite(kept.myImage);
        opacityMilliseconds += StartTimings::Since(scan);
        ++count;
        const std::lock_guard lock(store.myMutex);
        if (!store.myLoaded.contains(key))
        {
            store.myKept.try_emplace(key, std::move(kept));
        }
    }
    if (StartTimings::IsEnabled())
    {
        StartTimings::Record("textures read ahead: " + std::to_string(count) + " files", StartTimings::Since(start));
        StartTimings::Record("textures read ahead: of which texel scans", opacityMilliseconds);
    }
}

bool TexturePreloader::Take(const std::string& aResolvedPath, DirectX::DdsImage& aImage, TexelFacts& aFacts)
{
    Store& store = GetStore();
    const std::string key = KeyOf(aResolvedPath);
    Kept kept;
    {
        const std::lock_guard lock(store.myMutex);
        store.myLoaded.insert(key);
        const auto found = store.myKept.find(key);
        if (found == store.myKept.end())
        {
            return false;
        }
        kept = std::move(found->second);
        store.myKept.erase(found);
    }
    Stamp now;
    if (!ReadStamp(key, now) || !(now == kept.myStamp))
    {
        return false;
    }
    aImage = std::move(kept.myImage);
    aFacts = kept.myFacts;
    return true;
}

void TexturePreloader::Clear()
{
    Store& store = GetStore();
    const std::lock_guard lock(store.myMutex);
    store.myKept.clear();
    store.myLoaded.clear();
}

size_t TexturePreloader::GetKeptCount()
{
    Store& store = GetStore();
    const std::lock_guard lock(store.myMutex);
    return store.myKept.size();
}
} // namespace Orv
