// Platform-internal: IDXGIFactory, listing the adapters and making swap chains for windows.
#pragma once

#include "D3D11/ComObject.h"
#include "D3D11/DXGIInterfaces.h"

namespace D3D11Impl
{
class DXGIFactory final : public ComObject<IDXGIFactory1, IDXGIFactory1, IDXGIFactory, IDXGIObject, IUnknown>
{
public:
    HRESULT EnumAdapters(UINT aIndex, IDXGIAdapter** aAdapter) override;
    HRESULT CreateSwapChain(IUnknown* aDevice, DXGI_SWAP_CHAIN_DESC* aDesc, IDXGISwapChain** aSwapChain) override;
};
} // namespace D3D11Impl
