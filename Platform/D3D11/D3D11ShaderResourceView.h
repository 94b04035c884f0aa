// Platform-internal: ID3D11ShaderResourceView, a GL texture view bound to a texture unit for sampling.
#pragma once

#include "D3D11/D3D11View.h"

namespace D3D11Impl
{
// Pairs the description reported to the caller with the ViewTarget that holds the texture and its
// GL view. Create is the way in, since the constructor is private, and GetTarget gives the
// platform code read access to what has to be bound.
class D3D11ShaderResourceView final : public ComObject<DeviceChild<ID3D11ShaderResourceView>, ID3D11ShaderResourceView,
                                                       ID3D11View, ID3D11DeviceChild, IUnknown>
{
public:
    static HRESULT Create(const CorePtr& aCore, ID3D11Resource* aResource, const D3D11_SHADER_RESOURCE_VIEW_DESC* aDesc,
                          ID3D11ShaderResourceView** aView);

    void GetResource(ID3D11Resource** aResource) override { myTarget.GetResource(aResource); }
    // Writes through aDesc unchecked, so it must not be null.
    void GetDesc(D3D11_SHADER_RESOURCE_VIEW_DESC* aDesc) override { *aDesc = myDesc; }

    const ViewTarget& GetTarget() const { return myTarget; }

private:
    explicit D3D11ShaderResourceView(CorePtr aCore) : ComObject(std::move(aCore)) {}
    // The base class is still alive at this point, so myCore can be used to free the target.
    ~D3D11ShaderResourceView() override { myTarget.Release(myCore); }

    D3D11_SHADER_RESOURCE_VIEW_DESC myDesc = {};
    ViewTarget myTarget;
};
} // namespace D3D11Impl
