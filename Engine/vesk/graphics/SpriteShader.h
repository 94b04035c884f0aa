// The shader of sprite batches: the instanced sprite layout, the batch's four textures (with defaults for the
// missing ones), a custom-data constant buffer and up to two extra textures.
#pragma once

#include "vesk/Math/Vector.h"
#include "vesk/graphics/Shader.h"

#include <cstdint>

namespace Orv
{
class Texture;
struct SpriteSharedData;

class SpriteShader : public Shader
{
public:
    static constexpr int CUSTOM_DATA_COUNT = 8;
    static constexpr int MAX_EXTRA_TEXTURES = 2;
    static constexpr UINT CUSTOM_DATA_BYTES = 1024;

    SpriteShader() = default;
    ~SpriteShader() override;

    using Shader::Init;
    // The shaders, the custom-data buffer and the default normal, material and effects textures.
    bool Init(const char* aVertexShaderName, const char* aPixelShaderName);
    // Quad corner and vertex index per vertex, then the seven rows of the instance record per instance.
    bool CreateInputLayout(const std::string& aBytecode) override;
    // The shader preparation plus the batch's textures (slots 1-4), the custom data (b5) and extra textures.
    bool PrepareRender(const SpriteSharedData& aSharedData);

private:
    struct ExtraTexture
    {
        Texture* myTexture = nullptr;
        uint8_t mySlot = 0;
    };

    Texture* myDefaultNormalTexture = nullptr;
    Texture* myDefaultMaterialTexture = nullptr;
    Texture* myDefaultEffectsTexture = nullptr;
    Vector4f myCustomData[CUSTOM_DATA_COUNT] = {};
    int myCustomDataLastIndex = -1; // -1: none in use
    int myExtraTextureCount = 0;
    ID3D11Buffer* myCustomDataBuffer = nullptr;
    UINT myCustomDataSlot = 5;
    ExtraTexture myExtraTextures[MAX_EXTRA_TEXTURES];
};
} // namespace Orv
