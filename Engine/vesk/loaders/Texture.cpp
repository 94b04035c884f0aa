// Textures; see Texture.h.
#include "vesk/loaders/Texture.h"

namespace Orv
{
// Holds one counted reference on a shader resource view and finds a view's size through the
// resource behind it. The destructor releases by setting null, so the reference counting stays in
// one method.
Texture::~Texture()
{
    SetShaderResourceView(nullptr);
}

void Texture::SetShaderResourceView(ID3D11ShaderResourceView* aView)
{
    // AddRef comes before Release, so setting the view already held cannot drop its last
    // reference.
    if (aView)
    {
        aView->AddRef();
    }
    if (myShaderResourceView)
    {
        myShaderResourceView->Release();
    }
    myShaderResourceView = aView;
}

Vector2ui Texture::CalculateTextureSize(ID3D11ShaderResourceView* aView)
{
    if (!aView)
    {
        return {0, 0};
    }
    ID3D11Resource* resource = nullptr;
    aView->GetResource(&resource); // AddRefs
    if (!resource)
    {
        return {0, 0};
    }
    Vector2ui size{0, 0};
    ID3D11Texture2D* texture = nullptr;
    if (SUCCEEDED(resource->QueryInterface(IID_ID3D11Texture2D, reinterpret_cast<void**>(&texture))) && texture)
    {
        D3D11_TEXTURE2D_DESC desc{};
        texture->GetDesc(&desc);
        size = {desc.Width, desc.Height};
        texture->Release();
    }
    resource->Release();
    return size;
}
} // namespace Orv
