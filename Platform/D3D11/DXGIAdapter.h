// Platform-internal: IDXGIAdapter, one entry of the factory's list (the GL adapter, or a scripted one).
#pragma once

#include "D3D11/ComObject.h"
#include "D3D11/DXGIInterfaces.h"

namespace D3D11Impl
{
class DXGIAdapter final : public ComObject<IDXGIAdapter1, IDXGIAdapter1, IDXGIAdapter, IDXGIObject, IUnknown>
{
public:
    explicit DXGIAdapter(const DXGI_ADAPTER_DESC& aDesc) : myDesc(aDesc) {}

    HRESULT GetDesc(DXGI_ADAPTER_DESC* aDesc) override;

private:
    DXGI_ADAPTER_DESC myDesc;
};
} // namespace D3D11Impl
