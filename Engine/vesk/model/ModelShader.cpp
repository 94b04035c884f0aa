// The model shader; see ModelShader.h.
#include "vesk/model/ModelShader.h"

#include "vesk/engine/Engine.h"
#include "vesk/graphics/GpuBuffers.h"
#include "vesk/graphics/GraphicsStateStack.h"
#include "vesk/loaders/Texture.h"

#include <cstring>

namespace Orv
{
// Owns the two constant buffers of the model shader and issues one indexed draw per Render call.
// InitWithShaders makes the buffers and then the shader pair, and Render fills both buffers anew
// for every draw before it binds the mesh. A failed step in Render returns early, so a draw is
// either issued with its buffers written or left out.
ModelShader::~ModelShader()
{
    ReleaseBuffers();
}

void ModelShader::ReleaseBuffers()
{
    // Walks the addresses of the members, not copies of the pointers, so each can be set to null.
    // That makes a second call, such as the destructor's after a repeated init, harmless.
    for (ID3D11Buffer** buffer : {&myBoneBuffer, &myObjectBuffer})
    {
        if (*buffer != nullptr)
        {
            (*buffer)->Release();
            *buffer = nullptr;
        }
    }
}

bool ModelShader::Init()
{
    return InitWithShaders("shaders/model_shader_VS", "shaders/model_shader_PS");
}

bool ModelShader::InitWithShaders(const char* aVertexShaderName, const char* aPixelShaderName)
{
    // Without this, a repeated init would overwrite the pointers and leak the old buffers.
    ReleaseBuffers();
    // Not checked here: a missing buffer makes each later draw skip itself.
    myBoneBuffer = CreateDynamicBuffer(BONE_BUFFER_BYTES, D3D11_BIND_CONSTANT_BUFFER);
    myObjectBuffer = CreateDynamicBuffer(OBJECT_BUFFER_BYTES, D3D11_BIND_CONSTANT_BUFFER);
    return CreateShaders(aVertexShaderName, aPixelShaderName);
}

bool ModelShader::CreateInputLayout(const std::string& aBytecode)
{
    ReleaseInputLayout();
    constexpr UINT APPEND = D3D11_APPEND_ALIGNED_ELEMENT;
    constexpr D3D11_INPUT_CLASSIFICATION VERTEX = D3D11_INPUT_PER_VERTEX_DATA;
    // Each element starts where the one before it ends, so the order here is the memory layout of
    // the vertex: POSITION at 0, COLOR at 16, TEXCOORD at 80, NORMAL at 112, TANGENT at 124,
    // BINORMAL at 136, BONES at 148 and WEIGHTS at 164, 180 bytes in all. Moving an entry shifts
    // the offsets of those after it.
    const D3D11_INPUT_ELEMENT_DESC layout[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, APPEND, VERTEX, 0},
        {"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, APPEND, VERTEX, 0},
        {"COLOR", 1, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, APPEND, VERTEX, 0},
        {"COLOR", 2, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, APPEND, VERTEX, 0},
        {"COLOR", 3, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, APPEND, VERTEX, 0},
        {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, APPEND, VERTEX, 0},
        {"TEXCOORD", 1, DXGI_FORMAT_R32G32_FLOAT, 0, APPEND, VERTEX, 0},
        {"TEXCOORD", 2, DXGI_FORMAT_R32G32_FLOAT, 0, APPEND, VERTEX, 0},
        {"TEXCOORD", 3, DXGI_FORMAT_R32G32_FLOAT, 0, APPEND, VERTEX, 0},
        {"NORMAL", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, APPEND, VERTEX, 0},
        {"TANGENT", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, APPEND, VERTEX, 0},
        {"BINORMAL", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, APPEND, VERTEX, 0},
        {"BONES", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, APPEND, VERTEX, 0},
        {"WEIGHTS", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, APPEND, VERTEX, 0},
    };
    if (DX11::Device == nullptr ||
        FAILED(DX11::Device->CreateInputLayout(layout, static_cast<UINT>(std::size(layout)), aBytecode.data(),
                                               aBytecode.size(), &myInputLayout)))
    {
        myInputLayout = nullptr;
    }
    return true;
}

void ModelShader::Render(Texture* const aTextures[Model::TEXTURE_SLOT_COUNT], const Model::MeshData& aMesh,
                         const Matrix4x4& aTransform, const Matrix4x4* aBones)
{
    ID3D11DeviceContext* context = DX11::Context;
    if (context == nullptr)
    {
        return;
    }
    ID3D11ShaderResourceView* views[Model::TEXTURE_SLOT_COUNT] = {};
    UINT viewCount = 0;
    // With textures {A, B, null, D} this stops at 2: A and B go to slots 1 and 2, and D is not
    // bound.
    while (viewCount < Model::TEXTURE_SLOT_COUNT && aTextures[viewCount] != nullptr)
    {
        views[viewCount] = aTextures[viewCount]->GetShaderResourceView();
        ++viewCount;
    }
    context->PSSetShaderResources(1, viewCount, views);
    if (!myIsLoaded)
    {
        return;
    }
    PrepareRender();

    D3D11_MAPPED_SUBRESOURCE mapped{};
    if (myBoneBuffer == nullptr || FAILED(context->Map(myBoneBuffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped)))
    {
        return;
    }
    if (aBones != nullptr && mapped.pData != nullptr)
    {
        // Copies the full palette whatever the joint count, so aBones must point to
        // MAX_ANIMATION_BONES matrices, as the array in AnimatedModelInstance does.
        std::memcpy(mapped.pData, aBones, BONE_BUFFER_BYTES);
    }
    context->Unmap(myBoneBuffer, 0);
    context->VSSetConstantBuffers(BONE_BUFFER_SLOT, 1, &myBoneBuffer);

    const GraphicsStateStack* stack = FindGraphicsStateStack();
    const Matrix4x4 transform = stack != nullptr ? aTransform * stack->GetTransform() : aTransform;
    if (!WriteDynamicBuffer(myObjectBuffer, &transform, OBJECT_BUFFER_BYTES))
    {
        return;
    }
    context->VSSetConstantBuffers(OBJECT_BUFFER_SLOT, 1, &myObjectBuffer);
    context->PSSetConstantBuffers(OBJECT_BUFFER_SLOT, 1, &myObjectBuffer);

    context->IASetIndexBuffer(aMesh.myIndexBuffer, DXGI_FORMAT_R32_UINT, 0);
    const UINT stride = static_cast<UINT>(aMesh.myStride);
    const UINT offset = 0;
    context->IASetVertexBuffers(0, 1, &aMesh.myVertexBuffer, &stride, &offset);
    // Counted only here, past the early returns, so skipped draws do not show in the count.
    CountDrawCall();
    context->DrawIndexed(aMesh.myIndexCount, 0, 0);
}
} // namespace Orv
