// Shader resource views of 2D textures, 2D arrays and cube maps.
#include "D3D11/D3D11ShaderResourceView.h"

namespace D3D11Impl
{
// Resolves a view description, given or derived from the texture, into a GL target plus a range of
// levels and slices, and creates a GL texture view over that range. The checks come before the
// allocation, so a refused call has no object to undo, and the output pointer stays null unless
// the call succeeds.
HRESULT D3D11ShaderResourceView::Create(const CorePtr& aCore, ID3D11Resource* aResource,
                                        const D3D11_SHADER_RESOURCE_VIEW_DESC* aDesc, ID3D11ShaderResourceView** aView)
{
    if (aView)
    {
        *aView = nullptr;
    }
    DXGI_FORMAT format = aDesc ? aDesc->Format : DXGI_FORMAT_UNKNOWN;
    D3D11Texture2D* texture =
        ViewTarget::CheckResource(aResource, D3D11_BIND_SHADER_RESOURCE, format, "CreateShaderResourceView");
    if (!texture)
    {
        return E_INVALIDARG;
    }
    const D3D11_TEXTURE2D_DESC& textureDesc = texture->GetDescRef();
    D3D11_SHADER_RESOURCE_VIEW_DESC desc = {};
    if (aDesc)
    {
        desc = *aDesc;
    }
    else
    {
        // The cube test comes first because a cube map also has more than one slice and would
        // otherwise become a 2D array view.
        desc.ViewDimension = texture->IsCube()           ? D3D11_SRV_DIMENSION_TEXTURECUBE
                             : textureDesc.ArraySize > 1 ? D3D11_SRV_DIMENSION_TEXTURE2DARRAY
                                                         : D3D11_SRV_DIMENSION_TEXTURE2D;
        // The per-dimension structs share a union and begin with the same two mip fields, so this
        // one assignment also serves the 2D and cube cases.
        desc.Texture2DArray = {0, textureDesc.MipLevels, 0, textureDesc.ArraySize};
    }
    desc.Format = format;

    GLenum target = GL_TEXTURE_2D;
    UINT firstMip = 0;
    UINT mipCount = 0;
    UINT firstSlice = 0;
    UINT sliceCount = 1;
    switch (desc.ViewDimension)
    {
    case D3D11_SRV_DIMENSION_TEXTURE2D:
        // A cube texture is stopped here as well, since its faces count as array slices.
        if (textureDesc.ArraySize != 1)
        {
            ReportMisuse("CreateShaderResourceView: a TEXTURE2D view of an array or cube texture");
            return E_INVALIDARG;
        }
        firstMip = desc.Texture2D.MostDetailedMip;
        mipCount = desc.Texture2D.MipLevels;
        break;
    case D3D11_SRV_DIMENSION_TEXTURE2DARRAY:
        target = GL_TEXTURE_2D_ARRAY;
        firstMip = desc.Texture2DArray.MostDetailedMip;
        mipCount = desc.Texture2DArray.MipLevels;
        firstSlice = desc.Texture2DArray.FirstArraySlice;
        sliceCount = desc.Texture2DArray.ArraySize;
        break;
    case D3D11_SRV_DIMENSION_TEXTURECUBE:
        if (!texture->IsCube())
        {
            ReportMisuse("CreateShaderResourceView: a TEXTURECUBE view of a texture that is not a cube map");
            return E_INVALIDARG;
        }
        target = GL_TEXTURE_CUBE_MAP;
        firstMip = desc.TextureCube.MostDetailedMip;
        mipCount = desc.TextureCube.MipLevels;
        // The slice count is the six faces, starting at slice 0.
        sliceCount = 6;
        break;
    default:
        ReportMisuse("CreateShaderResourceView: unsupported view dimension");
        return E_INVALIDARG;
    }
    // A count of -1 asks for every level from firstMip down: with 10 levels and firstMip 3 it
    // becomes 7.
    if (mipCount == UINT(-1) && firstMip < textureDesc.MipLevels)
    {
        mipCount = textureDesc.MipLevels - firstMip;
    }
    if (mipCount == 0 || firstMip + mipCount > textureDesc.MipLevels ||
        firstSlice + sliceCount > textureDesc.ArraySize || sliceCount == 0)
    {
        ReportMisuse("CreateShaderResourceView: levels or slices outside the texture");
        return E_INVALIDARG;
    }
    // A call without an output pointer only checks the arguments and makes no GL view.
    if (!aView)
    {
        return S_FALSE;
    }
    auto* view = new D3D11ShaderResourceView(aCore);
    view->myDesc = desc;
    view->myTarget.myTexture.Reset(texture);
    view->myTarget.myFormat = GetTextureFormat(format, texture->GetFormat().myIsDepth);
    // The size is that of the view's first level, not of the texture: a 256 by 256 texture with
    // firstMip 2 gives 64 by 64.
    view->myTarget.myWidth = texture->GetMipWidth(firstMip);
    view->myTarget.myHeight = texture->GetMipHeight(firstMip);
    // The GL view shares the texture's storage but renumbers it, so level 0 of the view is
    // firstMip of the texture.
    view->myTarget.myView = texture->CreateGlView(target, view->myTarget.myFormat.myInternalFormat, firstMip, mipCount,
                                                  firstSlice, sliceCount);
    *aView = view;
    return S_OK;
}
} // namespace D3D11Impl
