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
    EXPECT_EQ(D3D11Test::GetCallCount(D3D11Test::Call::Present), 2u);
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
