// Full-screen effects: one triangle covering the target, drawn through a post-process pixel shader. The
// pixelate effect adds its own texture and a constant buffer with the cell size and the render size.
#pragma once

#include "vesk/graphics/DX11.h"
#include "vesk/graphics/RenderTarget.h"

namespace Orv
{
class FullscreenEffect
{
public:
    FullscreenEffect() = default;
    virtual ~FullscreenEffect() = default;
    FullscreenEffect(const FullscreenEffect&) = delete;
    FullscreenEffect& operator=(const FullscreenEffect&) = delete;

    // True when both "Shaders/PostprocessVS" and the named pixel shader exist.
    virtual bool Init(const char* aPixelShaderName);
    virtual void Render();

protected:
    DX11::VertexShaderRecord* myVertexShader = nullptr;
    ID3D11PixelShader** myPixelShader = nullptr;
};
} // namespace Orv

class FullscreenPixelateEffect : public Orv::FullscreenEffect
{
public:
    static constexpr unsigned int CONSTANT_BUFFER_SLOT = 13;

    explicit FullscreenPixelateEffect(float aPixelSize = 16.0f) : myPixelSize(aPixelSize) {}
    ~FullscreenPixelateEffect() override;

    bool Init(const char* aPixelShaderName) override;
    void Render() override;

    float GetPixelSize() const { return myPixelSize; }
    // The texture the effect reads (slot t0), as a target to draw the source image into.
    Orv::RenderTarget& GetSourceTarget() { return mySourceTarget; }

private:
    float myPixelSize;
    ID3D11Buffer* myConstantBuffer = nullptr;
    Orv::RenderTarget mySourceTarget;
};
