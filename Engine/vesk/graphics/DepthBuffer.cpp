// Depth buffers; see DepthBuffer.h.
#include "vesk/graphics/DepthBuffer.h"

#include "vesk/core/Assert.h"
#include "vesk/graphics/DX11.h"

#include <utility>

namespace Orv
{
// Holds a depth view and a shader-readable view over one 32-bit texture, with the viewport that
// covers it. Create builds all of these and returns an object with null views when there is no
// device or texture. A move transfers the depth view but shares the shader view through an added
// reference, so each object releases exactly what it holds. Clear works on the device context that
// DX11 publishes.
DepthBuffer::DepthBuffer(DepthBuffer&& aOther) noexcept
{
    *this = std::move(aOther);
}

DepthBuffer& DepthBuffer::operator=(DepthBuffer&& aOther) noexcept
{
    // Without this check a self-move would release the views and then copy the nulls.
    if (this == &aOther)
    {
        return *this;
    }
    // The old views go first: keeping them would leak a depth texture on every resize.
    ReleaseViews();
    myDepthStencilView = std::exchange(aOther.myDepthStencilView, nullptr);
    myShaderResourceView = aOther.myShaderResourceView;
    if (myShaderResourceView)
    {
        // The source keeps its pointer and releases its own reference later, so this object needs
        // a second one.
        myShaderResourceView->AddRef();
    }
    myViewport = aOther.myViewport;
    myLastClearDepth = aOther.myLastClearDepth;
    return *this;
}

DepthBuffer::~DepthBuffer()
{
    ReleaseViews();
}

// Nulling the pointers lets DX11 call this early and the destructor run it again without a double
// release.
void DepthBuffer::ReleaseViews()
{
    if (myShaderResourceView)
    {
        myShaderResourceView->Release();
        myShaderResourceView = nullptr;
    }
    if (myDepthStencilView)
    {
        myDepthStencilView->Release();
        myDepthStencilView = nullptr;
    }
}

DepthBuffer DepthBuffer::Create(unsigned int aWidth, unsigned int aHeight)
{
    DepthBuffer buffer;
    if (!DX11::Device)
    {
        return buffer;
    }
    D3D11_TEXTURE2D_DESC desc{};
    desc.Width = aWidth;
    desc.Height = aHeight;
    desc.MipLevels = 1;
    desc.ArraySize = 1;
    // Typeless, because the texture is written as D32_FLOAT and read as R32_FLOAT, and a typed
    // depth format would not allow the second view.
    desc.Format = DXGI_FORMAT_R32_TYPELESS;
    desc.SampleDesc = {1, 0};
    desc.Usage = D3D11_USAGE_DEFAULT;
    desc.BindFlags = D3D11_BIND_DEPTH_STENCIL | D3D11_BIND_SHADER_RESOURCE;
    ID3D11Texture2D* texture = nullptr;
    HRESULT result = DX11::Device->CreateTexture2D(&desc, nullptr, &texture);
    if (!ORV_ASSERT(SUCCEEDED(result)) || !texture)
    {
        return buffer; // no views on a texture that does not exist
    }

    D3D11_DEPTH_STENCIL_VIEW_DESC depthDesc{};
    depthDesc.Format = DXGI_FORMAT_D32_FLOAT;
    depthDesc.ViewDimension = D3D11_DSV_DIMENSION_TEXTURE2D;
    depthDesc.Flags = 0;
    depthDesc.Texture2D.MipSlice = 0;
    result = DX11::Device->CreateDepthStencilView(texture, &depthDesc, &buffer.myDepthStencilView);
    if (!ORV_ASSERT(SUCCEEDED(result)))
    {
        buffer.myDepthStencilView = nullptr;
    }

    D3D11_SHADER_RESOURCE_VIEW_DESC viewDesc{};
    viewDesc.Format = DXGI_FORMAT_R32_FLOAT;
    viewDesc.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2D;
    viewDesc.Texture2D.MostDetailedMip = 0;
    // -1 means all levels from the most detailed down, which is one here.
    viewDesc.Texture2D.MipLevels = static_cast<UINT>(-1);
    result = DX11::Device->CreateShaderResourceView(texture, &viewDesc, &buffer.myShaderResourceView);
    if (!ORV_ASSERT(SUCCEEDED(result)))
    {
        buffer.myShaderResourceView = nullptr;
    }

    buffer.myViewport = {0.0f, 0.0f, static_cast<float>(aWidth), static_cast<float>(aHeight), 0.0f, 1.0f};
    // The views hold their own references, so the texture lives as long as they do.
    texture->Release();
    return buffer;
}

void DepthBuffer::Clear(float aDepth, uint8_t aStencil)
{
    // Recorded even when there is no view to clear.
    myLastClearDepth = aDepth;
    if (myDepthStencilView && DX11::Context)
    {
        // D32_FLOAT has no stencil bits, so aStencil has no effect on this format.
        DX11::Context->ClearDepthStencilView(myDepthStencilView, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, aDepth,
                                             aStencil);
    }
}
} // namespace Orv
