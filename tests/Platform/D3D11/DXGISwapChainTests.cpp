// Swap chain buffers: size from the window, presentation, and resizing only once buffer 0 is free.
#include "D3D11Fixture.h"

#include "Win32/Win32TestSeams.h"
#include "Win32/Win32Window.h"

using namespace D3D11Testing;

using IDXGISwapChainTest = D3D11Fixture;

TEST_F(IDXGISwapChainTest, ResizeWaitsForBufferReferencesAndTakesTheWindowSize)
{
    myExpectMisuse = true;
    D3D11_TEXTURE2D_DESC desc = {};
    myBackBuffer->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 64u);
    EXPECT_EQ(desc.Height, 64u);
    EXPECT_EQ(desc.Format, DXGI_FORMAT_B8G8R8A8_UNORM);

    D3D11Test::ResizeTestWindow(myWindow, 80, 40);
    // The texture and the two views still hold buffer 0.
    EXPECT_EQ(mySwapChain->ResizeBuffers(0, 0, 0, DXGI_FORMAT_UNKNOWN, 0), DXGI_ERROR_INVALID_CALL);
    mySrgbTarget.Reset();
    myBackBuffer.Reset();
    EXPECT_EQ(mySwapChain->ResizeBuffers(0, 0, 0, DXGI_FORMAT_UNKNOWN, 0), DXGI_ERROR_INVALID_CALL);
    myLinearTarget.Reset();
    ASSERT_EQ(mySwapChain->ResizeBuffers(0, 0, 0, DXGI_FORMAT_UNKNOWN, 0), S_OK);
    ASSERT_EQ(mySwapChain->GetBuffer(0, __uuidof(ID3D11Texture2D), reinterpret_cast<void**>(&myBackBuffer)), S_OK);
    myBackBuffer->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 80u);
    EXPECT_EQ(desc.Height, 40u);
    EXPECT_EQ(desc.Format, DXGI_FORMAT_B8G8R8A8_UNORM);

    D3D11Test::FailCall(D3D11Test::Call::GetBuffer);
    ID3D11Texture2D* failed = nullptr;
    EXPECT_EQ(mySwapChain->GetBuffer(0, IID_PPV_ARGS(&failed)), E_FAIL);
    EXPECT_EQ(failed, nullptr);
}

TEST_F(IDXGISwapChainTest, PresentShowsBufferZeroUprightAndKeepsItsContents)
{
    // Green everywhere, then red in the top quarter; the window must show red at its top, unencoded again.
    const float green[4] = {0, 1, 0, 1};
    myContext->ClearRenderTargetView(myLinearTarget, green);
    BindBackBuffer(false);
    const D3D11_VIEWPORT top = {0, 0, SIZE, SIZE / 4, 0, 1};
    myContext->RSSetViewports(1, &top);
    DrawFullscreen(MakePixelShader("ColorPS"), {0.5f, 0, 0, 1});
    D3D11Test::SetPresentCapture(true);
    for (const D3D11Test::PresentRoute route : {D3D11Test::PresentRoute::Blit, D3D11Test::PresentRoute::Memory})
    {
        SCOPED_TRACE("route " + std::to_string(static_cast<int>(route)));
        D3D11Test::SetPresentRoute(route);
        EXPECT_EQ(mySwapChain->Present(1, 0), S_OK);
        int width = 0;
        int height = 0;
        const std::vector<uint8_t> shown = D3D11Test::ReadLastPresent(mySwapChain, &width, &height);
        ASSERT_EQ(width, SIZE);
        ASSERT_EQ(height, SIZE);
        EXPECT_EQ(shown, D3D11Test::ReadBackBuffer(mySwapChain));
        EXPECT_EQ(Pixel(5, 5), (std::array<int, 4>{128, 0, 0, 255}));
        EXPECT_EQ(Pixel(5, 60), (std::array<int, 4>{0, 255, 0, 255}));

        EXPECT_EQ(mySwapChain->Present(0, 0), S_OK);
        EXPECT_EQ(Pixel(5, 5), (std::array<int, 4>{128, 0, 0, 255}));
    }
    EXPECT_EQ(D3D11Test::GetCallCount(D3D11Test::Call::Present), 4u);
}

TEST_F(IDXGISwapChainTest, TheWindowShowsBufferZerosBytesOnEitherRoute)
{
    // Every pixel of its own, red, green and blue apart: a channel moved, a row out of place or an sRGB buffer
    // decoded on the way shows. The window has no alpha of its own, so the picture is opaque.
    std::vector<uint8_t> picture(SIZE * SIZE * 4);
    for (int y = 0; y < SIZE; ++y)
    {
        for (int x = 0; x < SIZE; ++x)
        {
            uint8_t* rgba = &picture[(y * SIZE + x) * 4];
            rgba[0] = static_cast<uint8_t>(x * 4);
            rgba[1] = static_cast<uint8_t>(y * 4 + 1);
            rgba[2] = static_cast<uint8_t>(255 - x * 2 - y);
            rgba[3] = 255;
        }
    }
    std::vector<uint8_t> bgra = picture;
    for (size_t i = 0; i < bgra.size(); i += 4)
    {
        std::swap(bgra[i], bgra[i + 2]);
    }
    mySrgbTarget.Reset();
    myLinearTarget.Reset();
    D3D11Test::SetPresentCapture(true);
    for (const DXGI_FORMAT format :
         {DXGI_FORMAT_B8G8R8A8_UNORM, DXGI_FORMAT_B8G8R8A8_UNORM_SRGB, DXGI_FORMAT_R8G8B8A8_UNORM})
    {
        myBackBuffer.Reset();
        ASSERT_EQ(mySwapChain->ResizeBuffers(0, 0, 0, format, 0), S_OK);
        ASSERT_EQ(mySwapChain->GetBuffer(0, IID_PPV_ARGS(&myBackBuffer)), S_OK);
        const bool isBgra = format != DXGI_FORMAT_R8G8B8A8_UNORM;
        myContext->UpdateSubresource(myBackBuffer, 0, nullptr, (isBgra ? bgra : picture).data(), SIZE * 4, 0);
        for (const D3D11Test::PresentRoute route :
             {D3D11Test::PresentRoute::Blit, D3D11Test::PresentRoute::Memory, D3D11Test::PresentRoute::Automatic})
        {
            SCOPED_TRACE("format " + std::to_string(format) + ", route " + std::to_string(static_cast<int>(route)));
            D3D11Test::SetPresentRoute(route);
            ASSERT_EQ(mySwapChain->Present(0, 0), S_OK);
            int width = 0;
            int height = 0;
            EXPECT_EQ(D3D11Test::ReadLastPresent(mySwapChain, &width, &height), picture);
            EXPECT_EQ(width, SIZE);
            EXPECT_EQ(height, SIZE);
        }
    }
}

namespace
{
int gObservedPresents = 0;
}

// The present observer sees each shown frame once, after its copy to the window; a test present shows nothing.
TEST_F(IDXGISwapChainTest, PresentObserverRunsOncePerShownFrame)
{
    gObservedPresents = 0;
    D3D11Test::SetPresentObserver([] { ++gObservedPresents; });
    EXPECT_EQ(mySwapChain->Present(0, 0), S_OK);
    EXPECT_EQ(mySwapChain->Present(0, DXGI_PRESENT_TEST), S_OK);
    EXPECT_EQ(gObservedPresents, 1);
    D3D11Test::FailCall(D3D11Test::Call::Present);
    EXPECT_EQ(mySwapChain->Present(0, 0), E_FAIL);
    EXPECT_EQ(gObservedPresents, 1);
    EXPECT_EQ(mySwapChain->Present(1, 0), S_OK);
    EXPECT_EQ(gObservedPresents, 2);
    D3D11Test::ResetAll();
    EXPECT_EQ(mySwapChain->Present(0, 0), S_OK);
    EXPECT_EQ(gObservedPresents, 2);
}

namespace
{
uint64_t ContextMoves()
{
    return D3D11Test::GetCallCount(D3D11Test::Call::MakeCurrent);
}

// What a window of aWidth x aHeight shows when every pixel holds aColor.
std::vector<uint8_t> Filled(int aWidth, int aHeight, const std::array<uint8_t, 4>& aColor)
{
    std::vector<uint8_t> pixels;
    for (int i = 0; i < aWidth * aHeight; ++i)
    {
        pixels.insert(pixels.end(), aColor.begin(), aColor.end());
    }
    return pixels;
}

void Clear(ID3D11DeviceContext* aContext, ID3D11RenderTargetView* aTarget, const std::array<uint8_t, 4>& aColor)
{
    const float color[4] = {aColor[0] / 255.f, aColor[1] / 255.f, aColor[2] / 255.f, aColor[3] / 255.f};
    aContext->ClearRenderTargetView(aTarget, color);
}
} // namespace

TEST_F(IDXGISwapChainTest, EveryFrameShowsWithoutMovingTheContext)
{
    // Frames drawn in colours of their own, with other work of the device between them (a texture made and read
    // back): each present shows its frame, on either way to the window, and only the very first present moves
    // the GL context, from the device's hidden window onto this one. Vsync on and off alternate.
    const std::array<std::array<uint8_t, 4>, 4> frames = {
        {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {51, 102, 153, 255}}};
    const uint32_t texel = 0xff204080u;
    D3D11Test::SetPresentCapture(true);
    EXPECT_EQ(ContextMoves(), 0u);
    for (const D3D11Test::PresentRoute route : {D3D11Test::PresentRoute::Blit, D3D11Test::PresentRoute::Memory})
    {
        D3D11Test::SetPresentRoute(route);
        for (size_t frame = 0; frame < frames.size(); ++frame)
        {
            SCOPED_TRACE("route " + std::to_string(static_cast<int>(route)) + ", frame " + std::to_string(frame));
            EXPECT_EQ(D3D11Test::ReadTexture(MakeTexture(1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, &texel)),
                      (std::vector<uint8_t>{0x80, 0x40, 0x20, 0xff}));
            Clear(myContext, myLinearTarget, {0, 0, 0, 255});
            BindBackBuffer(false);
            const std::array<uint8_t, 4>& color = frames[frame];
            DrawFullscreen(MakePixelShader("ColorPS"), {color[0] / 255.f, color[1] / 255.f, color[2] / 255.f, 1});
            ASSERT_EQ(mySwapChain->Present(static_cast<UINT>(frame % 2), 0), S_OK);
            int width = 0;
            int height = 0;
            EXPECT_EQ(D3D11Test::ReadLastPresent(mySwapChain, &width, &height), Filled(SIZE, SIZE, color));
            EXPECT_EQ(ContextMoves(), 1u);
        }
    }
}

TEST_F(IDXGISwapChainTest, TheContextMovesOnlyForAnotherWindow)
{
    // A second swap chain of the same device, on a window of its own.
    HWND otherWindow = D3D11Test::CreateTestWindow(32, 16);
    ASSERT_NE(otherWindow, nullptr);
    IDXGIFactory* factory = nullptr;
    ASSERT_EQ(CreateDXGIFactory(IID_PPV_ARGS(&factory)), S_OK);
    DXGI_SWAP_CHAIN_DESC desc = SwapChainDesc(otherWindow);
    Com<IDXGISwapChain> other;
    EXPECT_EQ(factory->CreateSwapChain(myDevice, &desc, &other), S_OK);
    factory->Release();
    ASSERT_NE(other.my, nullptr);
    Com<ID3D11Texture2D> otherBuffer;
    ASSERT_EQ(other->GetBuffer(0, IID_PPV_ARGS(&otherBuffer)), S_OK);
    Com<ID3D11RenderTargetView> otherTarget;
    ASSERT_EQ(myDevice->CreateRenderTargetView(otherBuffer, nullptr, &otherTarget), S_OK);
    EXPECT_EQ(ContextMoves(), 0u);

    // Each window shows its own swap chain's frame; the context moves when the window changes, and only then.
    D3D11Test::SetPresentCapture(true);
    const std::array<uint8_t, 4> red = {255, 0, 0, 255};
    const std::array<uint8_t, 4> blue = {0, 0, 255, 255};
    Clear(myContext, myLinearTarget, red);
    Clear(myContext, otherTarget, blue);
    struct Step
    {
        IDXGISwapChain* mySwapChain;
        int myWidth;
        int myHeight;
        std::array<uint8_t, 4> myColor;
        uint64_t myMoves;
    };
    const Step steps[] = {{mySwapChain, SIZE, SIZE, red, 1}, {mySwapChain, SIZE, SIZE, red, 1},
                          {other, 32, 16, blue, 2},          {other, 32, 16, blue, 2},
                          {mySwapChain, SIZE, SIZE, red, 3}, {other, 32, 16, blue, 4}};
    for (const Step& step : steps)
    {
        ASSERT_EQ(step.mySwapChain->Present(0, 0), S_OK);
        EXPECT_EQ(D3D11Test::ReadLastPresent(step.mySwapChain), Filled(step.myWidth, step.myHeight, step.myColor));
        EXPECT_EQ(ContextMoves(), step.myMoves);
    }

    // A swap chain released while its window holds the context gives it back to the hidden window; the window
    // is free for anyone again.
    otherTarget.Reset();
    otherBuffer.Reset();
    other.Reset();
    EXPECT_EQ(ContextMoves(), 5u);
    D3D11Test::DestroyTestWindow(otherWindow);

    // The window the context is current on is destroyed: the device's next call takes the context back to the
    // hidden window and works there.
    ASSERT_EQ(mySwapChain->Present(0, 0), S_OK);
    EXPECT_EQ(ContextMoves(), 6u);
    D3D11Test::DestroyTestWindow(myWindow);
    myWindow = nullptr;
    const uint32_t texel = 0xff204080u;
    EXPECT_EQ(D3D11Test::ReadTexture(MakeTexture(1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, &texel)),
              (std::vector<uint8_t>{0x80, 0x40, 0x20, 0xff}));
    EXPECT_EQ(ContextMoves(), 7u);
}

TEST(IDXGISwapChainOnWin32Test, FollowsTheWin32ClientSize)
{
    D3D11Test::ResetAll();
    Win32Test::Reset();
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = L"SwapChainTest";
    ASSERT_NE(RegisterClassExW(&windowClass), 0);
    HWND window = CreateWindowExW(0, L"SwapChainTest", L"", WS_POPUP, 0, 0, 48, 32, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    DXGI_SWAP_CHAIN_DESC desc = SwapChainDesc(window);
    Com<IDXGISwapChain> swapChain;
    Com<ID3D11Device> device;
    ASSERT_EQ(D3D11CreateDeviceAndSwapChain(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0,
                                            D3D11_SDK_VERSION, &desc, &swapChain, &device, nullptr, nullptr),
              S_OK);
    ASSERT_EQ(swapChain->GetDesc(&desc), S_OK);
    EXPECT_EQ(desc.BufferDesc.Width, 48u);
    EXPECT_EQ(desc.BufferDesc.Height, 32u);
    EXPECT_EQ(swapChain->Present(0, 0), S_OK);

    Win32Test::SimulateUserResize(window, 20, 10);
    ASSERT_EQ(swapChain->ResizeBuffers(0, 0, 0, DXGI_FORMAT_UNKNOWN, 0), S_OK);
    ASSERT_EQ(swapChain->GetDesc(&desc), S_OK);
    EXPECT_EQ(desc.BufferDesc.Width, 20u);
    EXPECT_EQ(desc.BufferDesc.Height, 10u);
    EXPECT_EQ(swapChain->Present(1, 0), S_OK);
    EXPECT_EQ(D3D11Test::GetValidationMessages(), std::vector<std::string>{});
    swapChain.Reset();
    device.Reset();
    Win32Test::Reset();
}
