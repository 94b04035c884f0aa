// Platform-internal: IDXGISwapChain. Buffer 0 is a texture of its own; Present blits it to the window's default
// framebuffer (flipped, as GL's window origin is the bottom left), by way of memory on a software rasteriser under
// X, and swaps. The device's GL context stays on the window between presents.
#pragma once

#include "D3D11/D3D11Device.h"
#include "D3D11/DXGIInterfaces.h"

namespace D3D11Impl
{
class DXGISwapChain final
    : public ComObject<IDXGISwapChain, IDXGISwapChain, IDXGIDeviceSubObject, IDXGIObject, IUnknown>
{
public:
    static HRESULT Create(D3D11Device* aDevice, const DXGI_SWAP_CHAIN_DESC& aDesc, IDXGISwapChain** aSwapChain);

    HRESULT Present(UINT aSyncInterval, UINT aFlags) override;
    HRESULT GetBuffer(UINT aBuffer, REFIID aId, void** aSurface) override;
    HRESULT ResizeBuffers(UINT aBufferCount, UINT aWidth, UINT aHeight, DXGI_FORMAT aFormat, UINT aFlags) override;
    HRESULT GetDesc(DXGI_SWAP_CHAIN_DESC* aDesc) override;
    HRESULT SetFullscreenState(BOOL aFullscreen, IUnknown* aTarget) override;

    D3D11Texture2D* GetBackBuffer() const { return myBackBuffer.Get(); }
    // What the last Present showed while capture was on (D3D11TestSeams.h).
    std::vector<uint8_t> myLastPresent;
    int myLastPresentWidth = 0;
    int myLastPresentHeight = 0;

private:
    DXGISwapChain(D3D11Device* aDevice, const DXGI_SWAP_CHAIN_DESC& aDesc);
    ~DXGISwapChain() override;

    void CaptureWindow(int aWidth, int aHeight);
    bool PresentsThroughMemory() const;
    // Copies buffer 0 into the staging texture through memory; returns the framebuffer to blit from.
    GLuint StageThroughMemory();
    // Makes buffer 0 at the description's size (0 takes the window's client size).
    HRESULT CreateBackBuffer();

    Ref<D3D11Device> myDevice;
    DXGI_SWAP_CHAIN_DESC myDesc;
    Ref<D3D11Texture2D> myBackBuffer;
    GLuint myReadFramebuffer = 0;
    int mySwapInterval = -1;
    int myShownWidth = 0;
    int myShownHeight = 0;
    // Buffer 0 on its way through memory: a texture in the window's byte order (B, G, R, A) and the pixels.
    GLuint myStagingTexture = 0;
    GLuint myStagingFramebuffer = 0;
    int myStagingWidth = 0;
    int myStagingHeight = 0;
    std::vector<uint32_t> myStagingPixels;
};
} // namespace D3D11Impl
