// The two texture file loaders on a real device: formats, mip chains, cube faces and sRGB flags read back, and
// broken or missing files refused with null outputs.
#include "DirectXTex/TextureFileLoaders.h"

#include "DeviceTest.h"

#include "DirectXTex/DdsFile.h"
#include "support/TempFolder.h"

#include "D3D11/D3D11TestSeams.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <fstream>

using namespace DirectX;

namespace
{
// Drives the DDS and image-file loaders on the test device and checks what they made by reading
// the texture back. A typical test builds bytes with a known colour per level and face in
// MakeImage, writes them to the temporary folder, loads them into myView through LoadDds or
// LoadImage, then compares the description and Read's pixels. myView is the state the helpers
// share: it owns one reference, so a successful load must be followed by ReleaseView before the
// next one, or the earlier view leaks and the live object count in the base TearDown is no longer
// zero.
class TextureFileLoadersTest : public DeviceTest
{
protected:
    // The view goes first: the base class releases the device and then expects no live objects,
    // and a view still held would count, along with the texture it keeps alive. This also covers a
    // test that an ASSERT ended early.
    void TearDown() override
    {
        ReleaseView();
        DeviceTest::TearDown();
    }

    // Loads through the DDS loader and returns the view's texture description; the view is kept in myView.
    HRESULT LoadDds(const DdsImage& aImage, DDS_LOADER_FLAGS aFlags, D3D11_TEXTURE2D_DESC* aDesc = nullptr)
    {
        const std::filesystem::path path = myFolder.GetPath() / "texture.dds";
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so
        // cannot stand in a function returning HRESULT. After a failed write the load still runs.
        EXPECT_TRUE(WriteDdsImage(path, aImage));
        return Load(CreateDDSTextureFromFileEx(myDevice, path.wstring().c_str(), 0, D3D11_USAGE_DEFAULT,
                                               D3D11_BIND_SHADER_RESOURCE, 0, 0, aFlags, nullptr, &myView),
                    aDesc);
    }

    // aContext goes to the loader as it is and may be null; the mip chain test relies on that to
    // get a single level.
    HRESULT LoadImage(const std::filesystem::path& aPath, ID3D11DeviceContext* aContext, WIC_LOADER_FLAGS aFlags,
                      D3D11_TEXTURE2D_DESC* aDesc = nullptr)
    {
        return Load(CreateWICTextureFromFileEx(myDevice, aContext, aPath.wstring().c_str(), 0, D3D11_USAGE_DEFAULT,
                                               D3D11_BIND_SHADER_RESOURCE, 0, 0, aFlags, nullptr, &myView),
                    aDesc);
    }

    // The creation call is this method's argument, so it has finished and set myView by the time
    // the body runs. On failure aDesc keeps its old contents, and myView is not touched.
    HRESULT Load(HRESULT aResult, D3D11_TEXTURE2D_DESC* aDesc)
    {
        if (SUCCEEDED(aResult) && aDesc)
        {
            ID3D11Texture2D* texture = Texture();
            texture->GetDesc(aDesc);
            texture->Release();
        }
        return aResult;
    }

    // The view's texture, AddRef'd.
    ID3D11Texture2D* Texture()
    {
        // GetResource and QueryInterface each add a reference. The first is dropped here and the
        // second passes to the caller, who must release it. myView must not be null.
        ID3D11Resource* resource = nullptr;
        myView->GetResource(&resource);
        ID3D11Texture2D* texture = nullptr;
        resource->QueryInterface(IID_ID3D11Texture2D, reinterpret_cast<void**>(&texture));
        resource->Release();
        return texture;
    }

    // For a cube map aSlice is the face, 0 to 5. The texture reference is given back before
    // returning, so reading leaves the live object count as it was.
    std::vector<uint8_t> Read(UINT aMip, UINT aSlice = 0)
    {
        ID3D11Texture2D* texture = Texture();
        std::vector<uint8_t> pixels = D3D11Test::ReadTexture(texture, aMip, aSlice);
        texture->Release();
        return pixels;
    }

    // Setting the pointer to null makes a repeated call do nothing, as when TearDown follows a
    // test that has already released its view.
    void ReleaseView()
    {
        if (myView)
        {
            myView->Release();
            myView = nullptr;
        }
    }

    Orv::Test::TempFolder myFolder;
    ID3D11ShaderResourceView* myView = nullptr;
};

// Every texel of level n and face f holds (n * 40, f * 40, 200, 255), in the file's channel order.
DdsImage MakeImage(uint32_t aFormat, uint32_t aSize, uint32_t aMips, bool aCube)
{
    DdsImage image;
    image.myFormat = aFormat;
    image.myWidth = image.myHeight = aSize;
    image.myMipLevels = aMips;
    image.myIsCubeMap = aCube;
    image.myArraySize = aCube ? 6 : 1;
    // Faces are the outer loop and levels the inner one, which is the order of a DDS file: the
    // whole chain of face 0, then that of face 1. Only the bytes are filled in here, not
    // mySubresources.
    for (uint32_t face = 0; face < image.myArraySize; ++face)
    {
        // The side halves and stops at 1. Size 4 with 3 levels gives sides 4, 2 and 1, so 16 + 4 +
        // 1 = 21 texels or 84 bytes for each face.
        for (uint32_t mip = 0, size = aSize; mip<aMips; ++mip, size = size> 1 ? size / 2 : 1)
        {
            for (uint32_t i = 0; i < size * size; ++i)
            {
                // Face 5 gives 200, and levels up to 6 give at most 240, so both still fit a byte.
                const uint8_t texel[4] = {static_cast<uint8_t>(mip * 40), static_cast<uint8_t>(face * 40), 200, 255};
                image.myBytes.insert(image.myBytes.end(), texel, texel + 4);
            }
        }
    }
    return image;
}
} // namespace

TEST_F(TextureFileLoadersTest, UploadsEveryMipLevelAndFace)
{
    D3D11_TEXTURE2D_DESC desc{};
    ASSERT_EQ(LoadDds(MakeImage(DdsFormat::B8G8R8A8_UNORM, 4, 3, false), DDS_LOADER_DEFAULT, &desc), S_OK);
    EXPECT_EQ(desc.MipLevels, 3u);
    EXPECT_EQ(desc.Format, DXGI_FORMAT_B8G8R8A8_UNORM);
    // Stored B, G, R, A: read back as R, G, B, A.
    EXPECT_EQ(Read(2), (std::vector<uint8_t>{200, 0, 80, 255}));
    ReleaseView();

    ASSERT_EQ(LoadDds(MakeImage(DdsFormat::R8G8B8A8_UNORM, 2, 1, true), DDS_LOADER_DEFAULT, &desc), S_OK);
    EXPECT_EQ(desc.ArraySize, 6u);
    // The flag on the texture and the dimension of the view are separate settings, since a cube
    // texture can also be viewed as an array of 2D slices. Both are checked.
    EXPECT_TRUE(desc.MiscFlags & D3D11_RESOURCE_MISC_TEXTURECUBE);
    D3D11_SHADER_RESOURCE_VIEW_DESC viewDesc{};
    myView->GetDesc(&viewDesc);
    EXPECT_EQ(viewDesc.ViewDimension, D3D11_SRV_DIMENSION_TEXTURECUBE);
    // Level 0 of face 5 is 2 x 2 texels, 16 bytes. Its green is 5 * 40 = 200, which face 0 would
    // show as 0, so a mixed-up face order is noticed.
    const std::vector<uint8_t> lastFace = Read(0, 5);
    ASSERT_EQ(lastFace.size(), 16u);
    EXPECT_EQ(std::vector<uint8_t>(lastFace.begin(), lastFace.begin() + 4), (std::vector<uint8_t>{0, 200, 200, 255}));
}

TEST_F(TextureFileLoadersTest, SrgbFlagsChooseTheViewFormat)
{
    // Forcing sRGB picks the sRGB twin of a linear format, ignoring it picks the linear twin, and
    // the default keeps the format of the file.
    const struct
    {
        uint32_t myFileFormat;
        DDS_LOADER_FLAGS myFlags;
        DXGI_FORMAT myExpected;
    } cases[] = {
        {DdsFormat::R8G8B8A8_UNORM, DDS_LOADER_FORCE_SRGB, DXGI_FORMAT_R8G8B8A8_UNORM_SRGB},
        {DdsFormat::R8G8B8A8_UNORM_SRGB, DDS_LOADER_IGNORE_SRGB, DXGI_FORMAT_R8G8B8A8_UNORM},
        {DdsFormat::R8G8B8A8_UNORM_SRGB, DDS_LOADER_DEFAULT, DXGI_FORMAT_R8G8B8A8_UNORM_SRGB},
        {DdsFormat::BC1_UNORM, DDS_LOADER_FORCE_SRGB, DXGI_FORMAT_BC1_UNORM_SRGB},
        {DdsFormat::BC3_UNORM, DDS_LOADER_DEFAULT, DXGI_FORMAT_BC3_UNORM},
    };
    for (const auto& c : cases)
    {
        DdsImage image = MakeImage(DdsFormat::R8G8B8A8_UNORM, 4, 1, false);
        image.myFormat = c.myFileFormat;
        // MakeImage writes four bytes a texel, so the data is cut to fit the format put in its
        // place. A 4 x 4 image is 64 bytes uncompressed but a single block when compressed: 8
        // bytes for BC1, 16 for BC3.
        image.myBytes.resize(IsBlockCompressed(c.myFileFormat) ? BytesPerElement(c.myFileFormat) : 64);
        D3D11_TEXTURE2D_DESC desc{};
        ASSERT_EQ(LoadDds(image, c.myFlags, &desc), S_OK) << c.myFileFormat;
        EXPECT_EQ(desc.Format, c.myExpected) << c.myFileFormat;
        ReleaseView();
    }
}

TEST_F(TextureFileLoadersTest, BrokenAndMissingFilesGiveNoView)
{
    std::vector<uint8_t> bytes = EncodeDdsImage(MakeImage(DdsFormat::R8G8B8A8_UNORM, 4, 3, false));
    // Takes away the one texel of the 1 x 1 level, so the header promises more than the file
    // holds.
    bytes.resize(bytes.size() - 4);
    const std::filesystem::path truncated = myFolder.Write("truncated.dds", std::string(bytes.begin(), bytes.end()));
    myView = reinterpret_cast<ID3D11ShaderResourceView*>(1); // must be cleared
    EXPECT_EQ(CreateDDSTextureFromFileEx(myDevice, truncated.wstring().c_str(), 0, D3D11_USAGE_DEFAULT,
                                         D3D11_BIND_SHADER_RESOURCE, 0, 0, DDS_LOADER_DEFAULT, nullptr, &myView),
              E_FAIL);
    // Left at 1, the pointer would be released as an object in TearDown.
    EXPECT_EQ(myView, nullptr);
    // A file that cannot be found has its own result code, distinct from the E_FAIL of a file that
    // was read and refused.
    const std::wstring missing = (myFolder.GetPath() / "missing.dds").wstring();
    EXPECT_EQ(CreateDDSTextureFromFileEx(myDevice, missing.c_str(), 0, D3D11_USAGE_DEFAULT, D3D11_BIND_SHADER_RESOURCE,
                                         0, 0, DDS_LOADER_DEFAULT, nullptr, &myView),
              HRESULT_ERROR_FILE_NOT_FOUND);
    // The file exists but holds DDS data, which the image loader does not accept.
    EXPECT_EQ(LoadImage(truncated, myContext, WIC_LOADER_DEFAULT), E_FAIL);
    EXPECT_EQ(myView, nullptr);

    // An image already read whose levels do not lie inside its bytes is refused before the device sees it.
    DdsImage image;
    std::string error;
    // Encoding and parsing fills in mySubresources, which MakeImage leaves empty and the cases
    // below need.
    ASSERT_TRUE(ParseDdsImage(EncodeDdsImage(MakeImage(DdsFormat::R8G8B8A8_UNORM, 4, 3, false)), image, error));
    // One byte short, so the last level reaches past the end of the data.
    DdsImage shortBytes = image;
    shortBytes.myBytes.resize(shortBytes.myBytes.size() - 1);
    // Here the bytes are complete, but there are two subresources for three levels.
    DdsImage missingLevel = image;
    missingLevel.mySubresources.pop_back();
    for (const DdsImage* bad : {&shortBytes, &missingLevel})
    {
        EXPECT_EQ(CreateDDSTextureFromImageEx(myDevice, *bad, 0, D3D11_USAGE_DEFAULT, D3D11_BIND_SHADER_RESOURCE, 0, 0,
                                              DDS_LOADER_DEFAULT, nullptr, &myView),
                  E_FAIL);
        EXPECT_EQ(myView, nullptr);
    }
    // The untouched image loads, which shows that the refusals above came from the two edits.
    EXPECT_EQ(CreateDDSTextureFromImageEx(myDevice, image, 0, D3D11_USAGE_DEFAULT, D3D11_BIND_SHADER_RESOURCE, 0, 0,
                                          DDS_LOADER_DEFAULT, nullptr, &myView),
              S_OK);
    // Level 2 of face 0: red is 2 * 40 = 80, and RGBA needs no reordering.
    EXPECT_EQ(Read(2), (std::vector<uint8_t>{80, 0, 200, 255}));
}

TEST_F(TextureFileLoadersTest, ImageFilesGetAMipChainOnlyWithAContext)
{
    const uint8_t pixels[4 * 2 * 4] = {255, 0,  0,  255, 0,  255, 0,  255, 0,  0,   255, 255, 255, 255, 255, 255,
                                       10,  20, 30, 40,  50, 60,  70, 80,  90, 100, 110, 120, 130, 140, 150, 160};
    const std::filesystem::path png = myFolder.GetPath() / "image.png";
    ASSERT_TRUE(stbi_write_png(png.c_str(), 4, 2, 4, pixels, 16));

    D3D11_TEXTURE2D_DESC desc{};
    // A 4 x 2 picture has levels of 4 x 2, 2 x 1 and 1 x 1, hence three.
    ASSERT_EQ(LoadImage(png, myContext, WIC_LOADER_FORCE_SRGB, &desc), S_OK);
    EXPECT_EQ(desc.MipLevels, 3u);
    EXPECT_EQ(desc.Format, DXGI_FORMAT_R8G8B8A8_UNORM_SRGB);
    // Forcing sRGB changes how the bytes are interpreted, not the bytes: level 0 equals the source
    // exactly.
    EXPECT_EQ(Read(0), std::vector<uint8_t>(pixels, pixels + sizeof(pixels)));
    ReleaseView();

    // Generating mips is a call on the device context, so without one the texture has level 0
    // alone.
    ASSERT_EQ(LoadImage(png, nullptr, WIC_LOADER_DEFAULT, &desc), S_OK);
    EXPECT_EQ(desc.MipLevels, 1u);
    EXPECT_EQ(desc.Format, DXGI_FORMAT_R8G8B8A8_UNORM);
    EXPECT_EQ(Read(0), std::vector<uint8_t>(pixels, pixels + sizeof(pixels)));
}

TEST_F(TextureFileLoadersTest, BothLoadersTellWhetherEveryTexelIsOpaqueAndTheDdsOneWhetherItIsWhite)
{
    // DDS: 8-bit RGBA and BGRA files are looked into, level by level and face by face; formats without alpha
    // are opaque; others are not looked into.
    DdsImage lastMipSeeThrough = MakeImage(DdsFormat::B8G8R8A8_UNORM, 4, 3, false);
    // Alpha is the fourth byte in both RGBA and BGRA, so the last byte of the data is the alpha of
    // the last texel, here in the 1 x 1 level. A check that stopped at level 0 would miss it.
    lastMipSeeThrough.myBytes.back() = 254;
    DdsImage lastFaceSeeThrough = MakeImage(DdsFormat::R8G8B8A8_UNORM, 2, 1, true);
    lastFaceSeeThrough.myBytes.back() = 0;
    DdsImage bc4 = MakeImage(DdsFormat::R8G8B8A8_UNORM, 4, 1, false);
    bc4.myFormat = DdsFormat::BC4_UNORM;
    // A 4 x 4 BC4 image is one block of 8 bytes. BC1 blocks have the same size, so the copy below
    // needs just another format.
    bc4.myBytes.resize(BytesPerElement(DdsFormat::BC4_UNORM));
    DdsImage bc1 = bc4;
    bc1.myFormat = DdsFormat::BC1_UNORM;
    const struct
    {
        const char* myName;
        DdsImage myImage;
        DDS_ALPHA_MODE myExpected;
    } cases[] = {
        {"BGRA, every level opaque", MakeImage(DdsFormat::B8G8R8A8_UNORM, 4, 3, false), DDS_ALPHA_MODE_OPAQUE},
        {"RGBA cube, every face opaque", MakeImage(DdsFormat::R8G8B8A8_UNORM, 2, 1, true), DDS_ALPHA_MODE_OPAQUE},
        {"BGRA, the last level's texel at 254", lastMipSeeThrough, DDS_ALPHA_MODE_UNKNOWN},
        {"RGBA cube, the last face's texel at 0", lastFaceSeeThrough, DDS_ALPHA_MODE_UNKNOWN},
        {"BC4 has no alpha", bc4, DDS_ALPHA_MODE_OPAQUE},
        {"BC1 is not looked into", bc1, DDS_ALPHA_MODE_UNKNOWN},
    };
    const std::filesystem::path path = myFolder.GetPath() / "alpha.dds";
    for (const auto& c : cases)
    {
        ASSERT_TRUE(WriteDdsImage(path, c.myImage));
        // No case expects this value, so a loader that left the output unwritten would fail the
        // comparison.
        DDS_ALPHA_MODE mode = DDS_ALPHA_MODE_CUSTOM;
        ASSERT_EQ(CreateDDSTextureFromFileEx(myDevice, path.wstring().c_str(), 0, D3D11_USAGE_DEFAULT,
                                             D3D11_BIND_SHADER_RESOURCE, 0, 0, DDS_LOADER_DEFAULT, nullptr, &myView,
                                             &mode),
                  S_OK)
            << c.myName;
        EXPECT_EQ(mode, c.myExpected) << c.myName;
        ReleaseView();
    }

    // White: every byte of every level and face at 255, in an 8-bit RGBA or BGRA format.
    const auto white = [](uint32_t aFormat, uint32_t aMips, bool aCube) {
        DdsImage image = MakeImage(aFormat, 4, aMips, aCube);
        std::fill(image.myBytes.begin(), image.myBytes.end(), uint8_t{255});
        return image;
    };
    DdsImage lastMipGrey = white(DdsFormat::R8G8B8A8_UNORM_SRGB, 3, false);
    // In RGBA order the last four bytes are red, green, blue and alpha, which puts blue second
    // from the end.
    lastMipGrey.myBytes[lastMipGrey.myBytes.size() - 2] = 254; // the last texel's blue
    DdsImage lastFaceRed = white(DdsFormat::B8G8R8A8_UNORM, 1, true);
    // In BGRA order green is third from the end.
    lastFaceRed.myBytes[lastFaceRed.myBytes.size() - 3] = 0; // the last texel's green
    // Even with its bytes all at 255 a BC1 image must not count as white, since the format decides
    // before the contents do.
    DdsImage bc1White = bc1;
    std::fill(bc1White.myBytes.begin(), bc1White.myBytes.end(), uint8_t{255});
    const struct
    {
        const char* myName;
        DdsImage myImage;
        bool myWhite;
    } whiteCases[] = {
        {"sRGB RGBA, every level white", white(DdsFormat::R8G8B8A8_UNORM_SRGB, 3, false), true},
        {"BGRA cube, every face white", white(DdsFormat::B8G8R8A8_UNORM, 1, true), true},
        {"the last level's last texel at 254 blue", lastMipGrey, false},
        {"the last face's last texel without green", lastFaceRed, false},
        {"opaque but not white", MakeImage(DdsFormat::R8G8B8A8_UNORM, 4, 3, false), false},
        {"BC1 is not looked into", bc1White, false},
        {"no levels", DdsImage{}, false},
    };
    for (const auto& c : whiteCases)
    {
        // As read from a file, with its levels and faces laid out.
        DdsImage read;
        std::string error;
        // The case without levels has nothing to write, so the default image is tested directly.
        // It must not pass as white merely because it holds no byte that differs from 255.
        if (!c.myImage.myBytes.empty())
        {
            ASSERT_TRUE(WriteDdsImage(path, c.myImage));
            ASSERT_TRUE(ReadDdsImage(path, read, error)) << c.myName << ": " << error;
        }
        EXPECT_EQ(IsDdsImageWhite(read), c.myWhite) << c.myName;
    }

    // Image files: every decoded pixel at 255, or not; a failed load reports false.
    uint8_t pixels[2 * 2 * 4] = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255};
    const std::filesystem::path png = myFolder.GetPath() / "alpha.png";
    for (const uint8_t lastAlpha : {255, 254})
    {
        // Byte 15 is the alpha of the fourth and last pixel; the other three stay opaque.
        pixels[15] = lastAlpha;
        ASSERT_TRUE(stbi_write_png(png.c_str(), 2, 2, 4, pixels, 8));
        // Starts as the opposite of the expected answer, so the loader has to write it for the
        // check to pass.
        bool opaque = lastAlpha != 255;
        ASSERT_EQ(CreateWICTextureFromFileEx(myDevice, myContext, png.wstring().c_str(), 0, D3D11_USAGE_DEFAULT,
                                             D3D11_BIND_SHADER_RESOURCE, 0, 0, WIC_LOADER_DEFAULT, nullptr, &myView,
                                             &opaque),
                  S_OK);
        EXPECT_EQ(opaque, lastAlpha == 255);
        ReleaseView();
    }
    // Starts true so that the failed load has to set it to false.
    bool opaque = true;
    const std::filesystem::path broken = myFolder.Write("broken.png", "not an image");
    EXPECT_EQ(CreateWICTextureFromFileEx(myDevice, myContext, broken.wstring().c_str(), 0, D3D11_USAGE_DEFAULT,
                                         D3D11_BIND_SHADER_RESOURCE, 0, 0, WIC_LOADER_DEFAULT, nullptr, &myView,
                                         &opaque),
              E_FAIL);
    EXPECT_FALSE(opaque);
}
