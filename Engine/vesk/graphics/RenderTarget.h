// A colour render target: a render target view (and, for targets the engine creates itself, a shader resource
// view of the same texture) with the viewport that covers it. Copies share the viewport and reference the views.
#pragma once

#include "vesk/Math/Vector.h"

#include "D3D11/Direct3D11.h"

#include <memory>

namespace Orv
{
class DepthBuffer;

class RenderTarget
{
public:
    RenderTarget() = default;
    // Adopts one reference on each view (either may be null).
    RenderTarget(ID3D11ShaderResourceView* aShaderResourceView, ID3D11RenderTargetView* aRenderTargetView,
                 const D3D11_VIEWPORT& aViewport);
    RenderTarget(const RenderTarget& aOther);
    RenderTarget& operator=(const RenderTarget& aOther);
    RenderTarget(RenderTarget&& aOther) noexcept;
    RenderTarget& operator=(RenderTarget&& aOther) noexcept;
    ~RenderTarget();

    // A view of the texture in its own format, or in aFormat. The target takes no reference on the texture.
    static RenderTarget Create(ID3D11Texture2D* aTexture);
    static RenderTarget Create(ID3D11Texture2D* aTexture, DXGI_FORMAT aFormat);

    // aColor is linear RGBA. An empty target clears nothing.
    void Clear(const Vector4f& aColor);
    // Binds this view with the depth buffer's view (none for null) and this viewport. An empty target binds
    // nothing, so a failed creation never leaves a half-bound pipeline.
    void SetAsActiveTarget(DepthBuffer* aDepthBuffer = nullptr);
    // (0, 0) for an empty target.
    Vector2ui GetSize() const;

    // The views SetAsActiveTarget bound last, for identity only (no references held); null once a bind that
    // goes round it (ForgetActiveTarget) has happened.
    static ID3D11RenderTargetView* GetActiveRenderTargetView();
    static ID3D11DepthStencilView* GetActiveDepthStencilView();
    static void ForgetActiveTarget();

    bool IsEmpty() const { return myRenderTargetView == nullptr; }
    ID3D11ShaderResourceView* GetShaderResourceView() const { return myShaderResourceView; }
    ID3D11RenderTargetView* GetRenderTargetView() const { return myRenderTargetView; }

private:
    static RenderTarget Create(ID3D11Texture2D* aTexture, const D3D11_RENDER_TARGET_VIEW_DESC* aDesc);
    void ReleaseViews();

    ID3D11ShaderResourceView* myShaderResourceView = nullptr;
    ID3D11RenderTargetView* myRenderTargetView = nullptr;
    std::shared_ptr<D3D11_VIEWPORT> myViewport;
};
} // namespace Orv
