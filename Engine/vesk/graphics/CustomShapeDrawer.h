// The custom-shape drawer's resources: its shader pair with the layout of 36-byte vertices (position, colour,
// texture coordinate), a 64-byte transform constant buffer and a dynamic vertex buffer. It has no drawing
// operations; the graphics engine creates it and keeps it ready.
#pragma once

#include "vesk/graphics/Shader.h"

namespace Orv
{
class CustomShapeDrawer : public Shader
{
public:
    static constexpr UINT VERTEX_CAPACITY = 69984;
    static constexpr UINT VERTEX_BYTES = 36;
    static constexpr UINT CONSTANT_BUFFER_BYTES = 64;
    static constexpr UINT CONSTANT_BUFFER_SLOT = 4;

    CustomShapeDrawer() = default;
    ~CustomShapeDrawer() override;

    bool Init() override;
    bool CreateInputLayout(const std::string& aBytecode) override;

    ID3D11Buffer* GetVertexBuffer() const { return myVertexBuffer; }
    ID3D11Buffer* GetConstantBuffer() const { return myConstantBuffer; }
    UINT GetVertexCapacity() const { return myVertexCapacity; }

private:
    UINT myVertexCapacity = 0;
    ID3D11Buffer* myConstantBuffer = nullptr;
    ID3D11Buffer* myVertexBuffer = nullptr;
};
} // namespace Orv
