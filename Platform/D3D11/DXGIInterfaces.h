// The DXGI interfaces the renderer calls: factory, adapters and the swap chain of a window.
#pragma once

#include "D3D11/DXGIFormat.h"
#include "D3D11/Unknown.h"

ORV_DECLARE_IID(IDXGIObject, 32)
ORV_DECLARE_IID(IDXGIAdapter, 33)
ORV_DECLARE_IID(IDXGIAdapter1, 34)
ORV_DECLARE_IID(IDXGIFactory, 35)
ORV_DECLARE_IID(IDXGIFactory1, 36)
ORV_DECLARE_IID(IDXGISwapChain, 37)
ORV_DECLARE_IID(IDXGIDeviceSubObject, 38)

class IDXGIObject : public IUnknown
{
};

// One adapter entry. Unless a test scripts its own list (D3D11TestSeams.h), there is one adapter: the GL
// renderer, with 0 bytes of dedicated memory.
class IDXGIAdapter : public IDXGIObject
{
public:
    virtual HRESULT GetDesc(DXGI_ADAPTER_DESC* aDesc) = 0;
};

class IDXGIAdapter1 : public IDXGIAdapter
{
};

class IDXGISwapChain;

class IDXGIFactory : public IDXGIObject
{
public:
    // DXGI_ERROR_NOT_FOUND past the last adapter.
    virtual HRESULT EnumAdapters(UINT aIndex, IDXGIAdapter** aAdapter) = 0;
    // aDevice is the ID3D11Device the swap chain renders with.
    virtual HRESULT CreateSwapChain(IUnknown* aDevice, DXGI_SWAP_CHAIN_DESC* aDesc, IDXGISwapChain** aSwapChain) = 0;
};

class IDXGIFactory1 : public IDXGIFactory
{
};

class IDXGIDeviceSubObject : public IDXGIObject
{
};

// The swap chain owns buffer 0, a B8G8R8A8_UNORM 2D texture (render-target and shader-resource bindable) at the
// window's client size. Present copies it to the window, flipping it upright.
class IDXGISwapChain : public IDXGIDeviceSubObject
{
public:
    // Sync interval 0 presents at once, 1 or more waits for vertical blanks (GL swap interval).
    virtual HRESULT Present(UINT aSyncInterval, UINT aFlags) = 0;
    // Only buffer 0 exists; IID_ID3D11Texture2D (or IID_ID3D11Resource) gives it, AddRef'd.
    virtual HRESULT GetBuffer(UINT aBuffer, REFIID aId, void** aSurface) = 0;
    // Zero width or height takes the window's client size; count 0 and DXGI_FORMAT_UNKNOWN keep the current ones.
    // DXGI_ERROR_INVALID_CALL while anyone else still holds a reference to buffer 0 (or a view of it).
    virtual HRESULT ResizeBuffers(UINT aBufferCount, UINT aWidth, UINT aHeight, DXGI_FORMAT aFormat, UINT aFlags) = 0;
    virtual HRESULT GetDesc(DXGI_SWAP_CHAIN_DESC* aDesc) = 0;
    // Windowed only: fullscreen is the window's business (the Win32 stand-in), so this records the flag and
    // succeeds.
    virtual HRESULT SetFullscreenState(BOOL aFullscreen, IUnknown* aTarget) = 0;
};
