// The sprite shader; see SpriteShader.h.
#include "vesk/graphics/SpriteShader.h"

#include "vesk/drawers/SpriteData.h"
#include "vesk/engine/Engine.h"
#include "vesk/graphics/GpuBuffers.h"
#include "vesk/loaders/TextureManager.h"

#include <algorithm>
#include <cstring>

namespace Orv
{
namespace
{
// Prepares instanced sprite batches. Init loads the shader pair, creates the custom-data buffer
// and fetches fallback textures; on the way the base's CreateShaders calls CreateInputLayout here.
// PrepareRender then adds the batch's textures, the custom data and any extra textures to what the
// base binds, and returns false until the shaders are loaded. The class owns the buffer but only
// points at the textures, which it does not release.
TextureManager* FindTextureManager()
{
    Engine* engine = Engine::GetInstance();
    return engine ? engine->GetTextureManager() : nullptr;
}

// A null view is a valid binding that empties the slot, so a missing texture needs no special case
// in the callers.
ID3D11ShaderResourceView* ViewOf(const Texture* aTexture)
{
    return aTexture ? aTexture->GetShaderResourceView() : nullptr;
}
} // namespace

SpriteShader::~SpriteShader()
{
    if (myCustomDataBuffer)
    {
        myCustomDataBuffer->Release();
    }
}

bool SpriteShader::Init(const char* aVertexShaderName, const char* aPixelShaderName)
{
    if (!CreateShaders(aVertexShaderName, aPixelShaderName))
    {
        return false;
    }
    // A repeated Init replaces the buffer, so the earlier one is released first.
    if (myCustomDataBuffer)
    {
        myCustomDataBuffer->Release();
    }
    myCustomDataBuffer = CreateDynamicBuffer(CUSTOM_DATA_BYTES, D3D11_BIND_CONSTANT_BUFFER);
    if (!myCustomDataBuffer)
    {
        return false;
    }
    // Without a texture manager the defaults are left as they are. The colour fallback is not
    // stored here, since PrepareRender asks for the white texture at each call.
    if (TextureManager* textures = FindTextureManager())
    {
        myDefaultNormalTexture = textures->GetTexture("Textures/T_Default_n.dds", SrgbMode::ForceSrgb, false);
        myDefaultMaterialTexture = textures->GetTexture("Textures/T_Default_m.dds", SrgbMode::ForceSrgb, false);
        myDefaultEffectsTexture = textures->GetTexture("Textures/T_Default_fx.dds", SrgbMode::ForceSrgb, false);
    }
    return true;
}

bool SpriteShader::CreateInputLayout(const std::string& aBytecode)
{
    constexpr UINT APPEND = D3D11_APPEND_ALIGNED_ELEMENT;
    constexpr D3D11_INPUT_CLASSIFICATION INSTANCE = D3D11_INPUT_PER_INSTANCE_DATA;
    // Appended offsets count separately for each slot, so TEXCOORD 1 starts at byte 0 of slot 1. A
    // vertex takes 2 * 16 = 32 bytes and an instance 7 * 16 = 112.
    const D3D11_INPUT_ELEMENT_DESC layout[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 0, DXGI_FORMAT_R32G32B32A32_UINT, 0, APPEND, D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 1, DXGI_FORMAT_R32G32B32A32_FLOAT, 1, APPEND, INSTANCE, 1},
        {"TEXCOORD", 2, DXGI_FORMAT_R32G32B32A32_FLOAT, 1, APPEND, INSTANCE, 1},
        {"TEXCOORD", 3, DXGI_FORMAT_R32G32B32A32_FLOAT, 1, APPEND, INSTANCE, 1},
        {"TEXCOORD", 4, DXGI_FORMAT_R32G32B32A32_FLOAT, 1, APPEND, INSTANCE, 1},
        {"TEXCOORD", 5, DXGI_FORMAT_R32G32B32A32_FLOAT, 1, APPEND, INSTANCE, 1},
        {"TEXCOORD", 6, DXGI_FORMAT_R32G32B32A32_FLOAT, 1, APPEND, INSTANCE, 1},
        {"TEXCOORD", 7, DXGI_FORMAT_R32G32B32A32_FLOAT, 1, APPEND, INSTANCE, 1},
    };
    // The result is not examined: a shader without a layout simply draws nothing useful.
    if (DX11::Device && FAILED(DX11::Device->CreateInputLayout(layout, static_cast<UINT>(std::size(layout)),
                                                               aBytecode.data(), aBytecode.size(), &myInputLayout)))
    {
        myInputLayout = nullptr;
    }
    // True even after a failure keeps CreateShaders from building its default layout, which does
    // not match the sprite streams.
    return true;
}

bool SpriteShader::PrepareRender(const SpriteSharedData& aSharedData)
{
    if (!Shader::PrepareRender())
    {
        return false;
    }
    // The base has just returned true, which it does only with a context, so the pointer is used
    // without a check.
    ID3D11DeviceContext* context = DX11::Context;
    TextureManager* textures = FindTextureManager();
    const Texture* color =
        aSharedData.myColorTexture ? aSharedData.myColorTexture : (textures ? textures->GetWhiteTexture() : nullptr);
    ID3D11ShaderResourceView* views[4] = {
        ViewOf(color),
        ViewOf(aSharedData.myNormalTexture ? aSharedData.myNormalTexture : myDefaultNormalTexture),
        ViewOf(aSharedData.myMaterialTexture ? aSharedData.myMaterialTexture : myDefaultMaterialTexture),
        ViewOf(aSharedData.myEffectsTexture ? aSharedData.myEffectsTexture : myDefaultEffectsTexture),
    };
    // Entry i goes to slot i + 1, so colour lands in slot 1 and effects in slot 4. Null entries
    // are bound too, which keeps a previous batch's texture from showing through.
    context->PSSetShaderResources(1, 4, views);

    if (myCustomDataBuffer)
    {
        D3D11_MAPPED_SUBRESOURCE mapped{};
        // Discarding gives memory with undefined contents, so only the values copied below are
        // meaningful. A failure here comes after the shaders and textures were bound, so false
        // does not mean that the pipeline is unchanged.
        if (FAILED(context->Map(myCustomDataBuffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped)) || !mapped.pData)
        {
            return false;
        }
        if (myCustomDataLastIndex >= 0)
        {
            // The index names the last value in use; at most the eight values the record holds are copied.
            const int count = std::min(myCustomDataLastIndex, CUSTOM_DATA_COUNT - 1) + 1;
            // A last index of 2 copies three values; a last index of 9 is cut to 7 and copies all
            // eight.
            std::memcpy(mapped.pData, myCustomData, sizeof(Vector4f) * count);
        }
        context->Unmap(myCustomDataBuffer, 0);
        // Each stage has its own constant buffer slots, so the buffer is bound once for the vertex
        // and once for the pixel shader.
        context->VSSetConstantBuffers(myCustomDataSlot, 1, &myCustomDataBuffer);
        context->PSSetConstantBuffers(myCustomDataSlot, 1, &myCustomDataBuffer);
    }

    // The limit keeps the loop inside the array whatever the count says. These bindings come last,
    // so an extra texture given one of slots 1 to 4 replaces the batch's texture there.
    for (int i = 0; i < std::min(myExtraTextureCount, MAX_EXTRA_TEXTURES); ++i)
    {
        ID3D11ShaderResourceView* view = ViewOf(myExtraTextures[i].myTexture);
        context->PSSetShaderResources(myExtraTextures[i].mySlot, 1, &view);
    }
    return true;
}
} // namespace Orv
