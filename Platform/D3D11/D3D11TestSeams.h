// Test seams of the Direct3D 11 stand-in: failure injection, call counts, a log of the pipeline at each draw,
// buffer contents, texture read-back, scripted adapters, validation messages, a live-object census and windows
// for tests that have no Win32 window of their own. Main thread only, like the device itself.
#pragma once

#include "D3D11/Direct3D11.h"

#include <cstdint>
#include <string>
#include <vector>

namespace D3D11Test
{
enum class Call
{
    // Creation (failure injection applies to these).
    CreateDXGIFactory,
    EnumAdapters,
    GetAdapterDesc,
    CreateDevice, // D3D11CreateDevice and the device part of D3D11CreateDeviceAndSwapChain
    CreateSwapChain,
    GetBuffer,
    ResizeBuffers,
    Present,
    CreateBuffer,
    CreateTexture2D,
    CreateShaderResourceView,
    CreateRenderTargetView,
    CreateDepthStencilView,
    CreateInputLayout,
    CreateVertexShader,
    CreatePixelShader,
    CreateBlendState,
    CreateDepthStencilState,
    CreateRasterizerState,
    CreateSamplerState,
    Map,
    // Any of the twelve ID3D11Device Create* calls: injection counts them together.
    AnyDeviceCreation,
    // Context calls (counted only).
    IASetInputLayout,
    IASetPrimitiveTopology,
    IASetVertexBuffers,
    IASetIndexBuffer,
    VSSetShader,
    PSSetShader,
    GSSetShader,
    VSSetConstantBuffers,
    PSSetConstantBuffers,
    VSSetShaderResources,
    PSSetShaderResources,
    PSSetSamplers,
    RSSetState,
    RSSetViewports,
    RSSetScissorRects,
    OMSetRenderTargets,
    OMSetBlendState,
    OMSetDepthStencilState,
    Unmap,
    UpdateSubresource,
    CopyResource,
    GenerateMips,
    ClearRenderTargetView,
    ClearDepthStencilView,
    Draw,
    DrawIndexed,
    DrawInstanced,
    DrawIndexedInstanced,
    ClearState,
    Flush,
    // The device's GL context moved to another window (counted only): a swap chain's first present, another
    // swap chain's window, a resized window taken up again, or back to the device's hidden window.
    MakeCurrent,
    Count
};

// The aNth next call of that kind (1 = the very next) fails with aResult instead of running. Device creation
// calls fail with null out pointers; Map leaves the mapped record zeroed. Each injection fires once.
void FailCall(Call aCall, int aNth = 1, HRESULT aResult = E_FAIL);
void ResetFailures();

// How often each call ran since the last reset (failed and injected calls included).
uint64_t GetCallCount(Call aCall);
void ResetCallCounts();

// What the pipeline holds. Pointers identify objects only (no references are held).
struct PipelineSnapshot
{
    Call myDraw = Call::Draw;
    UINT myCount = 0;         // vertices or indices per instance
    UINT myInstanceCount = 1; // 1 for non-instanced draws
    D3D11_PRIMITIVE_TOPOLOGY myTopology = D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED;
    ID3D11InputLayout* myInputLayout = nullptr;
    ID3D11Buffer* myVertexBuffers[D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT] = {};
    UINT myStrides[D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT] = {};
    ID3D11Buffer* myIndexBuffer = nullptr;
    ID3D11VertexShader* myVertexShader = nullptr;
    ID3D11PixelShader* myPixelShader = nullptr;
    ID3D11Buffer* myVSConstantBuffers[D3D11_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT] = {};
    ID3D11Buffer* myPSConstantBuffers[D3D11_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT] = {};
    ID3D11ShaderResourceView* myPSResources[D3D11_COMMONSHADER_SAMPLER_SLOT_COUNT] = {};
    ID3D11SamplerState* myPSSamplers[D3D11_COMMONSHADER_SAMPLER_SLOT_COUNT] = {};
    ID3D11BlendState* myBlendState = nullptr;
    ID3D11DepthStencilState* myDepthStencilState = nullptr;
    ID3D11RasterizerState* myRasterizerState = nullptr;
    ID3D11RenderTargetView* myRenderTargets[D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT] = {};
    ID3D11DepthStencilView* myDepthStencilView = nullptr;
    D3D11_VIEWPORT myViewport = {};
};

// Every draw since the last clear, in order, with the pipeline as it was (the first 4096, so a long run does
// not grow without bound).
const std::vector<PipelineSnapshot>& GetDraws();
void ClearDraws();
// The pipeline of an immediate context right now (myDraw and the counts are left at their defaults).
PipelineSnapshot GetPipeline(ID3D11DeviceContext* aContext);

// The bytes the buffer holds as the CPU last wrote them (initial data, Map/Unmap, UpdateSubresource).
std::vector<uint8_t> ReadBuffer(ID3D11Buffer* aBuffer);

// A level of a texture read back from the GPU as RGBA bytes, top row first. 8-bit colour formats give their
// stored bytes (sRGB formats stay encoded; B8G8R8A8 comes back in R, G, B, A order); float and depth formats
// give their first channel scaled to 0..255 in every channel. Empty for a null texture or a compressed format.
std::vector<uint8_t> ReadTexture(ID3D11Texture2D* aTexture, UINT aMip = 0, UINT aArraySlice = 0);
// A depth texture's values (or a single-channel float texture's), top row first.
std::vector<float> ReadDepth(ID3D11Texture2D* aTexture);
// Buffer 0 of a swap chain as ReadTexture gives it: what the next Present shows.
std::vector<uint8_t> ReadBackBuffer(IDXGISwapChain* aSwapChain);

// With capture on, each Present also reads back what it put on the window (RGBA, top row first, the window's
// drawable size), so tests can check the copy to the window itself.
void SetPresentCapture(bool aCapture);
std::vector<uint8_t> ReadLastPresent(IDXGISwapChain* aSwapChain, int* aWidth = nullptr, int* aHeight = nullptr);

// How Present copies buffer 0 to the window. Automatic: through memory where the device is a software rasteriser
// on X (the fast way there, see DXGISwapChain::StageThroughMemory), a GL blit elsewhere; either can be forced so
// that tests check both on any display. Formats other than the 8-bit RGBA and BGRA ones always blit.
enum class PresentRoute
{
    Automatic,
    Blit,
    Memory
};
void SetPresentRoute(PresentRoute aRoute);

// Whether a depth buffer that nothing has written since its clear is drawn against without GL's depth test (the
// comparison with the cleared value made in the pixel shader instead) and its clear is left until a draw writes
// depth or the buffer is read (see D3D11DeviceContext.h). On unless a test turns it off, to show that frames
// come out the same either way.
void SetDepthTestElision(bool aOn);
// Whether a colour clear of a view bound for output waits until something needs the texels, and is left out
// when a copy replaces all of them first (see D3D11DeviceContext.h). On unless a test turns it off, to show that
// frames come out the same either way.
void SetColorClearDeferral(bool aOn);
// Whether a dynamic vertex buffer leaves its upload after Unmap to the draws that read it, each uploading the
// bytes it reads (see D3D11Buffer.h). On unless a test turns it off, to show that frames come out the same
// either way.
void SetDrawUploads(bool aOn);
// The bytes of buffers' CPU copies uploaded to GL since the process started.
uint64_t GetUploadedBufferBytes();
// Whether the context still takes a depth texture to hold its last clear's one value, the state in which it
// draws without GL's depth test; false for other textures.
bool HoldsClearedDepth(ID3D11Texture2D* aTexture);

// Called after every successful Present that showed a frame (not for DXGI_PRESENT_TEST), once per frame the
// program shows: a hook for drivers that time or steer a whole program from outside its frame loop. Null: none.
using PresentObserver = void (*)();
void SetPresentObserver(PresentObserver aObserver);

// Adapters that later factories enumerate, in order; GetDesc reports them as given. Reset: the one GL adapter.
struct ScriptedAdapter
{
    std::wstring myDescription;
    SIZE_T myDedicatedVideoMemory = 0;
};
void SetAdapters(const std::vector<ScriptedAdapter>& aAdapters);
void ResetAdapters();

// Misuse the validation layer caught (also printed on standard output as "D3D11 validation: <text>"), and GL
// debug-output errors; the first 1000 since the last clear.
const std::vector<std::string>& GetValidationMessages();
void ClearValidationMessages();

// Objects of this stand-in alive right now (devices, contexts, resources, views, shaders, states, DXGI objects).
size_t GetLiveObjectCount();

// A hidden window for tests without the Win32 stand-in's windows; its client size is what swap chains see.
HWND CreateTestWindow(int aWidth, int aHeight);
void ResizeTestWindow(HWND aWindow, int aWidth, int aHeight);
void DestroyTestWindow(HWND aWindow);

// Undoes every seam above: failures, counts, draws, capture, the present route, depth-test elision, the present
// observer, adapters, validation messages.
void ResetAll();
} // namespace D3D11Test
