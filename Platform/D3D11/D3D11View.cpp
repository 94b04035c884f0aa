// Checks shared by view creation, and the release of a view's GL name.
#include "D3D11/D3D11View.h"

namespace D3D11Impl
{
// Turns a resource and a requested format into a view of a texture. CheckResource comes first and
// settles the format, writing it back through aFormat, and InitSingleLevel then takes that format,
// holds the texture and makes the GL view. Release undoes this and leaves the struct empty.
D3D11Texture2D* ViewTarget::CheckResource(ID3D11Resource* aResource, UINT aBindFlag, DXGI_FORMAT& aFormat,
                                          const char* aCall)
{
    if (!aResource)
    {
        ReportMisuse(std::string(aCall) + ": null resource");
        return nullptr;
    }
    D3D11_RESOURCE_DIMENSION dimension = D3D11_RESOURCE_DIMENSION_UNKNOWN;
    aResource->GetType(&dimension);
    if (dimension != D3D11_RESOURCE_DIMENSION_TEXTURE2D)
    {
        ReportMisuse(std::string(aCall) + ": only 2D textures can be viewed");
        return nullptr;
    }
    // The cast down is valid only because the dimension was checked above.
    auto* texture = static_cast<D3D11Texture2D*>(static_cast<ID3D11Texture2D*>(aResource));
    const D3D11_TEXTURE2D_DESC& desc = texture->GetDescRef();
    if ((desc.BindFlags & aBindFlag) == 0)
    {
        ReportMisuse(std::string(aCall) + ": the texture lacks the bind flag for this view");
        return nullptr;
    }
    if (aFormat == DXGI_FORMAT_UNKNOWN)
    {
        aFormat = desc.Format;
    }
    // The texture's own depth flag picks the reading of the format. Formats match by family, and a
    // typeless one is refused even when it was taken from the texture.
    const TextureFormat viewFormat = GetTextureFormat(aFormat, texture->GetFormat().myIsDepth);
    if (viewFormat.myInternalFormat == 0 || viewFormat.myIsTypeless ||
        viewFormat.myFamily != texture->GetFormat().myFamily)
    {
        ReportMisuse(std::string(aCall) + ": format " + std::to_string(aFormat) + " cannot view format " +
                     std::to_string(desc.Format));
        return nullptr;
    }
    return texture;
}

bool ViewTarget::InitSingleLevel(D3D11Texture2D* aTexture, DXGI_FORMAT aFormat, UINT aMip, UINT aSlice,
                                 UINT aSliceCount, const char* aCall)
{
    const D3D11_TEXTURE2D_DESC& desc = aTexture->GetDescRef();
    // Mips and slices count from 0: with 3 levels, aMip may be 0 to 2. A refusal leaves the
    // members untouched.
    if (aMip >= desc.MipLevels || aSliceCount != 1 || aSlice >= desc.ArraySize)
    {
        ReportMisuse(std::string(aCall) + ": one level and one slice inside the texture can be viewed");
        return false;
    }
    myTexture.Reset(aTexture);
    myFormat = GetTextureFormat(aFormat, aTexture->GetFormat().myIsDepth);
    myWidth = aTexture->GetMipWidth(aMip);
    myHeight = aTexture->GetMipHeight(aMip);
    myView = aTexture->CreateGlView(GL_TEXTURE_2D, myFormat.myInternalFormat, aMip, 1, aSlice, 1);
    return true;
}

// The caller gets a reference of its own and must release it.
void ViewTarget::GetResource(ID3D11Resource** aResource) const
{
    *aResource = myTexture.Get();
    if (*aResource)
    {
        (*aResource)->AddRef();
    }
}

void ViewTarget::Release(const CorePtr& aCore)
{
    // Without a usable GL context the name is only forgotten. Clearing both members makes a second
    // Release harmless.
    if (myView && aCore->CanCallGl())
    {
        glDeleteTextures(1, &myView);
    }
    myView = 0;
    myTexture.Reset(nullptr);
}
} // namespace D3D11Impl
