// Colour render targets; see RenderTarget.h.
#include "vesk/graphics/RenderTarget.h"

#include "vesk/core/Assert.h"
#include "vesk/graphics/DX11.h"
#include "vesk/graphics/DepthBuffer.h"

#include <utility>

namespace Orv
{
namespace
{
// Wraps a render target view, an optional shader resource view and a shared viewport as one value:
// copying adds references, moving empties the source. Both public Create overloads end in the
// private one, which returns an empty target on failure, and Clear and SetAsActiveTarget do
// nothing on such a target. SetAsActiveTarget also records the bound views in these two file-wide
// pointers, which the static getters read and ForgetActiveTarget resets without unbinding anything
// on the GPU.
ID3D11RenderTargetView* gActiveRenderTargetView = nullptr;
ID3D11DepthStencilView* gActiveDepthStencilView = nullptr;
} // namespace

// There is no AddRef here, unlike in the copy constructor: the destructor's Release uses up the
// reference the caller brought, so a caller that goes on using a view needs one of its own.
RenderTarget::RenderTarget(ID3D11ShaderResourceView* aShaderResourceView, ID3D11RenderTargetView* aRenderTargetView,
                           const D3D11_VIEWPORT& aViewport)
    : myShaderResourceView(aShaderResourceView), myRenderTargetView(aRenderTargetView),
      myViewport(std::make_shared<D3D11_VIEWPORT>(aViewport))
{
}

// Each copy takes its own reference to match the Release in ReleaseViews. The viewport can be
// shared because no method changes it once it is made.
RenderTarget::RenderTarget(const RenderTarget& aOther)
    : myShaderResourceView(aOther.myShaderResourceView), myRenderTargetView(aOther.myRenderTargetView),
      myViewport(aOther.myViewport)
{
    if (myShaderResourceView)
    {
        myShaderResourceView->AddRef();
    }
    if (myRenderTargetView)
    {
        myRenderTargetView->AddRef();
    }
}

RenderTarget& RenderTarget::operator=(const RenderTarget& aOther)
{
    // Take the new references before dropping the old ones, so assigning a target to itself keeps its views.
    ID3D11ShaderResourceView* resourceView = aOther.myShaderResourceView;
    ID3D11RenderTargetView* targetView = aOther.myRenderTargetView;
    std::shared_ptr<D3D11_VIEWPORT> viewport = aOther.myViewport;
    if (resourceView)
    {
        resourceView->AddRef();
    }
    if (targetView)
    {
        targetView->AddRef();
    }
    // On self-assignment this call nulls aOther's members too, which is why they were read into
    // locals first.
    ReleaseViews();
    myShaderResourceView = resourceView;
    myRenderTargetView = targetView;
    myViewport = std::move(viewport);
    return *this;
}

// The source ends up without views or viewport, so its destructor releases nothing and the
// reference counts stay as they were.
RenderTarget::RenderTarget(RenderTarget&& aOther) noexcept
    : myShaderResourceView(std::exchange(aOther.myShaderResourceView, nullptr)),
      myRenderTargetView(std::exchange(aOther.myRenderTargetView, nullptr)), myViewport(std::move(aOther.myViewport))
{
}

RenderTarget& RenderTarget::operator=(RenderTarget&& aOther) noexcept
{
    // A self-move would release the views and then keep only nulls.
    if (this != &aOther)
    {
        ReleaseViews();
        myShaderResourceView = std::exchange(aOther.myShaderResourceView, nullptr);
        myRenderTargetView = std::exchange(aOther.myRenderTargetView, nullptr);
        myViewport = std::move(aOther.myViewport);
    }
    return *this;
}

RenderTarget::~RenderTarget()
{
    ReleaseViews();
}

void RenderTarget::ReleaseViews()
{
    if (myShaderResourceView)
    {
        myShaderResourceView->Release();
        myShaderResourceView = nullptr;
    }
    if (myRenderTargetView)
    {
        myRenderTargetView->Release();
        myRenderTargetView = nullptr;
    }
}

RenderTarget RenderTarget::Create(ID3D11Texture2D* aTexture)
{
    // nullptr cannot convert to DXGI_FORMAT, so this picks the descriptor overload; a null
    // descriptor gives a view of mip 0 in the texture's format.
    return Create(aTexture, nullptr);
}

RenderTarget RenderTarget::Create(ID3D11Texture2D* aTexture, DXGI_FORMAT aFormat)
{
    D3D11_RENDER_TARGET_VIEW_DESC desc{};
    desc.Format = aFormat;
    desc.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2D;
    desc.Texture2D.MipSlice = 0;
    return Create(aTexture, &desc);
}

RenderTarget RenderTarget::Create(ID3D11Texture2D* aTexture, const D3D11_RENDER_TARGET_VIEW_DESC* aDesc)
{
    RenderTarget target;
    if (!DX11::Device)
    {
        return target;
    }
    const HRESULT result = DX11::Device->CreateRenderTargetView(aTexture, aDesc, &target.myRenderTargetView);
    // The texture check protects GetDesc below, which would otherwise be called through null.
    if (!ORV_ASSERT(SUCCEEDED(result)) || !aTexture)
    {
        target.myRenderTargetView = nullptr;
        return target;
    }
    D3D11_TEXTURE2D_DESC textureDesc{};
    aTexture->GetDesc(&textureDesc);
    // The view shows mip 0, so the full texture size fits: a 1280 by 720 texture gets a viewport
    // from (0, 0), 1280 wide and 720 high, with depth 0 to 1.
    target.myViewport = std::make_shared<D3D11_VIEWPORT>(D3D11_VIEWPORT{
        0.0f, 0.0f, static_cast<float>(textureDesc.Width), static_cast<float>(textureDesc.Height), 0.0f, 1.0f});
    return target;
}

void RenderTarget::Clear(const Vector4f& aColor)
{
    if (myRenderTargetView && DX11::Context)
    {
        const float color[4] = {aColor.x, aColor.y, aColor.z, aColor.w};
        // This clears the whole view whether or not it is bound, and ignores the viewport.
        DX11::Context->ClearRenderTargetView(myRenderTargetView, color);
    }
}

void RenderTarget::SetAsActiveTarget(DepthBuffer* aDepthBuffer)
{
    if (!myRenderTargetView || !myViewport || !DX11::Context)
    {
        return;
    }
    gActiveRenderTargetView = myRenderTargetView;
    gActiveDepthStencilView = aDepthBuffer ? aDepthBuffer->GetDepthStencilView() : nullptr;
    DX11::Context->OMSetRenderTargets(1, &myRenderTargetView, gActiveDepthStencilView);
    // Binding a target does not change the viewport, so without this call drawing would keep the
    // area of the previous target.
    DX11::Context->RSSetViewports(1, myViewport.get());
}

ID3D11RenderTargetView* RenderTarget::GetActiveRenderTargetView()
{
    return gActiveRenderTargetView;
}

ID3D11DepthStencilView* RenderTarget::GetActiveDepthStencilView()
{
    return gActiveDepthStencilView;
}

void RenderTarget::ForgetActiveTarget()
{
    gActiveRenderTargetView = nullptr;
    gActiveDepthStencilView = nullptr;
}

Vector2ui RenderTarget::GetSize() const
{
    if (!myViewport)
    {
        return {0, 0};
    }
    // The size comes from the viewport, so a target built from existing views reports the viewport
    // it was given, with any fraction cut off.
    return {static_cast<unsigned int>(myViewport->Width), static_cast<unsigned int>(myViewport->Height)};
}
} // namespace Orv
