// A 32-bit float depth buffer that shaders can also read: a depth-stencil view (D32_FLOAT) and a shader
// resource view (R32_FLOAT) of one texture, with the viewport that covers it.
#pragma once

#include "D3D11/Direct3D11.h"

#include <cstdint>

namespace Orv
{
class DepthBuffer
{
public:
    DepthBuffer() = default;
    DepthBuffer(const DepthBuffer&) = delete;
    DepthBuffer& operator=(const DepthBuffer&) = delete;
    // Takes over the source's depth-stencil view and shares its resource view (one more reference).
    DepthBuffer(DepthBuffer&& aOther) noexcept;
    DepthBuffer& operator=(DepthBuffer&& aOther) noexcept;
    ~DepthBuffer();

    static DepthBuffer Create(unsigned int aWidth, unsigned int aHeight);

    // Depth and stencil together; the D32 format has no stencil bits, so only the depth changes.
    void Clear(float aDepth = 1.0f, uint8_t aStencil = 0);
    // The depth of the last Clear (1 before any).
    float GetLastClearDepth() const { return myLastClearDepth; }
    void ReleaseViews();

    ID3D11DepthStencilView* GetDepthStencilView() const { return myDepthStencilView; }
    ID3D11ShaderResourceView* GetShaderResourceView() const { return myShaderResourceView; }
    const D3D11_VIEWPORT& GetViewport() const { return myViewport; }

private:
    ID3D11ShaderResourceView* myShaderResourceView = nullptr;
    ID3D11DepthStencilView* myDepthStencilView = nullptr;
    D3D11_VIEWPORT myViewport = {};
    float myLastClearDepth = 1.0f;
};
} // namespace Orv
