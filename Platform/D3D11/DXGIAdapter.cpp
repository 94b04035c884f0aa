// Adapter descriptions.
#include "D3D11/DXGIAdapter.h"

namespace D3D11Impl
{
// Counts the call before looking at aDesc, so an injected failure wins over the null check.
HRESULT DXGIAdapter::GetDesc(DXGI_ADAPTER_DESC* aDesc)
{
    const HRESULT injected = EnterCall(D3D11Test::Call::GetAdapterDesc);
    if (FAILED(injected))
    {
        return injected;
    }
    if (!aDesc)
    {
        return E_INVALIDARG;
    }
    *aDesc = myDesc;
    return S_OK;
}
} // namespace D3D11Impl
