// The shared device fixture of the stand-in's tests.
#include "D3D11Fixture.h"

#include <fstream>
#include <iterator>

namespace D3D11Testing
{
// Gives each test its own device, immediate context and swap chain on a small window, and takes
// them down again with checks. SetUp builds the chain from window to swap chain to back buffer and
// two views of it; the Make helpers create further objects and hand them to Keep, so a test
// borrows the returned pointers and must not release them. Drawing runs from BindBackBuffer
// through DrawFullscreen, or from BindInstancedQuads and a draw call of the test's own, to Pixel,
// which copies the result back. TearDown reads the validation messages, releases everything and
// then expects no live object.
std::string ReadShader(const char* aName)
{
    // Shader bytecode needs binary mode, as a text stream may translate bytes. A file that cannot
    // be opened yields an empty string, so the failure surfaces at the create call that receives
    // it.
    std::ifstream file(std::string(ORV_D3D11_TEST_SHADERS) + "/" + aName + ".cso", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

DXGI_SWAP_CHAIN_DESC SwapChainDesc(HWND aWindow)
{
    // Width and height stay 0, which tells DXGI to take them from the window's client area.
    DXGI_SWAP_CHAIN_DESC desc = {};
    desc.BufferDesc.Format = DXGI_FORMAT_B8G8R8A8_UNORM;
    desc.SampleDesc.Count = 1;
    desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    desc.BufferCount = 1;
    desc.OutputWindow = aWindow;
    desc.Windowed = TRUE;
    return desc;
}

void D3D11Fixture::SetUp()
{
    D3D11Test::ResetAll();
    myWindow = D3D11Test::CreateTestWindow(SIZE, SIZE);
    // A failed ASSERT leaves SetUp and skips the test body, but TearDown still runs, so the
    // cleanup has to cope with members that are still null.
    ASSERT_NE(myWindow, nullptr);
    DXGI_SWAP_CHAIN_DESC desc = SwapChainDesc(myWindow);
    ASSERT_EQ(D3D11CreateDeviceAndSwapChain(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0,
                                            D3D11_SDK_VERSION, &desc, &mySwapChain, &myDevice, nullptr, &myContext),
              S_OK);
    ASSERT_EQ(mySwapChain->GetBuffer(0, IID_PPV_ARGS(&myBackBuffer)), S_OK);
    // The buffer itself is UNORM. Writes through this view are encoded from linear to sRGB, while
    // the view made below with a null description takes the buffer's own format and stores shader
    // values as they are.
    D3D11_RENDER_TARGET_VIEW_DESC view = {};
    view.Format = DXGI_FORMAT_B8G8R8A8_UNORM_SRGB;
    view.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2D;
    ASSERT_EQ(myDevice->CreateRenderTargetView(myBackBuffer, &view, &mySrgbTarget), S_OK);
    ASSERT_EQ(myDevice->CreateRenderTargetView(myBackBuffer, nullptr, &myLinearTarget), S_OK);
}

void D3D11Fixture::TearDown()
{
    if (!myExpectMisuse)
    {
        EXPECT_EQ(D3D11Test::GetValidationMessages(), std::vector<std::string>{});
    }
    ReleaseAll();
    // Counted only after ReleaseAll, so whatever remains is a reference the test itself failed to
    // give back.
    EXPECT_EQ(D3D11Test::GetLiveObjectCount(), 0u);
    D3D11Test::DestroyTestWindow(myWindow);
    D3D11Test::ResetAll();
}

void D3D11Fixture::ReleaseAll()
{
    // Unbinds the pipeline first, so the context no longer holds the objects released below. The
    // context is null if SetUp failed early or a test has already called ReleaseAll.
    if (myContext)
    {
        myContext->ClearState();
    }
    // Newest first, so a view goes before the texture it was made from.
    for (auto it = myKept.rbegin(); it != myKept.rend(); ++it)
    {
        (*it)->Release();
    }
    // Together with the nulling in Reset this makes a second call harmless: TearDown may follow a
    // test that released everything itself.
    myKept.clear();
    mySrgbTarget.Reset();
    myLinearTarget.Reset();
    myBackBuffer.Reset();
    mySwapChain.Reset();
    myContext.Reset();
    myDevice.Reset();
}

ID3D11Buffer* D3D11Fixture::MakeConstantBuffer(UINT aBytes, const void* aData)
{
    // Direct3D 11 wants aBytes to be a multiple of 16 for a constant buffer.
    D3D11_BUFFER_DESC desc = {aBytes, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0};
    D3D11_SUBRESOURCE_DATA data = {aData, 0, 0};
    ID3D11Buffer* buffer = nullptr;
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    // After a failure the caller gets null, which Keep does not store.
    EXPECT_EQ(myDevice->CreateBuffer(&desc, aData ? &data : nullptr, &buffer), S_OK);
    return Keep(buffer);
}

ID3D11Texture2D* D3D11Fixture::MakeTexture(UINT aWidth, UINT aHeight, DXGI_FORMAT aFormat, const void* aPixels,
                                           UINT aBindFlags)
{
    D3D11_TEXTURE2D_DESC desc = {};
    desc.Width = aWidth;
    desc.Height = aHeight;
    desc.MipLevels = 1;
    desc.ArraySize = 1;
    desc.Format = aFormat;
    desc.SampleDesc.Count = 1;
    desc.BindFlags = aBindFlags;
    // The row pitch assumes 4 bytes per pixel, so initial pixels must be in such a format: a width
    // of 64 gives 256 bytes a row.
    D3D11_SUBRESOURCE_DATA data = {aPixels, aWidth * 4, 0};
    ID3D11Texture2D* texture = nullptr;
    EXPECT_EQ(myDevice->CreateTexture2D(&desc, aPixels ? &data : nullptr, &texture), S_OK);
    return Keep(texture);
}

ID3D11ShaderResourceView* D3D11Fixture::MakeView(ID3D11Texture2D* aTexture)
{
    ID3D11ShaderResourceView* view = nullptr;
    EXPECT_EQ(myDevice->CreateShaderResourceView(aTexture, nullptr, &view), S_OK);
    return Keep(view);
}

ID3D11VertexShader* D3D11Fixture::MakeVertexShader(const char* aName)
{
    const std::string code = ReadShader(aName);
    ID3D11VertexShader* shader = nullptr;
    EXPECT_EQ(myDevice->CreateVertexShader(code.data(), code.size(), nullptr, &shader), S_OK) << aName;
    return Keep(shader);
}

ID3D11PixelShader* D3D11Fixture::MakePixelShader(const char* aName)
{
    const std::string code = ReadShader(aName);
    ID3D11PixelShader* shader = nullptr;
    EXPECT_EQ(myDevice->CreatePixelShader(code.data(), code.size(), nullptr, &shader), S_OK) << aName;
    return Keep(shader);
}

void D3D11Fixture::BindBackBuffer(bool aSrgb, ID3D11DepthStencilView* aDepth)
{
    ID3D11RenderTargetView* target = aSrgb ? mySrgbTarget.my : myLinearTarget.my;
    myContext->OMSetRenderTargets(1, &target, aDepth);
    // Replaces whatever viewport was set, so a test that wants a smaller one sets it after this
    // call.
    const D3D11_VIEWPORT viewport = {0, 0, SIZE, SIZE, 0, 1};
    myContext->RSSetViewports(1, &viewport);
}

void D3D11Fixture::DrawFullscreen(ID3D11PixelShader* aPixelShader, const std::array<float, 4>& aPixelData, float aDepth)
{
    DrawFullscreen(aPixelShader, aPixelData, aDepth, aDepth);
}

void D3D11Fixture::DrawFullscreen(ID3D11PixelShader* aPixelShader, const std::array<float, 4>& aPixelData, float aLeft,
                                  float aRight)
{
    // Draws into the targets and viewport already bound. Each call makes a new shader and two new
    // buffers, which live until the fixture releases them.
    ID3D11VertexShader* vertexShader = MakeVertexShader("FullscreenVS");
    const float depth[4] = {aLeft, aRight, 0, 0};
    ID3D11Buffer* vertexData = MakeConstantBuffer(16, depth);
    ID3D11Buffer* pixelData = MakeConstantBuffer(16, aPixelData.data());
    myContext->VSSetShader(vertexShader, nullptr, 0);
    myContext->PSSetShader(aPixelShader, nullptr, 0);
    myContext->VSSetConstantBuffers(0, 1, &vertexData);
    myContext->PSSetConstantBuffers(0, 1, &pixelData);
    // Without an input layout no vertex buffer is read; the vertex shader has only its constants
    // and system values such as the vertex index to work from.
    myContext->IASetInputLayout(nullptr);
    myContext->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    myContext->Draw(3, 0);
}

ID3D11Buffer* D3D11Fixture::BindInstancedQuads(ID3D11Buffer* aInstances, UINT aInstanceStride)
{
    // CreateInputLayout checks the elements against the input signature in this bytecode.
    const std::string code = ReadShader("InstancedQuadVS");
    ID3D11InputLayout* layout = nullptr;
    EXPECT_EQ(myDevice->CreateInputLayout(INSTANCED_QUAD_ELEMENTS, 3, code.data(), code.size(), &layout), S_OK);
    Keep(layout);
    const float corners[] = {-1, 1, 0, 1, -1, 0, -1, 0, 0, 1, 0, 0};
    const D3D11_BUFFER_DESC cornerDesc = {sizeof(corners), D3D11_USAGE_IMMUTABLE, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
    const D3D11_SUBRESOURCE_DATA cornerData = {corners, 0, 0};
    ID3D11Buffer* cornerBuffer = nullptr;
    EXPECT_EQ(myDevice->CreateBuffer(&cornerDesc, &cornerData, &cornerBuffer), S_OK);
    Keep(cornerBuffer);
    // Row-major with the translation in row 4: p x M moves everything down by half the screen.
    const float transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -0.5f, 0, 1};
    // With y offset -0.5 the corners at y 0 to 1 land at -0.5 to 0.5, which is rows 16 to 47 of
    // the 64.
    ID3D11Buffer* camera = MakeConstantBuffer(64, transform);

    const float black[4] = {0, 0, 0, 1};
    myContext->ClearRenderTargetView(myLinearTarget, black);
    BindBackBuffer(false);
    ID3D11Buffer* buffers[] = {cornerBuffer, aInstances};
    // A corner is two floats, hence 8 bytes.
    const UINT strides[] = {8, aInstanceStride};
    const UINT offsets[] = {0, 0};
    myContext->IASetVertexBuffers(0, 2, buffers, strides, offsets);
    myContext->IASetInputLayout(layout);
    myContext->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    myContext->VSSetShader(MakeVertexShader("InstancedQuadVS"), nullptr, 0);
    myContext->VSSetConstantBuffers(1, 1, &camera);
    myContext->PSSetShader(MakePixelShader("VertexColorPS"), nullptr, 0);
    // Nothing has been drawn yet: the test issues the instanced draw, with 6 vertices per quad,
    // and can update this buffer between draws.
    return camera;
}

std::array<int, 4> D3D11Fixture::Pixel(int aX, int aY)
{
    myPixels = D3D11Test::ReadBackBuffer(mySwapChain);
    // Rows are taken as SIZE pixels wide, so this holds for the 64-pixel back buffer only.
    // Pixel(5, 60) reads from byte (60 * 64 + 5) * 4 = 15380.
    const size_t at = (static_cast<size_t>(aY) * SIZE + aX) * 4;
    if (myPixels.size() < at + 4)
    {
        ADD_FAILURE() << "no back buffer read back";
        return {};
    }
    return {myPixels[at], myPixels[at + 1], myPixels[at + 2], myPixels[at + 3]};
}
} // namespace D3D11Testing
