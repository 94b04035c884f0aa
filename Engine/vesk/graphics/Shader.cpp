// Shader pairs; see Shader.h.
#include "vesk/graphics/Shader.h"

#include "vesk/engine/Engine.h"
#include "vesk/graphics/GraphicsEngine.h"
#include "vesk/graphics/GraphicsStateStack.h"

namespace Orv
{
// Finds a vertex and pixel shader by name, builds an input layout against the vertex bytecode and
// binds them together before a draw. CreateShaders has to succeed first: it sets myIsLoaded as its
// last step, and PrepareRender binds nothing without it. The state stack is reached through the
// engine and its graphics engine; if either is absent, PrepareRender still binds the shaders but
// leaves the other GPU states alone.
GraphicsStateStack* FindGraphicsStateStack()
{
    Engine* engine = Engine::GetInstance();
    GraphicsEngine* graphics = engine ? engine->GetGraphicsEngine() : nullptr;
    return graphics ? graphics->FindGraphicsStateStack() : nullptr;
}

Shader::~Shader()
{
    ReleaseInputLayout();
}

void Shader::ReleaseInputLayout()
{
    if (myInputLayout)
    {
        myInputLayout->Release();
        myInputLayout = nullptr;
    }
}

bool Shader::CreateShaders(const char* aVertexShaderName, const char* aPixelShaderName,
                           const InputLayoutCallback& aLayoutCallback)
{
    // Cleared first, so a reload that fails halfway leaves the shader unloaded and PrepareRender
    // cannot bind a mix of old and new parts.
    myIsLoaded = false;
    myVertexShaderName = aVertexShaderName ? aVertexShaderName : "";
    myPixelShaderName = aPixelShaderName ? aPixelShaderName : "";
    myVertexShader = DX11::GetVertexShader(myVertexShaderName.c_str());
    if (!myVertexShader)
    {
        return false;
    }
    myPixelShader = DX11::GetPixelShader(myPixelShaderName.c_str());
    if (!myPixelShader)
    {
        return false;
    }
    // The creation calls below overwrite the member, so the old layout's reference would be lost
    // if it were not released here.
    ReleaseInputLayout();
    const std::string& bytecode = myVertexShader->myBytecode;
    // A callback takes precedence over the virtual CreateInputLayout, and the default layout is
    // built only when there is no callback and the virtual returns false.
    if (aLayoutCallback)
    {
        myInputLayout = aLayoutCallback(bytecode);
    }
    else if (!CreateInputLayout(bytecode))
    {
        // Stream 0 holds 12 + 8 = 20 bytes per vertex, and stream 1 holds 8 + 4 * 16 = 72 bytes
        // per instance.
        const D3D11_INPUT_ELEMENT_DESC layout[] = {
            {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
            {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0},
            {"TEXCOORD", 1, DXGI_FORMAT_R32G32_FLOAT, 1, 0, D3D11_INPUT_PER_INSTANCE_DATA, 1},
            {"TEXCOORD", 2, DXGI_FORMAT_R32G32B32A32_FLOAT, 1, D3D11_APPEND_ALIGNED_ELEMENT,
             D3D11_INPUT_PER_INSTANCE_DATA, 1},
            {"TEXCOORD", 3, DXGI_FORMAT_R32G32B32A32_FLOAT, 1, D3D11_APPEND_ALIGNED_ELEMENT,
             D3D11_INPUT_PER_INSTANCE_DATA, 1},
            {"TEXCOORD", 4, DXGI_FORMAT_R32G32B32A32_FLOAT, 1, D3D11_APPEND_ALIGNED_ELEMENT,
             D3D11_INPUT_PER_INSTANCE_DATA, 1},
            {"TEXCOORD", 5, DXGI_FORMAT_R32G32B32A32_FLOAT, 1, D3D11_APPEND_ALIGNED_ELEMENT,
             D3D11_INPUT_PER_INSTANCE_DATA, 1},
        };
        if (!DX11::Device || FAILED(DX11::Device->CreateInputLayout(layout, static_cast<UINT>(std::size(layout)),
                                                                    bytecode.data(), bytecode.size(), &myInputLayout)))
        {
            myInputLayout = nullptr;
            return false;
        }
    }
    myIsLoaded = true;
    return true;
}

bool Shader::PrepareRender()
{
    ID3D11DeviceContext* context = DX11::Context;
    if (!myVertexShader || !myPixelShader || !myIsLoaded || !context)
    {
        return false;
    }
    context->VSSetShader(myVertexShader->myShader, nullptr, 0);
    // The record is a pointer to a pointer, so the shader is read anew at each bind.
    context->PSSetShader(*myPixelShader, nullptr, 0);
    context->IASetInputLayout(myInputLayout);
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    if (GraphicsStateStack* stack = FindGraphicsStateStack())
    {
        stack->UpdateGpuStates(false);
    }
    return true;
}
} // namespace Orv
