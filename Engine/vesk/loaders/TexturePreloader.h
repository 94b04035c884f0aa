// Texture files read ahead of their load, on a thread that needs no device: the DDS files a scene will show, read
// while earlier scenes play, so the frame that loads the scene only uploads them. Thread-safe and process-wide (a
// background thread may fill it before the texture manager exists). A file is handed out once, and only while it
// is unchanged since it was read; a file that was loaded the usual way first is not read ahead any more.
#pragma once

#include <atomic>
#include <string>
#include <vector>

namespace DirectX
{
struct DdsImage;
}

namespace Orv
{
struct TexelFacts;

class TexturePreloader
{
public:
    // Each asset path that resolves (as ResolveAssetPath does), made absolute. Split from Read so a caller can
    // resolve while the asset folders and the working folder are certain to stay as they are, and read later.
    static std::vector<std::string> Resolve(const std::vector<std::string>& aAssetPaths);
    // Reads each resolved file that reads as DDS and keeps it. Files already kept, taken or loaded are skipped;
    // files of another kind are left to the texture manager. Stops before the next file once aStop is set.
    static void Read(const std::vector<std::string>& aResolvedPaths, const std::atomic<bool>* aStop = nullptr);

    // The image read for the resolved path, moved into aImage, and what its texels are (found while it was read);
    // false when there is none or the file changed since. Either way the path counts as loaded from then on.
    static bool Take(const std::string& aResolvedPath, DirectX::DdsImage& aImage, TexelFacts& aFacts);

    // Forgets everything kept and taken.
    static void Clear();
    static size_t GetKeptCount();
};
} // namespace Orv
