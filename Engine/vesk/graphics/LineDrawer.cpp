// The line drawer's resources; see LineDrawer.h.
#include "vesk/graphics/LineDrawer.h"

#include "vesk/graphics/GpuBuffers.h"

namespace Orv
{
// Loads the line shader pair and owns one dynamic vertex buffer. Init goes through the base's
// CreateShaders, which calls back into CreateInputLayout here, and may run again because it
// releases the old buffer before making a new one.
LineDrawer::~LineDrawer()
{
    if (myVertexBuffer)
    {
        myVertexBuffer->Release();
    }
}

bool LineDrawer::Init()
{
    CreateShaders("shaders/lineshader_VS", "shaders/lineshader_PS"); // an unloaded drawer just draws nothing
    if (myVertexBuffer)
    {
        myVertexBuffer->Release();
    }
    myVertexBuffer = CreateDynamicBuffer(VERTEX_BUFFER_BYTES, D3D11_BIND_VERTEX_BUFFER);
    return true;
}

bool LineDrawer::CreateInputLayout(const std::string& aBytecode)
{
    const D3D11_INPUT_ELEMENT_DESC layout[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA,
         0},
    };
    // False, which also covers a missing device, makes CreateShaders build its default two-stream
    // layout instead.
    return DX11::Device &&
           SUCCEEDED(DX11::Device->CreateInputLayout(layout, static_cast<UINT>(std::size(layout)), aBytecode.data(),
                                                     aBytecode.size(), &myInputLayout));
}
} // namespace Orv
