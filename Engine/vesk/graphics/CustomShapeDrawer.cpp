// The custom-shape drawer's resources; see CustomShapeDrawer.h.
#include "vesk/graphics/CustomShapeDrawer.h"

#include "vesk/graphics/GpuBuffers.h"

namespace Orv
{
// Owns two dynamic buffers beside what the Shader base holds, and releases them on destruction.
// Init makes the constant buffer, then the shaders, then the vertex buffer, dropping earlier
// buffers first so that a repeated call does not leak them. Only a missing constant buffer makes
// it report failure.
CustomShapeDrawer::~CustomShapeDrawer()
{
    if (myConstantBuffer)
    {
        myConstantBuffer->Release();
    }
    if (myVertexBuffer)
    {
        myVertexBuffer->Release();
    }
}

bool CustomShapeDrawer::Init()
{
    myVertexCapacity = VERTEX_CAPACITY;
    if (myConstantBuffer)
    {
        myConstantBuffer->Release();
    }
    myConstantBuffer = CreateDynamicBuffer(CONSTANT_BUFFER_BYTES, D3D11_BIND_CONSTANT_BUFFER);
    if (!myConstantBuffer)
    {
        return false;
    }
    CreateShaders("shaders/custom_shape_VS", "shaders/custom_shape_PS"); // an unloaded drawer just draws nothing
    if (myVertexBuffer)
    {
        myVertexBuffer->Release();
    }
    // The size is in bytes: 69984 vertices of 36 bytes are 2,519,424.
    myVertexBuffer = CreateDynamicBuffer(myVertexCapacity * VERTEX_BYTES, D3D11_BIND_VERTEX_BUFFER);
    return true;
}

bool CustomShapeDrawer::CreateInputLayout(const std::string& aBytecode)
{
    // Each element follows the one before it: offsets 0, 12 and 28, ending at the 36-byte stride.
    constexpr UINT APPEND = D3D11_APPEND_ALIGNED_ELEMENT;
    const D3D11_INPUT_ELEMENT_DESC layout[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, APPEND, D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 1, DXGI_FORMAT_R32G32_FLOAT, 0, APPEND, D3D11_INPUT_PER_VERTEX_DATA, 0},
    };
    // Direct3D checks the layout against the input signature in the vertex shader's bytecode, so
    // the two must agree.
    return DX11::Device &&
           SUCCEEDED(DX11::Device->CreateInputLayout(layout, static_cast<UINT>(std::size(layout)), aBytecode.data(),
                                                     aBytecode.size(), &myInputLayout));
}
} // namespace Orv
