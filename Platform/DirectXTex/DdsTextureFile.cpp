// Creation of a Direct3D 11 texture from a DDS file, or from a DDS image already read; see TextureFileLoaders.h.
#include "DirectXTex/DdsFile.h"
#include "DirectXTex/TextureFileLoaders.h"

#include "WinFS/AssetPath.h"

#include <algorithm>
#include <vector>

namespace DirectX
{
namespace
{
// Uploads a DDS image, with the levels and faces it stores, as a Direct3D 11 texture, a shader
// resource view of it, or both. The path version reads and parses the file, then hands the result
// to the image version, which checks the layout, creates the texture from the image's bytes and
// then the view. Outputs are cleared on entry and again when the view fails, so a failed call
// leaves null pointers. Two texel scans over the 8-bit four-channel formats tell whether an image
// is opaque or wholly white.
void ClearOut(ID3D11Resource** aTexture, ID3D11ShaderResourceView** aView)
{
    if (aTexture)
    {
        *aTexture = nullptr;
    }
    if (aView)
    {
        *aView = nullptr;
    }
}

// Whether every 4-byte texel of every level and face passes aTest; the image's format must have 4-byte texels.
template <typename Test> bool AllTexels(const DdsImage& aImage, Test&& aTest)
{
    for (const DdsSubresource& sub : aImage.mySubresources)
    {
        for (uint32_t y = 0; y < sub.myHeight; ++y)
        {
            // Rows are stepped by their pitch, so padding after the last texel is not tested. The
            // cast widens the product to size_t before it can wrap at 32 bits.
            const uint8_t* row = aImage.myBytes.data() + sub.myOffset + static_cast<size_t>(y) * sub.myRowPitch;
            for (uint32_t x = 0; x < sub.myWidth; ++x)
            {
                if (!aTest(row + x * 4))
                {
                    return false;
                }
            }
        }
    }
    return true;
}

bool IsEightBitFourChannel(uint32_t aFormat)
{
    switch (aFormat)
    {
    case DdsFormat::R8G8B8A8_UNORM:
    case DdsFormat::R8G8B8A8_UNORM_SRGB:
    case DdsFormat::B8G8R8A8_UNORM:
    case DdsFormat::B8G8R8A8_UNORM_SRGB:
        return true;
    default:
        return false;
    }
}
} // namespace

// Formats without alpha, and 8-bit RGBA and BGRA whose every alpha byte is 255 in every level and face. Other
// formats are not looked into.
DDS_ALPHA_MODE FindDdsAlphaMode(const DdsImage& aImage)
{
    // BC4 stores one channel and BC5 two, so neither has an alpha that could be below full.
    if (aImage.myFormat == DdsFormat::BC4_UNORM || aImage.myFormat == DdsFormat::BC5_UNORM)
    {
        return DDS_ALPHA_MODE_OPAQUE;
    }
    if (!IsEightBitFourChannel(aImage.myFormat))
    {
        return DDS_ALPHA_MODE_UNKNOWN;
    }
    // Alpha is byte 3 in both RGBA and BGRA order, so one test serves the four formats. A single
    // texel below 255 gives UNKNOWN, because the texels alone do not tell straight alpha from
    // premultiplied.
    return AllTexels(aImage, [](const uint8_t* aTexel) { return aTexel[3] == 255; }) ? DDS_ALPHA_MODE_OPAQUE
                                                                                      : DDS_ALPHA_MODE_UNKNOWN;
}

bool IsDdsImageWhite(const DdsImage& aImage)
{
    // AllTexels is true for an image without levels, hence the separate test for empty. Red and
    // blue may be swapped between the formats, which does not matter when all four bytes must be
    // 255.
    return IsEightBitFourChannel(aImage.myFormat) && !aImage.mySubresources.empty() &&
           AllTexels(aImage, [](const uint8_t* aTexel) {
               return aTexel[0] == 255 && aTexel[1] == 255 && aTexel[2] == 255 && aTexel[3] == 255;
           });
}

// On success the caller owns one reference to each object it asked for. The bind flags must
// include D3D11_BIND_SHADER_RESOURCE when a view is wanted, or its creation fails.
HRESULT CreateDDSTextureFromImageEx(ID3D11Device* aDevice, const DdsImage& aImage, size_t aMaxSize, D3D11_USAGE aUsage,
                                    unsigned int aBindFlags, unsigned int aCpuAccessFlags, unsigned int aMiscFlags,
                                    DDS_LOADER_FLAGS aLoadFlags, ID3D11Resource** aTexture,
                                    ID3D11ShaderResourceView** aTextureView, DDS_ALPHA_MODE* aAlphaMode)
{
    ClearOut(aTexture, aTextureView);
    if (aAlphaMode)
    {
        *aAlphaMode = DDS_ALPHA_MODE_UNKNOWN;
    }
    if (!aDevice || (!aTexture && !aTextureView))
    {
        return E_INVALIDARG;
    }
    // Every level must lie inside the pixel bytes, as ParseDdsImage lays them out.
    if (aImage.mySubresources.empty() ||
        aImage.mySubresources.size() != size_t{aImage.myMipLevels} * aImage.myArraySize ||
        std::any_of(aImage.mySubresources.begin(), aImage.mySubresources.end(), [&aImage](const DdsSubresource& aSub) {
            // Testing the offset first keeps the subtraction from wrapping, and no sum is formed
            // that could overflow. With 100 bytes, an offset of 90 and a slice of 16, 16 > 10
            // refuses the image.
            return aSub.myOffset > aImage.myBytes.size() || aSub.mySlicePitch > aImage.myBytes.size() - aSub.myOffset;
        }))
    {
        return E_FAIL;
    }
    // An image over the limit is refused, not reduced to a smaller level; 0 means no limit.
    if (aMaxSize != 0 && (aImage.myWidth > aMaxSize || aImage.myHeight > aMaxSize))
    {
        return E_FAIL;
    }

    D3D11_TEXTURE2D_DESC desc{};
    desc.Width = aImage.myWidth;
    desc.Height = aImage.myHeight;
    desc.MipLevels = aImage.myMipLevels;
    desc.ArraySize = aImage.myArraySize;
    desc.Format = static_cast<DXGI_FORMAT>(ApplySrgbFlags(aImage.myFormat, aLoadFlags));
    desc.SampleDesc = {1, 0};
    desc.Usage = aUsage;
    desc.BindFlags = aBindFlags;
    desc.CPUAccessFlags = aCpuAccessFlags;
    desc.MiscFlags = aMiscFlags | (aImage.myIsCubeMap ? D3D11_RESOURCE_MISC_TEXTURECUBE : 0u);

    // One entry per level and face, in the order Direct3D numbers subresources: all levels of the
    // first face, then those of the next. A cube map with 10 levels has 6 x 10 = 60 entries. They
    // point into aImage's bytes, which must stay unchanged until CreateTexture2D returns.
    std::vector<D3D11_SUBRESOURCE_DATA> initial;
    initial.reserve(aImage.mySubresources.size());
    for (const DdsSubresource& sub : aImage.mySubresources)
    {
        initial.push_back({aImage.myBytes.data() + sub.myOffset, sub.myRowPitch, sub.mySlicePitch});
    }
    ID3D11Texture2D* texture = nullptr;
    HRESULT result = aDevice->CreateTexture2D(&desc, initial.data(), &texture);
    if (FAILED(result) || !texture)
    {
        return FAILED(result) ? result : E_FAIL;
    }
    if (aTextureView)
    {
        D3D11_SHADER_RESOURCE_VIEW_DESC viewDesc{};
        // Taken from the texture's description, so an sRGB choice made by the load flags holds for
        // the view too.
        viewDesc.Format = desc.Format;
        if (aImage.myIsCubeMap)
        {
            viewDesc.ViewDimension = D3D11_SRV_DIMENSION_TEXTURECUBE;
            viewDesc.TextureCube = {0, static_cast<UINT>(-1)};
        }
        else
        {
            viewDesc.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2D;
            // A level count of -1 means every level from the first one down.
            viewDesc.Texture2D = {0, static_cast<UINT>(-1)};
        }
        result = aDevice->CreateShaderResourceView(texture, &viewDesc, aTextureView);
        if (FAILED(result))
        {
            texture->Release();
            ClearOut(aTexture, aTextureView);
            return result;
        }
    }
    if (aTexture)
    {
        *aTexture = texture;
    }
    else
    {
        texture->Release(); // the view keeps the texture alive
    }
    // The scan may touch every texel, so it runs only when asked for and after creation has
    // succeeded.
    if (aAlphaMode)
    {
        *aAlphaMode = FindDdsAlphaMode(aImage);
    }
    return S_OK;
}

HRESULT CreateDDSTextureFromFileEx(ID3D11Device* aDevice, const wchar_t* aFileName, size_t aMaxSize, D3D11_USAGE aUsage,
                                   unsigned int aBindFlags, unsigned int aCpuAccessFlags, unsigned int aMiscFlags,
                                   DDS_LOADER_FLAGS aLoadFlags, ID3D11Resource** aTexture,
                                   ID3D11ShaderResourceView** aTextureView, DDS_ALPHA_MODE* aAlphaMode)
{
    // Cleared here as well, because the returns below come before the image version would do it.
    ClearOut(aTexture, aTextureView);
    if (aAlphaMode)
    {
        *aAlphaMode = DDS_ALPHA_MODE_UNKNOWN;
    }
    if (!aDevice || !aFileName || (!aTexture && !aTextureView))
    {
        return E_INVALIDARG;
    }
    const std::filesystem::path path(aFileName);
    if (!WinFS::IsRegularFile(path))
    {
        return HRESULT_ERROR_FILE_NOT_FOUND;
    }
    DdsImage image;
    std::string error;
    if (!ReadDdsImage(path, image, error))
    {
        return E_FAIL;
    }
    // The image may be destroyed on return: Direct3D copies the initial data while creating the
    // texture.
    return CreateDDSTextureFromImageEx(aDevice, image, aMaxSize, aUsage, aBindFlags, aCpuAccessFlags, aMiscFlags,
                                       aLoadFlags, aTexture, aTextureView, aAlphaMode);
}
} // namespace DirectX
