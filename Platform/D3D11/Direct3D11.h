// Everything the renderer includes to reach Direct3D 11 and DXGI: the interfaces and the creation functions.
#pragma once

#include "D3D11/D3D11Interfaces.h"
#include "D3D11/DXGIInterfaces.h"

// The factory lists the adapters (see IDXGIAdapter).
HRESULT CreateDXGIFactory(REFIID aId, void** aFactory);
HRESULT CreateDXGIFactory1(REFIID aId, void** aFactory);

// Creates the device over its own OpenGL 4.5 core context (on a hidden window, so it works before any swap
// chain exists). aAdapter may be null or an adapter of CreateDXGIFactory; with an adapter the driver type must be
// D3D_DRIVER_TYPE_UNKNOWN, without one D3D_DRIVER_TYPE_HARDWARE (or any type but UNKNOWN), as in Direct3D.
// aSoftware, aFeatureLevels and the flags are accepted and ignored: the device is always feature level 11_0.
// E_FAIL when no GL 4.5 core context can be made.
HRESULT D3D11CreateDevice(IDXGIAdapter* aAdapter, D3D_DRIVER_TYPE aDriverType, HMODULE aSoftware, UINT aFlags,
                          const D3D_FEATURE_LEVEL* aFeatureLevels, UINT aFeatureLevelCount, UINT aSdkVersion,
                          ID3D11Device** aDevice, D3D_FEATURE_LEVEL* aFeatureLevel,
                          ID3D11DeviceContext** aImmediateContext);

// The device as above plus a swap chain for aSwapChainDesc->OutputWindow (an HWND of the Win32 stand-in).
// On failure every out pointer is null and nothing is left alive.
HRESULT D3D11CreateDeviceAndSwapChain(IDXGIAdapter* aAdapter, D3D_DRIVER_TYPE aDriverType, HMODULE aSoftware,
                                      UINT aFlags, const D3D_FEATURE_LEVEL* aFeatureLevels, UINT aFeatureLevelCount,
                                      UINT aSdkVersion, const DXGI_SWAP_CHAIN_DESC* aSwapChainDesc,
                                      IDXGISwapChain** aSwapChain, ID3D11Device** aDevice,
                                      D3D_FEATURE_LEVEL* aFeatureLevel, ID3D11DeviceContext** aImmediateContext);
