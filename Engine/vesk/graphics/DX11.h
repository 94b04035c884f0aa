// The Direct3D 11 device, its immediate context and the engine window's swap chain, the back buffer's two
// render-target views and depth buffer, and the process-wide caches of compiled vertex and pixel shaders.
// One instance at a time; everything else reaches the device through the statics that Init publishes.
#pragma once

#include "vesk/Math/Color.h"
#include "vesk/Math/Vector.h"
#include "vesk/graphics/DepthBuffer.h"
#include "vesk/graphics/RenderTarget.h"

#include "D3D11/Direct3D11.h"

#include <string>

namespace Orv
{
class WindowHandler;

class DX11
{
public:
    struct VertexShaderRecord
    {
        ID3D11VertexShader* myShader = nullptr;
        std::string myBytecode; // kept for input-layout creation
    };

    DX11();
    ~DX11();
    DX11(const DX11&) = delete;
    DX11& operator=(const DX11&) = delete;

    bool Init(WindowHandler* aWindowHandler);
    // Init on a given window; the window-handler form reads the handle and comes here.
    bool Init(HWND aWindow);
    // The adapter to create the device on (the caller holds one reference), or null.
    IDXGIAdapter* FindBestAdapter();

    // aClearColor is sRGB; it is stored as the authored bytes through the sRGB view.
    void BeginFrame(const Color& aClearColor);
    void EndFrame(bool aVsync);
    bool Resize();

    // The size of the target BackBuffer points to; (0, 0) while the back buffer is empty.
    static Vector2ui GetResolution();
    // True from BeginFrame's clears until anything is drawn, while the back buffer's sRGB view is the bound
    // target with its depth buffer or none: the next draw is the frame's first and meets only cleared pixels.
    static bool IsBackBufferUntouched();
    // Changes whenever the back-buffer targets are made again (start, resize), so what was kept of one back
    // buffer is not taken for another's.
    static uint64_t GetBackBufferGeneration();
    // The linear colour BeginFrame cleared the back buffer to last ((0, 0, 0, 0) before the first).
    static const Vector4f& GetBackBufferClearColor();
    // How many frames BeginFrame has begun.
    static uint64_t GetFrameNumber();
    static bool IsMainThread();

    // Pointers into the caches, valid for the rest of the process; null when the file is missing or invalid.
    static VertexShaderRecord* GetVertexShader(const char* aName);
    static ID3D11PixelShader** GetPixelShader(const char* aName);
    // Releases and forgets every cached shader. Engine shutdown calls it before the device goes; tests that
    // create devices of their own call it between them.
    static void ReleaseShaderCaches();

    static ID3D11Device* Device;
    static ID3D11DeviceContext* Context;
    static IDXGISwapChain* SwapChain;
    static RenderTarget* BackBuffer;
    static RenderTarget* LinearBackBuffer;
    static DepthBuffer* BackBufferDepth;

private:
    static VertexShaderRecord* LoadVertexShader(const std::string& aName);
    static ID3D11PixelShader** LoadPixelShader(const std::string& aName);
    bool CreateBackBufferTargets();
    void ReleaseDevice();
    void PublishTargets();
    void UnpublishAll();

    ID3D11Device* myDevice = nullptr;
    ID3D11DeviceContext* myContext = nullptr;
    IDXGISwapChain* mySwapChain = nullptr;
    RenderTarget myBackBuffer;
    RenderTarget myLinearBackBuffer;
    DepthBuffer myDepthBuffer;
};
} // namespace Orv
