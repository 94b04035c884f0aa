// The factory, the creation functions of Direct3D11.h, and the adapter list.
#include "D3D11/DXGIFactory.h"

#include "D3D11/D3D11Device.h"
#include "D3D11/DXGIAdapter.h"
#include "D3D11/DXGISwapChain.h"

#include <cwchar>

using D3D11Test::Call;

namespace D3D11Impl
{
// Makes factories, adapters, devices and swap chains, and passes their references to the caller.
// The entry points clear their result pointers early, so a failure leaves null behind, and ask
// EnterCall for an injected failure before doing real work. D3D11CreateDeviceAndSwapChain is built
// from D3D11CreateDevice and the factory's CreateSwapChain, so failures injected into either of
// those reach it too.
HRESULT DXGIFactory::EnumAdapters(UINT aIndex, IDXGIAdapter** aAdapter)
{
    if (aAdapter)
    {
        *aAdapter = nullptr;
    }
    const HRESULT injected = EnterCall(Call::EnumAdapters);
    if (FAILED(injected))
    {
        return injected;
    }
    if (!aAdapter)
    {
        return E_INVALIDARG;
    }
    DXGI_ADAPTER_DESC desc = {};
    if (const auto* scripted = GetScriptedAdapters())
    {
        // An empty scripted list ends here at index 0, which is how a test plays a machine without
        // adapters.
        if (aIndex >= scripted->size())
        {
            return DXGI_ERROR_NOT_FOUND;
        }
        // desc starts zeroed and at most 127 of the 128 characters are written, so a longer name
        // is cut and still ends in a null.
        std::wcsncpy(desc.Description, (*scripted)[aIndex].myDescription.c_str(), 127);
        desc.DedicatedVideoMemory = (*scripted)[aIndex].myDedicatedVideoMemory;
    }
    else
    {
        if (aIndex > 0)
        {
            return DXGI_ERROR_NOT_FOUND;
        }
        std::wcsncpy(desc.Description, L"OpenGL 4.5 core", 127);
    }
    *aAdapter = new DXGIAdapter(desc);
    return S_OK;
}

HRESULT DXGIFactory::CreateSwapChain(IUnknown* aDevice, DXGI_SWAP_CHAIN_DESC* aDesc, IDXGISwapChain** aSwapChain)
{
    if (aSwapChain)
    {
        *aSwapChain = nullptr;
    }
    const HRESULT injected = EnterCall(Call::CreateSwapChain);
    if (FAILED(injected))
    {
        return injected;
    }
    ID3D11Device* device = nullptr;
    // QueryInterface comes last in the chain, so no device reference has been taken when one of
    // the pointers is null.
    if (!aDevice || !aDesc || !aSwapChain || FAILED(aDevice->QueryInterface(IID_PPV_ARGS(&device))))
    {
        ReportMisuse("CreateSwapChain: needs a Direct3D 11 device, a description and a result");
        return DXGI_ERROR_INVALID_CALL;
    }
    const HRESULT result = DXGISwapChain::Create(static_cast<D3D11Device*>(device), *aDesc, aSwapChain);
    // Gives back the reference from QueryInterface; the swap chain holds its own.
    device->Release();
    return result;
}
} // namespace D3D11Impl

using namespace D3D11Impl;

HRESULT CreateDXGIFactory(REFIID aId, void** aFactory)
{
    if (!aFactory)
    {
        return E_INVALIDARG;
    }
    *aFactory = nullptr;
    const HRESULT injected = EnterCall(Call::CreateDXGIFactory);
    if (FAILED(injected))
    {
        return injected;
    }
    auto* factory = new DXGIFactory();
    const HRESULT result = factory->QueryInterface(aId, aFactory);
    // Drops the creation reference. On success the caller's is the only one left, and for an
    // unsupported id this destroys the factory.
    factory->Release();
    return result;
}

// Counts and fails as CreateDXGIFactory, since it has no call entry of its own.
HRESULT CreateDXGIFactory1(REFIID aId, void** aFactory)
{
    return CreateDXGIFactory(aId, aFactory);
}

HRESULT D3D11CreateDevice(IDXGIAdapter* aAdapter, D3D_DRIVER_TYPE aDriverType, HMODULE, UINT, const D3D_FEATURE_LEVEL*,
                          UINT, UINT, ID3D11Device** aDevice, D3D_FEATURE_LEVEL* aFeatureLevel,
                          ID3D11DeviceContext** aImmediateContext)
{
    if (aDevice)
    {
        *aDevice = nullptr;
    }
    if (aImmediateContext)
    {
        *aImmediateContext = nullptr;
    }
    const HRESULT injected = EnterCall(Call::CreateDevice);
    if (FAILED(injected))
    {
        return injected;
    }
    // True when just one side holds: an adapter with a hardware driver type, or no adapter with
    // D3D_DRIVER_TYPE_UNKNOWN.
    if ((aAdapter != nullptr) != (aDriverType == D3D_DRIVER_TYPE_UNKNOWN))
    {
        ReportMisuse("D3D11CreateDevice: an adapter goes with D3D_DRIVER_TYPE_UNKNOWN, and only with it");
        return E_INVALIDARG;
    }
    D3D11Device* device = nullptr;
    // Any failure of device creation reaches the caller as E_FAIL, whatever its own code was.
    if (FAILED(D3D11Device::Create(&device)))
    {
        return E_FAIL;
    }
    if (aFeatureLevel)
    {
        *aFeatureLevel = D3D_FEATURE_LEVEL_11_0;
    }
    if (aImmediateContext)
    {
        device->GetImmediateContext(aImmediateContext);
    }
    if (aDevice)
    {
        *aDevice = device;
    }
    else
    {
        // Nobody asked for the device, so its creation reference is given back here.
        device->Release();
    }
    return S_OK;
}

HRESULT D3D11CreateDeviceAndSwapChain(IDXGIAdapter* aAdapter, D3D_DRIVER_TYPE aDriverType, HMODULE aSoftware,
                                      UINT aFlags, const D3D_FEATURE_LEVEL* aFeatureLevels, UINT aFeatureLevelCount,
                                      UINT aSdkVersion, const DXGI_SWAP_CHAIN_DESC* aSwapChainDesc,
                                      IDXGISwapChain** aSwapChain, ID3D11Device** aDevice,
                                      D3D_FEATURE_LEVEL* aFeatureLevel, ID3D11DeviceContext** aImmediateContext)
{
    if (aSwapChain)
    {
        *aSwapChain = nullptr;
    }
    // Device and context go into locals first, so the caller sees them only once the swap chain
    // has succeeded as well. aFeatureLevel is passed straight on and is filled even if the swap
    // chain then fails.
    ID3D11Device* device = nullptr;
    ID3D11DeviceContext* context = nullptr;
    HRESULT result = D3D11CreateDevice(aAdapter, aDriverType, aSoftware, aFlags, aFeatureLevels, aFeatureLevelCount,
                                       aSdkVersion, &device, aFeatureLevel, &context);
    if (aDevice)
    {
        *aDevice = nullptr;
    }
    if (aImmediateContext)
    {
        *aImmediateContext = nullptr;
    }
    if (FAILED(result))
    {
        return result;
    }
    // Without aSwapChain the description is ignored and only the device and context are made.
    if (aSwapChain)
    {
        if (!aSwapChainDesc)
        {
            result = E_INVALIDARG;
        }
        else
        {
            // Lives on the stack for this one call, so no reference to it may be handed out. The
            // description is copied because CreateSwapChain takes a pointer to non-const.
            DXGIFactory factory;
            DXGI_SWAP_CHAIN_DESC desc = *aSwapChainDesc;
            result = factory.CreateSwapChain(device, &desc, aSwapChain);
        }
    }
    if (FAILED(result))
    {
        // Both locals are still owned here, so a failed swap chain takes the device and context
        // with it.
        context->Release();
        device->Release();
        return result;
    }
    if (aDevice)
    {
        *aDevice = device;
    }
    else
    {
        // A swap chain made above keeps the device alive through its own reference.
        device->Release();
    }
    if (aImmediateContext)
    {
        *aImmediateContext = context;
    }
    else
    {
        context->Release();
    }
    return S_OK;
}
