// The line drawer's resources: the line shader pair with its layout (position and colour per vertex) and a
// dynamic vertex buffer. It has no drawing operations; the graphics engine creates it and keeps it ready.
#pragma once

#include "vesk/graphics/Shader.h"

namespace Orv
{
class LineDrawer : public Shader
{
public:
    static constexpr UINT VERTEX_BUFFER_BYTES = 72000;

    LineDrawer() = default;
    ~LineDrawer() override;

    bool Init() override;
    bool CreateInputLayout(const std::string& aBytecode) override;

    ID3D11Buffer* GetVertexBuffer() const { return myVertexBuffer; }

private:
    ID3D11Buffer* myVertexBuffer = nullptr;
};
} // namespace Orv
