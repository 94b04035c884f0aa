// Full-screen effects; see FullscreenEffect.h.
#include "vesk/graphics/FullscreenEffect.h"

#include "vesk/engine/Engine.h"
#include "vesk/graphics/GpuBuffers.h"
#include "vesk/graphics/GraphicsStateStack.h"
#include "vesk/graphics/Shader.h"

#include <cstdint>

namespace Orv
{
// Draws a single triangle over the whole target through a chosen pixel shader, with a variant that
// also feeds the shader a texture and a small constant buffer. The base Init looks both shaders up
// by name, and the base Render does nothing until they are found. The pixelate Init makes its
// buffer and a texture as large as the back buffer, then ends in the base Init. Its Render selects
// the back buffer, binds its inputs and leaves the draw itself to the base Render.
bool FullscreenEffect::Init(const char* aPixelShaderName)
{
    myVertexShader = DX11::GetVertexShader("Shaders/PostprocessVS");
    myPixelShader = DX11::GetPixelShader(aPixelShaderName);
    return myVertexShader && myPixelShader;
}

void FullscreenEffect::Render()
{
    ID3D11DeviceContext* context = DX11::Context;
    if (!context || !myVertexShader || !myPixelShader)
    {
        return;
    }
    // Settings recorded on the stack reach the GPU only here, so this must come before the draw;
    // without a stack the states already bound stay in use.
    if (GraphicsStateStack* stack = FindGraphicsStateStack())
    {
        stack->UpdateGpuStates(false);
    }
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    // With no layout and no buffers, the vertex shader has only the vertex index to work from: 0,
    // 1 and 2 for Draw(3, 0).
    context->IASetInputLayout(nullptr);
    ID3D11Buffer* noBuffer = nullptr;
    const UINT zero = 0;
    context->IASetVertexBuffers(0, 1, &noBuffer, &zero, &zero);
    context->IASetIndexBuffer(nullptr, DXGI_FORMAT_R32_UINT, 0);
    context->VSSetShader(myVertexShader->myShader, nullptr, 0);
    // A geometry shader left bound by an earlier draw would otherwise process this triangle too.
    context->GSSetShader(nullptr, nullptr, 0);
    context->PSSetShader(*myPixelShader, nullptr, 0);
    CountDrawCall();
    context->Draw(3, 0);
}
} // namespace Orv

namespace
{
struct PixelateBufferData
{
    float myPixelSize;
    uint32_t myRenderWidth;
    uint32_t myRenderHeight;
    // Fills the 12 bytes of values up to 16, because Direct3D 11 takes constant buffer sizes only
    // in multiples of 16.
    uint32_t myZero;
};
static_assert(sizeof(PixelateBufferData) == 16);
} // namespace

FullscreenPixelateEffect::~FullscreenPixelateEffect()
{
    if (myConstantBuffer)
    {
        myConstantBuffer->Release();
    }
}

bool FullscreenPixelateEffect::Init(const char* aPixelShaderName)
{
    using Orv::DX11;
    if (!DX11::Device || !DX11::SwapChain)
    {
        return false;
    }
    // A repeated Init replaces the buffer, so the old reference has to go first.
    if (myConstantBuffer)
    {
        myConstantBuffer->Release();
    }
    myConstantBuffer = Orv::CreateDynamicBuffer(sizeof(PixelateBufferData), D3D11_BIND_CONSTANT_BUFFER);
    if (!myConstantBuffer)
    {
        return false;
    }

    ID3D11Texture2D* backBuffer = nullptr;
    if (FAILED(DX11::SwapChain->GetBuffer(0, IID_ID3D11Texture2D, reinterpret_cast<void**>(&backBuffer))) ||
        !backBuffer)
    {
        return false;
    }
    D3D11_TEXTURE2D_DESC desc{};
    backBuffer->GetDesc(&desc);
    backBuffer->Release(); // a reference kept here would block every later swap-chain resize

    D3D11_TEXTURE2D_DESC textureDesc{};
    textureDesc.Width = desc.Width;
    textureDesc.Height = desc.Height;
    textureDesc.MipLevels = 1;
    textureDesc.ArraySize = 1;
    textureDesc.Format = desc.Format;
    // One sample per pixel: a texture with unordered access cannot be multisampled.
    textureDesc.SampleDesc = {1, 0};
    textureDesc.Usage = D3D11_USAGE_DEFAULT;
    textureDesc.BindFlags = D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET | D3D11_BIND_UNORDERED_ACCESS;
    ID3D11Texture2D* texture = nullptr;
    if (FAILED(DX11::Device->CreateTexture2D(&textureDesc, nullptr, &texture)) || !texture)
    {
        return false;
    }
    ID3D11ShaderResourceView* resourceView = nullptr;
    ID3D11RenderTargetView* targetView = nullptr;
    const bool viewsMade = SUCCEEDED(DX11::Device->CreateShaderResourceView(texture, nullptr, &resourceView)) &&
                           SUCCEEDED(DX11::Device->CreateRenderTargetView(texture, nullptr, &targetView));
    // Each view holds its own reference to the texture, so the local one can go whether or not
    // both views were made.
    texture->Release();
    mySourceTarget =
        Orv::RenderTarget(resourceView, targetView,
                          {0.f, 0.f, static_cast<float>(desc.Width), static_cast<float>(desc.Height), 0.f, 1.f});
    if (!viewsMade)
    {
        return false;
    }
    return FullscreenEffect::Init(aPixelShaderName);
}

void FullscreenPixelateEffect::Render()
{
    using Orv::DX11;
    ID3D11DeviceContext* context = DX11::Context;
    if (!context || !myConstantBuffer)
    {
        return;
    }
    // The output moves to the back buffer before the source texture is bound for reading; Direct3D
    // does not let a texture be render target and shader input at once.
    if (DX11::BackBuffer)
    {
        DX11::BackBuffer->SetAsActiveTarget(nullptr);
    }
    const Orv::Engine* engine = Orv::Engine::GetInstance();
    const Orv::Vector2ui renderSize = engine ? engine->GetRenderSize() : Orv::Vector2ui{0, 0};
    const PixelateBufferData data = {myPixelSize, renderSize.x, renderSize.y, 0};
    if (!Orv::WriteDynamicBuffer(myConstantBuffer, &data, sizeof(data)))
    {
        return; // nothing is drawn without the cell size
    }
    context->PSSetConstantBuffers(CONSTANT_BUFFER_SLOT, 1, &myConstantBuffer);
    ID3D11ShaderResourceView* view = mySourceTarget.GetShaderResourceView();
    context->PSSetShaderResources(0, 1, &view);
    FullscreenEffect::Render();
}
