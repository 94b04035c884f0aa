// Creation of a Direct3D 11 texture from a PNG, JPEG, BMP or GIF file; see TextureFileLoaders.h.
#include "DirectXTex/ImageFile.h"
#include "DirectXTex/TextureFileLoaders.h"

#include "WinFS/AssetPath.h"

namespace DirectX
{
// Decodes a picture file to RGBA8 pixels and uploads them as a texture, a view of it, or both.
// With a context, a view and default usage, an empty full mip chain is created, the pixels are
// copied into its top level, and the device fills the rest through the view; otherwise the texture
// has one level, given at creation. Those steps must keep their order, since GenerateMips reads
// the top level through the view. The opacity answer comes from the decoded pixels.
HRESULT CreateWICTextureFromFileEx(ID3D11Device* aDevice, ID3D11DeviceContext* aContext, const wchar_t* aFileName,
                                   size_t aMaxSize, D3D11_USAGE aUsage, unsigned int aBindFlags,
                                   unsigned int aCpuAccessFlags, unsigned int aMiscFlags, WIC_LOADER_FLAGS aLoadFlags,
                                   ID3D11Resource** aTexture, ID3D11ShaderResourceView** aTextureView, bool* aIsOpaque)
{
    if (aIsOpaque)
    {
        *aIsOpaque = false;
    }
    if (aTexture)
    {
        *aTexture = nullptr;
    }
    if (aTextureView)
    {
        *aTextureView = nullptr;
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
    DecodedImage image;
    std::string error;
    // Without a caller's limit the device's 16384 applies. Scaling down to that exceeds
    // DecodeImage's work limit of 2^26, so a longer side then fails instead of shrinking. With a
    // limit of 2048, a 4096 x 1000 picture becomes 2048 x 500.
    if (!DecodeImageFile(path, aMaxSize == 0 ? D3D11_REQ_TEXTURE2D_U_OR_V_DIMENSION : aMaxSize, image, error))
    {
        return E_FAIL;
    }

    // Mips are generated on the GPU, which needs a render-target bindable texture of default usage.
    const bool generateMips = aContext && aTextureView && aUsage == D3D11_USAGE_DEFAULT;
    D3D11_TEXTURE2D_DESC desc{};
    desc.Width = image.myWidth;
    desc.Height = image.myHeight;
    // 0 asks for the full chain: 256 x 64 gets 9 levels, down to 1 x 1.
    desc.MipLevels = generateMips ? 0 : 1;
    desc.ArraySize = 1;
    desc.Format = (aLoadFlags & WIC_LOADER_FORCE_SRGB) ? DXGI_FORMAT_R8G8B8A8_UNORM_SRGB : DXGI_FORMAT_R8G8B8A8_UNORM;
    desc.SampleDesc = {1, 0};
    desc.Usage = aUsage;
    desc.BindFlags = aBindFlags | (generateMips ? D3D11_BIND_RENDER_TARGET : 0u);
    desc.CPUAccessFlags = aCpuAccessFlags;
    desc.MiscFlags = aMiscFlags | (generateMips ? D3D11_RESOURCE_MISC_GENERATE_MIPS : 0u);

    // Rows are tightly packed, so 256 pixels take 1024 bytes. DecodeImage allows at most 2^28
    // pixels, so the slice size stays within 2^30 and fits 32 bits.
    const D3D11_SUBRESOURCE_DATA initial = {image.myPixels.data(), image.myWidth * 4,
                                            image.myWidth * image.myHeight * 4};
    ID3D11Texture2D* texture = nullptr;
    // Initial data would need an entry for every level, and only the top one exists, so a mipped
    // texture starts without any.
    HRESULT result = aDevice->CreateTexture2D(&desc, generateMips ? nullptr : &initial, &texture);
    if (FAILED(result) || !texture)
    {
        return FAILED(result) ? result : E_FAIL;
    }
    if (generateMips)
    {
        aContext->UpdateSubresource(texture, 0, nullptr, image.myPixels.data(), initial.SysMemPitch,
                                    initial.SysMemSlicePitch);
    }
    if (aTextureView)
    {
        D3D11_SHADER_RESOURCE_VIEW_DESC viewDesc{};
        viewDesc.Format = desc.Format;
        viewDesc.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2D;
        viewDesc.Texture2D = {0, static_cast<UINT>(-1)};
        result = aDevice->CreateShaderResourceView(texture, &viewDesc, aTextureView);
        if (FAILED(result))
        {
            // aTexture has not been assigned yet and is still null, so only the view pointer needs
            // resetting.
            texture->Release();
            *aTextureView = nullptr;
            return result;
        }
        if (generateMips)
        {
            aContext->GenerateMips(*aTextureView);
        }
    }
    if (aTexture)
    {
        *aTexture = texture;
    }
    else
    {
        // The view holds its own reference to the texture.
        texture->Release();
    }
    if (aIsOpaque)
    {
        // Mips made from opaque pixels are opaque too.
        bool opaque = true;
        // Starts at the first alpha byte, steps a pixel at a time and stops at the first value
        // below 255.
        for (size_t i = 3; opaque && i < image.myPixels.size(); i += 4)
        {
            opaque = image.myPixels[i] == 255;
        }
        *aIsOpaque = opaque;
    }
    return S_OK;
}
} // namespace DirectX
