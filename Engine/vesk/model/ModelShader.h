// The model shader pair: the 180-byte model vertex layout, a 64-byte object buffer (b4, vertex and pixel
// shader) with the draw's transform, and an 8192-byte bone buffer (b5, vertex shader) with 128 bone matrices.
#pragma once

#include "vesk/Math/Matrix4x4.h"
#include "vesk/graphics/Shader.h"
#include "vesk/model/Model.h"

namespace Orv
{
class Texture;

class ModelShader : public Shader
{
public:
    static constexpr UINT BONE_BUFFER_BYTES = sizeof(Matrix4x4) * MAX_ANIMATION_BONES;
    static constexpr UINT OBJECT_BUFFER_BYTES = sizeof(Matrix4x4);
    static constexpr UINT OBJECT_BUFFER_SLOT = 4;
    static constexpr UINT BONE_BUFFER_SLOT = 5;

    ModelShader() = default;
    ~ModelShader() override;

    // "shaders/model_shader_VS" and "shaders/model_shader_PS".
    bool Init() override;
    // Both buffers are (re)made first whatever follows; the result is that of the shader pair.
    bool InitWithShaders(const char* aVertexShaderName, const char* aPixelShaderName);
    // The fourteen elements of the model vertex. A layout the device refuses leaves none; true either way.
    bool CreateInputLayout(const std::string& aBytecode) override;

    // Binds the textures (up to the first null, at most four, from slot 1) even when unloaded; then, loaded,
    // uploads the bones (when given) and aTransform followed by the state's transform, and draws the mesh.
    void Render(Texture* const aTextures[Model::TEXTURE_SLOT_COUNT], const Model::MeshData& aMesh,
                const Matrix4x4& aTransform, const Matrix4x4* aBones);

private:
    void ReleaseBuffers();

    ID3D11Buffer* myBoneBuffer = nullptr;
    ID3D11Buffer* myObjectBuffer = nullptr;
};
} // namespace Orv
