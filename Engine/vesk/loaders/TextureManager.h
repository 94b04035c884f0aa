// Loads image files into shader resource views, caches them by requested path and sRGB mode, hands out the
// Texture objects it owns, replaces files that cannot be loaded by placeholders on a visible error pattern, and
// reloads cached textures when their files change.
#pragma once

#include "vesk/loaders/Texture.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace DirectX
{
struct DdsImage;
}

namespace Orv
{
struct TargaImage;

class TextureManager
{
public:
    // The running total of start timings (StartTimings) that every texture load adds its time to.
    static constexpr const char* TEXTURE_LOADS_TIMING = "texture loads";

    TextureManager();
    ~TextureManager();
    TextureManager(const TextureManager&) = delete;
    TextureManager& operator=(const TextureManager&) = delete;

    // Creates the error view, the white square and the flat normal view. False when any of them fails.
    bool Init();

    // Never null: a file that no loader reads gives a cached placeholder on the error view.
    Texture* GetTexture(const char* aPath, SrgbMode aMode = SrgbMode::Default, bool aForceReload = false);
    // Null when the file cannot be read. Files are tried as DDS, then (on the main thread only) as PNG, JPEG,
    // BMP or GIF, then, for a ".tga" name, as Targa.
    Texture* LoadTexture(const char* aPath, SrgbMode aMode = SrgbMode::Default, bool aForceReload = false);
    // File-watch callback: reloads the entry under aKey.
    void ReloadTexture(std::string aKey);

    // The view's texture size, divided by the render height when aNormalize is set.
    static Vector2f CalculateTextureSize(ID3D11ShaderResourceView* aView, bool aNormalize);
    // A new texture (not cached) with an sRGB view of the image's pixels; null for a null or empty image.
    Texture* CreateTextureFromTarga(TargaImage* aImage);

    ID3D11ShaderResourceView* GetErrorTexture() const { return myErrorView; }
    ID3D11ShaderResourceView* GetFlatNormalTexture() const { return myFlatNormalView; }
    Texture* GetWhiteTexture() const { return myWhiteSquare.get(); }

    static std::string MakeKey(const std::string& aPath, SrgbMode aMode);
    size_t GetCachedCount() const { return myTextures.size(); }

private:
    struct KeyHash
    {
        size_t operator()(const std::string& aKey) const;
    };

    // aFacts: what the loader saw in the texels.
    ID3D11ShaderResourceView* LoadView(const std::string& aResolvedPath, SrgbMode aMode, TexelFacts& aFacts);

    std::unordered_map<std::string, std::unique_ptr<Texture>, KeyHash> myTextures;
    ID3D11ShaderResourceView* myErrorView = nullptr;
    ID3D11ShaderResourceView* myFlatNormalView = nullptr;
    std::unique_ptr<Texture> myWhiteSquare;
    // The image every DDS file is read into on its way to the device, kept from load to load: its memory is
    // already mapped, where a fresh buffer for each file would have the system map and zero it page by page.
    std::unique_ptr<DirectX::DdsImage> myReadImage;
};
} // namespace Orv
