// Placeholder bodies while the GL implementation is written: every creation fails.
#include "D3D11/D3D11TestSeams.h"

// Every creation function here fails with E_FAIL after nulling the out pointers it was given, so a
// caller that ignores the result finds null instead of a stale pointer. The D3D11Test functions
// accept their arguments and do nothing, or hand back zero, null or empty results. No call changes
// any state, so calls may come in any order.
HRESULT CreateDXGIFactory(REFIID, void** aFactory)
{
    if (aFactory)
        *aFactory = nullptr;
    return E_FAIL;
}
HRESULT CreateDXGIFactory1(REFIID aId, void** aFactory)
{
    return CreateDXGIFactory(aId, aFactory);
}
HRESULT D3D11CreateDevice(IDXGIAdapter*, D3D_DRIVER_TYPE, HMODULE, UINT, const D3D_FEATURE_LEVEL*, UINT, UINT,
                          ID3D11Device** aDevice, D3D_FEATURE_LEVEL*, ID3D11DeviceContext** aContext)
{
    if (aDevice)
        *aDevice = nullptr;
    if (aContext)
        *aContext = nullptr;
    return E_FAIL;
}
HRESULT D3D11CreateDeviceAndSwapChain(IDXGIAdapter*, D3D_DRIVER_TYPE, HMODULE, UINT, const D3D_FEATURE_LEVEL*, UINT,
                                      UINT, const DXGI_SWAP_CHAIN_DESC*, IDXGISwapChain** aSwapChain,
                                      ID3D11Device** aDevice, D3D_FEATURE_LEVEL*, ID3D11DeviceContext** aContext)
{
    // Each out pointer is optional and is tested on its own, so passing null for one still clears
    // the others.
    if (aSwapChain)
        *aSwapChain = nullptr;
    if (aDevice)
        *aDevice = nullptr;
    if (aContext)
        *aContext = nullptr;
    return E_FAIL;
}

namespace D3D11Test
{
namespace
{
// These give GetDraws and GetValidationMessages something that outlives the call to return by
// reference. Nothing here adds to them, so both stay empty.
std::vector<PipelineSnapshot> gDraws;
std::vector<std::string> gMessages;
} // namespace
void FailCall(Call, int, HRESULT)
{
}
void ResetFailures()
{
}
uint64_t GetCallCount(Call)
{
    return 0;
}
void ResetCallCounts()
{
}
const std::vector<PipelineSnapshot>& GetDraws()
{
    return gDraws;
}
void ClearDraws()
{
}
PipelineSnapshot GetPipeline(ID3D11DeviceContext*)
{
    // Value initialisation keeps the member defaults of PipelineSnapshot: myDraw is Call::Draw,
    // myInstanceCount is 1 and the object pointers are null.
    return {};
}
std::vector<uint8_t> ReadBuffer(ID3D11Buffer*)
{
    return {};
}
std::vector<uint8_t> ReadTexture(ID3D11Texture2D*, UINT, UINT)
{
    return {};
}
std::vector<float> ReadDepth(ID3D11Texture2D*)
{
    return {};
}
std::vector<uint8_t> ReadBackBuffer(IDXGISwapChain*)
{
    return {};
}
void SetAdapters(const std::vector<ScriptedAdapter>&)
{
}
void ResetAdapters()
{
}
const std::vector<std::string>& GetValidationMessages()
{
    return gMessages;
}
void ClearValidationMessages()
{
}
size_t GetLiveObjectCount()
{
    return 0;
}
HWND CreateTestWindow(int, int)
{
    return nullptr;
}
void ResizeTestWindow(HWND, int, int)
{
}
void DestroyTestWindow(HWND)
{
}
void ResetAll()
{
}
} // namespace D3D11Test
