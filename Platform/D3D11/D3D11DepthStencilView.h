// Platform-internal: ID3D11DepthStencilView, a one-level GL view of a depth texture. D3D11_DSV_READ_ONLY_DEPTH
// turns depth writes off while the view is bound.
#pragma once

#include "D3D11/D3D11View.h"

namespace D3D11Impl
{
class D3D11DepthStencilView final : public ComObject<DeviceChild<ID3D11DepthStencilView>, ID3D11DepthStencilView,
                                                     ID3D11View, ID3D11DeviceChild, IUnknown>
{
public:
    static HRESULT Create(const CorePtr& aCore, ID3D11Resource* aResource, const D3D11_DEPTH_STENCIL_VIEW_DESC* aDesc,
                          ID3D11DepthStencilView** aView);

    void GetResource(ID3D11Resource** aResource) override { myTarget.GetResource(aResource); }
    void GetDesc(D3D11_DEPTH_STENCIL_VIEW_DESC* aDesc) override { *aDesc = myDesc; }

    const ViewTarget& GetTarget() const { return myTarget; }
    bool IsDepthReadOnly() const { return (myDesc.Flags & D3D11_DSV_READ_ONLY_DEPTH) != 0; }

private:
    explicit D3D11DepthStencilView(CorePtr aCore) : ComObject(std::move(aCore)) {}
    ~D3D11DepthStencilView() override { myTarget.Release(myCore); }

    D3D11_DEPTH_STENCIL_VIEW_DESC myDesc = {};
    ViewTarget myTarget;
};
} // namespace D3D11Impl
