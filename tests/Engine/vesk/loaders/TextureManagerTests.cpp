// The texture cache: keys by path and sRGB mode, placeholders that keep their address, reload on change, and
// each loader path (DDS, image files, Targa) on real files.
#include "vesk/loaders/TextureManager.h"

#include "Engine/vesk/graphics/GpuTestContext.h"
#include "support/AssertCapture.h"
#include "support/TargaFile.h"
#include "support/TempFolder.h"

#include "vesk/engine/FileWatcher.h"
#include "vesk/loaders/TargaLoader.h"
#include "vesk/loaders/TexturePreloader.h"

#include "DirectXTex/DdsFile.h"

#include <array>
#include <chrono>
#include <thread>

using namespace Orv;

namespace
{
// Repeats the four bytes for each pixel as they are, whatever the format. Their meaning follows
// the format's channel order: {0, 0, 255, 255} is red in B8G8R8A8 and blue in R8G8B8A8.
DirectX::DdsImage SolidDds(uint32_t aFormat, uint32_t aWidth, uint32_t aHeight, std::array<uint8_t, 4> aPixel)
{
    DirectX::DdsImage image;
    image.myFormat = aFormat;
    image.myWidth = aWidth;
    image.myHeight = aHeight;
    for (uint32_t i = 0; i < aWidth * aHeight; ++i)
    {
        image.myBytes.insert(image.myBytes.end(), aPixel.begin(), aPixel.end());
    }
    return image;
}

// Reads the format of the view, where a forced sRGB mode shows. The texture must have a view,
// which a placeholder made before the manager is set up doesn't.
DXGI_FORMAT FormatOf(const Texture* aTexture)
{
    D3D11_SHADER_RESOURCE_VIEW_DESC desc{};
    aTexture->GetShaderResourceView()->GetDesc(&desc);
    return desc.Format;
}

// Gives each test an empty cache, its own folder and a device context. The render height of 32 is
// what relative sizes are measured against.
class TextureManagerTest : public testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
    // manager without checking the context again.
    void SetUp() override { ASSERT_TRUE(myContext.IsReady()); }

    // Writes DDS bytes whatever extension the name has, and replaces a file of the same name,
    // which is how the tests change a file on disk. The returned string is used both to request
    // the texture and to build its cache key.
    std::string Write(const std::string& aName, const DirectX::DdsImage& aImage)
    {
        EXPECT_TRUE(DirectX::WriteDdsImage(myFolder.GetPath() / aName, aImage));
        return (myFolder.GetPath() / aName).string();
    }

    TextureManager& Textures() { return *myContext.GetTextureManager(); }

    Orv::Test::TempFolder myFolder;
    Orv::Test::GpuTestContext myContext{64, 32};
};
} // namespace

TEST_F(TextureManagerTest, CachesByPathAndSrgbMode)
{
    const std::string path = Write("a.dds", SolidDds(DirectX::DdsFormat::R8G8B8A8_UNORM, 8, 4, {1, 2, 3, 255}));
    Texture* plain = Textures().GetTexture(path.c_str(), SrgbMode::Default);
    Texture* srgb = Textures().GetTexture(path.c_str(), SrgbMode::ForceSrgb);
    // One file, two modes, two textures: if the mode weren't part of the key, the second request
    // would get the view made for the first.
    ASSERT_NE(plain, srgb);
    EXPECT_EQ(Textures().GetTexture(path.c_str(), SrgbMode::Default), plain);
    // The repeated request above was answered from the cache, so there are still two entries.
    EXPECT_EQ(Textures().GetCachedCount(), 2u);
    EXPECT_EQ(TextureManager::MakeKey(path, SrgbMode::ForceSrgb), path + "#SRGB");
    EXPECT_EQ(TextureManager::MakeKey(path, SrgbMode::IgnoreSrgb), path + "#NO_SRGB");

    EXPECT_FALSE(plain->IsPlaceholder());
    EXPECT_EQ(plain->GetPath(), path);
    EXPECT_EQ(plain->GetPixelSize(), (Vector2ui{8, 4}));
    // The width is divided by the render height as well, 8 / 32 = 0.25, which keeps the image's
    // proportions.
    EXPECT_FLOAT_EQ(plain->GetRelativeSize().x, 8.f / 32.f); // divided by the render height
    EXPECT_EQ(FormatOf(plain), DXGI_FORMAT_R8G8B8A8_UNORM);
    // The file itself is stored as UNORM; only the requested mode makes the view sRGB.
    EXPECT_EQ(FormatOf(srgb), DXGI_FORMAT_R8G8B8A8_UNORM_SRGB);
}

TEST_F(TextureManagerTest, MissingFileGivesAStablePlaceholder)
{
    Texture* missing = Textures().GetTexture("Textures/missing.dds", SrgbMode::ForceSrgb);
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->IsPlaceholder());
    // A placeholder reports this fixed size, not that of the small checkerboard it shows.
    EXPECT_EQ(missing->GetPixelSize(), (Vector2ui{512, 512}));
    // Also a fixed value: 512 divided by the render height of 32 would give 16.
    EXPECT_FLOAT_EQ(missing->GetRelativeSize().y, 0.3f);
    EXPECT_EQ(missing->GetName(), "Textures/missing.dds");
    EXPECT_EQ(missing->GetPath(), "Textures/missing.dds");
    // The placeholder answers Default although ForceSrgb was asked for. It is still cached under
    // the ForceSrgb key, as the repeated request below shows, so don't rebuild the key from this
    // value.
    EXPECT_EQ(missing->GetSrgbMode(), SrgbMode::Default);
    EXPECT_EQ(missing->GetShaderResourceView(), Textures().GetErrorTexture());
    EXPECT_EQ(Textures().GetTexture("Textures/missing.dds", SrgbMode::ForceSrgb), missing);

    // The empty path neither resolves to a folder nor is watched; it is a placeholder like any missing file.
    EXPECT_EQ(Textures().LoadTexture("", SrgbMode::Default, false), nullptr);
    EXPECT_TRUE(Textures().GetTexture(nullptr)->IsPlaceholder());
}

// Callers keep the Texture pointer across reloads, so a failed one swaps what the object shows and
// leaves the object itself in the cache.
TEST_F(TextureManagerTest, FailedReloadShowsThePlaceholderUntilTheFileIsFixed)
{
    for (const SrgbMode mode : {SrgbMode::Default, SrgbMode::ForceSrgb})
    {
        SCOPED_TRACE(static_cast<int>(mode));
        // Also puts a good file back for the second mode, so that its first load succeeds.
        const std::string path = Write("b.dds", SolidDds(DirectX::DdsFormat::B8G8R8A8_UNORM, 4, 4, {0, 0, 255, 255}));
        const std::string key = TextureManager::MakeKey(path, mode);
        Texture* texture = Textures().GetTexture(path.c_str(), mode);
        ASSERT_FALSE(texture->IsPlaceholder());
        myFolder.Write("b.dds", "not a texture");
        // Takes the cache key and not the bare path, because one file can have an entry per mode.
        Textures().ReloadTexture(key);
        EXPECT_TRUE(texture->IsPlaceholder());
        EXPECT_EQ(texture->GetShaderResourceView(), Textures().GetErrorTexture());
        EXPECT_EQ(Textures().GetTexture(path.c_str(), mode), texture);
        // The next good write brings the texture back, in the same object and with the mode it was asked for.
        Write("b.dds", SolidDds(DirectX::DdsFormat::B8G8R8A8_UNORM, 8, 4, {0, 0, 255, 255}));
        Textures().ReloadTexture(key);
        EXPECT_FALSE(texture->IsPlaceholder());
        EXPECT_EQ(texture->GetPixelSize(), (Vector2ui{8, 4}));
        // The texture went through a placeholder state in between, so the requested mode has to
        // survive that for the view to be sRGB again.
        EXPECT_EQ(texture->GetSrgbMode(), mode);
        EXPECT_EQ(FormatOf(texture),
                  mode == SrgbMode::ForceSrgb ? DXGI_FORMAT_B8G8R8A8_UNORM_SRGB : DXGI_FORMAT_B8G8R8A8_UNORM);
        // The cache lasts for both passes: the first leaves the Default entry and the second adds
        // the ForceSrgb one.
        EXPECT_EQ(Textures().GetCachedCount(), mode == SrgbMode::Default ? 1u : 2u);
    }
}

// A file that is broken from the start is watched too, so fixing it loads it.
TEST_F(TextureManagerTest, AFileBrokenAtTheFirstLoadLoadsOnceFixed)
{
    const auto path = myFolder.Write("d.png", "not an image").string();
    FileWatcher watcher;
    // The flag and the watcher have to be in place before GetTexture, as the file is put under
    // watch during that call.
    myContext.GetEngine()->GetCreateParameters().myDebugFeatures = ToBits(DebugFeature::Filewatcher);
    myContext.GetEngine()->SetFileWatcherForTesting(&watcher);
    Texture* texture = Textures().GetTexture(path.c_str(), SrgbMode::ForceSrgb);
    // The watcher is a local that is destroyed before the context, so the engine must not keep a
    // pointer to it. Clearing it ahead of the ASSERT covers the early return too; the watch
    // already set up stays in the watcher.
    myContext.GetEngine()->SetFileWatcherForTesting(nullptr);
    ASSERT_TRUE(texture->IsPlaceholder());
    Write("d.png", SolidDds(DirectX::DdsFormat::R8G8B8A8_UNORM, 2, 2, {1, 1, 1, 255}));
    // Moves the write time five seconds ahead, so the change is visible even if both writes fall
    // within the same tick of the file clock.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
    // Waits up to 200 times 10 ms, about two seconds, for the change to be noticed. The reload
    // happens inside FlushChanges, so sleeping alone would never end the wait.
    for (int attempt = 0; attempt < 200 && texture->IsPlaceholder(); ++attempt)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        watcher.FlushChanges();
    }
    EXPECT_FALSE(texture->IsPlaceholder());
    EXPECT_EQ(texture->GetPixelSize(), (Vector2ui{2, 2}));
    // The mode of the first, failed request is applied once the file loads.
    EXPECT_EQ(FormatOf(texture), DXGI_FORMAT_R8G8B8A8_UNORM_SRGB);
}

TEST_F(TextureManagerTest, ReloadReplacesTheViewInPlace)
{
    const std::string path = Write("c.dds", SolidDds(DirectX::DdsFormat::R8G8B8A8_UNORM, 4, 4, {9, 9, 9, 255}));
    Texture* texture = Textures().GetTexture(path.c_str());
    // Kept for comparison only; the reload replaces the view, so code that uses views must fetch
    // them from the texture again.
    ID3D11ShaderResourceView* before = texture->GetShaderResourceView();
    Write("c.dds", SolidDds(DirectX::DdsFormat::R8G8B8A8_UNORM, 16, 8, {9, 9, 9, 255}));
    // In Default mode the key is the path with nothing added, so the path can be passed directly.
    Textures().ReloadTexture(path);
    EXPECT_EQ(Textures().GetTexture(path.c_str()), texture);
    EXPECT_NE(texture->GetShaderResourceView(), before);
    EXPECT_EQ(texture->GetPixelSize(), (Vector2ui{16, 8}));
}

TEST_F(TextureManagerTest, EachLoaderPath)
{
    const std::string dds = Write("d.dds", SolidDds(DirectX::DdsFormat::BC1_UNORM, 4, 4, {0, 0, 0, 0}));
    myFolder.Write("e.tga", Orv::Test::TargaFile::Filled(2, 2, 32, 0x7f).Bytes());
    // The same bytes as e.tga, so only the extension can make the difference: the check for .tga
    // is case-sensitive.
    myFolder.Write("f.TGA", Orv::Test::TargaFile::Filled(2, 2, 32, 0x7f).Bytes());
    myFolder.Write("g.tga", Orv::Test::TargaFile::Filled(2, 2, 24, 0x7f).Bytes());
    const struct
    {
        const char* myName;
        std::string myPath;
        bool myLoads;
        DXGI_FORMAT myFormat;
        unsigned int myWidth;
    } cases[] = {
        {"BC1 through the DDS reader", dds, true, DXGI_FORMAT_BC1_UNORM, 4},
        {"32-bit Targa, always sRGB", (myFolder.GetPath() / "e.tga").string(), true, DXGI_FORMAT_R8G8B8A8_UNORM_SRGB,
         2},
        {"upper-case Targa extension", (myFolder.GetPath() / "f.TGA").string(), false, DXGI_FORMAT_UNKNOWN, 0},
        {"24-bit Targa", (myFolder.GetPath() / "g.tga").string(), false, DXGI_FORMAT_UNKNOWN, 0},
    };
    for (const auto& c : cases)
    {
        Texture* texture = Textures().GetTexture(c.myPath.c_str());
        EXPECT_EQ(!texture->IsPlaceholder(), c.myLoads) << c.myName;
        // Rows that don't load carry dummy format and width values, which are not compared.
        if (c.myLoads)
        {
            EXPECT_EQ(FormatOf(texture), c.myFormat) << c.myName;
            EXPECT_EQ(texture->GetPixelSize().x, c.myWidth) << c.myName;
        }
    }
}

TEST_F(TextureManagerTest, BuiltInTextures)
{
    ID3D11Resource* resource = nullptr;
    // GetResource adds a reference, which the Release below gives back once the pixels are copied
    // out.
    Textures().GetErrorTexture()->GetResource(&resource);
    const std::vector<uint8_t> error = D3D11Test::ReadTexture(static_cast<ID3D11Texture2D*>(resource));
    resource->Release();
    ASSERT_EQ(error.size(), 16u * 16u * 4u);
    // The first two texels are black and magenta. A row is 16 * 4 = 64 bytes, so byte 64 begins
    // row 1, where the checkerboard starts with the other colour.
    EXPECT_EQ((std::vector<uint8_t>(error.begin(), error.begin() + 8)),
              (std::vector<uint8_t>{0, 0, 0, 255, 255, 0, 255, 255}));
    EXPECT_EQ((std::vector<uint8_t>(error.begin() + 64, error.begin() + 68)), (std::vector<uint8_t>{255, 0, 255, 255}))
        << "row 1 starts with magenta";

    const Texture* white = Textures().GetWhiteTexture();
    EXPECT_EQ(white->GetName(), "WhiteSquare");
    EXPECT_EQ(white->GetPixelSize(), (Vector2ui{512, 512}));
    EXPECT_FALSE(white->IsPlaceholder());
    // The view really is 4 x 4; the 512 x 512 above is a nominal size, so use CalculateTextureSize
    // where the real texel count matters.
    EXPECT_EQ(Texture::CalculateTextureSize(white->GetShaderResourceView()), (Vector2ui{4, 4}));
    EXPECT_EQ(Texture::CalculateTextureSize(nullptr), (Vector2ui{0, 0}));

    // The generated engine textures resolve through the engine assets folder.
    Texture* cube = Textures().GetTexture("Textures/whiteCubeMap.dds");
    ASSERT_FALSE(cube->IsPlaceholder());
    D3D11_SHADER_RESOURCE_VIEW_DESC desc{};
    cube->GetShaderResourceView()->GetDesc(&desc);
    EXPECT_EQ(desc.ViewDimension, D3D11_SRV_DIMENSION_TEXTURECUBE);
}

// Unlike the broken-file test, the first load succeeds here, so the size tells the old content
// from the new.
TEST_F(TextureManagerTest, ChangedFileIsReloadedAtTheNextFlush)
{
    const std::string path = Write("h.dds", SolidDds(DirectX::DdsFormat::R8G8B8A8_UNORM, 4, 4, {1, 1, 1, 255}));
    FileWatcher watcher;
    myContext.GetEngine()->GetCreateParameters().myDebugFeatures = ToBits(DebugFeature::Filewatcher);
    myContext.GetEngine()->SetFileWatcherForTesting(&watcher);
    Texture* texture = Textures().GetTexture(path.c_str());
    // Only the load needs the engine to know the watcher; from here on the test flushes it
    // directly.
    myContext.GetEngine()->SetFileWatcherForTesting(nullptr);
    Write("h.dds", SolidDds(DirectX::DdsFormat::R8G8B8A8_UNORM, 8, 8, {1, 1, 1, 255}));
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
    // The reload runs in FlushChanges on this thread, so the texture can't change between the
    // loop's check and the next flush.
    for (int attempt = 0; attempt < 200 && texture->GetPixelSize().x != 8; ++attempt)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        watcher.FlushChanges();
    }
    EXPECT_EQ(texture->GetPixelSize(), (Vector2ui{8, 8}));
}

// A file read ahead is uploaded as it was read while it is unchanged, and read again from disk once it changed;
// files already loaded, or not DDS, are not kept. 8 x 4 and 4 x 8 have the same byte size, so only the write time
// tells the two apart.
TEST_F(TextureManagerTest, TexturesReadAheadAreUsedOnlyWhileTheFileIsUnchanged)
{
    const auto image = [](uint32_t aWidth, uint32_t aHeight) {
        return SolidDds(DirectX::DdsFormat::R8G8B8A8_UNORM, aWidth, aHeight, {5, 6, 7, 255});
    };
    const std::string same = Write("same.dds", image(8, 4));
    const std::string changed = Write("changed.dds", image(8, 4));
    const std::string png = myFolder.Write("picture.png", "not a DDS file").string();
    const auto readTime = std::filesystem::last_write_time(same);
    // Already set before the read starts, so Read has to look at it before taking even the first
    // file.
    const std::atomic<bool> stopped{true};
    TexturePreloader::Read(TexturePreloader::Resolve({same, changed}), &stopped);
    EXPECT_EQ(TexturePreloader::GetKeptCount(), 0u) << "a stopped read reads nothing";
    TexturePreloader::Read(TexturePreloader::Resolve({same, changed, png, "Textures/missing.dds"}));
    // Only the two DDS files are kept; the PNG and the missing file are passed over without an
    // error.
    EXPECT_EQ(TexturePreloader::GetKeptCount(), 2u);

    Write("same.dds", image(4, 8));
    // Puts the old write time back, so the new 4 x 8 content can't be told from the old and the
    // kept 8 x 4 data is uploaded.
    std::filesystem::last_write_time(same, readTime);
    Write("changed.dds", image(4, 8));
    // A different write time makes the kept data stale, so this texture is loaded from disk.
    std::filesystem::last_write_time(changed, readTime + std::chrono::seconds(5));
    EXPECT_EQ(Textures().GetTexture(same.c_str())->GetPixelSize(), (Vector2ui{8, 4})) << "as read ahead";
    EXPECT_EQ(Textures().GetTexture(changed.c_str())->GetPixelSize(), (Vector2ui{4, 8})) << "as on disk now";
    // A request takes the kept data out either way, whether it is uploaded or dropped as stale.
    EXPECT_EQ(TexturePreloader::GetKeptCount(), 0u);

    // Reloading reads the file, and what was loaded once is never read ahead again.
    Textures().ReloadTexture(same);
    EXPECT_EQ(Textures().GetTexture(same.c_str())->GetPixelSize(), (Vector2ui{4, 8}));
    TexturePreloader::Read(TexturePreloader::Resolve({same, changed}));
    EXPECT_EQ(TexturePreloader::GetKeptCount(), 0u);
}

TEST(TextureManagerTarga, CreateTextureFromTargaRefusesEmptyImages)
{
    Orv::Test::GpuTestContext context;
    ASSERT_TRUE(context.IsReady());
    EXPECT_EQ(context.GetTextureManager()->CreateTextureFromTarga(nullptr), nullptr);
    // Depth and data are filled in, so the missing width and height are left as the reason for the
    // refusal.
    TargaImage empty;
    empty.myBitsPerPixel = 32;
    empty.myData = new uint8_t[4];
    EXPECT_EQ(context.GetTextureManager()->CreateTextureFromTarga(&empty), nullptr);
}

// Without a device there is no checkerboard to show, but the caller still gets a texture object.
// Its view is null, so code that runs this early has to check for that.
TEST(TextureManagerBeforeInit, PlaceholdersHaveNoView)
{
    TextureManager textures;
    Texture* texture = textures.GetTexture("Textures/anything.dds");
    EXPECT_TRUE(texture->IsPlaceholder());
    EXPECT_EQ(texture->GetShaderResourceView(), nullptr);
}

// White here means opaque white: texels of 255, 255, 255 at alpha 254 fail both questions.
TEST_F(TextureManagerTest, RecordsWhetherEveryTexelIsOpaqueAndWhetherItIsWhite)
{
    const std::string opaqueDds = Write("o.dds", SolidDds(DirectX::DdsFormat::R8G8B8A8_UNORM, 4, 4, {9, 9, 9, 255}));
    const std::string clearDds = Write("c.dds", SolidDds(DirectX::DdsFormat::B8G8R8A8_UNORM, 4, 4, {9, 9, 9, 128}));
    const std::string whiteDds = Write("w.dds", SolidDds(DirectX::DdsFormat::B8G8R8A8_UNORM, 4, 4, {255, 255, 255, 255}));
    const std::string clearWhiteDds =
        Write("cw.dds", SolidDds(DirectX::DdsFormat::R8G8B8A8_UNORM, 4, 4, {255, 255, 255, 254}));
    myFolder.Write("o.tga", Orv::Test::TargaFile::Filled(2, 2, 32, 0xff).Bytes());
    myFolder.Write("c.tga", Orv::Test::TargaFile::Filled(2, 2, 32, 0x7f).Bytes());
    // The Targa filled with 0xff is all white, yet IsWhite is false for it. A false answer
    // therefore doesn't prove that a texture has other colours, while a true one can be relied on.
    const struct
    {
        const char* myName;
        std::string myPath;
        bool myOpaque;
        bool myWhite;
    } cases[] = {
        {"DDS at alpha 255", opaqueDds, true, false},
        {"DDS at alpha 128", clearDds, false, false},
        {"DDS of opaque white", whiteDds, true, true},
        {"DDS of white at alpha 254", clearWhiteDds, false, false},
        {"Targa at alpha 255", (myFolder.GetPath() / "o.tga").string(), true, false},
        {"Targa at alpha 127", (myFolder.GetPath() / "c.tga").string(), false, false},
        {"a placeholder shows the opaque checkerboard", (myFolder.GetPath() / "missing.dds").string(), true, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Textures().GetTexture(c.myPath.c_str())->IsOpaque(), c.myOpaque) << c.myName;
        EXPECT_EQ(Textures().GetTexture(c.myPath.c_str())->IsWhite(), c.myWhite) << c.myName;
    }
    EXPECT_TRUE(Textures().GetWhiteTexture()->IsOpaque());
    EXPECT_TRUE(Textures().GetWhiteTexture()->IsWhite());

    // Files read ahead were looked into as they were read, with the same answers.
    const std::string opaqueAhead = Write("oa.dds", SolidDds(DirectX::DdsFormat::B8G8R8A8_UNORM, 4, 4, {9, 9, 9, 255}));
    const std::string clearAhead = Write("ca.dds", SolidDds(DirectX::DdsFormat::R8G8B8A8_UNORM, 4, 4, {9, 9, 9, 254}));
    const std::string whiteAhead =
        Write("wa.dds", SolidDds(DirectX::DdsFormat::R8G8B8A8_UNORM_SRGB, 4, 4, {255, 255, 255, 255}));
    TexturePreloader::Read(TexturePreloader::Resolve({opaqueAhead, clearAhead, whiteAhead}));
    // Fatal, because without kept data the requests below would load from disk and the read-ahead
    // answers would go untested.
    ASSERT_EQ(TexturePreloader::GetKeptCount(), 3u);
    EXPECT_TRUE(Textures().GetTexture(opaqueAhead.c_str())->IsOpaque());
    EXPECT_FALSE(Textures().GetTexture(opaqueAhead.c_str())->IsWhite());
    EXPECT_FALSE(Textures().GetTexture(clearAhead.c_str())->IsOpaque());
    EXPECT_TRUE(Textures().GetTexture(whiteAhead.c_str())->IsWhite());
    EXPECT_EQ(TexturePreloader::GetKeptCount(), 0u) << "all were uploaded as read ahead";

    // A reload takes the new file's answers.
    Texture* texture = Textures().GetTexture(whiteDds.c_str());
    Write("w.dds", SolidDds(DirectX::DdsFormat::B8G8R8A8_UNORM, 4, 4, {255, 255, 255, 0}));
    // Passing true as the third argument reloads the entry that is already cached. The texels stay
    // 255 in colour but drop to alpha 0, which ends both answers, and the object remains the same.
    EXPECT_FALSE(Textures().GetTexture(whiteDds.c_str(), SrgbMode::Default, true)->IsOpaque());
    EXPECT_FALSE(Textures().GetTexture(whiteDds.c_str())->IsWhite());
    EXPECT_EQ(Textures().GetTexture(whiteDds.c_str()), texture);
}
