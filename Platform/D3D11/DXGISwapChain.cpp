// Swap chains: buffer 0, presentation to an SDL window, and resizing.
#include "D3D11/DXGISwapChain.h"

#include "D3D11/WindowBridge.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

using D3D11Test::Call;

namespace D3D11Impl
{
HRESULT DXGISwapChain::Create(D3D11Device* aDevice, const DXGI_SWAP_CHAIN_DESC& aDesc, IDXGISwapChain** aSwapChain)
{
    *aSwapChain = nullptr;
    if (!GetSdlWindow(aDesc.OutputWindow))
    {
        ReportMisuse("CreateSwapChain: OutputWindow is not a live window");
        return DXGI_ERROR_INVALID_CALL;
    }
    const TextureFormat format = GetTextureFormat(aDesc.BufferDesc.Format);
    if (format.myInternalFormat == 0 || format.myIsDepth || format.myBytesPerBlock || aDesc.SampleDesc.Count != 1 ||
        aDesc.BufferCount == 0)
    {
        ReportMisuse("CreateSwapChain: unsupported format, sample count or buffer count");
        return DXGI_ERROR_INVALID_CALL;
    }
    auto* swapChain = new DXGISwapChain(aDevice, aDesc);
    const HRESULT result = swapChain->CreateBackBuffer();
    if (FAILED(result))
    {
        swapChain->Release();
        return result;
    }
    *aSwapChain = swapChain;
    return S_OK;
}

DXGISwapChain::DXGISwapChain(D3D11Device* aDevice, const DXGI_SWAP_CHAIN_DESC& aDesc) : myDevice(aDevice), myDesc(aDesc)
{
}

DXGISwapChain::~DXGISwapChain()
{
    const CorePtr& core = myDevice->GetCore();
    if (core->CanCallGl())
    {
        const GLuint framebuffers[] = {myReadFramebuffer, myStagingFramebuffer};
        glDeleteFramebuffers(2, framebuffers);
        glDeleteTextures(1, &myStagingTexture);
        // The window outlives its swap chain and may get another device's: the context leaves it.
        core->LeaveWindow(GetSdlWindow(myDesc.OutputWindow));
    }
    myBackBuffer.Reset(nullptr);
}

HRESULT DXGISwapChain::CreateBackBuffer()
{
    const CorePtr& core = myDevice->GetCore();
    if (!core->BeginGl("IDXGISwapChain"))
    {
        return DXGI_ERROR_INVALID_CALL;
    }
    int width = static_cast<int>(myDesc.BufferDesc.Width);
    int height = static_cast<int>(myDesc.BufferDesc.Height);
    int clientWidth = 0;
    int clientHeight = 0;
    GetClientSize(myDesc.OutputWindow, clientWidth, clientHeight);
    if (width == 0)
    {
        width = clientWidth;
    }
    if (height == 0)
    {
        height = clientHeight;
    }
    // A minimised window has no client area; DXGI then makes the smallest buffer it can.
    D3D11_TEXTURE2D_DESC desc = {};
    desc.Width = static_cast<UINT>(std::max(1, width));
    desc.Height = static_cast<UINT>(std::max(1, height));
    desc.MipLevels = 1;
    desc.ArraySize = 1;
    desc.Format = myDesc.BufferDesc.Format;
    desc.SampleDesc = {1, 0};
    desc.Usage = D3D11_USAGE_DEFAULT;
    desc.BindFlags = D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE;
    ID3D11Texture2D* texture = nullptr;
    if (FAILED(D3D11Texture2D::Create(core, &desc, nullptr, &texture)))
    {
        return E_OUTOFMEMORY;
    }
    myBackBuffer = Ref<D3D11Texture2D>::Adopt(static_cast<D3D11Texture2D*>(texture));
    myDesc.BufferDesc.Width = desc.Width;
    myDesc.BufferDesc.Height = desc.Height;
    if (!myReadFramebuffer)
    {
        glCreateFramebuffers(1, &myReadFramebuffer);
    }
    glNamedFramebufferTexture(myReadFramebuffer, GL_COLOR_ATTACHMENT0, myBackBuffer->GetName(), 0);
    glNamedFramebufferReadBuffer(myReadFramebuffer, GL_COLOR_ATTACHMENT0);
    return S_OK;
}

HRESULT DXGISwapChain::Present(UINT aSyncInterval, UINT aFlags)
{
    const HRESULT injected = EnterCall(Call::Present);
    if (FAILED(injected))
    {
        return injected;
    }
    const CorePtr& core = myDevice->GetCore();
    SDL_Window* window = GetSdlWindow(myDesc.OutputWindow);
    if (!window || !core->BeginGl("Present"))
    {
        return DXGI_ERROR_INVALID_CALL;
    }
    if (aFlags & DXGI_PRESENT_TEST)
    {
        return S_OK;
    }
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GL_GetDrawableSize(window, &windowWidth, &windowHeight);
    // Mesa's software drawables take a new window size only after a swap or when a context is made current on
    // them, so the first present after a resize would fill the window's old area: the context steps off the
    // window and back on.
    if (windowWidth != myShownWidth || windowHeight != myShownHeight)
    {
        core->LeaveWindow(window);
        myShownWidth = windowWidth;
        myShownHeight = windowHeight;
    }
    // The context stays on the window after the swap (see DeviceCore::MakeCurrent): the next present finds it
    // there, and everything else the device does draws into its own framebuffers wherever the context is.
    if (!core->MakeCurrent(window))
    {
        ReportMisuse(std::string("Present: the window takes no GL context: ") + SDL_GetError());
        return DXGI_ERROR_INVALID_CALL;
    }
    // A clear still waiting for buffer 0 is what this frame shows where nothing was drawn over it; done while GL
    // still converts colours for sRGB views.
    myBackBuffer->ResolveColorClear();
    const int interval = static_cast<int>(std::min(aSyncInterval, 4u));
    if (interval != mySwapInterval)
    {
        SDL_GL_SetSwapInterval(interval); // without vsync support the present simply does not wait
        mySwapInterval = interval;
    }
    const GLint width = static_cast<GLint>(myDesc.BufferDesc.Width);
    const GLint height = static_cast<GLint>(myDesc.BufferDesc.Height);
    // The buffer already holds the bytes to show: no sRGB encoding on the way, and no scissor.
    const GLboolean scissor = glIsEnabledi(GL_SCISSOR_TEST, 0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_FRAMEBUFFER_SRGB);
    const GLuint source = PresentsThroughMemory() ? StageThroughMemory() : myReadFramebuffer;
    glBlitNamedFramebuffer(source, 0, 0, 0, width, height, 0, windowHeight, windowWidth, 0, GL_COLOR_BUFFER_BIT,
                           width == windowWidth && height == windowHeight ? GL_NEAREST : GL_LINEAR);
    if (IsPresentCaptureOn())
    {
        CaptureWindow(windowWidth, windowHeight);
    }
    glEnable(GL_FRAMEBUFFER_SRGB);
    if (scissor)
    {
        glEnable(GL_SCISSOR_TEST);
    }
    SDL_GL_SwapWindow(window);
    NotifyPresented();
    return S_OK;
}

bool DXGISwapChain::PresentsThroughMemory() const
{
    const GLenum storage = GetTextureFormat(myDesc.BufferDesc.Format).myInternalFormat;
    if (storage != GL_RGBA8 && storage != GL_SRGB8_ALPHA8)
    {
        return false;
    }
    switch (GetPresentRoute())
    {
    case D3D11Test::PresentRoute::Blit:
        return false;
    case D3D11Test::PresentRoute::Memory:
        return true;
    case D3D11Test::PresentRoute::Automatic:
        break;
    }
    // Only an X window: offscreen, the playthrough bench timed the game's frames slower this way than through
    // the blit.
    const char* driver = SDL_GetCurrentVideoDriver();
    return myDevice->GetCore()->IsSoftwareRasterizer() && driver && std::strcmp(driver, "x11") == 0;
}

GLuint DXGISwapChain::StageThroughMemory()
{
    // Mesa's software rasterisers keep buffer 0 as R, G, B, A and an X window as B, G, R, A (or X): a blit from
    // one to the other runs a shader over every pixel, at 1920 x 1080 about 20 ms on Xvfb, while a blit between
    // the same byte orders is a plain copy (2 to 3 ms). So the pixels come out in the window's byte order (Mesa's
    // read-back puts red and blue in place as it packs them, about 4 ms less than reading them as stored and
    // changing them over here) and go into a texture that Mesa stores as B, G, R, A (an unsized format given B, G,
    // R, A data), which the window then takes as a copy.
    // Buffer 0 itself stays R, G, B, A: GL makes B, G, R, A storage only as mutable storage, which takes no
    // texture views, and buffer 0's views (its sRGB and its linear target) need them.
    const int width = static_cast<int>(myDesc.BufferDesc.Width);
    const int height = static_cast<int>(myDesc.BufferDesc.Height);
    if (!myStagingTexture)
    {
        glCreateTextures(GL_TEXTURE_2D, 1, &myStagingTexture);
        glTextureParameteri(myStagingTexture, GL_TEXTURE_MAX_LEVEL, 0);
        glCreateFramebuffers(1, &myStagingFramebuffer);
    }
    if (width != myStagingWidth || height != myStagingHeight)
    {
        // Mutable storage has no direct-state form: bound for a moment, then the unit gets its texture back.
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glBindTexture(GL_TEXTURE_2D, myStagingTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
        glNamedFramebufferTexture(myStagingFramebuffer, GL_COLOR_ATTACHMENT0, myStagingTexture, 0);
        glNamedFramebufferReadBuffer(myStagingFramebuffer, GL_COLOR_ATTACHMENT0);
        myStagingPixels.resize(static_cast<size_t>(width) * height);
        myStagingWidth = width;
        myStagingHeight = height;
    }
    // sRGB storage comes back as stored: GL decodes nothing on a read-back.
    glGetTextureImage(myBackBuffer->GetName(), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                      static_cast<GLsizei>(myStagingPixels.size() * sizeof(uint32_t)), myStagingPixels.data());
    glTextureSubImage2D(myStagingTexture, 0, 0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, myStagingPixels.data());
    return myStagingFramebuffer;
}

void DXGISwapChain::CaptureWindow(int aWidth, int aHeight)
{
    // The window's framebuffer has its origin at the bottom left: rows come back bottom first.
    const size_t rowBytes = static_cast<size_t>(aWidth) * 4;
    std::vector<uint8_t> rows(rowBytes * aHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, aWidth, aHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    myLastPresent.resize(rows.size());
    for (int row = 0; row < aHeight; ++row)
    {
        std::memcpy(myLastPresent.data() + row * rowBytes, rows.data() + (aHeight - 1 - row) * rowBytes, rowBytes);
    }
    myLastPresentWidth = aWidth;
    myLastPresentHeight = aHeight;
}

HRESULT DXGISwapChain::GetBuffer(UINT aBuffer, REFIID aId, void** aSurface)
{
    if (aSurface)
    {
        *aSurface = nullptr;
    }
    const HRESULT injected = EnterCall(Call::GetBuffer);
    if (FAILED(injected))
    {
        return injected;
    }
    if (aBuffer != 0 || !aSurface || !myBackBuffer)
    {
        ReportMisuse("GetBuffer: only buffer 0 can be asked for");
        return DXGI_ERROR_INVALID_CALL;
    }
    return myBackBuffer->QueryInterface(aId, aSurface);
}

HRESULT DXGISwapChain::ResizeBuffers(UINT aBufferCount, UINT aWidth, UINT aHeight, DXGI_FORMAT aFormat, UINT aFlags)
{
    const HRESULT injected = EnterCall(Call::ResizeBuffers);
    if (FAILED(injected))
    {
        return injected;
    }
    // As in DXGI, the buffers can only be replaced once nobody else holds them (views hold their texture).
    if (myBackBuffer && myBackBuffer->GetRefCount() > 1)
    {
        ReportMisuse("ResizeBuffers: buffer 0 is still referenced (" + std::to_string(myBackBuffer->GetRefCount() - 1) +
                     " references besides the swap chain)");
        return DXGI_ERROR_INVALID_CALL;
    }
    if (aFormat != DXGI_FORMAT_UNKNOWN)
    {
        myDesc.BufferDesc.Format = aFormat;
    }
    if (aBufferCount != 0)
    {
        myDesc.BufferCount = aBufferCount;
    }
    myDesc.BufferDesc.Width = aWidth;
    myDesc.BufferDesc.Height = aHeight;
    myDesc.Flags = aFlags;
    myBackBuffer.Reset(nullptr);
    return CreateBackBuffer();
}

HRESULT DXGISwapChain::GetDesc(DXGI_SWAP_CHAIN_DESC* aDesc)
{
    if (!aDesc)
    {
        return E_INVALIDARG;
    }
    *aDesc = myDesc;
    return S_OK;
}

HRESULT DXGISwapChain::SetFullscreenState(BOOL aFullscreen, IUnknown*)
{
    myDesc.Windowed = aFullscreen ? FALSE : TRUE;
    return S_OK;
}
} // namespace D3D11Impl
