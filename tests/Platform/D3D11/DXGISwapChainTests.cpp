// Swap chain buffers: size from the window, presentation, and resizing only once buffer 0 is free.
#include "D3D11Fixture.h"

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

TEST_F(IDXGISwapChainTest, PresentShowsBufferZeroAndKeepsItsContents)
{
    const float green[4] = {0, 1, 0, 1};
    myContext->ClearRenderTargetView(myLinearTarget, green);
    EXPECT_EQ(mySwapChain->Present(1, 0), S_OK);
    EXPECT_EQ(mySwapChain->Present(0, 0), S_OK);
    EXPECT_EQ(Pixel(5, 5), (std::array<int, 4>{0, 255, 0, 255}));
    EXPECT_EQ(D3D11Test::GetCallCount(D3D11Test::Call::Present), 2u);
}
