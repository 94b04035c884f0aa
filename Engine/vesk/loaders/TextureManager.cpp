// The texture manager; see TextureManager.h.
#include "vesk/loaders/TextureManager.h"

#include "vesk/core/Hash.h"
#include "vesk/core/StartTimings.h"
#include "vesk/engine/Engine.h"
#include "vesk/engine/FileWatcher.h"
#include "vesk/graphics/DX11.h"
#include "vesk/loaders/TargaLoader.h"
#include "vesk/loaders/TexturePreloader.h"
#include "vesk/settings/Settings.h"

#include "DirectXTex/DdsFile.h"
#include "DirectXTex/TextureFileLoaders.h"

#include <array>
#include <filesystem>
#include <vector>

namespace Orv
{
namespace
{
// Turns requested paths into cached Texture objects and supplies built-in views for use where no
// file serves. GetTexture asks LoadTexture first and makes the entry a placeholder when that gives
// null. LoadTexture resolves the path, registers a file watch and calls LoadView, which tries DDS,
// the image loader and Targa in turn. A file change runs ReloadTexture, which goes back through
// GetTexture with the reload forced. Init has to run before the built-in views are asked for, as
// they are null until then.
constexpr Vector2f PLACEHOLDER_RELATIVE_SIZE{0.3f, 0.3f};
constexpr Vector2ui PLACEHOLDER_PIXEL_SIZE{512, 512};

using Rgba = std::array<uint8_t, 4>;

// An immutable R8G8B8A8_UNORM view of a small generated image.
ID3D11ShaderResourceView* CreateBuiltInView(UINT aSize, Rgba (*aPixel)(UINT, UINT))
{
    if (!DX11::Device)
    {
        return nullptr;
    }
    // Texels are appended row by row with x running fastest, the order CreateTexture2D expects.
    // aPixel is a plain function pointer, so only lambdas without captures can be passed.
    std::vector<uint8_t> pixels;
    pixels.reserve(static_cast<size_t>(aSize) * aSize * 4);
    for (UINT y = 0; y < aSize; ++y)
    {
        for (UINT x = 0; x < aSize; ++x)
        {
            const Rgba pixel = aPixel(x, y);
            pixels.insert(pixels.end(), pixel.begin(), pixel.end());
        }
    }
    D3D11_TEXTURE2D_DESC desc{};
    desc.Width = aSize;
    desc.Height = aSize;
    desc.MipLevels = 1;
    desc.ArraySize = 1;
    desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    desc.SampleDesc = {1, 0};
    desc.Usage = D3D11_USAGE_DEFAULT;
    desc.BindFlags = D3D11_BIND_SHADER_RESOURCE;
    // Rows are packed without padding: size 16 gives a row pitch of 64 bytes and 1024 bytes in
    // all.
    const D3D11_SUBRESOURCE_DATA initial = {pixels.data(), aSize * 4, aSize * aSize * 4};
    ID3D11Texture2D* texture = nullptr;
    if (FAILED(DX11::Device->CreateTexture2D(&desc, &initial, &texture)) || !texture)
    {
        return nullptr;
    }
    ID3D11ShaderResourceView* view = nullptr;
    if (FAILED(DX11::Device->CreateShaderResourceView(texture, nullptr, &view)))
    {
        view = nullptr;
    }
    // The view keeps its own reference on the texture, so the local one is released whether or not
    // the view was made.
    texture->Release();
    return view;
}

// Gives 0 without an engine, which CalculateTextureSize treats as having no height to divide by.
float GetRenderHeight()
{
    const Engine* engine = Engine::GetInstance();
    return engine ? static_cast<float>(engine->GetRenderSize().y) : 0.f;
}

// Clears the caller's pointer too, so a second call on the same member does nothing.
void ReleaseView(ID3D11ShaderResourceView*& aView)
{
    if (aView)
    {
        aView->Release();
        aView = nullptr;
    }
}
} // namespace

size_t TextureManager::KeyHash::operator()(const std::string& aKey) const
{
    return static_cast<size_t>(Fnv1a64(aKey));
}

// Defined here because the unique_ptr to DdsImage needs the complete type, which the header only
// forward-declares.
TextureManager::TextureManager() = default;

TextureManager::~TextureManager()
{
    // What was read ahead for this manager's loads is of no use to another.
    TexturePreloader::Clear();
    myWhiteSquare.reset();
    ReleaseView(myFlatNormalView);
    ReleaseView(myErrorView);
    // Deletes the cached textures, each releasing its own view reference; pointers handed out by
    // GetTexture end their life here.
    myTextures.clear();
}

// A failed view does not stop the others from being tried. The white square object is made in any
// case, so GetWhiteTexture is non-null after Init even when the view behind it is null.
bool TextureManager::Init()
{
    myErrorView = CreateBuiltInView(16, [](UINT aX, UINT aY) {
        // A one-pixel checkerboard starting with black, each row starting with the colour the last one did not.
        return (aX + aY) % 2 == 0 ? Rgba{0, 0, 0, 255} : Rgba{255, 0, 255, 255};
    });
    ID3D11ShaderResourceView* whiteView = CreateBuiltInView(4, [](UINT, UINT) { return Rgba{255, 255, 255, 255}; });
    myWhiteSquare = std::make_unique<Texture>();
    myWhiteSquare->SetShaderResourceView(whiteView);
    if (whiteView)
    {
        whiteView->Release(); // the texture holds its own reference
    }
    myWhiteSquare->myName = "WhiteSquare";
    myWhiteSquare->myRelativeSize = PLACEHOLDER_RELATIVE_SIZE;
    myWhiteSquare->myPixelSize = PLACEHOLDER_PIXEL_SIZE;
    // A null view samples as zero, so opaque and white are claimed only when the view exists.
    myWhiteSquare->myIsOpaque = whiteView != nullptr;
    myWhiteSquare->myIsWhite = whiteView != nullptr;
    // Under the usual value * 2 - 1 decoding, 128 / 255 gives about 0.004 and 255 gives 1, a
    // normal pointing almost exactly along z.
    myFlatNormalView = CreateBuiltInView(4, [](UINT, UINT) { return Rgba{128, 128, 255, 255}; });
    return myErrorView && whiteView && myFlatNormalView;
}

// One file can be cached once per mode: "a.dds" with ForceSrgb is kept under "a.dds#SRGB", apart
// from the plain "a.dds".
std::string TextureManager::MakeKey(const std::string& aPath, SrgbMode aMode)
{
    switch (aMode)
    {
    case SrgbMode::ForceSrgb:
        return aPath + "#SRGB";
    case SrgbMode::IgnoreSrgb:
        return aPath + "#NO_SRGB";
    default:
        return aPath;
    }
}

Texture* TextureManager::GetTexture(const char* aPath, SrgbMode aMode, bool aForceReload)
{
    // Without a forced reload this also returns a cached placeholder, so a path that failed once
    // is not read from disk again on each request.
    if (Texture* texture = LoadTexture(aPath, aMode, aForceReload))
    {
        return texture;
    }
    const std::string path = aPath ? aPath : "";
    // operator[] adds an empty slot for a new key and finds the existing object for a known one.
    std::unique_ptr<Texture>& slot = myTextures[MakeKey(path, aMode)];
    if (!slot)
    {
        slot = std::make_unique<Texture>();
    }
    // A failed reload turns the cached object itself into the placeholder, so pointers callers hold stay valid.
    // Before Init the error view is null and so is the placeholder's. The placeholder keeps the requested path:
    // a watched file that failed to load is tried again when it next changes, so fixing it brings it back.
    Texture& placeholder = *slot;
    placeholder.SetShaderResourceView(myErrorView);
    placeholder.myName = path;
    placeholder.myPath = path;
    placeholder.mySrgbMode = SrgbMode::Default;
    placeholder.myIsPlaceholder = true;
    placeholder.myRelativeSize = PLACEHOLDER_RELATIVE_SIZE;
    placeholder.myPixelSize = PLACEHOLDER_PIXEL_SIZE;
    placeholder.myIsOpaque = myErrorView != nullptr; // the checkerboard is opaque
    return &placeholder;
}

Texture* TextureManager::LoadTexture(const char* aPath, SrgbMode aMode, bool aForceReload)
{
    const std::string path = aPath ? aPath : "";
    const std::string key = MakeKey(path, aMode);
    auto found = myTextures.find(key);
    if (found != myTextures.end() && !aForceReload)
    {
        return found->second.get();
    }
    // An empty path would resolve to an asset folder, which would then be watched and cached.
    if (path.empty())
    {
        return nullptr;
    }
    const std::string resolved = ResolveAssetPath(path);
    if (resolved.empty())
    {
        return nullptr;
    }
    // A key that already has an entry registers no further watch, so reloads do not pile up
    // callbacks. Registering before the load means a file that fails to load is watched as well.
    if (found == myTextures.end())
    {
        if (Engine* engine = Engine::GetInstance(); engine && engine->GetFileWatcher())
        {
            // The key is captured by value because the callback outlives this call, and the entry
            // is looked up again when it runs.
            engine->GetFileWatcher()->Watch(resolved, [this, key]() { ReloadTexture(key); });
        }
    }

    TexelFacts facts;
    const StartTimings::Clock::time_point start = StartTimings::Clock::now();
    ID3D11ShaderResourceView* view = LoadView(resolved, aMode, facts);
    StartTimings::AddToTotal(TEXTURE_LOADS_TIMING, StartTimings::Since(start));
    // On failure an existing entry is left untouched here; turning it into a placeholder is up to
    // GetTexture.
    if (!view)
    {
        return nullptr;
    }
    Texture* texture = nullptr;
    if (found != myTextures.end())
    {
        texture = found->second.get();
    }
    else
    {
        // A new entry is added only once a view exists, so a failed load leaves no half-filled
        // texture in the cache.
        texture = myTextures.emplace(key, std::make_unique<Texture>()).first->second.get();
    }
    texture->myName = resolved;
    texture->myPath = path;
    texture->SetShaderResourceView(view);
    view->Release(); // the texture holds its own reference
    texture->mySrgbMode = aMode;
    texture->myIsPlaceholder = false;
    texture->myIsOpaque = facts.myIsOpaque;
    texture->myIsWhite = facts.myIsWhite;
    texture->myRelativeSize = CalculateTextureSize(texture->myShaderResourceView, true);
    const Vector2f pixels = CalculateTextureSize(texture->myShaderResourceView, false);
    texture->myPixelSize = {static_cast<unsigned int>(pixels.x), static_cast<unsigned int>(pixels.y)};
    return texture;
}

ID3D11ShaderResourceView* TextureManager::LoadView(const std::string& aResolvedPath, SrgbMode aMode, TexelFacts& aFacts)
{
    aFacts = {};
    if (!DX11::Device)
    {
        return nullptr;
    }
    const std::wstring widePath = std::filesystem::path(aResolvedPath).wstring();
    ID3D11ShaderResourceView* view = nullptr;
    // A DDS file read ahead on another thread is uploaded as it was read; otherwise it is read here, so its
    // texels can be looked into as the read-ahead ones were.
    if (!myReadImage)
    {
        myReadImage = std::make_unique<DirectX::DdsImage>();
    }
    DirectX::DdsImage& dds = *myReadImage;
    TexelFacts readAheadFacts;
    std::string error;
    // Take refuses an image whose file changed after it was read ahead, and the file is then read
    // here instead. It also marks the path as loaded, so a later read-ahead skips it.
    if (TexturePreloader::Take(aResolvedPath, dds, readAheadFacts))
    {
        aFacts = readAheadFacts;
    }
    else if (DirectX::ReadDdsImage(aResolvedPath, dds, error))
    {
        aFacts.myIsOpaque = DirectX::FindDdsAlphaMode(dds) == DirectX::DDS_ALPHA_MODE_OPAQUE;
        aFacts.myIsWhite = DirectX::IsDdsImageWhite(dds);
    }
    // A failure here is not final: files that are no DDS, or that the device refuses, go on to the
    // next loader.
    if (!dds.mySubresources.empty() &&
        SUCCEEDED(DirectX::CreateDDSTextureFromImageEx(DX11::Device, dds, 0, D3D11_USAGE_DEFAULT,
                                                       D3D11_BIND_SHADER_RESOURCE, 0, 0,
                                                       static_cast<DirectX::DDS_LOADER_FLAGS>(aMode), nullptr, &view)) &&
        view)
    {
        return view;
    }
    // Facts found in the DDS texels must not carry over to another loader's result. The loaders
    // below report opacity only, so myIsWhite stays false for their textures.
    aFacts = {};
    // The image loader generates mips through the immediate context, which belongs to the main thread.
    if (DX11::IsMainThread() &&
        SUCCEEDED(DirectX::CreateWICTextureFromFileEx(
            DX11::Device, DX11::Context, widePath.c_str(), 16384, D3D11_USAGE_DEFAULT, D3D11_BIND_SHADER_RESOURCE, 0, 0,
            static_cast<DirectX::WIC_LOADER_FLAGS>(aMode), nullptr, &view, &aFacts.myIsOpaque)) &&
        view)
    {
        return view;
    }
    // The text after the last dot has to be exactly "tga" in lower case; in "wall.old.tga" the
    // second dot counts.
    const size_t dot = aResolvedPath.rfind('.');
    if (dot == std::string::npos || aResolvedPath.compare(dot + 1, std::string::npos, "tga") != 0)
    {
        return nullptr;
    }
    std::unique_ptr<TargaImage> image(LoadTargaFile(widePath.c_str()));
    // A null image needs no check of its own, since CreateTextureFromTarga answers null for it.
    std::unique_ptr<Texture> temporary(CreateTextureFromTarga(image.get()));
    if (!temporary || !temporary->myShaderResourceView)
    {
        return nullptr;
    }
    view = temporary->myShaderResourceView;
    view->AddRef(); // before the temporary texture releases its reference
    aFacts.myIsOpaque = temporary->myIsOpaque;
    return view;
}

void TextureManager::ReloadTexture(std::string aKey)
{
    // The entry may be missing when the first load failed through LoadTexture alone, which caches
    // nothing. An entry with an empty path has no file to read again.
    auto found = myTextures.find(aKey);
    if (found == myTextures.end() || found->second->myPath.empty())
    {
        return;
    }
    // The mode comes from the key: a placeholder's own mode is Default whatever was requested.
    const std::string path = found->second->myPath;
    // Finds the mode by rebuilding the key for each one: for path "a.dds" and key "a.dds#SRGB" the
    // second pass matches. Going through GetTexture makes a failed reload a placeholder in the
    // same object.
    for (const SrgbMode mode : {SrgbMode::Default, SrgbMode::ForceSrgb, SrgbMode::IgnoreSrgb})
    {
        if (MakeKey(path, mode) == aKey)
        {
            GetTexture(path.c_str(), mode, true);
            return;
        }
    }
}

Vector2f TextureManager::CalculateTextureSize(ID3D11ShaderResourceView* aView, bool aNormalize)
{
    const Vector2ui size = Texture::CalculateTextureSize(aView);
    Vector2f result{static_cast<float>(size.x), static_cast<float>(size.y)};
    if (aNormalize)
    {
        const float height = GetRenderHeight();
        // A 256 x 128 texture at render height 1024 gives (0.25, 0.125). Both axes are divided by
        // the height, which keeps the aspect ratio, and a height of 0 gives (0, 0) rather than a
        // division by zero.
        result = height > 0.f ? Vector2f{result.x / height, result.y / height} : Vector2f{0.f, 0.f};
    }
    return result;
}

Texture* TextureManager::CreateTextureFromTarga(TargaImage* aImage)
{
    if (!aImage || !aImage->myData || !DX11::Device)
    {
        return nullptr;
    }
    D3D11_TEXTURE2D_DESC desc{};
    desc.Width = aImage->myWidth;
    desc.Height = aImage->myHeight;
    desc.MipLevels = 1;
    desc.ArraySize = 1;
    desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM_SRGB;
    desc.SampleDesc = {1, 0};
    // Dynamic usage goes with the CPU write flag below; the pixels are supplied at creation, so no
    // Map is needed to fill it.
    desc.Usage = D3D11_USAGE_DYNAMIC;
    desc.BindFlags = D3D11_BIND_SHADER_RESOURCE;
    desc.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
    const D3D11_SUBRESOURCE_DATA initial = {aImage->myData, static_cast<UINT>(aImage->myWidth) * 4,
                                            static_cast<UINT>(aImage->myWidth) * aImage->myHeight * 4};
    ID3D11Texture2D* gpuTexture = nullptr;
    if (FAILED(DX11::Device->CreateTexture2D(&desc, &initial, &gpuTexture)) || !gpuTexture)
    {
        return nullptr; // a zero-sized image fails here
    }
    ID3D11ShaderResourceView* view = nullptr;
    const HRESULT result = DX11::Device->CreateShaderResourceView(gpuTexture, nullptr, &view);
    // Released before the result is checked, so the failure return has nothing left to free.
    gpuTexture->Release();
    if (FAILED(result) || !view)
    {
        return nullptr;
    }
    auto texture = std::make_unique<Texture>();
    texture->SetShaderResourceView(view);
    view->Release();
    texture->myPixelSize = {aImage->myWidth, aImage->myHeight};
    const size_t bytes = static_cast<size_t>(aImage->myWidth) * aImage->myHeight * 4;
    texture->myIsOpaque = true;
    // Alpha is the fourth byte of each pixel, so a 2 x 1 image tests bytes 3 and 7. The loop ends
    // at the first value below 255.
    for (size_t i = 3; texture->myIsOpaque && i < bytes; i += 4)
    {
        texture->myIsOpaque = aImage->myData[i] == 255;
    }
    return texture.release();
}
} // namespace Orv
